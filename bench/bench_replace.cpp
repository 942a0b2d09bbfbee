// Replace All on 50 MB of Windows-1253 prose: the engine alone, and the whole command through the
// editor's text view (the scan, the one edit, the line index and the layout following it), then
// the undo that takes it back; and what the status bar takes to follow the caret at the end of
// such a text and of a one-line text of the same size. Prints figures; asserts nothing.
// Run it on an idle machine: QT_QPA_PLATFORM=offscreen bench_replace [runs]
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchText.h"
#include "core/EditorState.h"
#include "core/ReplaceAll.h"
#include "forms/commands/BackgroundJob.h"
#include "forms/commands/ReplaceCommands.h"
#include "textview/widget/TextView.h"
#include "forms/windows/StatusBar.h"
#include "forms/windows/TextZoom.h"
#include "support/FakePlatform.h"

using namespace kestrove;
using namespace kestrove::bench;

namespace {

double Seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

double Best(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }

struct Case {
  const char* name;
  const char* what;
  const char* with;
  bool matchCase;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const Bytes prose = Prose(50 * kMB);
  const double mb = double(prose.size()) / 1e6;
  std::printf("50 MB prose, best of %d runs, platform %s\n", runs,
              qPrintable(QGuiApplication::platformName()));
  const Case cases[] = {
      {"\"the\" -> \"THE\" (many, same length)", "the", "THE", true},
      {"\"and\" -> \"&\" any case (many, shorter)", "AND", "&", false},
      {"CR LF -> LF (every line)", "\r\n", "\n", true},
      {"\"password\" -> \"passphrase\" (longer)", "password", "passphrase", true},
      {"\"zebra\" (none)", "zebra", "x", false},
  };
  for (const Case& c : cases) {
    std::vector<double> engine, command, undo;
    std::int64_t count = 0;
    for (int r = 0; r < runs; ++r) {
      QElapsedTimer t;
      t.start();
      ReplaceAll job(prose, c.what, c.with, c.matchCase);
      job.Step(prose.size());
      const Bytes out = job.TakeReplacement();
      engine.push_back(Seconds(t));
      count = job.Count();

      EditorState state;
      FakePlatform platform;
      TextView view;
      view.resize(800, 600);
      view.SetText(prose);
      state.ActiveText = &view;
      SearchTerms terms;
      terms.findWhat = QString::fromLatin1(c.what);
      terms.replaceWith = QString::fromLatin1(c.with);
      terms.settings.options.setFlag(SearchOption::kMatchCase, c.matchCase);
      BackgroundJob runner(platform);
      ReplaceCommands commands(state, terms, platform, runner);
      t.restart();
      commands.ReplaceAll(nullptr);
      QCoreApplication::processEvents();
      command.push_back(Seconds(t));
      t.restart();
      view.undo();
      QCoreApplication::processEvents();
      undo.push_back(Seconds(t));
    }
    std::printf("%-42s %9lld replaced  engine %6.0f MB/s  command %6.0f MB/s (%.3f s)  undo %.3f s\n",
                c.name, static_cast<long long>(count), mb / Best(engine), mb / Best(command),
                Best(command), Best(undo));
  }
  // The status bar: line, column (counted in slices past 2 MiB: the refresh shows "…" until
  // then), first line end.
  // The cipher's bytes with every LF taken out: one line of 50 MB, with tabs and CRs in it.
  Bytes line = Cipher(50 * kMB);
  std::replace(line.begin(), line.end(), '\n', ' ');
  for (const Bytes* text : {&prose, static_cast<const Bytes*>(&line)}) {
    EditorState state;
    TextView view;
    view.SetText(*text);
    view.SetSelection(view.TextLength(), 0);
    TextZoom zoom(view);
    StatusBar bar(state, view, zoom, nullptr);
    std::vector<double> refresh;
    for (int r = 0; r < runs; ++r) {
      QElapsedTimer t;
      t.start();
      bar.Refresh();
      refresh.push_back(Seconds(t));
    }
    std::printf("status bar, caret at the end of %-10s %.2f ms (%s)\n",
                text == &prose ? "the prose" : "one line", Best(refresh) * 1e3,
                qPrintable(bar.lblPosition()->text()));
  }
  return 0;
}

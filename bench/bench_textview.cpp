// How fast the editor's text view shows and edits large documents, beside a bare QPlainTextEdit
// given the same text, in the same run. Prints figures; asserts nothing.
// Run it on an idle machine, under QT_QPA_PLATFORM=offscreen or a real X server (xvfb-run -a).
//   bench_textview [runs] [--no-bare]
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchText.h"
#include "core/CodePage.h"
#include "textview/widget/TextView.h"

using namespace kestrove;
using namespace kestrove::bench;

namespace {

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <typename F>
double MedianOf(int runs, F f) {
  std::vector<double> v;
  for (int r = 0; r < runs; ++r) v.push_back(f());
  return Median(v);
}

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

long PeakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

long CurrentMiB() {
  std::ifstream status("/proc/self/statm");
  long pages = 0, resident = 0;
  status >> pages >> resident;
  return resident * 4096 / (1024 * 1024);
}

// Sends a key press and release; returns ms until the event was handled and, in *painted, until
// the next paint was done.
double Key(QAbstractScrollArea& w, int key, Qt::KeyboardModifiers mods, const QString& text,
           double* painted) {
  QElapsedTimer t;
  t.start();
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(&w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(&w, &release);
  const double handled = Ms(t);
  QCoreApplication::processEvents();
  w.viewport()->repaint();
  *painted = Ms(t);
  return handled;
}

double LoadAndPaint(QAbstractScrollArea& w, const std::function<void()>& load) {
  QElapsedTimer t;
  t.start();
  load();
  QCoreApplication::processEvents();
  w.viewport()->repaint();
  return Ms(t);
}

struct Named {
  const char* name;
  const Bytes* text;
};

// ---- the new view ----

std::unique_ptr<TextView> NewView(bool wrap) {
  auto v = std::make_unique<TextView>();
  v->resize(1000, 700);
  v->SetWordWrap(wrap);
  v->show();
  Settle();
  return v;
}

void NewLoads(int runs, const std::vector<Named>& texts) {
  for (const Named& n : texts)
    for (int wrap = 0; wrap < 2; ++wrap) {
      const double ms = MedianOf(runs, [&] {
        auto v = NewView(wrap == 1);
        return LoadAndPaint(*v, [&] { v->SetText(*n.text); });
      });
      std::printf("  new  open->paint %-16s wrap %s %8.1f ms\n", n.name, wrap ? "on " : "off", ms);
    }
}

void NewEdits(const Named& n, bool wrap, std::int64_t at) {
  auto v = NewView(wrap);
  const long before = CurrentMiB();
  v->SetText(*n.text);
  Settle();
  v->SetSelection(at, 0);
  v->viewport()->repaint();
  std::vector<double> handled, painted;
  for (int i = 0; i < 21; ++i) {
    double p = 0;
    handled.push_back(Key(*v, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), &p));
    painted.push_back(p);
  }
  double endPaint = 0;
  const double endHandled = Key(*v, Qt::Key_End, Qt::ControlModifier, {}, &endPaint);
  double homePaint = 0;
  Key(*v, Qt::Key_Home, Qt::ControlModifier, {}, &homePaint);
  std::printf(
      "  new  %-16s wrap %s: keystroke handled %.3f ms (max %.3f), to paint %.3f ms; "
      "Ctrl+End handled %.2f, to paint %.2f ms; Ctrl+Home to paint %.2f ms; view holds ~%ld MiB\n",
      n.name, wrap ? "on " : "off", Median(handled),
      *std::max_element(handled.begin(), handled.end()), Median(painted), endHandled, endPaint,
      homePaint, CurrentMiB() - before);
}

// What the view holds for a text beyond the Qt widgets: the bytes with their gap, the line
// index, and the layout's row knowledge with word wrap off and on.
void NewFootprint(const Named& n) {
  auto v = NewView(false);
  Bytes copy = *n.text;
  v->SetText(std::move(copy));
  Settle();
  const auto mib = [](size_t bytes) { return double(bytes) / double(1 << 20); };
  const double text = mib(size_t(v->Document().Size()));
  const double held = mib(v->Document().Footprint());
  const double layoutOff = mib(v->Layout().Footprint());
  v->SetWordWrap(true);
  Settle();
  std::printf("  new  held for %-16s: text %.1f MiB, with gap and line index %.1f MiB; layout "
              "wrap off %.1f MiB, wrap on %.1f MiB\n",
              n.name, text, held, layoutOff, mib(v->Layout().Footprint()));
}

void NewWrapSwitch(int runs, const Named& n) {
  auto v = NewView(false);
  v->SetText(*n.text);
  v->SetSelection(std::int64_t(n.text->size() / 2), 0);
  Settle();
  std::vector<double> on, off;
  for (int r = 0; r < runs; ++r) {
    on.push_back(LoadAndPaint(*v, [&] { v->SetWordWrap(true); }));
    off.push_back(LoadAndPaint(*v, [&] { v->SetWordWrap(false); }));
  }
  std::printf("  new  Word Wrap switch %-16s: on %.1f ms, off %.1f ms\n", n.name, Median(on),
              Median(off));
}

// ---- a bare QPlainTextEdit, for reference ----

std::unique_ptr<QPlainTextEdit> BareArea(bool wrap) {
  auto a = std::make_unique<QPlainTextEdit>();
  a->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  a->resize(1000, 700);
  a->show();
  Settle();
  return a;
}

void BareLoads(int runs, const std::vector<Named>& texts) {
  for (const Named& n : texts)
    for (int wrap = 0; wrap < 2; ++wrap) {
      const double ms = MedianOf(n.text->size() > 20 * kMB ? 1 : runs, [&] {
        auto a = BareArea(wrap == 1);
        return LoadAndPaint(*a, [&] { a->setPlainText(CodePage::Decode(*n.text)); });
      });
      std::printf("  bare open->paint %-16s wrap %s %8.1f ms\n", n.name, wrap ? "on " : "off", ms);
    }
}

void BareEdits(const Named& n, bool wrap, std::int64_t at) {
  auto a = BareArea(wrap);
  a->setPlainText(CodePage::Decode(*n.text));
  Settle();
  QTextCursor c = a->textCursor();
  c.setPosition(int(at));
  a->setTextCursor(c);
  a->viewport()->repaint();
  std::vector<double> handled, painted;
  for (int i = 0; i < 5; ++i) {
    double p = 0;
    handled.push_back(Key(*a, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), &p));
    painted.push_back(p);
  }
  double endPaint = 0;
  const double endHandled = Key(*a, Qt::Key_End, Qt::ControlModifier, {}, &endPaint);
  std::printf(
      "  bare %-16s wrap %s: keystroke handled %.3f ms, to paint %.3f ms; Ctrl+End "
      "handled %.2f, to paint %.2f ms\n",
      n.name, wrap ? "on " : "off", Median(handled), Median(painted), endHandled, endPaint);
}

void BareWrapSwitch(const Named& n) {
  // Word wrap by a second widget: the text goes from one into the other, which is then shown.
  auto from = BareArea(false);
  auto to = BareArea(true);
  to->hide();
  from->setPlainText(CodePage::Decode(*n.text));
  Settle();
  const double ms = LoadAndPaint(*to, [&] {
    to->setPlainText(from->toPlainText());
    from->hide();
    to->show();
  });
  std::printf("  bare Word Wrap switch %-16s: %.1f ms\n", n.name, ms);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const bool bare = !(argc > 2 && std::string(argv[2]) == "--no-bare");
  std::printf("platform %s, medians of %d runs\n", qPrintable(QGuiApplication::platformName()),
              runs);
  const Bytes prose10 = Prose(10 * kMB);
  const Bytes prose50 = Prose(50 * kMB);
  const Bytes line10 = Cipher(10 * kMB);
  const std::vector<Named> texts{
      {"10 MB prose", &prose10}, {"50 MB prose", &prose50}, {"10 MB line", &line10}};
  const long base = PeakMiB();
  std::printf("texts generated: peak %ld MiB\n", base);

  NewLoads(runs, texts);
  for (int wrap = 0; wrap < 2; ++wrap) {
    NewEdits({"50 MB prose", &prose50}, wrap == 1, std::int64_t(prose50.size() / 2));
    NewEdits({"10 MB line", &line10}, wrap == 1, std::int64_t(line10.size() / 2));
  }
  NewWrapSwitch(runs, {"50 MB prose", &prose50});
  NewWrapSwitch(runs, {"10 MB line", &line10});
  NewFootprint({"50 MB prose", &prose50});
  NewFootprint({"10 MB line", &line10});
  std::printf("  new  peak %ld MiB (%ld MiB over the generated texts)\n", PeakMiB(),
              PeakMiB() - base);

  if (!bare) return 0;
  BareLoads(runs, texts);
  for (int wrap = 0; wrap < 2; ++wrap) {
    BareEdits({"50 MB prose", &prose50}, wrap == 1, std::int64_t(prose50.size() / 2));
    BareEdits({"10 MB line", &line10}, wrap == 1, std::int64_t(line10.size() / 2));
  }
  BareWrapSwitch({"50 MB prose", &prose50});
  std::printf("  bare peak %ld MiB (whole run)\n", PeakMiB());
  return 0;
}

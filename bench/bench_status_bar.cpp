// What the status bar's counts cost: the characters counted per second in each kind of text, a
// caret moving along a line of megabytes (End, then Left, Home, the middle), and Select All on a
// large text: how long the window is held at most by one refresh or one slice, and how long until
// the count shows. Prints figures; asserts nothing.
//   bench_status_bar [line MB [selection MB]]     (5 and 1000 unless given)
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/EditorState.h"
#include "forms/windows/StatusBar.h"
#include "forms/windows/TextZoom.h"
#include "textview/widget/CharacterWalk.h"
#include "textview/widget/TextView.h"

using namespace kestrove;

namespace {

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

std::string Repeated(const std::string& piece, size_t size) {
  std::string out;
  out.reserve(size + piece.size());
  while (out.size() < size) out += piece;
  return out;
}

void WalkSpeeds() {
  struct Kind {
    const char* name;
    std::string piece;
    TextEncoding encoding;
  };
  const Kind kinds[] = {
      {"ASCII", "The editor keeps the text as it was.\t", TextEncoding::Utf8},
      {"Greek, UTF-8", "Σίσυφος κυλά την πέτρα, καφές και τσάι. ", TextEncoding::Utf8},
      {"Greek, Windows-1253", "\xD3\xDF\xF3\xF5\xF6\xEF\xF2 \xEA\xF5\xEB\xDC. ",
       TextEncoding::Windows1253},
      {"Latin with marks", "cafe\u0301 nai\u0308ve re\u0301sume\u0301 ", TextEncoding::Utf8},
      {"Korean", "한국어 텍스트입니다 ", TextEncoding::Utf8},
      {"Devanagari", "नमस्ते क्षत्रिय ", TextEncoding::Utf8},
      {"emoji", "👍🏽 👨‍👩‍👧 🇬🇷 ", TextEncoding::Utf8},
  };
  constexpr size_t kSize = 50 << 20;
  for (const Kind& kind : kinds) {
    TextDocument doc;
    doc.Assign(Repeated(kind.piece, kSize));
    QElapsedTimer t;
    t.start();
    const CharacterWalk::Point end = CharacterWalk::Walk(doc, kind.encoding, {0}, doc.Size());
    std::printf("%-22s %7.0f MB/s  (%lld characters in %.0f MB)\n", kind.name,
                double(doc.Size()) / 1e6 / (Ms(t) / 1e3), static_cast<long long>(end.characters),
                double(doc.Size()) / 1e6);
  }
}

struct Window {
  EditorState state;
  TextView view;
  TextZoom zoom{view};
  StatusBar bar{state, view, zoom, nullptr};
  Window() {
    view.SetEncoding(TextEncoding::Utf8);
    bar.resize(1200, 30);
    bar.SetWanted(true);
    bar.show();
  }
  // A key as the user presses it, the status bar brought up to date after it: the time the
  // window is held.
  double Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&view, &press);
    bar.Refresh();
    return Ms(t);
  }
  // Lets the slices run until `field` shows a number; the longest slice and the time it took.
  std::pair<double, double> UntilCounted(QLabel* field) {
    QElapsedTimer total;
    total.start();
    double longest = 0;
    while (field->text().contains(u'…')) {
      QElapsedTimer t;
      t.start();
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      longest = std::max(longest, Ms(t));
    }
    return {longest, Ms(total)};
  }
};

void LongLine(double mb) {
  Window w;
  w.view.SetText(Repeated("Σίσυφος κυλά την πέτρα\t", size_t(mb * 1e6)));
  const double end = w.Key(Qt::Key_End);
  const auto [slice, total] = w.UntilCounted(w.bar.lblPosition());
  std::printf("%.0f MB line, End: %.2f ms, then counted in slices of at most %.1f ms, %.0f ms "
              "in all: %s\n",
              mb, end, slice, total, qPrintable(w.bar.lblPosition()->text()));
  std::vector<double> left;
  for (int i = 0; i < 200; ++i) left.push_back(w.Key(Qt::Key_Left));
  std::sort(left.begin(), left.end());
  std::printf("  Left at the end: median %.3f ms, worst %.3f ms\n", left[left.size() / 2],
              left.back());
  std::printf("  Home %.3f ms, End %.3f ms (counted before)\n", w.Key(Qt::Key_Home),
              w.Key(Qt::Key_End));
  QElapsedTimer t;
  t.start();
  w.view.SetSelection(w.view.TextLength() / 2, 0);
  w.bar.Refresh();
  std::printf("  the middle by program: %.3f ms (%s)\n", Ms(t),
              qPrintable(w.bar.lblPosition()->text()));
  std::vector<double> typing;
  for (int i = 0; i < 50; ++i) typing.push_back(w.Key(Qt::Key_A));
  std::sort(typing.begin(), typing.end());
  std::printf("  typing there: median %.3f ms, worst %.3f ms\n", typing[typing.size() / 2],
              typing.back());
}

void LargeSelection(double mb) {
  Window w;
  w.view.SetText(Repeated("Σίσυφος κυλά την πέτρα, café 👍🏽\r\n", size_t(mb * 1e6)));
  const double all = w.Key(Qt::Key_A, Qt::ControlModifier);
  const auto [slice, total] = w.UntilCounted(w.bar.lblSelection());
  std::printf("Select All of %.0f MB: %.2f ms, then counted in slices of at most %.1f ms, %.0f "
              "ms in all: %s\n",
              mb, all, slice, total, qPrintable(w.bar.lblSelection()->text()));
  std::printf("  Shift+Left %.3f ms, Shift+Up %.3f ms, Shift+Home %.3f ms: %s\n",
              w.Key(Qt::Key_Left, Qt::ShiftModifier), w.Key(Qt::Key_Up, Qt::ShiftModifier),
              w.Key(Qt::Key_Home, Qt::ShiftModifier), qPrintable(w.bar.lblSelection()->text()));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const double lineMb = argc > 1 ? std::atof(argv[1]) : 5;
  const double selectionMb = argc > 2 ? std::atof(argv[2]) : 1000;
  WalkSpeeds();
  LongLine(lineMb);
  LargeSelection(selectionMb);
  return 0;
}

// What one keystroke costs the text view in texts of 1 MB to 1 GB: typing in the middle of the
// text, typing in its widest line, and Enter / Backspace of a line break there, with Word Wrap off
// and on. Each text is prose with one long line (a cipher image) in its middle, the widest line.
// Prints figures; asserts nothing.
// Run it on an idle machine, under QT_QPA_PLATFORM=offscreen or a real X server (xvfb-run -a).
//   bench_keystroke [sizes in MB, comma-separated; default 1,100,1000]
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchText.h"
#include "textview/widget/TextView.h"

using namespace kestrove;
using namespace kestrove::bench;

namespace {

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

struct Figures {
  std::vector<double> handled, painted;
  void Print(const char* what) {
    std::sort(handled.begin(), handled.end());
    std::sort(painted.begin(), painted.end());
    std::printf("    %-34s handled %7.3f ms (max %7.3f), to paint %7.3f ms (max %7.3f)\n", what,
                handled[handled.size() / 2], handled.back(), painted[painted.size() / 2],
                painted.back());
  }
};

// Sends a key press and release; adds the ms until the event was handled and until the next
// paint was done.
void Key(TextView& v, int key, const QString& text, Figures& f) {
  QElapsedTimer t;
  t.start();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&v, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(&v, &release);
  f.handled.push_back(Ms(t));
  QCoreApplication::processEvents();
  v.viewport()->repaint();
  f.painted.push_back(Ms(t));
}

// The longest the interface thread is busy in one go over the next `ms` milliseconds: work a
// keystroke leaves for later (a timer) shows here.
double LongestStall(int ms) {
  QElapsedTimer all;
  all.start();
  double longest = 0;
  while (Ms(all) < ms) {
    QElapsedTimer t;
    t.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    longest = std::max(longest, Ms(t));
  }
  return longest;
}

// Prose of `size` bytes (repeats of a generated piece, so a gigabyte is quick to make) with a
// long line of `longLine` bytes in its middle.
Bytes Text(size_t size, size_t longLine) {
  const Bytes piece = Prose(std::min<size_t>(size / 2, 8 * kMB));
  Bytes out;
  out.reserve(size + longLine + 16);
  const auto addProse = [&](size_t n) {
    while (n > 0) {
      const size_t k = std::min(n, piece.size());
      out.append(piece, 0, k);
      n -= k;
    }
    out += "\r\n";
  };
  addProse(size / 2);
  Bytes line = Cipher(longLine);
  std::replace(line.begin(), line.end(), '\n', 'n');  // one line: no byte of it may end it
  std::replace(line.begin(), line.end(), '\r', 'r');
  out += line;
  out += "\r\n";
  addProse(size / 2);
  return out;
}

void Measure(const Bytes& text, std::int64_t longStart, std::int64_t longLength, bool wrap) {
  auto v = std::make_unique<TextView>();
  v->resize(1000, 700);
  v->SetWordWrap(wrap);
  v->show();
  QCoreApplication::processEvents();
  Bytes copy = text;
  v->SetText(std::move(copy));
  // Let the measure of the widest line run before any keystroke is timed.
  LongestStall(400);
  while (!wrap && !v->Layout().LongestKnown()) LongestStall(50);
  std::printf("  wrap %s\n", wrap ? "on" : "off");
  if (!wrap) {
    QElapsedTimer t;
    t.start();
    v->Layout().ComputeLongest();
    std::printf("    %-34s %.1f ms\n", "measure of every line (at open)", Ms(t));
  }
  constexpr int kKeys = 21;

  const auto middle = std::int64_t(text.size() / 4);  // in the prose before the long line
  v->SetSelection(middle, 0);
  v->viewport()->repaint();
  Figures typing;
  for (int i = 0; i < kKeys; ++i) Key(*v, Qt::Key_X, QStringLiteral("x"), typing);
  typing.Print("typing in the middle");

  v->SetSelection(longStart + longLength / 2, 0);
  v->viewport()->repaint();
  Figures typingLong;
  for (int i = 0; i < kKeys; ++i) Key(*v, Qt::Key_X, QStringLiteral("x"), typingLong);
  typingLong.Print("typing in the widest line");

  for (const auto& [at, name] : {std::pair{middle, "in the middle"},
                                 std::pair{longStart + longLength / 3, "in the widest line"}}) {
    v->SetSelection(at, 0);
    v->viewport()->repaint();
    Figures enter, back;
    double stall = 0;
    for (int i = 0; i < kKeys; ++i) {
      Key(*v, Qt::Key_Return, QStringLiteral("\r"), enter);
      if (i < 2) stall = std::max(stall, LongestStall(400));
      Key(*v, Qt::Key_Backspace, {}, back);
      if (i < 2) stall = std::max(stall, LongestStall(400));
    }
    enter.Print((std::string("Enter ") + name).c_str());
    back.Print((std::string("Backspace of it ") + name).c_str());
    std::printf("    %-34s longest stall in 400 ms after: %.1f ms\n", "", stall);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::vector<size_t> sizes{1, 100, 1000};
  if (argc > 1) {
    sizes.clear();
    for (const QString& s : QString(argv[1]).split(',')) sizes.push_back(size_t(s.toLong()));
  }
  std::printf("platform %s; medians of 21 keys\n", qPrintable(QGuiApplication::platformName()));
  for (const size_t mb : sizes) {
    const size_t size = mb * kMB;
    const size_t longLine = std::min(size / 10, 10 * kMB);
    const Bytes text = Text(size, longLine);
    const auto longStart = std::int64_t(size / 2 + 2);
    std::printf("%zu MB text, widest line %zu bytes\n", mb, longLine);
    for (const bool wrap : {false, true}) Measure(text, longStart, std::int64_t(longLine), wrap);
  }
  return 0;
}

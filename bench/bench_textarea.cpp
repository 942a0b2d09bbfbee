// How fast the text area shows and edits large documents. Prints figures; asserts nothing.
// Run it on an idle machine, under QT_QPA_PLATFORM=offscreen or a real X server (xvfb-run -a).
//   bench_textarea [runs]
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "core/Cipher.h"
#include "core/CodePage.h"
#include "core/FileText.h"
#include "forms/TextArea.h"

using namespace kestrove;

namespace {

// A decimal megabyte, so Prose(10 * kMB) returns exactly 10,000,000 bytes, because Prose trims its
// output to the size asked.
constexpr size_t kMB = 1000 * 1000;

// Greek and Latin prose in Windows-1253, CR LF lines of about 80 characters.
Bytes Prose(size_t size) {
  const char* words[] = {"\xE1\xf0\xfc",  "\xea\xe1\xe9", "\xf4\xef\xf5", "\xe3\xe9\xe1",
                         "\xcf \xeb\xfc\xe3\xef\xf2", "the", "editor", "file", "text",
                         "\xe8\xdc\xeb\xe1\xf3\xf3\xe1", "password", "\xec\xe5", "and", "of"};
  // A fixed seed gives every call the same word sequence for the same size, so the runs and both
  // wrap modes time identical text.
  std::mt19937 rng(7);
  Bytes out;
  // The extra 100 bytes cover the last word and its ".\r\n" running past the size before the final
  // resize, so the appends do not reallocate.
  out.reserve(size + 100);
  size_t line = 0;
  while (out.size() < size) {
    const char* w = words[rng() % std::size(words)];
    out += w;
    line += std::strlen(w);
    // A line ends once more than 75 characters have been counted since the last break. The count
    // includes the spaces after words but not the ".\r\n" itself.
    if (line > 75) {
      out += ".\r\n";
      line = 0;
    } else {
      out += ' ';
      ++line;
    }
  }
  // Truncating may cut a word in half or leave a lone CR at the very end. The length is exact
  // either way.
  out.resize(size);
  return out;
}

// What a ".encr" file shows before it is decrypted: the cipher of prose.
// The few CR LF pairs the cipher makes by chance are broken up, so the text is one line.
Bytes Cipher(size_t size) {
  Bytes out = AddKeyStream(Prose(size), "k\xE5y-17!");
  // Only the LF of a pair is changed, and it becomes 'n', so the change can never form a new pair
  // with the next byte. After the loop no CR is directly followed by LF.
  for (size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i] == '\r' && out[i + 1] == '\n') out[i + 1] = 'n';
  return out;
}

// Counts each CR immediately followed by LF. Two pairs cannot overlap, so each pair is counted
// once.
size_t PairCount(const Bytes& text) {
  size_t n = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) n += text[i] == '\r' && text[i + 1] == '\n';
  return n;
}

// nsecsElapsed is in nanoseconds; dividing by 1e6 gives milliseconds with the fraction kept.
double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Takes the vector by value, so the caller's order is untouched. With an even count it picks the
// upper middle; for 4 values it takes index 2. Every caller passes at least one value.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A few rounds let events posted while earlier ones were handled, such as those from show and
// resize, also run before any timer starts.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// From the call until the first paint of the new text is done.
double LoadAndPaint(QPlainTextEdit& widget, const std::function<void()>& load) {
  QElapsedTimer t;
  t.start();
  load();
  QCoreApplication::processEvents();
  widget.viewport()->repaint();
  return Ms(t);
}

// Placing the cursor and painting happen before the timer starts, so only the key press, its
// release, the events they post and the repaint after them are timed.
double TimeKeystroke(QPlainTextEdit& widget, int widgetPosition) {
  QTextCursor c = widget.textCursor();
  c.setPosition(widgetPosition);
  widget.setTextCursor(c);
  widget.viewport()->repaint();
  QElapsedTimer t;
  t.start();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(&widget, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(&widget, &release);
  QCoreApplication::processEvents();
  widget.viewport()->repaint();
  return Ms(t);
}

// ru_maxrss is the process's highest resident size so far, in KiB here; integer division rounds
// down to whole MiB.
long PeakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

struct Area {
  TextArea widget;
  bool stale = false;
  explicit Area(bool wrap) : widget(wrap) {
    widget.resize(1000, 700);
    widget.show();
    // What the main window's change handler does on every edit: no copy, an emptiness check.
    QObject::connect(&widget, &TextArea::contentChanged, [this] { stale = !widget.IsEmpty(); });
    Settle();
  }
};

}  // namespace

template <typename F>
double MedianOf(int runs, F f) {
  std::vector<double> v;
  // Each call of f builds its own widget, so no run inherits layout or undo state from the one
  // before.
  for (int r = 0; r < runs; ++r) v.push_back(f());
  return Median(v);
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // atoi gives 0 for a non-number, which std::max raises to one run.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::printf("platform %s, medians of %d runs, ms\n", qPrintable(QGuiApplication::platformName()),
              runs);

  const Bytes prose10 = Prose(10 * kMB);
  const Bytes cipher10 = Cipher(10 * kMB);
  std::printf("10 MB cipher text holds %zu CR LF pairs\n", PairCount(cipher10));

  // The reference: a bare QPlainTextEdit showing the same prose.
  double bare[2];
  for (int wrap = 0; wrap < 2; ++wrap)
    bare[wrap] = MedianOf(runs, [&] {
      QPlainTextEdit w;
      w.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
      w.resize(1000, 700);
      w.show();
      Settle();
      // Decoding happens outside the timed call, so the bare widget's figure covers only
      // setPlainText and the paint, as TextArea's does.
      const QString text = CodePage::Decode(prose10);
      return LoadAndPaint(w, [&] { w.setPlainText(text); });
    });
  std::printf("load+paint  bare QPlainTextEdit 10 MB prose: wrap off %.0f, wrap on %.0f\n", bare[0],
              bare[1]);

  for (int wrap = 0; wrap < 2; ++wrap) {
    const double prose = MedianOf(runs, [&] {
      Area a(wrap == 1);
      return LoadAndPaint(a.widget, [&] { a.widget.SetText(prose10); });
    });
    // Summed across the runs inside the lambda and divided by runs when printed: a mean, unlike
    // the medians beside it.
    double ctrlEndSum = 0;
    const double cipher = MedianOf(runs, [&] {
      Area a(wrap == 1);
      const double ms = LoadAndPaint(a.widget, [&] { a.widget.SetText(cipher10); });
      QElapsedTimer t;
      t.start();
      a.widget.moveCursor(QTextCursor::End);
      a.widget.viewport()->repaint();
      ctrlEndSum += Ms(t);
      return ms;
    });
    std::printf("load+paint  TextArea wrap %s: 10 MB prose %.0f (x%.2f of bare), 10 MB one-line "
                "cipher %.0f (x%.2f of bare prose); cipher Ctrl+End %.1f\n",
                wrap ? "on " : "off", prose, prose / bare[wrap], cipher, cipher / bare[wrap],
                ctrlEndSum / runs);
  }
  std::printf("peak so far %ld MiB\n", PeakMiB());

  // Editing and reading large documents.
  const Bytes prose50 = Prose(50 * kMB);
  const Bytes cipher50 = Cipher(50 * kMB);
  for (const auto& [name, text] : {std::pair{"50 MB prose", &prose50},
                                   std::pair{"50 MB one-line cipher", &cipher50},
                                   std::pair{"10 MB prose", &prose10},
                                   std::pair{"10 MB one-line cipher", &cipher10}}) {
    for (int wrap = 0; wrap < 2; ++wrap) {
      Area a(wrap == 1);
      const double load = LoadAndPaint(a.widget, [&] { a.widget.SetText(*text); });
      std::vector<double> keys;
      const int middle = a.widget.document()->characterCount() / 2;
      // Each typed x moves the text after it one place on, so position middle + i falls just past
      // the previous x. With 21 values, Median picks the 11th exactly.
      for (int i = 0; i < 21; ++i) keys.push_back(TimeKeystroke(a.widget, middle + i));
      QElapsedTimer t;
      t.start();
      const Bytes back = a.widget.Text();
      const double read = Ms(t);
      t.start();
      const bool empty = a.widget.IsEmpty();
      const double emptyMs = Ms(t);
      std::printf("%-22s wrap %s: load+paint %.0f, keystroke to paint median %.2f max %.2f, "
                  "Text() %.0f (%zu bytes), IsEmpty %.4f%s\n",
                  name, wrap ? "on " : "off", load, Median(keys),
                  *std::max_element(keys.begin(), keys.end()), read, back.size(), emptyMs,
                  empty ? " EMPTY?" : "");
    }
  }

  // Word wrap switch: the text goes from one area into the other, which is then shown.
  for (const auto& [name, text] : {std::pair{"10 MB prose", &prose10},
                                   std::pair{"10 MB one-line cipher", &cipher10}}) {
    std::vector<double> read, show;
    for (int r = 0; r < runs; ++r) {
      // A fresh pair each run. The wrapping area is hidden first, so the timed show reproduces the
      // switch from one area to the other.
      Area from(false);
      Area to(true);
      to.widget.hide();
      from.widget.SetText(*text);
      Settle();
      QElapsedTimer t;
      t.start();
      const Bytes cur = from.widget.Text();
      read.push_back(Ms(t));
      t.start();
      to.widget.SetText(cur);
      from.widget.hide();
      to.widget.show();
      QCoreApplication::processEvents();
      to.widget.viewport()->repaint();
      show.push_back(Ms(t));
    }
    std::printf("wrap switch %-22s: Text() %.0f + SetText into the other area and paint %.0f\n",
                name, Median(read), Median(show));
  }
  std::printf("peak %ld MiB\n", PeakMiB());
  return 0;
}

// How fast the text view opens and edits a large UTF-8 document, beside the same size of
// Windows-1253 prose, in the same run. Prints figures; asserts nothing.
// Run it on an idle machine, under QT_QPA_PLATFORM=offscreen or a real X server (xvfb-run -a).
//   bench_textview_utf8 [runs]        every text, each in a process of its own (for its peak)
//   bench_textview_utf8 runs TEXT FILE  one text (1253, utf8, utf8-cjk or utf8-line) in FILE
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchText.h"
#include "core/FileSystem.h"
#include "textview/widget/TextView.h"

using namespace kestrove;
using namespace kestrove::bench;

namespace {

constexpr size_t kSize = 50 * kMB;

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The peak resident size of this process image (getrusage's would count the parent's from
// before exec).
long PeakMiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kib = 0;
  while (status >> key)
    if (key == "VmHWM:") {
      status >> kib;
      break;
    }
  return kib / 1024;
}

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Greek (with its accents) and Latin prose in UTF-8, LF lines of about 80 characters; with
// `share` of the words CJK or emoji (a skin tone, a family joined by ZWJ, a flag among them).
Bytes Utf8Prose(size_t size, double share) {
  const char* words[] = {"\xCE\xB1\xCF\x80\xCF\x8C", "\xCE\xBA\xCE\xB1\xCE\xB9",
                         "\xCF\x84\xCE\xBF\xCF\x85", "\xCE\xB3\xCE\xB9\xCE\xB1",
                         "\xCE\x9F \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "the", "editor",
                         "file", "text", "\xCE\xB8\xCE\xAC\xCE\xBB\xCE\xB1\xCF\x83\xCF\x83\xCE\xB1",
                         "password", "\xCE\xBC\xCE\xB5", "and", "of", "caf\xC3\xA9"};
  const char* wide[] = {"\xE4\xB8\xAD\xE6\x96\x87", "\xE7\xB7\xA8\xE8\xBC\xAF\xE5\x99\xA8",
                        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xF0\x9F\x98\x80",
                        "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
                        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
                        "\xF0\x9F\x87\xAC\xF0\x9F\x87\xB7", "\xED\x95\x9C\xEA\xB5\xAD"};
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coin(0, 1);
  Bytes out;
  out.reserve(size + 100);
  size_t line = 0;
  while (out.size() < size) {
    const char* w = coin(rng) < share ? wide[rng() % std::size(wide)]
                                      : words[rng() % std::size(words)];
    out += w;
    line += std::strlen(w) / 2;
    if (line > 75) {
      out += ".\n";
      line = 0;
    } else {
      out += ' ';
      ++line;
    }
  }
  size_t end = size;
  while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;
  out.resize(end);
  return out;
}

std::unique_ptr<TextView> NewView(TextEncoding encoding, bool wrap) {
  auto v = std::make_unique<TextView>();
  v->resize(1000, 700);
  v->SetEncoding(encoding);
  v->SetWordWrap(wrap);
  v->show();
  Settle();
  return v;
}

double OpenToPaint(const Bytes& text, TextEncoding encoding, bool wrap) {
  auto v = NewView(encoding, wrap);
  Bytes copy = text;
  QElapsedTimer t;
  t.start();
  v->SetText(std::move(copy));
  QCoreApplication::processEvents();
  v->viewport()->repaint();
  return Ms(t);
}

void Keystrokes(const Bytes& text, TextEncoding encoding, bool wrap, const QString& typed) {
  auto v = NewView(encoding, wrap);
  v->SetText(text);
  Settle();
  v->SetSelection(std::int64_t(text.size() / 2), 0);
  v->viewport()->repaint();
  std::vector<double> handled, painted;
  for (int i = 0; i < 41; ++i) {
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
    QApplication::sendEvent(v.get(), &press);
    handled.push_back(Ms(t));
    v->viewport()->repaint();
    painted.push_back(Ms(t));
  }
  std::vector<double> backspace;
  for (int i = 0; i < 21; ++i) {
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(v.get(), &press);
    backspace.push_back(Ms(t));
  }
  QElapsedTimer t;
  t.start();
  v->Layout().ComputeLongest();
  const double longest = Ms(t);
  std::printf("    wrap %s: keystroke handled %.3f ms (max %.3f), to paint %.3f ms; Backspace "
              "%.3f ms; widest line measured in %.0f ms\n",
              wrap ? "on " : "off", Median(handled),
              *std::max_element(handled.begin(), handled.end()), Median(painted),
              Median(backspace), longest);
}

Bytes Text(const std::string& name) {
  if (name == "1253") return Prose(kSize);
  if (name == "utf8-line") {
    // One line of 10 MB, shaped a stretch at a time without word wrap.
    Bytes line = Utf8Prose(10 * kMB, 0.1);
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
  }
  return Utf8Prose(kSize, name == "utf8-cjk" ? 0.1 : 0);
}

// As a file is opened: the view takes over the bytes read, is painted, measures its widest
// line, is scrolled to the middle and typed into. The peak over what the process held before.
void Memory(const QString& path, TextEncoding encoding) {
  const long base = PeakMiB();
  auto v = NewView(encoding, false);
  Bytes read;
  if (ReadWholeFile(path, read).failed()) return;
  v->SetText(std::move(read));
  v->viewport()->repaint();
  v->Layout().ComputeLongest();
  v->SetSelection(v->TextLength() / 2, 0);
  for (int i = 0; i < 20; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u03b1"));
    QApplication::sendEvent(v.get(), &press);
    v->viewport()->repaint();
  }
  v->SetWordWrap(true);
  v->viewport()->repaint();
  std::printf("    peak memory %ld MiB over the %ld MiB held before, for %.0f MiB of text\n",
              PeakMiB() - base, base, double(v->TextLength()) / (1 << 20));
}

int RunOne(int runs, const std::string& name, const QString& path) {
  const bool legacy = name == "1253";
  const TextEncoding encoding = legacy ? TextEncoding::Windows1253 : TextEncoding::Utf8;
  std::printf("  %-9s %s\n", name.c_str(),
              legacy ? "50 MB Windows-1253 prose, CR LF"
                     : name == "utf8-line" ? "10 MB UTF-8 prose with CJK and emoji on one line"
                                           : "50 MB UTF-8 prose, LF");
  Memory(path, encoding);
  const Bytes text = Text(name);
  for (int wrap = 0; wrap < 2; ++wrap) {
    std::vector<double> v;
    for (int r = 0; r < runs; ++r) v.push_back(OpenToPaint(text, encoding, wrap == 1));
    std::printf("    wrap %s: open->first paint %.1f ms\n", wrap ? "on " : "off", Median(v));
  }
  for (int wrap = 0; wrap < 2; ++wrap)
    Keystrokes(text, encoding, wrap == 1, legacy ? QStringLiteral("x") : QStringLiteral("\u00e9"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  if (argc > 3) {
    QApplication app(argc, argv);
    return RunOne(runs, argv[2], QString::fromLocal8Bit(argv[3]));
  }
  // The texts are written to files here, so that a process measuring one holds nothing of it
  // before it reads the file.
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  for (const char* name : {"1253", "utf8", "utf8-cjk", "utf8-line"}) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    {
      const Bytes text = Text(name);
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly)) return 1;
      file.write(text.data(), qint64(text.size()));
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::number(runs), QString::fromLatin1(name), path});
    child.waitForFinished(-1);
    QFile::remove(path);
  }
  return 0;
}

// What selecting costs in the text view: Ctrl+A, then Shift+arrows and Shift+End, on a small and
// a 50 MB text, with the milliseconds each key took to be handled and the memory the process
// holds before and after. Run it under a real X server (xvfb-run -a), where the selection is
// offered as the X11 primary selection; with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 and an AT-SPI bus
// also with accessibility on. At the end, the time a program asking for the 50 MB primary
// selection waits for it. Prints figures; asserts nothing.
//   bench_selection [keys]
#include <QApplication>
#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/BenchText.h"
#include "textview/widget/TextView.h"
#include "textview/widget/ViewClipboard.h"

using namespace kestrove;
using namespace kestrove::bench;

namespace {

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

long ResidentKiB() {
  std::ifstream status("/proc/self/statm");
  long pages = 0, resident = 0;
  status >> pages >> resident;
  return resident * 4;
}

// Press and release of one key, until both are handled; the paint that follows is not counted.
double Key(TextView& view, int key, Qt::KeyboardModifiers mods) {
  QElapsedTimer t;
  t.start();
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(&view, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(&view, &release);
  const double ms = Ms(t);
  QCoreApplication::processEvents();
  return ms;
}

struct Figures {
  double selectAll = 0, median = 0, worst = 0;
};

Figures Select(TextView& view, int keys) {
  Figures f;
  f.selectAll = Key(view, Qt::Key_A, Qt::ControlModifier);
  std::vector<double> ms;
  const int steps[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_End, Qt::Key_Home};
  for (int i = 0; i < keys; ++i) ms.push_back(Key(view, steps[i % 5], Qt::ShiftModifier));
  std::sort(ms.begin(), ms.end());
  f.median = ms[ms.size() / 2];
  f.worst = ms.back();
  return f;
}

void Run(const char* name, const Bytes& text, int keys) {
  auto view = std::make_unique<TextView>();
  view->resize(1000, 700);
  view->show();
  view->SetText(text);
  view->SetSelection(0, 0);
  view->setFocus();
  QCoreApplication::processEvents();
  Select(*view, 5);  // the first offer and first layouts are not part of the figures
  view->SetSelection(0, 0);
  const long before = ResidentKiB();
  const Figures f = Select(*view, keys);
  const long after = ResidentKiB();
  std::printf("  %-12s Ctrl+A %7.3f ms; %d Shift keys: median %7.3f ms, worst %7.3f ms; "
              "resident %+ld KiB over them\n",
              name, f.selectAll, keys, f.median, f.worst, after - before);
}

// What a program asking for the primary selection waits for: the offer turned into bytes.
void Read(const Bytes& text) {
  auto view = std::make_unique<TextView>();
  view->SetText(text);
  view->selectAll();
  const QMimeData* offered = QApplication::clipboard()->mimeData(QClipboard::Selection);
  if (!offered) {
    std::printf("  no primary selection offered (platform without one?)\n");
    return;
  }
  QElapsedTimer t;
  t.start();
  const qsizetype bytes = offered->data(QString::fromLatin1(ViewClipboard::kBytesFormat)).size();
  const double exact = Ms(t);
  t.restart();
  const qsizetype chars = offered->text().size();
  std::printf("  50 MB primary selection read when asked: exact bytes %.1f ms (%lld), text %.1f "
              "ms (%lld characters)\n",
              exact, static_cast<long long>(bytes), Ms(t), static_cast<long long>(chars));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int keys = argc > 1 ? std::max(5, std::atoi(argv[1])) : 200;
  const bool primary = QApplication::clipboard()->supportsSelection();
  // The accessibility bridge is made when first asked for and switches itself on once the
  // AT-SPI bus has answered.
  QAccessible::isActive();
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  std::printf("platform %s, primary selection %s, accessibility %s\n",
              qPrintable(QGuiApplication::platformName()), primary ? "offered" : "not supported",
              QAccessible::isActive() ? "on" : "off");
  Run("1 KB", Prose(1000), keys);
  Run("50 MB prose", Prose(50 * kMB), keys);
  if (primary) Read(Prose(50 * kMB));
  return 0;
}

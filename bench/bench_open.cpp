// Opening a file in pieces, without a window: the time to the first piece in the text, to the
// whole file in (read, stored and its lines indexed), the CPU time that took, and the peak
// memory against the file's size. One file a run, so the peak is that file's.
//   bench_open FILE [--whole]      (--whole: read it whole first, as an encrypted file is)
#include <sys/resource.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/FileSystem.h"
#include "textview/model/TextLoader.h"

using namespace kestrove;
using Clock = std::chrono::steady_clock;

namespace {

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // ru_maxrss is in KiB
}

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_open FILE [--whole]\n");
    return 2;
  }
  QCoreApplication app(argc, argv);
  const QString path = QString::fromLocal8Bit(argv[1]);
  const bool whole = argc > 2 && std::strcmp(argv[2], "--whole") == 0;
  const double emptyPeak = PeakMiB();
  const double cpuBefore = CpuMs();
  const Clock::time_point start = Clock::now();

  TextDocument doc;
  TextLoader loader;
  double firstMs = 0;
  std::int64_t fileSize = 0;
  if (whole) {
    Bytes bytes;
    if (ReadWholeFile(path, bytes).failed()) return 1;
    fileSize = std::int64_t(bytes.size());
    doc.Adopt(std::move(bytes));
    firstMs = Since(start);
  } else {
    FileHandle fd;
    struct stat st {};
    Bytes first;
    bool atEnd = false;
    if (OpenForReading(path, fd, st).failed() ||
        ReadUpTo(fd.get(), first, TextLoader::kFirstPiece, atEnd).failed())
      return 1;
    fileSize = st.st_size;
    doc.Assign(first);
    firstMs = Since(start);
    if (!atEnd) {
      bool failed = false;
      loader.onEnded = [&](TextLoader::End end, const FileError&) {
        failed = end != TextLoader::End::kDone;
      };
      loader.Start(std::move(fd), first, st.st_size, doc);
      while (loader.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      if (failed) return 1;
    }
  }
  const double wholeMs = Since(start);
  const double fileMiB = double(fileSize) / (1 << 20);
  std::printf("%s%s: %.0f MiB, %lld lines; first text %.1f ms, whole %.0f ms (%.2f GB/s, CPU "
              "%.0f ms); peak %.0f MiB = %.3f x the file + %.0f MiB\n",
              argv[1], whole ? " (whole)" : "", fileMiB, static_cast<long long>(doc.LineCount()),
              firstMs, wholeMs, double(fileSize) / wholeMs / 1e6, CpuMs() - cpuBefore, PeakMiB(),
              (PeakMiB() - emptyPeak) / std::max(fileMiB, 1.0), emptyPeak);
  return doc.Size() == fileSize ? 0 : 1;
}

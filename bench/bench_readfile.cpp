// Reading a 100 MB file whole and turning it into text through the code page, as opening a
// document does: throughput and peak memory (ru_maxrss) against the file's size.
#include <sys/resource.h>

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>

#include "core/CodePage.h"
#include "core/FileSystem.h"

using namespace kestrove;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kSize = 100u * 1000u * 1000u;
constexpr int kRounds = 3;

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // ru_maxrss is in KiB
}

// Written a megabyte at a time, so making the file does not raise the peak being measured.
bool WriteTestFile(const QString& path) {
  std::ofstream out(path.toStdString(), std::ios::binary);
  std::mt19937 rng(11);
  std::string chunk(1000 * 1000, '\0');
  for (size_t written = 0; written < kSize; written += chunk.size()) {
    for (char& c : chunk) c = char(rng());
    out.write(chunk.data(), std::streamsize(chunk.size()));
  }
  return bool(out);
}

}  // namespace

int main() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.encr"));
  if (!dir.isValid() || !WriteTestFile(path)) {
    std::fprintf(stderr, "cannot write the test file\n");
    return 1;
  }
  const double baseline = PeakMegabytes();
  const double fileMegabytes = kSize / 1e6 / 1.048576;  // MiB, as ru_maxrss counts

  double bestRead = 1e9, bestDecode = 1e9;
  qsizetype characters = 0;
  for (int r = 0; r < kRounds; ++r) {
    Bytes raw;
    const auto start = Clock::now();
    if (FileError e = ReadWholeFile(path, raw); e.failed()) {
      std::fprintf(stderr, "read failed: %d\n", e.number);
      return 1;
    }
    const auto read = Clock::now();
    const QString text = CodePage::Decode(raw);
    const auto decoded = Clock::now();
    characters = text.size();
    bestRead = std::min(bestRead, std::chrono::duration<double>(read - start).count());
    bestDecode = std::min(bestDecode, std::chrono::duration<double>(decoded - read).count());
  }
  const double peak = PeakMegabytes();
  if (size_t(characters) != kSize) {
    std::fprintf(stderr, "decoded %lld characters, expected %zu\n", (long long)characters, kSize);
    return 1;
  }
  std::printf("file of %zu bytes, best of %d rounds\n", kSize, kRounds);
  std::printf("ReadWholeFile          %8.1f ms  %8.1f MB/s\n", bestRead * 1e3,
              kSize / bestRead / 1e6);
  std::printf("CodePage::Decode       %8.1f ms  %8.1f MB/s\n", bestDecode * 1e3,
              kSize / bestDecode / 1e6);
  std::printf("read + decode          %8.1f ms  %8.1f MB/s\n", (bestRead + bestDecode) * 1e3,
              kSize / (bestRead + bestDecode) / 1e6);
  std::printf("peak memory: %.1f MiB before reading, %.1f MiB after (%.2fx the file; the "
              "reading alone %.2fx); goal under 4x\n",
              baseline, peak, peak / fileMegabytes, (peak - baseline) / fileMegabytes);
  return 0;
}

// What a lock and an unlock cost the interface thread beside scrypt, on texts of 16 MB to 1 GB
// of ~80-byte CR LF lines (sizes in MB as arguments): sealing the text where it lies, the
// unlock's check of every sealed buffer and their opening, and the line index built again from
// the text (a lock drops it). scrypt itself is left out (work factor 10). Prints figures;
// asserts nothing.
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchText.h"
#include "bench/BestOf.h"
#include "core/Document.h"
#include "forms/commands/DocumentLock.h"
#include "textview/model/TextDocument.h"

using namespace kestrove;
using bench::BestSeconds;

namespace {

constexpr int kFactor = 10;

void Measure(size_t megabytes) {
  TextDocument doc;
  doc.Adopt(bench::Prose(megabytes * bench::kMB));
  // One edit in the middle: the gap, and so the text's two runs, lie where a user leaves them.
  const std::int64_t middle = doc.Size() / 2;
  doc.Replace(middle, 0, "edited", Edit::Kind::Typing, {middle, middle}, {middle, middle});
  const std::int64_t lines = doc.LineCount();

  const double rebuild = BestSeconds([&] { doc.RebuildLineIndex(); }, [&] { doc.DropLineIndex(); });

  Document document;
  document.Load(QStringLiteral("/tmp/bench.age"));
  document.ChooseEncryptionPassword(Secret(Bytes("bench password")));
  DocumentLock lock;
  doc.SwapContents(lock.Held());
  double seal = 1e9, unlock = 1e9;
  for (int round = 0; round < 3; ++round) {
    seal = std::min(seal, BestSeconds([&] { lock.Seal(document, {}, {}); }, [] {}, 1));
    lock.Wrap(*WrapKey::Derive(Secret(Bytes("bench password")), lock.Salt(), kFactor), kFactor);
    const WrapKey key = *WrapKey::Derive(Secret(Bytes("bench password")), lock.Salt(), kFactor);
    unlock = std::min(unlock, BestSeconds([&] { lock.Unlock(key, document, {}); }, [] {}, 1));
  }
  std::printf("%6zu MB, %9lld lines: seal %6.3f s, unlock (check, open, index) %6.3f s, "
              "index alone %6.3f s\n",
              megabytes, static_cast<long long>(lines), seal, unlock, rebuild);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<size_t> sizes{16, 256, 1000};
  if (argc > 1) {
    sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(size_t(std::atol(argv[i])));
  }
  for (size_t megabytes : sizes) Measure(megabytes);
}

// A decrypted text leaves nothing of itself in this process's memory once the document is gone:
// the view's storage as it grows and is replaced, the undo history, the clipboard's copies and
// the bytes pasted back are wiped when they are freed; and the text's storage is kept out of
// core dumps while it is held. Two checks: every block this program gives back through
// operator delete is looked at as it goes (replaced below), and at the end this process's own
// writable memory is read through /proc/self/mem.
#include <gtest/gtest.h>
#include <sodium.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QStringList>
#include <cstdint>
#include <fcntl.h>
#include <malloc.h>
#include <new>
#include <cstdlib>
#include <atomic>
#include <string_view>
#include <unistd.h>

#include "core/Bytes.h"
#include "core/WipingAllocator.h"
#include "textview/model/TextDocument.h"
#include "textview/widget/TextView.h"
#include "textview/widget/WipedMimeData.h"

using namespace kestrove;

namespace {

// The test's own copies of the secret are masked, so that only the editor's can match.
constexpr char kMask = char(0x5A);

// Looks for a text in every writable mapping of this process, one byte a character and as
// UTF-16 (what Qt's strings hold). It is given the text masked.
class MemoryScan {
 public:
  explicit MemoryScan(std::string_view masked) : narrow_(masked), wide_(Wide(masked)) {}

  // A masked text of one byte a character as UTF-16, masked.
  static std::string Wide(std::string_view masked) {
    std::string wide;
    for (const char c : masked) {
      wide.push_back(c);
      wide.push_back(char(0 ^ kMask));
    }
    return wide;
  }

  // How many places hold the text, in either form.
  int Count() const {
    const int fd = ::open("/proc/self/mem", O_RDONLY);
    EXPECT_GE(fd, 0);
    int found = 0;
    for (const auto& [begin, end] : WritableMappings()) found += CountIn(fd, begin, end);
    ::close(fd);
    return found;
  }

 private:
  // Larger mappings are address-space reservations (a sanitizer's shadow), not data.
  static constexpr std::uint64_t kLargestScanned = 1ull << 30;

  static std::vector<std::pair<std::uint64_t, std::uint64_t>> WritableMappings() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
    std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
    for (const QByteArray& line : maps.readAll().split('\n')) {
      const QList<QByteArray> fields = line.simplified().split(' ');
      if (fields.size() < 2 || fields[1].size() < 2 || fields[1][1] != 'w') continue;
      if (line.contains("[vvar]") || line.contains("[vsyscall]")) continue;
      const QList<QByteArray> range = fields[0].split('-');
      const std::uint64_t begin = range[0].toULongLong(nullptr, 16);
      const std::uint64_t end = range[1].toULongLong(nullptr, 16);
      if (end - begin <= kLargestScanned) out.emplace_back(begin, end);
    }
    return out;
  }

  int CountIn(int fd, std::uint64_t begin, std::uint64_t end) const {
    constexpr size_t kChunk = 1 << 20;
    std::vector<char> buffer(kChunk + wide_.size());
    int found = 0;
    for (std::uint64_t at = begin; at < end; at += kChunk) {
      // Overlapping reads: a text across two chunks is seen once, in the first.
      const size_t want = size_t(std::min<std::uint64_t>(end - at, kChunk + wide_.size() - 1));
      const ssize_t got = ::pread(fd, buffer.data(), want, off_t(at));
      if (got <= 0) continue;  // a guard page or a mapping gone meanwhile
      const size_t starts = std::min<size_t>(size_t(got), kChunk);
      found += Matches(buffer.data(), size_t(got), starts, narrow_);
      found += Matches(buffer.data(), size_t(got), starts, wide_);
    }
    // It may hold what it found: not to be seen by the next scan, nor by operator delete.
    sodium_memzero(buffer.data(), buffer.size());
    return found;
  }

  static int Matches(const char* data, size_t size, size_t starts, const std::string& masked) {
    int found = 0;
    for (size_t i = 0; i < starts && i + masked.size() <= size; ++i) {
      size_t k = 0;
      while (k < masked.size() && char(data[i + k] ^ kMask) == masked[k]) ++k;
      // `masked` holds the text masked once; a match compares memory masked the same way.
      if (k == masked.size()) ++found;
    }
    return found;
  }

  std::string narrow_;
  std::string wide_;
};

// A text of random letters around a random secret, built in place: no copy of the secret is
// made on the way (a string concatenation would leave some in freed memory). `masked` gets the
// secret masked.
Bytes TextWithSecret(size_t before, size_t secretSize, size_t after, std::string& masked,
                     std::int64_t& secretAt) {
  Bytes text;
  text.reserve(before + secretSize + after);
  const auto letters = [&](size_t n, bool secret) {
    for (size_t i = 0; i < n; ++i) {
      const char c = char('a' + randombytes_uniform(26));
      text.push_back(c);
      if (secret) masked.push_back(char(c ^ kMask));
    }
  };
  letters(before, false);
  secretAt = std::int64_t(text.size());
  letters(secretSize, true);
  letters(after, false);
  return text;
}

// The masked secret that operator delete looks for, and how many blocks it found it in.
std::atomic<const std::string*> gWatched{nullptr};
std::atomic<int> gFreedUnwiped{0};

bool HoldsMasked(const char* data, size_t size, const std::string& masked) {
  for (size_t i = 0; i + masked.size() <= size; ++i) {
    size_t k = 0;
    while (k < masked.size() && char(data[i + k] ^ kMask) == masked[k]) ++k;
    if (k == masked.size()) return true;
  }
  return false;
}

// Apart, so that a debugger can stop where such a block is freed.
[[gnu::noinline]] void FoundFreedUnwiped() {
  ++gFreedUnwiped;
  asm volatile("");
}

void CheckFreed(void* block) {
  const std::string* watched = gWatched.load();
  if (block && watched && HoldsMasked(static_cast<const char*>(block), malloc_usable_size(block),
                                      *watched))
    FoundFreedUnwiped();
}

// Watches the blocks freed while it lives.
class WatchFrees {
 public:
  explicit WatchFrees(const std::string& masked) {
    gFreedUnwiped = 0;
    gWatched = &masked;
  }
  ~WatchFrees() { gWatched = nullptr; }
};

// The bytes at `address`, read through /proc/self/mem: memory already freed may be read that way.
Bytes ReadOwnMemory(const void* address, size_t size) {
  Bytes out(size, '\0');
  const int fd = ::open("/proc/self/mem", O_RDONLY);
  const ssize_t got = ::pread(fd, out.data(), size, off_t(std::uintptr_t(address)));
  ::close(fd);
  out.resize(got > 0 ? size_t(got) : 0);
  return out;
}

bool MarkedDontDump(const void* address) {
  QFile smaps(QStringLiteral("/proc/self/smaps"));
  EXPECT_TRUE(smaps.open(QIODevice::ReadOnly));
  const auto at = std::uint64_t(address);
  bool inside = false;
  for (const QByteArray& line : smaps.readAll().split('\n')) {
    const int dash = line.indexOf('-');
    const int space = line.indexOf(' ');
    if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
      bool ok1 = false, ok2 = false;
      const std::uint64_t begin = line.left(dash).toULongLong(&ok1, 16);
      const std::uint64_t end = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
      if (ok1 && ok2) inside = at >= begin && at < end;
    } else if (inside && line.startsWith("VmFlags:")) {
      return line.split(' ').contains("dd");
    }
  }
  return false;
}

}  // namespace

TEST(WipedMemory, AnEditedAndClosedTextLeavesNoCopyBehind) {
  std::string secret;  // masked
  std::int64_t at = 0;
  {
    Bytes text = TextWithSecret(3000, 40, 3000, secret, at);
    const WatchFrees watch(secret);
    TextView view;
    view.SetText(std::move(text));  // as a decrypted file is shown
    const MemoryScan scan(secret);
    ASSERT_GT(scan.Count(), 0) << "the scan does not see the text the view holds";

    // Outgrow the storage; copy, cut and paste it back twice; undo and redo; type on; select
    // all and delete; then File > New, and the clipboard takes something else.
    view.SetSelection(0, 0);
    view.ReplaceSelectionBytes(Bytes(20000, 'y'));
    view.SetSelection(at + 20000, std::int64_t(secret.size()));
    view.copy();
    view.cut();
    view.paste();
    view.paste();
    view.undo();
    view.undo();
    view.redo();
    for (int i = 0; i < 50; ++i) view.ReplaceSelectionBytes(Bytes(2000, 'x'));
    view.SetSelection(0, view.TextLength());
    view.deleteSelection();
    view.undo();
    view.SetText(Bytes());
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    QCoreApplication::processEvents();

    EXPECT_EQ(gFreedUnwiped, 0) << "blocks freed with the text in them";
    EXPECT_EQ(scan.Count(), 0);
  }
  EXPECT_EQ(MemoryScan(secret).Count(), 0);
}

// What the clipboard was given (Qt's own strings, not freed through operator delete): both
// copies are overwritten when the clipboard lets go of them.
TEST(WipedMemory, TheClipboardsCopiesAreWipedWhenItLetsGo) {
  std::string secret;  // masked
  std::int64_t at = 0;
  Bytes text = TextWithSecret(0, 400, 0, secret, at);
  QString plain = QString::fromLatin1(text.data(), qsizetype(text.size()));
  QByteArray bytes(text.data(), qsizetype(text.size()));
  sodium_memzero(text.data(), text.size());
  const QChar* plainAt = plain.constData();
  const char* bytesAt = bytes.constData();
  auto* mime = new WipedMimeData(std::move(plain), std::move(bytes), QStringLiteral("x/bytes"));
  EXPECT_EQ(mime->text().size(), 400);  // it serves the text while it lives
  delete mime;
  // Past the first bytes, which the allocator may reuse for its own bookkeeping.
  EXPECT_FALSE(HoldsMasked(ReadOwnMemory(plainAt + 32, 600).data(), 600,
                           MemoryScan::Wide(secret.substr(32, 100))));
  EXPECT_FALSE(HoldsMasked(ReadOwnMemory(bytesAt + 64, 300).data(), 300, secret.substr(64, 100)));
}

TEST(WipedMemory, TheTextsStorageIsLeftOutOfCoreDumps) {
  TextDocument doc;
  doc.Assign(Bytes(1 << 20, 'a'));
  EXPECT_TRUE(MarkedDontDump(doc.Contiguous().data()));
  // Grown past its gap: the new storage too.
  doc.Replace(doc.Size(), 0, Bytes(1 << 20, 'b'), Edit::Kind::Other, {}, {});
  EXPECT_TRUE(MarkedDontDump(doc.Contiguous().data()));
  // A large undo step (a whole text deleted).
  doc.Replace(0, doc.Size(), {}, Edit::Kind::Other, {}, {});
  ASSERT_TRUE(doc.History().CanUndo());
  const Edit& step = doc.History().TakeUndo();
  EXPECT_TRUE(MarkedDontDump(step.removed.data()));
}

// Every block given back through operator delete is looked at first. Blocks come from malloc
// and go back to free, in pairs a sanitizer sees as such.
void* operator new(std::size_t size) {
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  CheckFreed(block);
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  CheckFreed(block);
  std::free(block);
}

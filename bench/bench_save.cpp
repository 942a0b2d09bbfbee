// Saving a 50 MB ".encr" document (encrypt + safe write: temporary file, fsync, rename, folder
// fsync) next to a plain copy of a file of the same size (read, write, fsync) in the same run.
// The figures that matter are the ratios; the machine is shared.
#include <fcntl.h>
#include <unistd.h>

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <random>

#include "core/EditorState.h"
#include "core/FileSystem.h"
#include "core/SafeWrite.h"
#include "forms/commands/FileCommands.h"
#include "support/FakePlatform.h"
#include "support/DocumentPasswords.h"

using namespace kestrove;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kSize = 50u * 1000u * 1000u;
constexpr int kRounds = 3;

// A text area that is only its bytes: the save without the widget.
class MemoryText : public TextBox {
 public:
  explicit MemoryText(Bytes text) : text_(std::move(text)) {}
  Bytes Text() const override { return text_; }
  std::string_view Contents() override { return text_; }
  void SetText(const Bytes& text) override { text_ = text; }
  std::int64_t TextLength() const override { return std::int64_t(text_.size()); }
  bool IsModified() const override { return true; }
  void SetModified(bool) override {}
  TextMark Mark() override { return {}; }
  void MarkSaved(const TextMark&) override {}
  void SetReadOnly(bool) override {}
  Bytes TypedBytes(QStringView) const override { return {}; }  // nothing is typed here
  // The save never asks for lines: the whole text is one.
  std::int64_t LineCount() const override { return 1; }
  std::int64_t LineOf(std::int64_t) const override { return 0; }
  std::int64_t LineStart(std::int64_t) const override { return 0; }
  std::int64_t SelStart() const override { return 0; }
  std::int64_t SelLength() const override { return 0; }
  void SetSelection(std::int64_t, std::int64_t) override {}
  void ReplaceSelectionBytes(std::string_view bytes) override { text_.insert(0, bytes); }

 private:
  Bytes text_;
};

// A benchmark asks no one: every password it saves with is the document's.
class NoPasswordAsker : public PasswordAsker {
 public:
  std::optional<Secret> PasswordToOpen(QWidget*, bool) override { return std::nullopt; }
  std::optional<Secret> NewPassword(QWidget*, FileFormat) override { return std::nullopt; }
};

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// A plain file copy as a careful copy tool does it: 1 MiB at a time from one file to a new one,
// then fsync and close.
bool CopyFile(const QString& from, const QString& to) {
  const int in = ::open(NativePath(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(NativePath(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  static char buffer[1 << 20];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (::write(out, buffer, size_t(n)) != n) {
      ok = false;
      break;
    }
  }
  ok = ok && ::fsync(out) == 0;
  ::close(in);
  return ::close(out) == 0 && ok;
}

void Report(const char* what, double seconds) {
  std::printf("%-40s %8.1f ms  %8.1f MB/s\n", what, seconds * 1e3, kSize / seconds / 1e6);
}

}  // namespace

int main() {
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  Bytes text(kSize, '\0');
  std::mt19937 rng(5);
  for (char& c : text) c = char(32 + rng() % 200);
  const QString docPath = dir.filePath(QStringLiteral("big.encr"));
  const QString copySource = dir.filePath(QStringLiteral("source.bin"));
  if (WriteFileSafely(docPath, text).failed() || WriteFileSafely(copySource, text).failed()) {
    std::fprintf(stderr, "cannot write the test files\n");
    return 1;
  }

  EditorState state;
  FakePlatform platform;
  MemoryText area(text);
  state.ActiveText = &area;
  state.document.Load(docPath);
  SetDecryptionPassword(state.document, "a password of some length");
  NoPasswordAsker asker;
  JobOwner jobs;
  FileCommands commands(state, platform, asker, nullptr, jobs);

  double bestCopy = 1e9, bestEncrypt = 1e9, bestWrite = 1e9, bestSave = 1e9;
  for (int r = 0; r < kRounds; ++r) {
    // Over the previous copy, as the save replaces the previous file: the old copy is removed
    // first (freeing its blocks is part of the cost either way) and the copy made new.
    const QString copyPath = dir.filePath(QStringLiteral("copy.bin"));
    auto t0 = Clock::now();
    ::unlink(NativePath(copyPath).constData());
    if (!CopyFile(copySource, copyPath)) return 1;
    auto t1 = Clock::now();
    bestCopy = std::min(bestCopy, Seconds(t0, t1));

    SetEncryptionPassword(state.document, "a password of some length");
    t0 = Clock::now();
    const Bytes written = Document::BytesToWrite(area.Text(), FileFormat::kEncr,
                                                 state.document.EncryptionPassword());
    t1 = Clock::now();
    if (FileError e = WriteFileSafely(docPath, written); e.failed()) {
      std::fprintf(stderr, "write failed: %d\n", e.number);
      return 1;
    }
    auto t2 = Clock::now();
    bestEncrypt = std::min(bestEncrypt, Seconds(t0, t1));
    bestWrite = std::min(bestWrite, Seconds(t1, t2));

    t0 = Clock::now();
    const bool saved = commands.SaveFile(false);
    t1 = Clock::now();
    if (!saved || !platform.msgBoxes.empty()) {
      std::fprintf(stderr, "save failed\n");
      return 1;
    }
    bestSave = std::min(bestSave, Seconds(t0, t1));
  }
  Bytes check;
  if (ReadWholeFile(docPath, check).failed() || check != Document::BytesToWrite(area.Text(), FileFormat::kEncr,
                                                   state.document.EncryptionPassword()) ||
      check.size() != kSize) {
    std::fprintf(stderr, "the saved file is not what was written\n");
    return 1;
  }
  std::printf("document of %zu bytes, best of %d rounds\n", kSize, kRounds);
  Report("plain copy over a copy (1 MiB, fsync)", bestCopy);
  Report("text and encryption (Document::BytesToWrite)", bestEncrypt);
  Report("WriteFileSafely", bestWrite);
  Report("SaveFile (encrypt + safe write + state)", bestSave);
  std::printf("SaveFile / plain copy time ratio        %8.2f\n", bestSave / bestCopy);
  return 0;
}

#include <fcntl.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "textview/model/TextLoader.h"
#include "support/ReferenceLines.h"

// A file read in pieces into a text document: the text and its line index end as a whole read
// makes them, and a load stops cleanly however it is stopped. Links no widgets.

using namespace kestrove;

namespace {

constexpr size_t kPiece = 4096;

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "test_text_loader";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// CR LF lines of varying length; with `pairAt`, CR LF pairs whose CR is the last byte of a
// piece (the first one `pairAt` long, then kPiece each), or with `lone` CRs that no LF follows.
std::string Text(size_t size, std::optional<size_t> pairAt = {}, bool lone = false) {
  std::string text;
  for (size_t i = 0; text.size() < size; ++i) {
    text.append(i % 7 * 13 + 1, char('a' + i % 26));
    text += "\r\n";
  }
  text.resize(size);
  if (pairAt)
    for (size_t at = *pairAt; at < size; at += kPiece) {
      text[at - 1] = '\r';
      if (at < size) text[at] = lone ? 'z' : '\n';
    }
  return text;
}

struct Loaded {
  TextLoader::End end = TextLoader::End::kDone;
  int ends = 0;
  std::int64_t told = 0;  // the bytes the document's changes added up to
};

class TextLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(dir_.isValid());
  }

  QString Write(const std::string& bytes) {
    const QString path = dir_.filePath(QStringLiteral("file.txt"));
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    return path;
  }

  // Opens `path`, shows its first `firstSize` bytes and starts the load, as the editor does;
  // `expected` stands for the size fstat gave (smaller: the file grew after it was opened).
  void Begin(const QString& path, size_t firstSize, std::optional<std::int64_t> expected = {}) {
    FileHandle fd;
    struct stat st {};
    ASSERT_FALSE(OpenForReading(path, fd, st).failed());
    Bytes first;
    bool atEnd = false;
    ASSERT_FALSE(ReadUpTo(fd.get(), first, firstSize, atEnd).failed());
    doc_.Assign(first);
    doc_.SetModified(false);
    doc_.onChange = [this](const TextDocument::Change& c) {
      EXPECT_EQ(c.pos, loaded_.told) << "an append lands at the end";
      EXPECT_EQ(c.removed, 0);
      loaded_.told += c.inserted;
    };
    loaded_.told = doc_.Size();
    loader_.onEnded = [this](TextLoader::End end, const FileError&) {
      loaded_.end = end;
      ++loaded_.ends;
    };
    loader_.SetPieceSize(kPiece);
    loader_.Start(std::move(fd), first, expected.value_or(st.st_size), doc_);
  }

  void WaitForEnd() {
    QElapsedTimer clock;
    clock.start();
    while (loader_.Running() && clock.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_FALSE(loader_.Running());
    QCoreApplication::processEvents();  // anything still queued must change nothing
  }

  void ExpectText(const std::string& text) {
    ASSERT_EQ(doc_.Slice(0, doc_.Size()), text);
    const auto starts = ReferenceStarts(text);
    ASSERT_EQ(doc_.LineCount(), std::int64_t(starts.size()));
    for (size_t i = 0; i < starts.size(); ++i)
      ASSERT_EQ(doc_.LineStart(std::int64_t(i)), starts[i]) << "line " << i;
  }

  // The text as loaded: told to the document's listener piece by piece, and the file's.
  void ExpectWhole(const std::string& text) {
    ExpectText(text);
    EXPECT_EQ(loaded_.told, std::int64_t(text.size()));
    EXPECT_FALSE(doc_.IsModified()) << "a loaded text is the file's";
    EXPECT_FALSE(doc_.History().CanUndo());
  }

  QTemporaryDir dir_;
  TextDocument doc_;
  TextLoader loader_;
  Loaded loaded_;
};

TEST_F(TextLoaderTest, TextAndLinesEndAsAWholeReadMakesThem) {
  struct Case {
    const char* name;
    size_t size;
    size_t first;
    std::optional<size_t> pairAt;
    std::int64_t grewBy = 0;  // bytes the file had beyond the size it was opened with
    bool lone = false;        // the CRs at the ends of pieces are followed by no LF
  };
  const Case cases[] = {
      {"empty", 0, kPiece, {}},
      {"one byte", 1, kPiece, {}},
      {"a piece less one", kPiece - 1, 100, {}},
      {"a piece", kPiece, kPiece, {}},
      {"a piece and one", kPiece + 1, kPiece, {}},
      {"several pieces", 5 * kPiece + 17, 1000, {}},
      {"CR LF across every piece", 4 * kPiece, 1000, 1000},
      {"CR LF across the first piece only", 2 * kPiece, 1, 1},
      {"a lone CR at the end of every piece", 4 * kPiece, 1000, 1000, 0, true},
      {"a lone CR at the end of the text", 3 * kPiece + 1000, 1000, 1000, 0, true},
      // More than the spare room past the size the file was opened with: read beyond it.
      {"grew while read", 3 * kPiece, 1000, {}, 200 * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = Text(c.size + size_t(c.grewBy), c.pairAt, c.lone);
    Begin(Write(text), c.first, std::int64_t(c.size));
    doc_.LineBreaks();  // counted from the first piece on, then kept as the pieces come
    WaitForEnd();
    EXPECT_EQ(loaded_.end, TextLoader::End::kDone);
    EXPECT_EQ(loaded_.ends, 1);
    ExpectWhole(text);
    TextDocument whole;
    whole.Assign(text);
    const LineBreakCounts counted = doc_.LineBreaks(), expected = whole.LineBreaks();
    EXPECT_EQ(counted.crLf, expected.crLf);
    EXPECT_EQ(counted.lf, expected.lf);
    EXPECT_EQ(counted.cr, expected.cr);
    // The loaded text edits as any other: the gap and the index take an edit at both ends.
    doc_.onChange = nullptr;
    doc_.Replace(doc_.Size(), 0, "x\n", Edit::Kind::Typing, {}, {});
    doc_.Replace(0, 0, "\r\n", Edit::Kind::Typing, {}, {});
    ExpectText("\r\n" + text + "x\n");
    loaded_ = {};
  }
}

TEST_F(TextLoaderTest, CancelKeepsAWholePrefixAndStopsTheReader) {
  const std::string text = Text(400 * kPiece);
  loader_.onProgress = [this](std::int64_t loaded, std::int64_t expected) {
    EXPECT_LE(loaded, expected);
    if (loaded >= std::int64_t(3 * kPiece)) loader_.Cancel();
  };
  Begin(Write(text), kPiece);
  WaitForEnd();
  EXPECT_EQ(loaded_.end, TextLoader::End::kCancelled);
  EXPECT_EQ(loaded_.ends, 1);
  ASSERT_LT(doc_.Size(), std::int64_t(text.size()));
  ExpectWhole(text.substr(0, size_t(doc_.Size())));
  // No reader writes into the text any more: it may be replaced at once.
  doc_.onChange = nullptr;
  doc_.Assign("new");
  EXPECT_EQ(doc_.Slice(0, doc_.Size()), "new");
}

TEST_F(TextLoaderTest, AnythingThatTakesTheStorageStopsTheLoadFirst) {
  struct Case {
    const char* name;
    std::function<void(TextDocument&)> claim;
    std::string after;  // the text afterwards; empty: the prefix loaded, as it was
  };
  TextDocument other;
  const Case cases[] = {
      {"a whole text set", [](TextDocument& d) { d.Assign("replaced"); }, "replaced"},
      {"an edit", [](TextDocument& d) { d.Replace(0, 0, "!", Edit::Kind::Typing, {}, {}); }, ""},
      {"an exchange", [&](TextDocument& d) { d.SwapContents(other); }, ""},
  };
  const std::string text = Text(200 * kPiece);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int64_t before = -1;
    // Once a piece is in, while the reader goes on.
    loader_.onProgress = [&](std::int64_t loaded, std::int64_t) {
      if (before >= 0 || loaded < std::int64_t(2 * kPiece)) return;
      before = loaded;
      doc_.onChange = nullptr;
      c.claim(doc_);
      EXPECT_FALSE(loader_.Running());
    };
    Begin(Write(text), kPiece);
    WaitForEnd();
    ASSERT_GE(before, 0);
    EXPECT_EQ(loaded_.end, TextLoader::End::kInterrupted);
    EXPECT_EQ(loaded_.ends, 1);
    QCoreApplication::processEvents();  // pieces still queued are dropped
    if (!c.after.empty()) {
      EXPECT_EQ(doc_.Slice(0, doc_.Size()), c.after);
    } else {
      TextDocument& holder = doc_.Size() == 0 ? other : doc_;
      const std::int64_t extra = &holder == &doc_ ? 1 : 0;
      EXPECT_EQ(holder.Size(), before + extra);
      EXPECT_EQ(holder.Slice(extra, holder.Size()), text.substr(0, size_t(before)));
    }
    loaded_ = {};
  }
}

TEST_F(TextLoaderTest, ALoaderThatGoesMidwayStopsItsReaderAndTellsNothing) {
  const std::string text = Text(300 * kPiece);
  bool told = false;
  {
    TextLoader early;
    FileHandle fd;
    struct stat st {};
    ASSERT_FALSE(OpenForReading(Write(text), fd, st).failed());
    Bytes first;
    bool atEnd = false;
    ASSERT_FALSE(ReadUpTo(fd.get(), first, kPiece, atEnd).failed());
    doc_.Assign(first);
    early.onEnded = [&](TextLoader::End, const FileError&) { told = true; };
    early.SetPieceSize(kPiece);
    early.Start(std::move(fd), first, st.st_size, doc_);
    // Goes here, reader and all, before a piece has joined.
  }
  EXPECT_FALSE(told);
  QCoreApplication::processEvents();
  const std::int64_t size = doc_.Size();
  EXPECT_EQ(doc_.Slice(0, size), text.substr(0, size_t(size)));
  doc_.Assign("free");  // no hook of the gone loader is left to call
  EXPECT_EQ(doc_.Size(), 4);
}

}  // namespace

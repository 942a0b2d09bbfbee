// Locking a document: its text, undo history, changed mark, passwords and search text are sealed
// where they lie under a fresh key wrapped by the password, and come back exactly.
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Document.h"
#include "core/FileFormat.h"
#include "core/WrapKey.h"
#include "forms/commands/DocumentLock.h"
#include "textview/model/TextDocument.h"
#include "support/DocumentPasswords.h"

using namespace kestrove;

namespace {

constexpr int kFast = 10;  // scrypt in about a millisecond

using Opening = DocumentLock::Opening;

WrapKey KeyFor(const DocumentLock& lock, const std::string& password) {
  return *WrapKey::Derive(Secret(password), lock.Salt(), kFast);
}

// Both steps of a lock: sealed at once, the key then wrapped under `password`.
void LockWith(DocumentLock& lock, const std::string& password, Document& document,
              const std::vector<QString*>& texts, const TextView::Place& place = {}) {
  lock.Seal(document, texts, place);
  lock.Wrap(KeyFor(lock, password), kFast);
}

// Everything observable of a text document: its text after each undo back to the start, then
// after each redo forward again, and the changed mark at every step.
std::vector<std::string> Walk(TextDocument& doc) {
  std::vector<std::string> seen;
  const auto note = [&] {
    seen.push_back(doc.Slice(0, doc.Size()) + (doc.IsModified() ? "|*" : "|"));
  };
  note();
  while (doc.History().CanUndo()) {
    doc.Undo();
    note();
  }
  while (doc.History().CanRedo()) {
    doc.Redo();
    note();
  }
  return seen;
}

// The bytes of every buffer the held document keeps, as they lie in memory.
std::string HeldMemory(TextDocument& doc) {
  std::string all;
  doc.ForEachBuffer([&](char* data, size_t size) { all.append(data, size); });
  return all;
}

struct LockCase {
  const char* name;
  FileFormat format;
  bool armored;
  std::function<void(TextDocument&)> edit;
};

void Type(TextDocument& doc, std::int64_t pos, const std::string& text) {
  doc.Replace(pos, 0, text, Edit::Kind::Typing, {pos, pos},
              {pos + std::int64_t(text.size()), pos + std::int64_t(text.size())});
}

class DocumentLockTable : public ::testing::TestWithParam<LockCase> {};

TEST_P(DocumentLockTable, RoundTripGivesEverythingBack) {
  const LockCase& c = GetParam();
  Document document;
  document.Load(c.format == FileFormat::kAge ? "/tmp/notes.age" : "/tmp/notes.encr");
  document.SetFormat(c.format, c.armored);
  SetDecryptionPassword(document, "opening horse battery");
  SetEncryptionPassword(document, "saving staple 42");
  TextDocument doc;
  doc.Assign("The orchard gate code is 7731.\r\nMeet at the quarry.\r\n");
  doc.SetModified(false);
  c.edit(doc);
  QString find = QStringLiteral("quarry");
  QString replacement = QStringLiteral("old mill");

  const std::string textBefore = doc.Slice(0, doc.Size());
  const bool modifiedBefore = doc.IsModified();
  TextDocument copy;  // to compare the walk with afterwards
  copy.Assign(textBefore);

  DocumentLock lock;
  ASSERT_TRUE(DocumentLock::CanLock(document));
  const TextView::Place place{{5, 12}, 3, 40};
  doc.SwapContents(lock.Held());
  LockWith(lock, "saving staple 42", document, {&find, &replacement}, place);
  ASSERT_TRUE(lock.IsLocked());

  // Nothing readable is left where the text, the edits, the passwords or the search were.
  EXPECT_EQ(doc.Size(), 0);
  EXPECT_TRUE(find.isEmpty());
  EXPECT_TRUE(replacement.isEmpty());
  EXPECT_FALSE(document.HasPassword());
  const std::string held = HeldMemory(lock.Held());
  for (const std::string needle : {"orchard", "quarry", "TYPED", "saving", "opening"})
    EXPECT_EQ(held.find(needle), std::string::npos) << needle;

  // A wrong password, as often as it is tried, changes nothing.
  for (const char* wrong : {"saving staple 43", "", "opening horse battery"}) {
    EXPECT_EQ(lock.Unlock(KeyFor(lock, wrong), document, {&find, &replacement}),
              Opening::kWrongKey)
        << wrong;
    EXPECT_TRUE(lock.IsLocked());
  }

  ASSERT_EQ(lock.Unlock(KeyFor(lock, "saving staple 42"), document, {&find, &replacement}),
            Opening::kOpened);
  EXPECT_FALSE(lock.IsLocked());
  lock.Held().SwapContents(doc);
  EXPECT_EQ(lock.Place().sel, place.sel);
  EXPECT_EQ(lock.Place().topStart, place.topStart);
  EXPECT_EQ(lock.Place().hScroll, place.hScroll);
  EXPECT_EQ(doc.Slice(0, doc.Size()), textBefore);
  EXPECT_EQ(doc.IsModified(), modifiedBefore);
  EXPECT_EQ(find, QStringLiteral("quarry"));
  EXPECT_EQ(replacement, QStringLiteral("old mill"));
  EXPECT_EQ(document.DecryptionPassword().bytes(), "opening horse battery");
  EXPECT_EQ(document.EncryptionPassword().bytes(), "saving staple 42");
  EXPECT_EQ(document.Format(), c.format);
  EXPECT_EQ(document.IsArmored(), c.armored);
  EXPECT_EQ(HeldMemory(lock.Held()).size(), 15u) << "the held document is empty again";
}

// The undo and redo history walks the same way after a lock as before one.
TEST_P(DocumentLockTable, HistoryWalksAsBefore) {
  const LockCase& c = GetParam();
  Document document;
  document.Load("/tmp/notes.age");
  SetDecryptionPassword(document, "pw");
  const auto build = [&](TextDocument& doc) {
    doc.Assign("The orchard gate code is 7731.\r\nMeet at the quarry.\r\n");
    doc.SetModified(false);
    c.edit(doc);
  };
  TextDocument reference;
  build(reference);
  TextDocument doc;
  build(doc);

  DocumentLock lock;
  QString find;
  doc.SwapContents(lock.Held());
  LockWith(lock, "pw", document, {&find});
  ASSERT_EQ(lock.Unlock(KeyFor(lock, "pw"), document, {&find}), Opening::kOpened);
  lock.Held().SwapContents(doc);
  EXPECT_EQ(Walk(doc), Walk(reference));
}

INSTANTIATE_TEST_SUITE_P(
    States, DocumentLockTable,
    ::testing::Values(
        LockCase{"unchanged_age", FileFormat::kAge, false, [](TextDocument&) {}},
        LockCase{"typed_armored_age", FileFormat::kAge, true,
                 [](TextDocument& d) { Type(d, 4, "TYPED "); }},
        LockCase{"three_steps_encr", FileFormat::kEncr, false,
                 [](TextDocument& d) {
                   Type(d, 0, "TYPED one ");
                   d.History().CloseRun();
                   d.Replace(0, 4, "", Edit::Kind::Other, {0, 4}, {0, 0});
                   Type(d, d.Size(), "TYPED end");
                 }},
        LockCase{"undone_steps_left_to_redo", FileFormat::kAge, false,
                 [](TextDocument& d) {
                   Type(d, 0, "TYPED a");
                   d.History().CloseRun();
                   Type(d, 0, "TYPED b");
                   d.Undo();
                 }},
        LockCase{"undone_back_to_saved", FileFormat::kEncr, false,
                 [](TextDocument& d) {
                   Type(d, 0, "TYPED x");
                   d.Undo();
                 }},
        LockCase{"large_text", FileFormat::kAge, false,
                 [](TextDocument& d) {
                   std::string big;
                   for (int i = 0; i < 20000; ++i) big += "TYPED line " + std::to_string(i) + "\r\n";
                   Type(d, 0, big);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentLock, OnlyEncryptedDocumentsWithAPasswordLock) {
  struct Row {
    const char* path;
    const char* decryption;
    const char* encryption;
    bool lockable;
  };
  for (const Row& row : {Row{"/tmp/a.txt", "", "", false}, Row{"/tmp/a.txt", "pw", "pw", false},
                         Row{"/tmp/a.encr", "", "", false}, Row{"/tmp/a.encr", "pw", "", true},
                         Row{"/tmp/a.encr", "", "new", true}, Row{"/tmp/a.age", "pw", "", true}}) {
    Document document;
    document.Load(row.path);
    SetDecryptionPassword(document, row.decryption);
    SetEncryptionPassword(document, row.encryption);
    EXPECT_EQ(DocumentLock::CanLock(document), row.lockable)
        << row.path << " " << row.decryption << "/" << row.encryption;
  }
}

// A fresh key and salt each time: two locks of the same text leave different bytes, and the
// second lock needs the password again.
TEST(DocumentLock, EachLockUsesAFreshKey) {
  Document document;
  document.Load("/tmp/n.age");
  SetDecryptionPassword(document, "pw");
  TextDocument doc;
  doc.Assign("same words every time");
  DocumentLock lock;
  QString find;
  std::string first;
  for (int round = 0; round < 2; ++round) {
    const auto salt = lock.Salt();
    doc.SwapContents(lock.Held());
    LockWith(lock, "pw", document, {&find});
    const std::string sealed = HeldMemory(lock.Held());
    if (round == 0) first = sealed;
    else EXPECT_NE(sealed, first);
    ASSERT_EQ(lock.Unlock(KeyFor(lock, "pw"), document, {&find}), Opening::kOpened);
    EXPECT_NE(lock.Salt(), salt);
    lock.Held().SwapContents(doc);
  }
  EXPECT_EQ(doc.Slice(0, doc.Size()), "same words every time");
}

// A byte of the sealed memory changed while locked (memory damaged, or written by something
// else): the unlock refuses with the right password, gives nothing back and leaves every sealed
// byte as it was, so that the same byte put back unlocks exactly. Handing back zeros instead
// would let a later save write them over the file.
TEST(DocumentLock, ChangedMemoryIsRefusedAndLeftSealed) {
  struct Case {
    const char* what;
    bool lastBuffer;  // the undo history's step instead of the text's buffer
  } const cases[] = {{"the text's buffer", false}, {"an undo step", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document document;
    document.Load("/tmp/n.age");
    SetDecryptionPassword(document, "pw");
    TextDocument doc;
    doc.Assign("orchard gate 7731\r\nquarry wall\r\n");
    Type(doc, 4, "TYPED ");
    const std::string text = doc.Slice(0, doc.Size());
    QString find = QStringLiteral("quarry");
    DocumentLock lock;
    doc.SwapContents(lock.Held());
    LockWith(lock, "pw", document, {&find});

    std::vector<std::pair<char*, size_t>> buffers;
    lock.Held().ForEachBuffer([&](char* data, size_t size) { buffers.emplace_back(data, size); });
    ASSERT_GE(buffers.size(), 2u);
    char& byte = (c.lastBuffer ? buffers.back() : buffers.front()).first[3];
    const std::string sealed = HeldMemory(lock.Held());
    byte ^= 0x20;
    const std::string damaged = HeldMemory(lock.Held());
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_EQ(lock.Unlock(KeyFor(lock, "pw"), document, {&find}), Opening::kDamaged);
      EXPECT_TRUE(lock.IsLocked());
      EXPECT_TRUE(HeldMemory(lock.Held()) == damaged) << "the sealed bytes were changed";
      EXPECT_TRUE(find.isEmpty());
      EXPECT_FALSE(document.HasPassword());
    }
    byte ^= 0x20;
    EXPECT_TRUE(HeldMemory(lock.Held()) == sealed);
    ASSERT_EQ(lock.Unlock(KeyFor(lock, "pw"), document, {&find}), Opening::kOpened);
    lock.Held().SwapContents(doc);
    EXPECT_EQ(doc.Slice(0, doc.Size()), text);
    EXPECT_EQ(find, QStringLiteral("quarry"));
    EXPECT_EQ(document.DecryptionPassword().bytes(), "pw");
  }
}

// While locked the document has no line index at all (its offsets would give away the number of
// lines and each one's length); once back, the index is built again from the text and is the one
// a fresh load of the same text makes, also where a CR LF pair or a lone CR lies at the edge of
// the buffer's gap.
TEST(DocumentLock, LineIndexIsDroppedWhileLockedAndBuiltAgain) {
  struct Case {
    const char* what;
    std::string text;
    std::function<void(TextDocument&)> edit;
  } const cases[] = {
      {"a pair joined across the gap", "one\rX\ntwo\r\nthree",
       [](TextDocument& d) { d.Replace(4, 1, "", Edit::Kind::Other, {4, 5}, {4, 4}); }},
      {"a lone CR before the gap", "one\rtwo\nthree",
       [](TextDocument& d) { Type(d, 4, "TYPED"); }},
      {"the gap at the start", "\nfirst\r\nsecond\r",
       [](TextDocument& d) { Type(d, 0, "\r"); }},
      {"many lines, an edit in the middle", [] {
         std::string big;
         for (int i = 0; i < 5000; ++i) big += "line " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
         return big;
       }(),
       [](TextDocument& d) { Type(d, 20000, "\r\nTYPED\r"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document document;
    document.Load("/tmp/n.age");
    SetDecryptionPassword(document, "pw");
    TextDocument doc;
    doc.Assign(c.text);
    c.edit(doc);
    QString find;
    DocumentLock lock;
    doc.SwapContents(lock.Held());
    LockWith(lock, "pw", document, {&find});
    EXPECT_EQ(lock.Held().LineCount(), 0);
    ASSERT_EQ(lock.Unlock(KeyFor(lock, "pw"), document, {&find}), Opening::kOpened);
    lock.Held().SwapContents(doc);

    TextDocument fresh;
    fresh.Assign(doc.Slice(0, doc.Size()));
    ASSERT_EQ(doc.LineCount(), fresh.LineCount());
    for (std::int64_t line = 0; line < fresh.LineCount(); ++line)
      ASSERT_EQ(doc.LineStart(line), fresh.LineStart(line)) << "line " << line;
    EXPECT_EQ(doc.LineBreaks().crLf, fresh.LineBreaks().crLf);
    EXPECT_EQ(doc.LineBreaks().lf, fresh.LineBreaks().lf);
    EXPECT_EQ(doc.LineBreaks().cr, fresh.LineBreaks().cr);
    // And it goes on following edits as before.
    Type(doc, doc.Size(), "\nend");
    fresh.Assign(doc.Slice(0, doc.Size()));
    EXPECT_EQ(doc.LineCount(), fresh.LineCount());
    EXPECT_EQ(doc.LineStart(doc.LineCount() - 1), fresh.LineStart(fresh.LineCount() - 1));
  }
}

// A seal whose key was never wrapped (scrypt found no memory) gives everything back with the
// key it holds; once the key is wrapped, only the password does.
TEST(DocumentLock, ASealWithoutAWrappedKeyReopens) {
  Document document;
  document.Load("/tmp/n.encr");
  SetDecryptionPassword(document, "pw");
  TextDocument doc;
  doc.Assign("orchard\r\ngate");
  Type(doc, 0, "TYPED ");
  QString find = QStringLiteral("gate");
  DocumentLock lock;
  doc.SwapContents(lock.Held());
  lock.Seal(document, {&find}, {{1, 2}, 0, 0});
  EXPECT_TRUE(lock.IsLocked());
  EXPECT_FALSE(lock.KeyWrapped());
  EXPECT_EQ(HeldMemory(lock.Held()).find("orchard"), std::string::npos);
  EXPECT_TRUE(find.isEmpty());
  ASSERT_EQ(lock.Reopen(document, {&find}), Opening::kOpened);
  EXPECT_FALSE(lock.IsLocked());
  lock.Held().SwapContents(doc);
  EXPECT_EQ(doc.Slice(0, doc.Size()), "TYPED orchard\r\ngate");
  EXPECT_EQ(find, QStringLiteral("gate"));
  EXPECT_EQ(document.DecryptionPassword().bytes(), "pw");

  doc.SwapContents(lock.Held());
  LockWith(lock, "pw", document, {&find});
  EXPECT_EQ(lock.WrappedWorkFactor(), kFast);
  EXPECT_EQ(lock.Reopen(document, {&find}), Opening::kWrongKey);
  EXPECT_TRUE(lock.IsLocked());
}

}  // namespace

// Locking a document: its text, undo history, changed mark, passwords and search text are sealed
// where they lie under a fresh key wrapped by the password, and come back exactly.
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <string>

#include "core/Document.h"
#include "core/FileFormat.h"
#include "core/WrapKey.h"
#include "forms/commands/DocumentLock.h"
#include "textview/model/TextDocument.h"
#include "support/DocumentPasswords.h"

using namespace kestrove;

namespace {

constexpr int kFast = 10;  // scrypt in about a millisecond

WrapKey KeyFor(const DocumentLock& lock, const std::string& password) {
  return *WrapKey::Derive(Secret(password), lock.Salt(), kFast);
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
  lock.Lock(KeyFor(lock, "saving staple 42"), document, {&find, &replacement}, place);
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
    EXPECT_FALSE(lock.Unlock(KeyFor(lock, wrong), document, {&find, &replacement})) << wrong;
    EXPECT_TRUE(lock.IsLocked());
  }

  ASSERT_TRUE(lock.Unlock(KeyFor(lock, "saving staple 42"), document, {&find, &replacement}));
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
  lock.Lock(KeyFor(lock, "pw"), document, {&find}, {});
  ASSERT_TRUE(lock.Unlock(KeyFor(lock, "pw"), document, {&find}));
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
    lock.Lock(KeyFor(lock, "pw"), document, {&find}, {});
    const std::string sealed = HeldMemory(lock.Held());
    if (round == 0) first = sealed;
    else EXPECT_NE(sealed, first);
    ASSERT_TRUE(lock.Unlock(KeyFor(lock, "pw"), document, {&find}));
    EXPECT_NE(lock.Salt(), salt);
    lock.Held().SwapContents(doc);
  }
  EXPECT_EQ(doc.Slice(0, doc.Size()), "same words every time");
}

}  // namespace

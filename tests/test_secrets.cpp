#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "core/Secret.h"
#include "platform/SecretEdit.h"

using namespace kestrove;

namespace {

// Every byte of the string's buffer, its spare capacity included, is 0.
bool BufferIsZero(const Bytes& b) {
  return std::all_of(b.data(), b.data() + b.capacity(), [](char c) { return c == 0; });
}

TEST(Secret, WipingOverwritesTheWholeBuffer) {
  for (size_t length : {3u, 15u, 16u, 200u}) {  // short ones live inside the string itself
    Bytes b(length, 'p');
    b.reserve(length + 40);
    WipeBytes(b);
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(BufferIsZero(b)) << length;
  }
}

TEST(Secret, ReplacingAPasswordLeavesNothingOfTheOldOne) {
  Secret s(Bytes("an old and rather long password"));
  s.Assign("new");
  EXPECT_EQ(s.bytes(), "new");
  const Bytes& b = s.bytes();
  EXPECT_TRUE(std::all_of(b.data() + 3, b.data() + b.capacity(), [](char c) { return c == 0; }));
  s.Clear();
  EXPECT_TRUE(s.empty());
  EXPECT_TRUE(BufferIsZero(s.bytes()));
}

TEST(Secret, SharedTextIsEmptiedButNotOverwritten) {
  QString mine = QStringLiteral("Sw0rdf1sh").toLower();  // a buffer of its own
  QString other = mine;
  EXPECT_FALSE(WipeText(mine));
  EXPECT_TRUE(mine.isEmpty());
  EXPECT_EQ(other, QStringLiteral("sw0rdf1sh"));  // the other holder still has its text
  EXPECT_TRUE(WipeText(other));
  EXPECT_TRUE(other.isEmpty());
}

// A password typed into a text box, shown or hidden: once wiped, the box lets go of the only
// buffer that held it, and undo cannot bring it back.
TEST(Secret, TypedPasswordBoxCanBeWiped) {
  for (QLineEdit::EchoMode mode : {QLineEdit::Normal, QLineEdit::Password}) {
    QLineEdit edit;
    edit.setEchoMode(mode);
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("Sw0rdf1sh"));
    edit.setSelection(2, 3);
    QTest::keyClicks(&edit, QStringLiteral("x"));
    ASSERT_EQ(edit.text(), QStringLiteral("Swxf1sh"));
    EXPECT_TRUE(WipeLineEdit(edit)) << mode;
    EXPECT_TRUE(edit.text().isEmpty());
    edit.undo();
    EXPECT_TRUE(edit.text().isEmpty()) << mode;
  }
}

}  // namespace

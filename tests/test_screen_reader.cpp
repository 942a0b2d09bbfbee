// What a screen reader hears of the window, through Qt's accessibility events: the encoding bar,
// a lock and an unlock, Replace All's count and the Go To balloon are read out as they show, and
// the text area's name does not say its role again.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "core/AgeFormat.h"
#include "core/CodePage.h"
#include "forms/windows/EncodingOfferBar.h"
#include "forms/windows/GoToDialog.h"
#include "forms/windows/LockPanel.h"
#include "forms/windows/ReplaceDialog.h"
#include "forms/windows/WindowLock.h"
#include "lang/LangText.h"
#include "support/AccessibilityOn.h"
#include "support/EditorFixture.h"

using namespace kestrove;

namespace {

// One event as a screen reader's bridge receives it, with the role and name the object had.
struct Heard {
  QAccessible::Event type;
  QObject* object;
  QAccessible::Role role;
  QString name;
};
std::vector<Heard> heard;

void Hear(QAccessibleEvent* event) {
  QAccessibleInterface* source = event->accessibleInterface();
  heard.push_back({event->type(), event->object(), source ? source->role() : QAccessible::NoRole,
                   source ? source->text(QAccessible::Name) : QString()});
}

// A key typing `character`, as a keyboard layout that has it sends it.
void TypeCharacter(QWidget* widget, const QString& character) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
  QApplication::sendEvent(widget, &release);
}

// Notices read out (shown, or shown anew) since the last clear, by name.
QStringList NoticesReadOut() {
  QStringList names;
  for (const Heard& e : heard)
    if (e.type == QAccessible::ObjectShow && e.role == QAccessible::Notification)
      names << e.name;
  return names;
}

class ScreenReaderTest : public EditorFixture {
 protected:
  void SetUp() override {
    previous_ = QAccessible::installUpdateHandler(Hear);
    test::SetAccessibilityActive(true);
    EditorFixture::SetUp();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Active()->setFocus();
    heard.clear();
  }
  void TearDown() override {
    window.reset();
    test::SetAccessibilityActive(false);
    QAccessible::installUpdateHandler(previous_);
    heard.clear();
  }

 private:
  QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace

TEST_F(ScreenReaderTest, TheTextAreasNameDoesNotSayItsRoleAgain) {
  for (const int language : {kEnglish, kGreek}) {
    window->SelectLanguage(language);
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(Active());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->role(), QAccessible::EditableText);
    // Orca says the name, then the role: "Text text" was the word twice.
    const QString name = area->text(QAccessible::Name);
    EXPECT_FALSE(name.isEmpty());
    for (const char16_t* role : {u"text", u"κείμενο"})
      EXPECT_NE(name.toCaseFolded(), QString::fromUtf16(role).toCaseFolded()) << language;
    // Nor is anything said on the way from the window to it: the frame that holds the text and
    // the lock panel is no "layered pane".
    for (QAccessibleInterface* a = area->parent(); a && a->object() != window.get(); a = a->parent())
      EXPECT_NE(a->role(), QAccessible::LayeredPane) << a->object()->objectName().toStdString();
  }
}

// Typing what Windows-1253 cannot hold brings the bar up as a notice with its question and the
// keys that answer it, again at each refusal.
TEST_F(ScreenReaderTest, TheEncodingBarIsReadOutWithTheKeysThatAnswerIt) {
  EncodingOfferBar& bar = window->EncodingOffer();
  TypeCharacter(Active(), QStringLiteral("é"));
  ASSERT_TRUE(bar.isVisible());
  const QString expected = LangText(TextRow::kCannotHoldOffer, kEnglish) + u' ' +
                           LangText(TextRow::kEncodingOfferKeys, kEnglish).arg("Alt+S", "Alt+K");
  EXPECT_EQ(NoticesReadOut(), QStringList{expected});
  heard.clear();
  TypeCharacter(Active(), QStringLiteral("中"));
  EXPECT_EQ(NoticesReadOut(), QStringList{expected});

  // Keep and Switch answer it (their access keys, named above, are shortcuts the window system
  // delivers: the real-window test screen_reader_hears_lines_and_notices presses them).
  bar.KeepButton()->click();
  EXPECT_FALSE(bar.isVisible());
  heard.clear();
  TypeCharacter(Active(), QStringLiteral("é"));
  EXPECT_EQ(NoticesReadOut(), QStringList{expected});  // shown anew: read out anew

  // In Greek, the Greek question and the Greek buttons' keys.
  window->SelectLanguage(kGreek);
  const QString greek = bar.Announcement();
  EXPECT_TRUE(greek.startsWith(LangText(TextRow::kCannotHoldOffer, kGreek))) << greek.toStdString();
  for (const QPushButton* button : {bar.SwitchButton(), bar.KeepButton()})
    EXPECT_TRUE(greek.contains(
        QKeySequence::mnemonic(button->text()).toString(QKeySequence::NativeText)));
}

// A lock takes the focus into the password box, inside a group named by the file and "Locked";
// the unlock gives it back to the text, and the text's caret is not announced before that (a
// screen reader would take the caret for the focus and say nothing of the unlock).
TEST_F(ScreenReaderTest, ALockNamesTheFileAndTheUnlockGivesTheFocusBackAudibly) {
  window->Files().Age().SetWorkFactor(1);
  window->Locking().Commands().SetWorkFactor(10);
  const QString path = Path("notes.age");
  Bytes file;
  ASSERT_TRUE(AgeFormat::Encrypt("first line\nsecond line\n", Secret("pw"), false, file, 1));
  WriteFileBytes(path, file);
  ASSERT_TRUE(window->loadFile(path, Secret("pw")));
  Active()->setFocus();

  ASSERT_TRUE(window->Locking().Lock());
  QLineEdit* box = window->Locking().Panel().PasswordBox();
  EXPECT_TRUE(box->hasFocus());
  QString groups;
  for (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box); a; a = a->parent())
    if (a->role() == QAccessible::Grouping) groups += a->text(QAccessible::Name);
  EXPECT_EQ(groups, QStringLiteral("notes.age, ") + LangText(TextRow::kLocked, kEnglish));

  heard.clear();
  box->setText(QStringLiteral("pw"));
  ASSERT_TRUE(window->Locking().UnlockFromPanel());
  EXPECT_TRUE(Active()->hasFocus());
  bool focused = false;
  for (const Heard& e : heard) {
    if (e.object != Active()) continue;
    if (e.type == QAccessible::Focus) focused = true;
    const bool caret =
        e.type == QAccessible::TextCaretMoved || e.type == QAccessible::TextSelectionChanged;
    EXPECT_FALSE(caret && !focused) << "the caret was announced before the focus";
  }
  EXPECT_TRUE(focused);
}

TEST_F(ScreenReaderTest, ReplaceAllsCountIsReadOutAndTheOpeningDialogReadsOutNoEmptyNotice) {
  Active()->ReplaceSelectionBytes("one two one");
  Trigger("mnuEditReplace");
  ReplaceDialog* dialog = window->Search().OpenReplaceDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(NoticesReadOut().isEmpty()) << NoticesReadOut().join(u'|').toStdString();
  dialog->txtFind()->setText(QStringLiteral("one"));
  dialog->txtReplace()->setText(QStringLiteral("1"));
  dialog->cmdReplaceAll()->click();
  EXPECT_EQ(NoticesReadOut(), QStringList{LangText(TextRow::kReplacedCount, kEnglish).arg(2)});
  EXPECT_EQ(Active()->Text(), "1 two 1");
}

TEST_F(ScreenReaderTest, GoTosBalloonIsReadOut) {
  Active()->ReplaceSelectionBytes("1\n2\n3");
  GoToDialog dialog(*state, platform, window.get());
  dialog.show();
  QLineEdit* box = dialog.txtLine();
  box->setFocus();
  heard.clear();
  QTest::keyClick(box, Qt::Key_A);
  EXPECT_EQ(NoticesReadOut(), QStringList{LangText(TextRow::kUnacceptableCharacter, kEnglish) +
                                          QStringLiteral(": ") +
                                          LangText(TextRow::kOnlyNumbers, kEnglish)});
}

// The password dialog on its own: controls and places, the layout for each language, the hide
// choice, the locked decryption box, focus, Enter and Esc, and where it opens.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <cmath>

#include "core/CodePage.h"
#include "core/EditorState.h"
#include "core/FileFormat.h"
#include "forms/windows/BalloonTip.h"
#include "forms/windows/PasswordDialog.h"
#include "lang/LangText.h"
#include "platform/Twips.h"
#include "support/DocumentPasswords.h"
#include "textview/widget/TextView.h"

using namespace kestrove;

namespace {

// A rectangle in twips, kept as doubles because the pixel conversion need not land on whole twips;
// the tests compare each side against the expected figure within a tolerance rather than exactly.
struct TwipsRect {
  double left, top, width, height;
};

// A control's place within its parent, in twips.
TwipsRect PlaceOf(const QWidget* w) {
  // geometry() is relative to the parent widget, so a password box inside its frame is measured
  // from the frame's corner. That is why txtDPassword and txtEPassword both expect left 120 and
  // top 240.
  const QRect g = w->geometry();
  return {PixelsToTwipsX(g.x(), w), PixelsToTwipsY(g.y(), w), PixelsToTwipsX(g.width(), w),
          PixelsToTwipsY(g.height(), w)};
}

// Within the rounding of one pixel (one conversion each way).
double OnePixel(const QWidget* w) { return PixelsToTwipsX(1, w) + 0.01; }

// EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns a
// value. A missing control is recorded as a failure and comes back as nullptr, so any caller that
// dereferences the result must check it first.
template <typename T = QWidget>
T* Control(const QWidget& dialog, const char* name) {
  T* control = dialog.findChild<T*>(QLatin1String(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

// view is declared before state, so it is destroyed after state, and state.ActiveText never
// outlives the view it points at.
class PasswordDialogTest : public ::testing::Test {
 protected:
  // A freshly opened ".encr" file: decryption is offered.
  void SetUp() override {
    // The dialog reads the document's modified flag through this view; the locking test sets it
    // with view.SetModified.
    state.ActiveText = &view;
    // A freshly loaded ".encr" path with nothing edited or saved. Of the cases in the locking test
    // below, this is the only one that leaves the decryption box editable.
    state.document.Load(QStringLiteral("/tmp/x.encr"));
    SetDecryptionPassword(state.document, "old");
    SetEncryptionPassword(state.document, "enc");
  }
  TextView view;
  EditorState state;
};

}  // namespace

TEST_F(PasswordDialogTest, EveryControlAtItsPlaceAndSize) {
  PasswordDialog dialog(state, nullptr);
  struct Place {
    const char* name;
    TwipsRect rect;
  };
  // Figures are in twips relative to each control's parent. The two password boxes are therefore
  // placed inside their frames, not inside the dialog.
  const Place places[] = {
      {"imgLockKeys", {30, 180, 480, 480}},       {"lblNote1", {600, 120, 5055, 675}},
      {"lblNote2", {120, 780, 5535, 555}},        {"chkHide", {240, 1380, 5295, 255}},
      {"fraDecrPass", {120, 1740, 5535, 615}},    {"txtDPassword", {120, 240, 5295, 285}},
      {"fraEncrPass", {120, 2460, 5535, 615}},    {"txtEPassword", {120, 240, 5295, 285}},
      {"cmdOK", {1020, 3180, 1395, 375}},         {"cmdCancel", {3360, 3180, 1395, 375}},
      {"imgLockInfo", {60, 3840, 480, 480}},      {"lblPassInfo", {600, 3780, 5055, 675}},
      {"lblPassWarn", {600, 4680, 5055, 675}},    {"imgLockWarning", {60, 4740, 480, 480}},
  };
  for (const Place& p : places) {
    const QWidget* w = Control(dialog, p.name);
    ASSERT_NE(w, nullptr) << p.name;
    const TwipsRect r = PlaceOf(w);
    // Allows one pixel plus 0.01 for floating rounding. For example, where one pixel converts to
    // 15 twips, a width of 5055 passes anywhere from 5039.99 to 5070.01.
    const double tolerance = OnePixel(w);
    EXPECT_NEAR(r.left, p.rect.left, tolerance) << p.name;
    EXPECT_NEAR(r.top, p.rect.top, tolerance) << p.name;
    EXPECT_NEAR(r.width, p.rect.width, tolerance) << p.name;
    EXPECT_NEAR(r.height, p.rect.height, tolerance) << p.name;
  }
  // The password boxes sit inside their frames.
  EXPECT_EQ(Control(dialog, "txtDPassword")->parentWidget(), Control(dialog, "fraDecrPass"));
  // Both boxes share the same offsets, so their frames, not the dialog, must be their parents.
  EXPECT_EQ(Control(dialog, "txtEPassword")->parentWidget(), Control(dialog, "fraEncrPass"));

  // The etched separator: a dark line with a light one right below it, 120 to 5640 twips.
  const QWidget* dark = Control(dialog, "lnDark");
  const QWidget* light = Control(dialog, "lnLight");
  // 3660 twips lies between the bottom of the buttons (3180 + 375 = 3555) and the info picture at
  // 3840.
  EXPECT_NEAR(PlaceOf(dark).top, 3660, OnePixel(dark));
  // Compared in pixels, not twips: the light line must sit exactly one pixel row below the dark
  // one.
  EXPECT_EQ(light->y(), dark->y() + 1);
  EXPECT_NEAR(PlaceOf(dark).left, 120, OnePixel(dark));
  // The right end is left plus width, two rounded figures added together, so the tolerance is
  // doubled.
  EXPECT_NEAR(PlaceOf(dark).left + PlaceOf(dark).width, 5640, 2 * OnePixel(dark));
  // The etched look depends only on the dark line's window colour being darker than the light
  // line's.
  EXPECT_LT(dark->palette().color(QPalette::Window).lightness(),
            light->palette().color(QPalette::Window).lightness());

  // The three pictures are ours and 32 x 32.
  for (const char* name : {"imgLockKeys", "imgLockInfo", "imgLockWarning"}) {
    // Asserted because the pixmap() call below would dereference a null control.
    const QLabel* picture = Control<QLabel>(dialog, name);
    ASSERT_TRUE(picture);
    const QPixmap pixmap = picture->pixmap();
    EXPECT_FALSE(pixmap.isNull()) << name;
    EXPECT_EQ(pixmap.size(), QSize(32, 32)) << name;
  }
  // Comparing the keys picture with the warning picture shows the dialog does not use one image
  // for both places.
  const QImage keys = Control<QLabel>(dialog, "imgLockKeys")->pixmap().toImage();
  EXPECT_NE(keys, Control<QLabel>(dialog, "imgLockWarning")->pixmap().toImage());

  // Modal, fixed border, no minimise or maximise button, Enter on OK.
  EXPECT_TRUE(dialog.isModal());
  // Equal minimum and maximum sizes mean the user cannot resize the dialog.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(Control<QPushButton>(dialog, "cmdOK")->isDefault());
  // 5775 = 120 of left margin + 5535 of frame width + 120 of right margin.
  EXPECT_NEAR(PixelsToTwipsX(dialog.width(), &dialog), 5775, OnePixel(&dialog));
}

TEST_F(PasswordDialogTest, LayoutAndTextsFollowTheLanguage) {
  struct Expected {
    int language;
    double infoHeight, exampleTop, outerHeight;
  };
  // In Greek the info label is 180 twips taller (855 against 675), and the example below it moves
  // down by the same 180 (4560 against 4380).
  for (const Expected& e : {Expected{kEnglish, 675, 4380, 5820}, Expected{kGreek, 855, 4560, 6015}}) {
    SCOPED_TRACE(e.language);
    state.ui.language = Language(e.language);
    PasswordDialog dialog(state, nullptr);
    const double px = OnePixel(&dialog);

    // Compared exactly: OuterHeightTwips includes the caption and borders, not just the client
    // area.
    EXPECT_EQ(dialog.OuterHeightTwips(), e.outerHeight);
    // The frame the heights were measured with was 480 twips of caption and borders.
    EXPECT_NEAR(PixelsToTwipsY(dialog.height(), &dialog), e.outerHeight - 480, px);
    EXPECT_NEAR(PlaceOf(Control(dialog, "lblPassInfo")).height, e.infoHeight, px);

    const QLabel* example = Control<QLabel>(dialog, "lblPassInfoExample");
    const QLabel* bold = Control<QLabel>(dialog, "lblPassInfoExampleBold");
    const TwipsRect ex = PlaceOf(example);
    EXPECT_NEAR(ex.top, e.exampleTop, px);
    EXPECT_NEAR(ex.left, 600, px);
    // Sized to its text, and the bold argument follows 30 twips after it on the same line.
    EXPECT_EQ(example->width(), example->sizeHint().width());
    // The left edge is built from three figures (left, width and the 30-twip gap), so one pixel of
    // tolerance either way is not enough and two are allowed.
    EXPECT_NEAR(PlaceOf(bold).left, ex.left + ex.width + 30, 2 * px);
    EXPECT_EQ(bold->y(), example->y());
    // The warning text sits 300 twips and its picture 360 twips below the example line, whichever
    // language moved the example.
    EXPECT_NEAR(PlaceOf(Control(dialog, "lblPassWarn")).top, e.exampleTop + 300, px);
    EXPECT_NEAR(PlaceOf(Control(dialog, "imgLockWarning")).top, e.exampleTop + 360, px);

    // Each control's text is looked up by row number in the language table for the language under
    // test.
    const auto text = [&](int row) { return LangText(row, e.language); };
    EXPECT_EQ(dialog.windowTitle(), text(26));
    EXPECT_EQ(Control<QLabel>(dialog, "lblNote1")->text(), text(27));
    EXPECT_EQ(Control<QLabel>(dialog, "lblNote2")->text(), text(28));
    EXPECT_EQ(Control<QGroupBox>(dialog, "fraDecrPass")->title(), text(29));
    EXPECT_EQ(Control<QGroupBox>(dialog, "fraEncrPass")->title(), text(30));
    EXPECT_EQ(Control<QCheckBox>(dialog, "chkHide")->text(), text(31));
    EXPECT_EQ(Control<QLabel>(dialog, "lblPassInfo")->text(), text(32));
    EXPECT_EQ(example->text(), text(34));
    EXPECT_EQ(Control<QLabel>(dialog, "lblPassWarn")->text(), text(36));
    EXPECT_EQ(Control<QPushButton>(dialog, "cmdOK")->text(), text(53));
    EXPECT_EQ(Control<QPushButton>(dialog, "cmdCancel")->text(), text(54));
    // The bold argument is the same in every language; both iterations check it.
    EXPECT_EQ(bold->text(), " \"password=8052\"");
    EXPECT_TRUE(bold->font().bold());
    EXPECT_FALSE(example->font().bold());
  }
}

TEST_F(PasswordDialogTest, HideChoiceMasksBothBoxesAndLastsThroughCancel) {
  state.ui.hidePasswords = true;
  {
    PasswordDialog dialog(state, nullptr);
    auto* hide = Control<QCheckBox>(dialog, "chkHide");
    auto* d = Control<QLineEdit>(dialog, "txtDPassword");
    auto* e = Control<QLineEdit>(dialog, "txtEPassword");
    // insert() acts like typing, so the echo mode is applied to text that is already in the box.
    d->insert(QStringLiteral("old"));  // typed
    EXPECT_TRUE(hide->isChecked());
    EXPECT_EQ(d->echoMode(), QLineEdit::Password);
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    ASSERT_EQ(d->displayText().size(), 3);
    // Every shown character is the same mask character; the test does not depend on which
    // character the style uses.
    EXPECT_EQ(d->displayText(), QString(3, d->displayText().at(0)));
    EXPECT_NE(d->displayText(), "old");

    hide->click();
    EXPECT_EQ(d->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(e->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(d->displayText(), "old");
    // The choice is written to the state the moment the box is clicked, so even a Cancel keeps it.
    EXPECT_FALSE(state.ui.hidePasswords);  // at once, before OK or Cancel
    Control<QPushButton>(dialog, "cmdCancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_FALSE(state.ui.hidePasswords);
  EXPECT_EQ(state.document.DecryptionPassword().bytes(), "old");  // Cancel changed nothing else
  EXPECT_EQ(state.document.EncryptionPassword().bytes(), "enc");

  // A new dialog opens with the choice saved by the previous one.
  PasswordDialog again(state, nullptr);
  EXPECT_FALSE(Control<QCheckBox>(again, "chkHide")->isChecked());
  EXPECT_EQ(Control<QLineEdit>(again, "txtEPassword")->echoMode(), QLineEdit::Normal);
  Control<QCheckBox>(again, "chkHide")->click();
  EXPECT_TRUE(state.ui.hidePasswords);
  EXPECT_EQ(Control<QLineEdit>(again, "txtEPassword")->echoMode(), QLineEdit::Password);
}

// No box shows a password the document has: the boxes open empty, and a box that stands for a
// password kept says "(unchanged)".
TEST_F(PasswordDialogTest, BoxesOpenEmptyAndAnEmptyBoxKeepsThePassword) {
  struct Case {
    const char* what;
    PasswordPurpose purpose;
    bool decryptionUnchanged, encryptionUnchanged;
  };
  // Only the two Edit > Password purposes stand for passwords the document already has, so only
  // they show "(unchanged)".
  const Case cases[] = {
      {"Edit > Password", PasswordPurpose::kEdit, true, true},
      {"Edit > Password, age document", PasswordPurpose::kEditAge, true, true},
      {"opening an age file", PasswordPurpose::kOpenAge, false, false},
      {"new age password", PasswordPurpose::kNewAge, false, false},
      {"new .encr password", PasswordPurpose::kNewEncr, false, false},
  };
  state.ui.hidePasswords = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PasswordDialog dialog(state, nullptr, c.purpose);
    const QString unchanged = LangText(TextRow::kPasswordUnchanged, kEnglish);
    // txtCPassword exists for every purpose, even when its frame is hidden, and it opens empty
    // like the others.
    for (const char* name : {"txtDPassword", "txtEPassword", "txtCPassword"})
      EXPECT_EQ(Control<QLineEdit>(dialog, name)->text(), "") << name;
    EXPECT_EQ(Control<QLineEdit>(dialog, "txtDPassword")->placeholderText(),
              c.decryptionUnchanged ? unchanged : QString());
    EXPECT_EQ(Control<QLineEdit>(dialog, "txtEPassword")->placeholderText(),
              c.encryptionUnchanged ? unchanged : QString());
    // Only the cases that show "(unchanged)" press OK with empty boxes. OK is accepted, and both
    // returned passwords are empty, which means "keep".
    if (c.decryptionUnchanged) {
      Control<QPushButton>(dialog, "cmdOK")->click();
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_TRUE(dialog.Chosen().decryption.empty());
      EXPECT_TRUE(dialog.Chosen().encryption.empty());
    }
    // Whichever purpose is used, and whether or not OK is pressed, the document's own passwords
    // stay as the fixture set them.
    EXPECT_EQ(state.document.DecryptionPassword().bytes(), "old");
    EXPECT_EQ(state.document.EncryptionPassword().bytes(), "enc");
  }
  // Without a password there is nothing to keep, and nothing says so.
  state.document.Load(QStringLiteral("/tmp/y.encr"));
  PasswordDialog none(state, nullptr);
  EXPECT_EQ(Control<QLineEdit>(none, "txtEPassword")->placeholderText(), QString());
  // The Greek wording of the same row is checked directly, since the loop above only checks
  // English.
  EXPECT_EQ(LangText(TextRow::kPasswordUnchanged, kGreek), QStringLiteral("(αμετάβλητος)"));
}

// What Edit > Password returns of what is typed: a new encryption password, else a decryption
// password (for the caller to decrypt the fresh ".encr" file with); an empty box returns none.
// The document itself is left as it is.
TEST_F(PasswordDialogTest, TypedBoxesReturnTheirPasswordsAndEmptyOnesNone) {
  struct Case {
    const char* what;
    QString decryption, encryption;
    bool accepted;
    const char* decrChosen;
    const char* encrChosen;
  };
  const Case cases[] = {
      {"decryption only", "new-d", "", true, "new-d", ""},
      {"encryption only", "", "new-e", true, "", "new-e"},
      {"both: the encryption one only", "new-d", "new-e", true, "", "new-e"},
      {"Greek encryption", "", QStringLiteral("κλειδί"), true, "", "\xEA\xEB\xE5\xE9\xE4\xDF"},
      {"encryption outside the code page", "", QStringLiteral("café"), false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reloaded for each case, so every case starts from the same fresh ".encr" document.
    state.document.Load(QStringLiteral("/tmp/x.encr"));
    SetDecryptionPassword(state.document, "old");
    SetEncryptionPassword(state.document, "enc");
    PasswordDialog dialog(state, nullptr);
    Control<QLineEdit>(dialog, "txtDPassword")->setText(c.decryption);
    Control<QLineEdit>(dialog, "txtEPassword")->setText(c.encryption);
    Control<QPushButton>(dialog, "cmdOK")->click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    if (!c.accepted) {
      QString shown;
      // The refusal is shown as a balloon that is a child of the encryption box; only a visible
      // balloon counts.
      for (const BalloonTip* balloon :
           Control<QLineEdit>(dialog, "txtEPassword")->findChildren<BalloonTip*>())
        if (balloon->isVisible()) shown = balloon->Text();
      EXPECT_EQ(shown, LangText(TextRow::kPasswordCharacters, kEnglish));
    }
    EXPECT_EQ(dialog.Chosen().decryption.bytes(), c.decrChosen);
    EXPECT_EQ(dialog.Chosen().encryption.bytes(), c.encrChosen);
    EXPECT_EQ(state.document.DecryptionPassword().bytes(), "old");
    EXPECT_EQ(state.document.EncryptionPassword().bytes(), "enc");
  }
}

TEST_F(PasswordDialogTest, DecryptionBoxIsLockedUnlessAFreshEncrFileAndFocusFollows) {
  struct Case {
    const char* what;
    QString ext;
    bool changed, saved, locked;
  };
  const Case cases[] = {
      {"fresh .encr", "encr", false, false, false},
      {"plain file", "txt", false, false, true},
      {"no extension", "", false, false, true},
      {"edited .encr", "encr", true, false, true},
      {"saved .encr", "encr", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = c.ext.isEmpty() ? QStringLiteral("/tmp/x") : "/tmp/x." + c.ext;
    state.document.Load(path);
    // Marking the document as saved is enough to lock the decryption box, even for a ".encr" file.
    if (c.saved) state.document.Saved(path, FormatOfPath(path), Secret());
    SetDecryptionPassword(state.document, "old");
    SetEncryptionPassword(state.document, "enc");
    // Reaches the dialog through state.ActiveText, which points at this view.
    view.SetModified(c.changed);
    PasswordDialog dialog(state, nullptr);
    auto* d = Control<QLineEdit>(dialog, "txtDPassword");
    auto* e = Control<QLineEdit>(dialog, "txtEPassword");
    EXPECT_EQ(d->isReadOnly(), c.locked);
    EXPECT_FALSE(e->isReadOnly());
    // A locked box is painted with the dialog's Button colour; an open one has the same base
    // colour as the encryption box.
    const QColor base = d->palette().color(QPalette::Base);
    if (c.locked)
      EXPECT_EQ(base, dialog.palette().color(QPalette::Button));
    else
      EXPECT_EQ(base, e->palette().color(QPalette::Base));
    // The user can type the password at once.
    EXPECT_EQ(dialog.focusWidget(), c.locked ? e : d);
    dialog.show();
    // Lets the show and activation events run, so that application focus has actually moved.
    QTest::qWait(0);
    EXPECT_EQ(QApplication::focusWidget(), c.locked ? e : d);
  }
}

TEST_F(PasswordDialogTest, EnterIsOKAndEscIsCancel) {
  {
    PasswordDialog dialog(state, nullptr);
    dialog.show();
    QTest::keyClicks(Control(dialog, "txtEPassword"), "new");
    // Return in the box triggers cmdOK, the default button.
    QTest::keyClick(Control(dialog, "txtEPassword"), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen().encryption.bytes(), "new");
  }
  {
    PasswordDialog dialog(state, nullptr);
    dialog.show();
    QTest::keyClicks(Control(dialog, "txtEPassword"), "other");
    QTest::keyClick(Control(dialog, "txtEPassword"), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // "other" was typed, but Esc returns no password.
    EXPECT_TRUE(dialog.Chosen().encryption.empty());
  }
}

TEST_F(PasswordDialogTest, OpensCentredOnTheMainWindow) {
  QWidget owner;
  owner.setGeometry(40, 30, 700, 560);
  owner.show();
  PasswordDialog dialog(state, &owner);
  dialog.show();
  QTest::qWait(0);
  // Frame geometry includes the window decorations of both windows. Halving integer sizes can put
  // the centres one pixel apart, so one pixel is allowed.
  const QPoint ownerCentre = owner.frameGeometry().center();
  const QPoint mine = dialog.frameGeometry().center();
  EXPECT_LE(std::abs(mine.x() - ownerCentre.x()), 1);
  EXPECT_LE(std::abs(mine.y() - ownerCentre.y()), 1);
}

// The dialog for age files asks for one password, never empty, and a new one twice.
namespace {

// Reuses the parent fixture's view and state. The helpers are static because they only wrap the
// free Control function.
class AgePasswordDialogTest : public PasswordDialogTest {
 protected:
  static QLineEdit* Box(PasswordDialog& dialog, const char* name) {
    return Control<QLineEdit>(dialog, name);
  }
  static QPushButton* OK(PasswordDialog& dialog) { return Control<QPushButton>(dialog, "cmdOK"); }
  // Returns the text of the first visible balloon on the confirmation box, or an empty string if
  // no balloon is showing.
  static QString MismatchShown(PasswordDialog& dialog) {
    for (const BalloonTip* balloon : Box(dialog, "txtCPassword")->findChildren<BalloonTip*>())
      if (balloon->isVisible()) return balloon->Text();
    return {};
  }
};

}  // namespace

TEST_F(AgePasswordDialogTest, OpeningAnAgeFileAsksForItsPasswordAndLeavesTheDocumentAlone) {
  // The document open now is another one, with passwords of its own.
  state.document.Load(QStringLiteral("/tmp/other.txt"));
  SetDecryptionPassword(state.document, "old");
  SetEncryptionPassword(state.document, "enc");
  view.SetModified(true);
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "Cancel" : "OK");
    PasswordDialog dialog(state, nullptr, PasswordPurpose::kOpenAge);
    dialog.show();
    QTest::qWait(0);
    QLineEdit* d = Box(dialog, "txtDPassword");
    EXPECT_FALSE(d->isReadOnly());
    EXPECT_TRUE(d->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), d);
    EXPECT_TRUE(Box(dialog, "txtEPassword")->isReadOnly());
    EXPECT_TRUE(Control(dialog, "fraConfirmPass")->isHidden());
    // OK stays disabled while the box is empty.
    EXPECT_FALSE(OK(dialog)->isEnabled());  // no age file has an empty password

    // Return with the box empty does nothing, and the dialog stays open.
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    d->insert(QStringLiteral("κλειδί 1"));  // typed (keyClicks takes ASCII only)
    EXPECT_TRUE(OK(dialog)->isEnabled());
    QTest::keyClick(d, cancel ? Qt::Key_Escape : Qt::Key_Return);
    EXPECT_EQ(dialog.result(), cancel ? QDialog::Rejected : QDialog::Accepted);
    // On OK the password comes back as UTF-8 bytes; on Cancel it comes back empty.
    EXPECT_EQ(dialog.TypedPassword().bytes(),
            cancel ? Bytes() : QStringLiteral("κλειδί 1").toUtf8().toStdString());
    // The box is emptied whether the dialog closed by OK or by Cancel.
    EXPECT_TRUE(d->text().isEmpty());  // wiped on the way out
    EXPECT_EQ(state.document.DecryptionPassword().bytes(), "old");
    EXPECT_EQ(state.document.EncryptionPassword().bytes(), "enc");
  }
}

TEST_F(AgePasswordDialogTest, AfterAWrongPasswordItComesBackEmpty) {
  PasswordDialog dialog(state, nullptr, PasswordPurpose::kOpenAge);
  QLineEdit* d = Box(dialog, "txtDPassword");
  d->insert(QStringLiteral("wrong"));
  // Called after a wrong password. The box is emptied and gets focus again, ready for a second
  // try.
  dialog.OfferAgain();
  dialog.show();
  QTest::qWait(0);
  EXPECT_EQ(QApplication::focusWidget(), d);
  EXPECT_EQ(d->text(), QString());
  QTest::keyClicks(d, QStringLiteral("right"));
  QTest::keyClick(d, Qt::Key_Return);
  EXPECT_EQ(dialog.TypedPassword().bytes(), "right");
}

TEST_F(AgePasswordDialogTest, ANewPasswordIsTypedTwice) {
  // Clears both passwords, so this document has nothing that could be kept.
  SetDecryptionPassword(state.document, {});
  SetEncryptionPassword(state.document, {});
  PasswordDialog dialog(state, nullptr, PasswordPurpose::kNewAge);
  dialog.show();
  QTest::qWait(0);
  QLineEdit* e = Box(dialog, "txtEPassword");
  QLineEdit* c = Box(dialog, "txtCPassword");
  EXPECT_TRUE(Box(dialog, "txtDPassword")->isReadOnly());
  EXPECT_TRUE(Control(dialog, "fraConfirmPass")->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), e);
  EXPECT_FALSE(OK(dialog)->isEnabled());

  e->insert(QStringLiteral("Σεπτέμβριος"));
  // The confirmation differs only in its last letter: a medial sigma where the new password has a
  // final sigma.
  c->insert(QStringLiteral("Σεπτέμβριοσ"));
  OK(dialog)->click();
  EXPECT_TRUE(dialog.isVisible());
  // The dialog did not close, so result() still reports 0.
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(MismatchShown(dialog), LangText(TextRow::kPasswordsDoNotMatch, kEnglish));
  EXPECT_EQ(QApplication::focusWidget(), c);
  // The whole confirmation is selected, so the insert() below replaces it instead of appending to
  // it.
  EXPECT_EQ(c->selectedText(), c->text());
  EXPECT_TRUE(dialog.TypedPassword().empty());

  c->insert(QStringLiteral("Σεπτέμβριος"));
  QTest::keyClick(c, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.TypedPassword().bytes(), QStringLiteral("Σεπτέμβριος").toUtf8().toStdString());
  // The caller saves with it; the document gets it only once the file is written.
  EXPECT_TRUE(state.document.EncryptionPassword().empty());
  EXPECT_TRUE(c->text().isEmpty());
}

// An age password is UTF-8, as every age program has it: any character goes. A new ".encr"
// password is held in the code page: "café" would be written as "caf?" and is refused.
TEST_F(AgePasswordDialogTest, AnAgePasswordHoldsAnyCharacterAnEncrOneOnlyTheCodePages) {
  const QString wide = QStringLiteral("café 中文 😀");
  // kNewAge returns the password through TypedPassword, and kEditAge through Chosen().encryption;
  // both must be the UTF-8 bytes.
  for (const PasswordPurpose purpose : {PasswordPurpose::kNewAge, PasswordPurpose::kEditAge}) {
    PasswordDialog dialog(state, nullptr, purpose);
    dialog.show();
    Box(dialog, "txtEPassword")->setText(wide);
    Box(dialog, "txtCPassword")->setText(wide);
    OK(dialog)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const Bytes utf8 = wide.toUtf8().toStdString();
    EXPECT_EQ(purpose == PasswordPurpose::kNewAge ? dialog.TypedPassword().bytes()
                                                  : dialog.Chosen().encryption.bytes(),
              utf8);
  }

  // A new ".encr" password goes through the code page, so the same "café" that age accepted is
  // refused here.
  PasswordDialog dialog(state, nullptr, PasswordPurpose::kNewEncr);
  dialog.show();
  QLineEdit* e = Box(dialog, "txtEPassword");
  e->setText(QStringLiteral("café"));
  Box(dialog, "txtCPassword")->setText(QStringLiteral("café"));
  OK(dialog)->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.TypedPassword().empty());
  QString shown;
  for (const BalloonTip* balloon : e->findChildren<BalloonTip*>())
    if (balloon->isVisible()) shown = balloon->Text();
  EXPECT_EQ(shown, LangText(TextRow::kPasswordCharacters, kEnglish));
  // Greek and English letters, digits and signs are all the code page's.
  e->setText(QStringLiteral("Αλφα-beta 7!"));
  Box(dialog, "txtCPassword")->setText(QStringLiteral("Αλφα-beta 7!"));
  OK(dialog)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The accepted password is returned in the code page's encoding, not in UTF-8.
  EXPECT_EQ(dialog.TypedPassword().bytes(), CodePage::Encode(u"Αλφα-beta 7!"));
}

TEST_F(AgePasswordDialogTest, TheConfirmationBoxMakesRoomOnlyWhenItIsShown) {
  for (const int language : {kEnglish, kGreek}) {
    SCOPED_TRACE(language);
    state.ui.language = Language(language);
    state.ui.hidePasswords = true;
    PasswordDialog plain(state, nullptr, PasswordPurpose::kEdit);
    PasswordDialog age(state, nullptr, PasswordPurpose::kNewAge);
    EXPECT_TRUE(Control(plain, "fraConfirmPass")->isHidden());
    EXPECT_FALSE(Control(age, "fraConfirmPass")->isHidden());
    EXPECT_EQ(Control<QGroupBox>(age, "fraConfirmPass")->title(),
              LangText(TextRow::kConfirmPassword, language));
    EXPECT_EQ(Box(age, "txtCPassword")->echoMode(), QLineEdit::Password);

    const double px = OnePixel(&age);
    // 720 twips make room for the confirmation frame. It takes the buttons' old top at 3180 and is
    // 615 tall, ending at 3795, which leaves 105 twips of gap before the buttons at 3900.
    EXPECT_EQ(age.OuterHeightTwips(), plain.OuterHeightTwips() + 720);
    const TwipsRect frame = PlaceOf(Control(age, "fraConfirmPass"));
    EXPECT_NEAR(frame.top, 3180, px);
    EXPECT_NEAR(frame.height, 615, px);
    for (const char* name : {"cmdOK", "cmdCancel", "lnDark", "imgLockInfo", "lblPassInfo",
                             "lblPassInfoExample", "lblPassWarn", "imgLockWarning"})
      EXPECT_NEAR(PlaceOf(Control(age, name)).top, PlaceOf(Control(plain, name)).top + 720, 2 * px)
          << name;
    // The confirmation sits between the encryption box and the buttons, clear of both.
    EXPECT_GE(frame.top, PlaceOf(Control(age, "fraEncrPass")).top + 615);
    // The encryption frame ends at 2460 + 615 = 3075, so the confirmation frame at 3180 overlaps
    // neither that frame nor the buttons.
    EXPECT_LE(frame.top + frame.height, PlaceOf(Control(age, "cmdOK")).top);
  }
}

TEST_F(AgePasswordDialogTest, EditingAnAgeDocumentsPasswords) {
  struct Case {
    const char* what;
    const char* encryption;
    const char* confirmation;
    bool accepted;
    const char* encrChosen;
  };
  // Both boxes empty keeps the password. A confirmation that differs from the encryption box,
  // including one typed with the encryption box empty, is refused.
  const Case cases[] = {
      {"left empty: unchanged", "", "", true, ""},
      {"new one, twice", "new", "new", true, "new"},
      {"new one, once", "new", "enc", false, ""},
      {"confirmation only", "", "enc", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset before each case, so every case starts with the same two passwords.
    SetDecryptionPassword(state.document, "old");
    SetEncryptionPassword(state.document, "enc");
    PasswordDialog dialog(state, nullptr, PasswordPurpose::kEditAge);
    EXPECT_TRUE(Box(dialog, "txtDPassword")->isReadOnly());
    EXPECT_EQ(Box(dialog, "txtCPassword")->text(), "");
    Box(dialog, "txtEPassword")->setText(QString::fromLatin1(c.encryption));
    Box(dialog, "txtCPassword")->setText(QString::fromLatin1(c.confirmation));
    OK(dialog)->click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    EXPECT_TRUE(dialog.Chosen().decryption.empty());
    EXPECT_EQ(dialog.Chosen().encryption.bytes(), c.encrChosen);
    // Even when OK is accepted, the new password is only returned; the document's own password
    // stays "enc".
    EXPECT_EQ(state.document.EncryptionPassword().bytes(), "enc");
  }
}

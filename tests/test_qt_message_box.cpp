// The real message box: the exact text, title, icon, buttons and default button each style
// asks for, and the answer of the button pressed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "platform/MsgBoxStyle.h"
#include "platform/QtPlatform.h"

using namespace kestrove;

namespace {

struct Seen {
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::TextFormat format = Qt::AutoText;
  QList<QMessageBox::StandardButton> buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows the box, records what it shows, then presses `press` (or Esc when NoButton).
MsgBoxAnswer ShowAndPress(const QString& prompt, MsgBoxStyle style, const QString& title,
                          QMessageBox::StandardButton press, Seen& seen) {
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.text = box->text();
    seen.title = box->windowTitle();
    seen.icon = box->icon();
    seen.format = box->textFormat();
    for (QAbstractButton* b : box->buttons()) seen.buttons << box->standardButton(b);
    std::sort(seen.buttons.begin(), seen.buttons.end());
    seen.defaultButton = box->standardButton(box->defaultButton());
    if (press == QMessageBox::NoButton)
      box->reject();  // what Esc and the close box do
    else
      box->button(press)->click();
  });
  QtPlatform platform;
  return platform.MsgBox(nullptr, prompt, style, title);
}

TEST(QtMessageBox, EachStyleShowsItsIconButtonsAndDefaultAndAnswersThePressedButton) {
  using QMB = QMessageBox;
  using enum MsgBoxAnswer;
  using B = MsgBoxButtons;
  using I = MsgBoxIcon;
  using D = MsgBoxDefault;
  struct Case {
    MsgBoxStyle style;
    QMB::Icon icon;
    QList<QMB::StandardButton> buttons;  // in enum order
    QMB::StandardButton defaultButton;
    QMB::StandardButton press;
    MsgBoxAnswer answer;
  };
  const Case cases[] = {
      // Out of range (Go To); cannot find; missing file; a save error, answered with Esc.
      {{B::kOK}, QMB::NoIcon, {QMB::Ok}, QMB::Ok, QMB::Ok, kOK},
      {{B::kOK, I::kInformation}, QMB::Information, {QMB::Ok}, QMB::Ok, QMB::Ok, kOK},
      {{B::kOK, I::kExclamation}, QMB::Warning, {QMB::Ok}, QMB::Ok, QMB::Ok, kOK},
      {{B::kOK, I::kCritical}, QMB::Critical, {QMB::Ok}, QMB::Ok, QMB::NoButton, kOK},
      {{B::kYesNoCancel, I::kExclamation}, QMB::Warning, {QMB::Yes, QMB::No, QMB::Cancel}, QMB::Yes,
       QMB::No, kNo},
      {{B::kYesNoCancel, I::kExclamation}, QMB::Warning, {QMB::Yes, QMB::No, QMB::Cancel}, QMB::Yes,
       QMB::NoButton, kCancel},
      {{B::kRetryCancel, I::kCritical, D::kSecond}, QMB::Critical, {QMB::Retry, QMB::Cancel},
       QMB::Cancel, QMB::Retry, kRetry},
      {{B::kRetryCancel, I::kCritical, D::kSecond}, QMB::Critical, {QMB::Retry, QMB::Cancel},
       QMB::Cancel, QMB::NoButton, kCancel},
      // The other sets of buttons, the question icon and the third default; a default past the
      // last button is the last, and Esc without a Cancel button answers with the last one.
      {{B::kYesNo, I::kQuestion}, QMB::Question, {QMB::Yes, QMB::No}, QMB::Yes, QMB::Yes, kYes},
      {{B::kYesNo, I::kExclamation, D::kSecond}, QMB::Warning, {QMB::Yes, QMB::No}, QMB::No,
       QMB::NoButton, kNo},
      {{B::kOKCancel, I::kQuestion, D::kSecond}, QMB::Question, {QMB::Ok, QMB::Cancel}, QMB::Cancel,
       QMB::Ok, kOK},
      {{B::kAbortRetryIgnore, I::kNone, D::kThird}, QMB::NoIcon,
       {QMB::Abort, QMB::Retry, QMB::Ignore}, QMB::Ignore, QMB::Abort, kAbort},
      {{B::kAbortRetryIgnore, I::kCritical, D::kSecond}, QMB::Critical,
       {QMB::Abort, QMB::Retry, QMB::Ignore}, QMB::Retry, QMB::Ignore, kIgnore},
      {{B::kOK, I::kNone, D::kThird}, QMB::NoIcon, {QMB::Ok}, QMB::Ok, QMB::Ok, kOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    Seen seen;
    const MsgBoxAnswer answer = ShowAndPress(QStringLiteral("Το αρχείο \"x\" δεν υπάρχει."), c.style,
                                    QStringLiteral("Sorrelwick"), c.press, seen);
    EXPECT_EQ(seen.text, QStringLiteral("Το αρχείο \"x\" δεν υπάρχει."));
    EXPECT_EQ(seen.title, QStringLiteral("Sorrelwick"));
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.buttons, c.buttons);
    EXPECT_EQ(seen.defaultButton, c.defaultButton);
    EXPECT_EQ(answer, c.answer);
  }
}

TEST(QtMessageBox, TextIsPlainAndEveryLineBreakConventionBreaksTheLine) {
  Seen seen;
  ShowAndPress(QStringLiteral("The text in the <b>x</b> file has changed.\r\rDo you want?\r\nA\n\nB"),
               {MsgBoxButtons::kYesNoCancel, MsgBoxIcon::kExclamation}, QStringLiteral("Sorrelwick"),
               QMessageBox::Cancel, seen);
  EXPECT_EQ(seen.format, Qt::PlainText);
  EXPECT_EQ(seen.text,
            QStringLiteral("The text in the <b>x</b> file has changed.\n\nDo you want?\nA\n\nB"));
}

}  // namespace

namespace {

struct BoxSize {
  QString text;
  int width = 0;
  int screenWidth = 0;
};

BoxSize ShowAndMeasure(const QString& prompt, const QString& title) {
  BoxSize seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen.text = box->text();
    seen.width = box->width();
    seen.screenWidth = box->screen()->availableGeometry().width();
    box->reject();
  });
  QtPlatform platform;
  platform.MsgBox(nullptr, prompt, {MsgBoxButtons::kOK, MsgBoxIcon::kInformation}, title);
  return seen;
}

// The window manager draws the title bold and larger than the dialog font, beside its buttons.
int TitleBarNeeds(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(title) + 100;
}

}  // namespace

// A short message under a long title: the box is as wide as its title bar needs.
TEST(QtMessageBox, IsWideEnoughForItsTitle) {
  for (const QString& title : {QStringLiteral("Kestrove"), QStringLiteral("Μετάβαση σε γραμμή"),
                              QStringLiteral("SaveFile procedure")}) {
    const BoxSize seen = ShowAndMeasure(QStringLiteral("OK?"), title);
    EXPECT_GE(seen.width, TitleBarNeeds(title)) << title.toStdString();
  }
}

// A very long search text in the not-found message wraps: the box stays well narrower than
// Qt's own limit and every character is still there.
TEST(QtMessageBox, LongTextsWrapInsteadOfStretchingTheBox) {
  const QString unbroken = QStringLiteral("Cannot find \"") + QString(400, u'w') + u'"';
  const QString words = QString(QStringLiteral("many words here ")).repeated(40).trimmed();
  for (const QString& prompt : {unbroken, words}) {
    const BoxSize seen = ShowAndMeasure(prompt, QStringLiteral("Kestrove"));
    EXPECT_LE(seen.width, std::min(seen.screenWidth / 2, 500) + 60);
    EXPECT_GT(seen.text.count(u'\n'), 2);
    // Lines break at a blank (which the break replaces) or inside a run without one.
    QString shown = seen.text, asked = prompt;
    EXPECT_EQ(shown.remove(u'\n').remove(u' '), asked.remove(u' '));
  }
}

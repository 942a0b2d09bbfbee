// Qt's own texts follow the language: with Greek chosen, the message-box buttons, the context
// menus of the text area and of line boxes, the file dialog, the font dialog and the about box
// speak Greek; choosing English again brings the English texts back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "core/AboutText.h"
#include "textview/widget/TextView.h"
#include "forms/windows/MainWindow.h"
#include "lang/LangText.h"
#include "lang/QtTextLanguage.h"
#include "platform/AboutBox.h"
#include "support/FakePlatform.h"
#include "support/WindowActions.h"
#include "platform/FontDialog.h"
#include "platform/MsgBoxStyle.h"
#include "platform/QtPlatform.h"
#include "support/MemorySettingsStore.h"

// Lets googletest print a QString in a failed expectation as quoted text, so a mismatch shows
// readable captions.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace kestrove;

namespace {

// The captions of the real message box's `buttons`, sorted.
QStringList MessageBoxButtons(MsgBoxButtons buttons) {
  QStringList captions;
  // The zero-delay timer fires only once the message box's own modal loop is running, so it finds
  // the open box; rejecting it lets MsgBox return. If no QMessageBox is active, the list stays
  // empty.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    for (QAbstractButton* button : box->buttons()) captions << button->text();
    // The sort makes the order independent of how the platform lays out its buttons. It compares
    // code units, so the Greek buttons come out as "&Ναι", "Άκυρο", "Ό&χι", because '&' sorts
    // before 'Ά' and 'Ά' before 'Ό'.
    captions.sort();
    box->reject();
  });
  QtPlatform platform;
  platform.MsgBox(nullptr, QStringLiteral("?"), buttons, QStringLiteral("Kestrove"));
  return captions;
}

// A context menu's item captions without the shortcuts shown beside them.
QStringList MenuCaptions(std::unique_ptr<QMenu> menu) {
  QStringList captions;
  for (const QAction* action : menu->actions())
    if (!action->isSeparator() && !action->menu()) captions << action->text().section(u'\t', 0, 0);
  return captions;
}

// A missing child label yields "<missing>" rather than a null dereference, so a renamed label
// fails the comparison visibly.
QString LabelText(const QWidget& dialog, const char* name) {
  const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QStringLiteral("<missing>");
}

struct Shown {
  QStringList yesNoCancel, retryCancel, textAreaMenu, lineBoxMenu, fileDialog;
  QString fontTitle, aboutTitle;
};

Shown WhatQtShows() {
  Shown shown;
  shown.yesNoCancel = MessageBoxButtons(MsgBoxButtons::kYesNoCancel);
  shown.retryCancel = MessageBoxButtons(MsgBoxButtons::kRetryCancel);
  TextView area;
  area.SetText("some text");
  area.selectAll();
  shown.textAreaMenu = MenuCaptions(std::unique_ptr<QMenu>(area.createStandardContextMenu()));
  QLineEdit box(QStringLiteral("text"));
  box.selectAll();
  shown.lineBoxMenu = MenuCaptions(std::unique_ptr<QMenu>(box.createStandardContextMenu()));
  QFileDialog files(nullptr, QStringLiteral("title"));
  // Only the non-native widget dialog has the child labels that LabelText looks up by object name.
  files.setOption(QFileDialog::DontUseNativeDialog, true);
  files.setAcceptMode(QFileDialog::AcceptSave);
  shown.fileDialog << LabelText(files, "lookInLabel") << LabelText(files, "fileNameLabel")
                   << LabelText(files, "fileTypeLabel");
  FontDialog font(FontChoice{});
  shown.fontTitle = font.windowTitle();
  AboutBox about(QIcon(), QStringLiteral("Kestrove"), QStringLiteral("Version 1.00 (Build 0)"));
  shown.aboutTitle = about.windowTitle();
  return shown;
}

class GreekQtTexts : public ::testing::Test {
 protected:
  // Restores English Qt texts after every test, even a failing one, so later tests in the same
  // process start in English.
  void TearDown() override { ApplyQtTextLanguage(kEnglish); }

  // Goes through the window's language menu item, the same path a user takes, rather than setting
  // the language directly.
  void Choose(int language) { LanguageItem(window, language)->trigger(); }

  EditorState state;
  FakePlatform platform;
  MemorySettingsStore settings;
  // Declared after the three members it is built from, because members are initialised in
  // declaration order.
  MainWindow window{state, platform, settings};
};

TEST_F(GreekQtTexts, FollowTheLanguageBothWays) {
  window.Load({});
  const QStringList englishMenu = {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete",
                                   "Select All"};
  const QStringList greekMenu = {"&Αναίρεση", "Ε&πανάληψη", "Απο&κοπή", "Αντι&γραφή",
                                 "&Επικόλληση", "Διαγραφή", "Επιλογή όλων"};

  Choose(kGreek);
  EXPECT_TRUE(QtTextsInGreek());
  Shown greek = WhatQtShows();
  EXPECT_EQ(greek.yesNoCancel, QStringList({"&Ναι", "Άκυρο", "Ό&χι"}));
  EXPECT_EQ(greek.retryCancel, QStringList({"Άκυρο", "Επανάληψη"}));
  EXPECT_EQ(greek.textAreaMenu, greekMenu);
  EXPECT_EQ(greek.lineBoxMenu, greekMenu);
  EXPECT_EQ(greek.fileDialog, QStringList({"Αναζήτηση σε:", "Ό&νομα αρχείου:", "Αρχεία τύπου:"}));
  EXPECT_EQ(greek.fontTitle, "Γραμματοσειρά");
  EXPECT_EQ(greek.aboutTitle, "Σχετικά με το Kestrove");
  // The About command reaches the fake platform, which records each call; the second element of a
  // call is the text that was shown.
  Action(window, "mnuHelpAbout")->trigger();
  ASSERT_EQ(platform.aboutCalls.size(), 1u);
  EXPECT_EQ(platform.aboutCalls[0].second, AboutText(kGreek));

  Choose(kEnglish);
  EXPECT_FALSE(QtTextsInGreek());
  Shown english = WhatQtShows();
  EXPECT_EQ(english.yesNoCancel, QStringList({"&No", "&Yes", "Cancel"}));
  EXPECT_EQ(english.retryCancel, QStringList({"Cancel", "Retry"}));
  EXPECT_EQ(english.textAreaMenu, englishMenu);
  EXPECT_EQ(english.lineBoxMenu, englishMenu);
  EXPECT_EQ(english.fileDialog, QStringList({"Look in:", "File &name:", "Files of type:"}));
  EXPECT_EQ(english.fontTitle, "Font");
  EXPECT_EQ(english.aboutTitle, "About Kestrove");
  Action(window, "mnuHelpAbout")->trigger();
  // The count is 2 because the fake keeps the Greek call made earlier in the test.
  ASSERT_EQ(platform.aboutCalls.size(), 2u);
  EXPECT_EQ(platform.aboutCalls[1].second, AboutText(kEnglish));
}

// The stored language takes effect at start-up, before the window is shown.
TEST_F(GreekQtTexts, StoredGreekAppliesAtStart) {
  // Written before Load so that Load finds the stored value; the value "1" stands for Greek, as
  // the Greek results below show.
  settings.WriteSetting("Sorrelwick", "Settings", "Language", "1");
  window.Load({});
  EXPECT_TRUE(QtTextsInGreek());
  EXPECT_EQ(MessageBoxButtons(MsgBoxButtons::kYesNo), QStringList({"&Ναι", "Ό&χι"}));
}

}  // namespace

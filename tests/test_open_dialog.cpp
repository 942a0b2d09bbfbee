// The Open dialog by keyboard and for a screen reader: hidden files on request, Backspace up to
// the parent folder with the folder left selected, a name that is not there (a dangling symbolic
// link too) said so, and names for the controls that have no label of their own, in Qt's
// language.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/Language.h"
#include "lang/QtTextLanguage.h"
#include "platform/OpenFileDialog.h"
#include "support/FileFixtures.h"

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

using namespace kestrove;

namespace {

class OpenDialogKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplyQtTextLanguage(kEnglish);
    WriteFileBytes(Path("a.txt"), "a");
    WriteFileBytes(Path(".hidden.txt"), "h");
    QDir(dir.path()).mkpath(QStringLiteral("sub/deeper"));
    QDir(dir.path()).mkpath(QStringLiteral(".config"));
    WriteFileBytes(Path("sub/inner.txt"), "i");
    ASSERT_EQ(::symlink("nowhere.txt", Path("gone.txt").toUtf8().constData()), 0);
    dialog = std::make_unique<OpenFileDialog>(
        nullptr, QStringLiteral("Open"),
        std::vector<OpenFileDialog::FileType>{{"Text files", "*.txt"}, {"All files", "*"}}, 0,
        dir.path());
    dialog->show();
    dialog->activateWindow();  // its shortcuts (Alt+Up, Ctrl+H) work in the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  }
  QString Path(const QString& name) const { return dir.path() + u'/' + name; }
  QListWidget* List() { return dialog->findChild<QListWidget*>(QStringLiteral("listView")); }
  QLineEdit* Name() { return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
  QStringList Listed() {
    QStringList names;
    for (int i = 0; i < List()->count(); ++i) names << List()->item(i)->text();
    return names;
  }
  // The text of the message box the next step brings up, which is then closed.
  QString MessageDuring(const std::function<void()>& step) {
    QString text;
    QTimer::singleShot(0, [&text] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text();
        box->accept();
      }
    });
    step();
    return text;
  }

  QTemporaryDir dir;
  std::unique_ptr<OpenFileDialog> dialog;
};

}  // namespace

// Hidden names show once asked for, by the box or Ctrl+H, and go again.
TEST_F(OpenDialogKeysTest, HiddenFilesShowOnRequest) {
  EXPECT_EQ(Listed(), QStringList({"sub", "a.txt", "gone.txt"}));
  auto* hidden = dialog->findChild<QCheckBox*>(QStringLiteral("showHiddenCheck"));
  ASSERT_NE(hidden, nullptr);
  hidden->click();
  EXPECT_EQ(Listed(), QStringList({".config", "sub", ".hidden.txt", "a.txt", "gone.txt"}));
  EXPECT_TRUE(dialog->ShowsHidden());
  QTest::keyClick(List(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(Listed(), QStringList({"sub", "a.txt", "gone.txt"}));
}

// Backspace goes to the parent folder from the list, and from the name box once it is empty (a
// key held down to empty it stops there); the folder come from is selected and the name box is
// empty; Alt+Up does the same.
TEST_F(OpenDialogKeysTest, BackspaceGoesUpAndSelectsTheFolderComeFrom) {
  const QString top = QDir(dir.path()).absolutePath();
  ASSERT_TRUE(dialog->ShowFolder(Path("sub/deeper")));
  List()->setFocus();
  QTest::keyClick(List(), Qt::Key_Backspace);
  EXPECT_EQ(dialog->Folder(), top + "/sub");
  ASSERT_NE(List()->currentItem(), nullptr);
  EXPECT_EQ(List()->currentItem()->text(), "deeper");

  Name()->setFocus();
  QTest::keyClicks(Name(), "in");
  QTest::keyClick(Name(), Qt::Key_Backspace);
  QTest::keyClick(Name(), Qt::Key_Backspace, Qt::NoModifier);
  EXPECT_EQ(dialog->Folder(), top + "/sub");  // the name emptied, nothing more
  QKeyEvent held(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(Name(), &held);
  EXPECT_EQ(dialog->Folder(), top + "/sub");  // still held from emptying it
  QTest::keyClick(Name(), Qt::Key_Backspace);
  EXPECT_EQ(dialog->Folder(), top);
  EXPECT_EQ(List()->currentItem()->text(), "sub");
  EXPECT_TRUE(Name()->text().isEmpty());

  ASSERT_TRUE(dialog->ShowFolder(Path("sub")));
  Name()->setText(QStringLiteral("typed"));
  QTest::keyClick(Name(), Qt::Key_Up, Qt::AltModifier);
  for (int waited = 0; dialog->Folder() != top && waited < 2000; waited += 10) QTest::qWait(10);
  EXPECT_EQ(dialog->Folder(), top);  // the button's shortcut clicks it a moment later
  EXPECT_EQ(List()->currentItem()->text(), "sub");
  EXPECT_TRUE(Name()->text().isEmpty());
}

// A dangling symbolic link, and a name typed that is not there, say "not found" and leave the
// dialog open; an existing file is chosen.
TEST_F(OpenDialogKeysTest, ANameThatIsNotThereSaysSo) {
  const QList<QListWidgetItem*> gone =
      List()->findItems(QStringLiteral("gone.txt"), Qt::MatchExactly);
  ASSERT_EQ(gone.size(), 1);
  const QString notFound =
      QStringLiteral("%1\nFile not found.\nPlease verify the correct file name was given.");
  EXPECT_EQ(MessageDuring([&] { emit List()->itemActivated(gone.front()); }),
            notFound.arg("gone.txt"));
  Name()->setText(QStringLiteral("gone.txt"));
  EXPECT_EQ(MessageDuring([&] { dialog->OpenTyped(); }), notFound.arg("gone.txt"));
  Name()->setText(QStringLiteral("typo.txt"));
  EXPECT_EQ(MessageDuring([&] { dialog->OpenTyped(); }), notFound.arg("typo.txt"));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->ChosenPath().isEmpty());
  Name()->setText(QStringLiteral("a.txt"));
  dialog->OpenTyped();
  EXPECT_EQ(dialog->ChosenPath(), QDir(dir.path()).absolutePath() + "/a.txt");
}

// The folder box, the list and the parent-folder button have names a screen reader reads, in
// Qt's language as the rest of the dialog.
TEST_F(OpenDialogKeysTest, ControlsWithoutALabelHaveNamesInBothLanguages) {
  const auto names = [](OpenFileDialog& d) {
    QStringList out;
    for (QWidget* control : {static_cast<QWidget*>(d.findChild<QLineEdit*>("lookInEdit")),
                             static_cast<QWidget*>(d.findChild<QListWidget*>("listView")),
                             static_cast<QWidget*>(d.findChild<QToolButton*>("toParentButton"))})
      out << QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    return out;
  };
  EXPECT_EQ(names(*dialog), QStringList({"Look in", "Files", "Parent Directory"}));
  ApplyQtTextLanguage(kGreek);
  OpenFileDialog greek(nullptr, QStringLiteral("Άνοιγμα"), {{"Αρχεία κειμένου", "*.txt"}}, 0,
                       dir.path());
  EXPECT_EQ(names(greek), QStringList({"Αναζήτηση σε", "Αρχεία", "Γονικός φάκελος"}));
  ApplyQtTextLanguage(kEnglish);
}

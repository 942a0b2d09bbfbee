// The Open and Save As requests as the real desktop shows them (Save As in Qt's own widget
// dialog, Open in the editor's), with the titles and filters of the current language and the
// preselected filter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>

#include "forms/commands/FileCommands.h"
#include "forms/windows/DialogPasswordAsker.h"
#include "textview/widget/TextView.h"
#include "lang/LangText.h"
#include "platform/OpenFileDialog.h"
#include "platform/QtPlatform.h"
#include "support/FileFixtures.h"
#include "support/DocumentPasswords.h"

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

using namespace kestrove;

namespace {

// File > Open without the window: the dialog, then the file read into the document.
void OpenThroughDialog(FileCommands& commands) {
  if (const std::optional<QString> path = commands.AskOpenPath()) commands.LoadFile(*path);
}

struct SeenDialog {
  QString title;
  QStringList filters;
  QString selectedFilter;
  bool confirmsOverwrite = false;
  bool found = false;
  QString folder;            // where it opened
  QStringList typeItems;     // what the list of file types shows
  QStringList modelFilters;  // the patterns the listing is filtered by
};

// Once the dialog is up: records what it shows, then picks `fileName` in `folder` (or cancels
// when it is empty), after choosing the file type at `typeIndex` (from 0) in its list as the
// user would, when one is given.
void AnswerNextFileDialog(SeenDialog& seen, const QString& folder, const QString& fileName,
                          int typeIndex = -1) {
  QTimer::singleShot(0, [&seen, folder, fileName, typeIndex] {
    // Open is the editor's own dialog: it lists names that are not UTF-8 too.
    if (auto* open = qobject_cast<OpenFileDialog*>(QApplication::activeModalWidget())) {
      seen.found = true;
      seen.title = open->windowTitle();
      seen.folder = open->Folder();
      auto* types = open->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      for (int i = 0; types && i < types->count(); ++i) seen.typeItems << types->itemText(i);
      seen.selectedFilter = types ? types->currentText() : QString();
      for (int i = 0; types && i < types->count(); ++i) {
        types->setCurrentIndex(i);
        seen.filters << types->itemText(i) + QStringLiteral(" (") + open->Patterns().join(u';') +
                            u')';
      }
      types->setCurrentIndex(seen.typeItems.indexOf(seen.selectedFilter));
      seen.modelFilters = open->Patterns();
      if (fileName.isEmpty()) {
        open->reject();
        return;
      }
      open->ShowFolder(folder);
      open->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(fileName);
      open->OpenTyped();
      return;
    }
    QFileDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
    if (!dialog) return;
    seen.found = true;
    seen.title = dialog->windowTitle();
    seen.filters = dialog->nameFilters();
    seen.selectedFilter = dialog->selectedNameFilter();
    seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    seen.folder = dialog->directory().absolutePath();
    if (const auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
      for (int i = 0; i < types->count(); ++i) seen.typeItems << types->itemText(i);
    if (const auto* model = dialog->findChild<QFileSystemModel*>())
      seen.modelFilters = model->nameFilters();
    if (fileName.isEmpty()) {
      dialog->reject();
      return;
    }
    dialog->setDirectory(folder);
    if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        types && typeIndex >= 0) {
      types->setCurrentIndex(typeIndex);
      emit types->activated(typeIndex);
    }
    dialog->selectFile(folder + u'/' + fileName);
    static_cast<QDialog*>(dialog)->accept();
  });
}

}  // namespace

TEST(FileDialogs, OpenAndSaveAsShowTheRequestedTitlesAndFilters) {
  QTemporaryDir dir;
  WriteFileBytes(dir.filePath("existing.encr"), "cipher");
  for (int language : {kEnglish, kGreek}) {
    EditorState state;
    state.ui.language = Language(language);
    QtPlatform platform;
    TextView area;
    state.ActiveText = &area;
    DialogPasswordAsker asker(state);
    JobOwner jobs;
    FileCommands commands(state, platform, asker, nullptr, jobs);
    const QString txt = LangText(58, language) + " (*.txt)";
    const QString encr = LangText(59, language) + " (*.encr)";
    const QString age = LangText(TextRow::kAgeFilesFilter, language) + " (*.age)";

    SeenDialog open;
    AnswerNextFileDialog(open, dir.path(), "existing.encr");
    OpenThroughDialog(commands);
    ASSERT_TRUE(open.found);
    EXPECT_EQ(open.title, LangText(56, language));
    const QString all = LangText(TextRow::kAllFilesFilter, language) + " (*)";
    EXPECT_EQ(open.filters, QStringList({txt, encr, age, all}));
    // The list of types shows the descriptions alone, and the patterns still filter. A new
    // document starts on text files.
    EXPECT_EQ(open.typeItems, QStringList({LangText(58, language), LangText(59, language),
                                           LangText(TextRow::kAgeFilesFilter, language),
                                           LangText(TextRow::kAllFilesFilter, language)}));
    EXPECT_EQ(open.selectedFilter, LangText(58, language));
    EXPECT_EQ(open.modelFilters, QStringList({"*.txt"}));
    EXPECT_EQ(state.document.Path(), dir.filePath("existing.encr"));
    EXPECT_EQ(state.document.Title(QString()), "existing.encr");

    // Save As with a password: all three filters, ".encr" preselected, overwrite prompt on.
    SetDecryptionPassword(state.document, "pw");
    SeenDialog save;
    AnswerNextFileDialog(save, dir.path(), QString());
    EXPECT_FALSE(commands.AskSaveAsPath());
    ASSERT_TRUE(save.found);
    EXPECT_EQ(save.title, LangText(57, language));
    EXPECT_EQ(save.filters, QStringList({txt, encr, age}));
    EXPECT_EQ(save.selectedFilter, LangText(59, language));
    EXPECT_TRUE(save.confirmsOverwrite);

    // Without a password: no ".encr" (age asks for a password of its own). A new name without
    // an extension takes the type's: the one preselected, or the one the user picks.
    SetDecryptionPassword(state.document, {});
    SeenDialog plain;
    AnswerNextFileDialog(plain, dir.path(), "typed name");
    std::optional<SaveAsTarget> target = commands.AskSaveAsPath();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, dir.filePath("typed name.txt"));
    EXPECT_EQ(target->format, FileFormat::kPlain);
    ASSERT_TRUE(plain.found);
    EXPECT_EQ(plain.filters, QStringList({txt, age}));
    SeenDialog picked;
    AnswerNextFileDialog(picked, dir.path(), "typed name", 1);
    target = commands.AskSaveAsPath();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, dir.filePath("typed name.age"));
    EXPECT_EQ(target->format, FileFormat::kAge);
  }
}

// Open and Save As start in the folder of the current file; without one, in the folder where a
// file was last chosen.
TEST(FileDialogs, StartInTheFilesFolderElseTheLastOneUsed) {
  QTemporaryDir first, second;
  WriteFileBytes(first.filePath("a.txt"), "a");
  WriteFileBytes(second.filePath("b.txt"), "b");
  EditorState state;
  QtPlatform platform;
  TextView area;
  state.ActiveText = &area;
  DialogPasswordAsker asker(state);
  JobOwner jobs;
  FileCommands commands(state, platform, asker, nullptr, jobs);

  SeenDialog open;
  AnswerNextFileDialog(open, first.path(), "a.txt");
  OpenThroughDialog(commands);
  ASSERT_EQ(state.document.Path(), first.filePath("a.txt"));

  // The current file's folder, wherever the program was started.
  SeenDialog again;
  AnswerNextFileDialog(again, second.path(), "b.txt");
  OpenThroughDialog(commands);
  EXPECT_EQ(again.folder, QDir(first.path()).absolutePath());
  ASSERT_EQ(state.document.Path(), second.filePath("b.txt"));
  SeenDialog saveAs;
  AnswerNextFileDialog(saveAs, second.path(), QString());
  commands.AskSaveAsPath();
  EXPECT_EQ(saveAs.folder, QDir(second.path()).absolutePath());

  // An untitled document: the folder last chosen in.
  state.document.Reset();
  SeenDialog untitled;
  AnswerNextFileDialog(untitled, first.path(), QString());
  commands.AskSaveAsPath();
  EXPECT_EQ(untitled.folder, QDir(second.path()).absolutePath());
}

// With "Remember encrypted files in Recent" off, a folder an encrypted file was saved in or
// opened from is kept nowhere: not in Qt's stored dialog state (QtProject.conf, which every Qt
// program reads) and not as where the next dialog starts. A plain file's folder is kept as
// before, and with the choice on, every folder.
TEST(FileDialogs, EncryptedFilesFoldersAreKeptOnlyWhenChosen) {
  QTemporaryDir dir;
  const QString qtState = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
  const auto stored = [&qtState] {
    QFile file(qtState);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  };
  for (const bool remember : {false, true}) {
    SCOPED_TRACE(remember ? "remembered" : "kept out");
    const QString plain = dir.filePath(remember ? "plain-on" : "plain-off");
    const QString secret = dir.filePath(remember ? "secret-on" : "secret-off");
    QDir().mkpath(plain);
    QDir().mkpath(secret);
    WriteFileBytes(secret + "/old.encr", "cipher");
    EditorState state;
    QtPlatform platform;
    TextView area;
    state.ActiveText = &area;
    DialogPasswordAsker asker(state);
    JobOwner jobs;
    FileCommands commands(state, platform, asker, nullptr, jobs);
    commands.remembersEncryptedFolders = [remember] { return remember; };

    SeenDialog first;
    AnswerNextFileDialog(first, plain, "notes.txt");
    ASSERT_TRUE(commands.AskSaveAsPath());
    EXPECT_TRUE(stored().contains(plain));

    SeenDialog age;
    AnswerNextFileDialog(age, secret, "diary.age");
    const std::optional<SaveAsTarget> target = commands.AskSaveAsPath();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->format, FileFormat::kAge);
    EXPECT_EQ(stored().contains(secret), remember) << stored().toStdString();

    SeenDialog next;
    AnswerNextFileDialog(next, QString(), QString());
    commands.AskSaveAsPath();
    EXPECT_EQ(next.folder, QDir(remember ? secret : plain).absolutePath());

    // The editor's own Open dialog: an ".encr" file opened from there is not where the next
    // dialog starts either.
    SeenDialog open;
    AnswerNextFileDialog(open, secret, "old.encr");
    ASSERT_TRUE(commands.AskOpenPath());
    SeenDialog afterOpen;
    AnswerNextFileDialog(afterOpen, QString(), QString());
    commands.AskOpenPath();
    EXPECT_EQ(afterOpen.folder, QDir(remember ? secret : plain).absolutePath());
  }
}

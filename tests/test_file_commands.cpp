// New, Open, Exit and the close request, each guarded by the prompt for unsaved changes, driven
// through the main window's menu items on a scripted platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cerrno>

#include "core/Cipher.h"
#include "core/FileFormat.h"
#include "core/FileSystem.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "platform/QtPlatform.h"
#include "support/EditorFixture.h"
#include "support/WindowActions.h"
#include "support/DocumentPasswords.h"

using namespace kestrove;
using namespace std::string_literals;

namespace {

constexpr MsgBoxStyle kSaveChangesStyle{MsgBoxButtons::kYesNoCancel, MsgBoxIcon::kExclamation};
constexpr MsgBoxStyle kErrorStyle{MsgBoxButtons::kOK, MsgBoxIcon::kCritical};

QString SaveChangesPrompt(const QString& title, int language = kEnglish) {
  return LangText(43, language) + title + LangText(44, language) + "\r\r" +
         LangText(45, language);
}

}  // namespace

class FileCommandsTest : public EditorFixture {
 protected:
  // An opened ".encr" file decrypted in place, with a search text set: the state New and Open
  // must clear.
  void OpenDecrypted(const QString& path, const Bytes& plain, const Bytes& key) {
    WriteFileBytes(path, AddKeyStream(plain, key));
    Open(path);
    // Edit > Password... with the key typed into the decryption box, as the user decrypts it.
    DecryptWith(key);
    Terms().findWhat = "needle";
  }
};

TEST_F(FileCommandsTest, PromptAppearsOnlyForUnsavedChanges) {
  WriteFileBytes(Path("doc.txt"), "loaded");
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool asks;
  } const cases[] = {
      {"untitled and empty", [] {}, false},
      {"untitled, typed then deleted", [&] { Type("x"); Type(""); }, false},
      {"just loaded", [&] { Open(Path("doc.txt")); }, false},
      {"just saved",
       [&] {
         Type("text");
         platform.saveAnswers.push_back(Chosen(Path("saved.txt")));
         Trigger("mnuFileSave");
       },
       false},
      {"untitled and edited", [&] { Type("text"); }, true},
      {"loaded and edited", [&] { Open(Path("doc.txt")); Type("changed"); }, true},
  };
  for (const Case& c : cases) {
    MakeWindow();
    c.arrange();
    platform.msgBoxes.clear();
    platform.msgBoxAnswers = {MsgBoxAnswer::kCancel};
    const bool goOn = window->maybeSave();
    EXPECT_EQ(platform.msgBoxes.size(), c.asks ? 1u : 0u) << c.what;
    EXPECT_EQ(goOn, !c.asks) << c.what;
  }
}

TEST_F(FileCommandsTest, PromptNamesTheDocumentInTheCurrentLanguage) {
  for (int language : {kEnglish, kGreek}) {
    MakeWindow(language);
    Type("text");
    platform.msgBoxes.clear();
    platform.msgBoxAnswers = {MsgBoxAnswer::kCancel};
    Action(*window, "mnuFileNew")->trigger();
    ExpectMessages({{SaveChangesPrompt(LangText(0, language), language), kSaveChangesStyle,
                     "Sorrelwick"}});
  }
  EXPECT_EQ(SaveChangesPrompt("Untitled"),
            "The text in the Untitled file has changed.\r\rDo you want to save the changes?");
}

// The prompt's carriage returns are line breaks on screen too (Qt's label only breaks on LF).
TEST(SaveChangesPromptOnScreen, ShowsTheLineBreaksAndYesNoCancel) {
  QtPlatform qt;
  QString shown;
  QString title;
  int buttons = 0;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
    if (!box) return;
    shown = box->text();
    title = box->windowTitle();
    buttons = int(box->buttons().size());
    box->button(QMessageBox::Cancel)->click();
  });
  const MsgBoxAnswer answer = qt.MsgBox(nullptr, SaveChangesPrompt("Untitled"), kSaveChangesStyle,
                               "Sorrelwick");
  EXPECT_EQ(answer, MsgBoxAnswer::kCancel);
  EXPECT_EQ(shown, "The text in the Untitled file has changed.\n\nDo you want to save the changes?");
  EXPECT_EQ(title, "Sorrelwick");
  EXPECT_EQ(buttons, 3);
}

// New on an edited document, for every answer and every way the save can end.
TEST_F(FileCommandsTest, AnswersToThePromptBeforeNew) {
  struct Case {
    const char* what;
    bool loaded;           // a loaded doc.txt rather than an untitled document
    MsgBoxAnswer answer;            // to the save-changes prompt
    std::function<void()> beforeSave;
    bool newHappens;
    Bytes docOnDiskAfter;  // doc.txt afterwards ("" when it was never there)
  };
  const std::vector<Case> cases = {
      {"Cancel", true, MsgBoxAnswer::kCancel, {}, false, "old"},
      {"No", true, MsgBoxAnswer::kNo, {}, true, "old"},
      {"Yes, saved", true, MsgBoxAnswer::kYes, {}, true, "edited"},
      {"Yes, Save As cancelled", false, MsgBoxAnswer::kYes,
       [&] { platform.saveAnswers.push_back(std::nullopt); }, false, ""},
      {"Yes, Save As to doc.txt", false, MsgBoxAnswer::kYes,
       [&] { platform.saveAnswers.push_back(Chosen(Path("doc.txt"))); }, true, "edited"},
      {"Yes, read-only, Cancel", true, MsgBoxAnswer::kYes,
       [&] {
         SetMode(Path("doc.txt"), 0444);
         platform.msgBoxAnswers.push_back(MsgBoxAnswer::kCancel);
       },
       false, "old"},
      {"Yes, folder gone", true, MsgBoxAnswer::kYes,
       [&] {
         QDir(Path("sub")).removeRecursively();
         platform.msgBoxAnswers.push_back(MsgBoxAnswer::kOK);
       },
       false, ""},
  };
  for (const Case& c : cases) {
    QDir(Path("sub")).removeRecursively();
    QDir().mkpath(Path("sub"));
    QFile::remove(Path("doc.txt"));
    MakeWindow();
    if (c.loaded) {
      const QString where = QString(c.what).contains("gone") ? Path("sub/doc.txt") : Path("doc.txt");
      WriteFileBytes(where, "old");
      Open(where);
    }
    Type("edited");
    platform.msgBoxAnswers = {c.answer};
    if (c.beforeSave) c.beforeSave();
    const QString titleBefore = Title();
    Action(*window, "mnuFileNew")->trigger();

    EXPECT_EQ(platform.msgBoxes.front().prompt, SaveChangesPrompt(titleBefore)) << c.what;
    if (c.newHappens) {
      EXPECT_EQ(Title(), "Untitled") << c.what;
      EXPECT_TRUE(Active()->IsEmpty()) << c.what;
    } else {
      EXPECT_EQ(Title(), titleBefore) << c.what;
      EXPECT_EQ(Active()->Text(), "edited") << c.what;
      EXPECT_TRUE(state->ActiveText->IsModified()) << c.what;
    }
    if (c.docOnDiskAfter.empty())
      EXPECT_FALSE(QFileInfo::exists(Path("doc.txt"))) << c.what;
    else
      EXPECT_EQ(ReadFileBytes(Path("doc.txt")), c.docOnDiskAfter) << c.what;
    EXPECT_EQ(platform.unexpected, 0) << c.what;
    platform.msgBoxes.clear();
    SetMode(Path("doc.txt"), 0644);
  }
}

TEST_F(FileCommandsTest, NewForgetsTheDecryptedFile) {
  OpenDecrypted(Path("secret.encr"), "plain words", "key");
  Action(*window, "mnuFileNew")->trigger();
  EXPECT_TRUE(platform.msgBoxes.empty());
  EXPECT_TRUE(window->textView()->IsEmpty());
  EXPECT_TRUE(state->document.DecryptionPassword().empty());
  EXPECT_TRUE(state->document.EncryptionPassword().empty());
  EXPECT_TRUE(state->document.IsUntitled());
  EXPECT_TRUE(state->document.Path().isEmpty());
  EXPECT_EQ(FormatOfPath(state->document.Path()), FileFormat::kPlain);
  EXPECT_TRUE(Terms().findWhat.isEmpty());
  EXPECT_FALSE(state->ActiveText->IsModified());
  EXPECT_FALSE(state->document.IsSaved());
  EXPECT_EQ(window->windowTitle(), "Untitled - Kestrove");
  EXPECT_FALSE(Action(*window, "mnuFileSave")->isEnabled());
  EXPECT_FALSE(Action(*window, "mnuFileSaveAs")->isEnabled());
  EXPECT_FALSE(Action(*window, "mnuEditPass")->isEnabled());
}

TEST_F(FileCommandsTest, OpenShowsTheDialogAsDescribedAndLoadsTheFile) {
  for (int language : {kEnglish, kGreek}) {
    MakeWindow(language);
    platform.openRequests.clear();
    const QString path = Path("with nuls.encr");
    WriteFileBytes(path, std::string("a\0b\r\nc", 6));
    Terms().findWhat = "old search";
    Open(path);

    ASSERT_EQ(platform.openRequests.size(), 1u);
    const FileDialogRequest& r = platform.openRequests[0];
    EXPECT_EQ(r.title, LangText(56, language));
    EXPECT_EQ(r.filter, LangText(58, language) + "|*.txt|" + LangText(59, language) + "|*.encr|" +
                            LangText(TextRow::kAgeFilesFilter, language) + "|*.age|" +
                            LangText(TextRow::kAllFilesFilter, language) + "|*");
    EXPECT_EQ(r.filterIndex, 1);  // a new document: text files
    EXPECT_EQ(r.flags, FileDialogFlag::kFileMustExist | FileDialogFlag::kPathMustExist |
                           FileDialogFlag::kHideReadOnly);
    EXPECT_EQ(r.fileName, "");

    // The view holds the cipher text as read, NUL included: the password dialog decrypts it.
    EXPECT_EQ(Active()->Text(), std::string("a\0b\r\nc", 6));
    EXPECT_EQ(state->document.Path(), path);
    EXPECT_EQ(FormatOfPath(state->document.Path()), FileFormat::kEncr);
    EXPECT_EQ(window->windowTitle(), "with nuls.encr - Kestrove");
    EXPECT_TRUE(Terms().findWhat.isEmpty());
    EXPECT_FALSE(state->ActiveText->IsModified());
    EXPECT_FALSE(state->document.IsSaved());
  }
}

// Open starts on the type of the document open, as its name tells it: the files like it show
// beside it. A name no other type matches starts on all files.
TEST_F(FileCommandsTest, OpenStartsOnTheTypeOfTheDocumentOpen) {
  const struct {
    const char* name;
    int type;  // from 1: text, ".encr", age, all files
  } cases[] = {{"notes.txt", 1}, {"NOTES.TXT", 1}, {"diary.encr", 2}, {"diary.age", 3},
               {"notes.md", 4},  {"server.conf", 4}, {"README", 4}};
  for (const auto& c : cases) {
    state->document.Load(Path(c.name));
    platform.openRequests.clear();
    platform.openAnswers.push_back(std::nullopt);
    Trigger("mnuFileOpen");
    ASSERT_EQ(platform.openRequests.size(), 1u) << c.name;
    EXPECT_EQ(platform.openRequests[0].filterIndex, c.type) << c.name;
  }
}

TEST_F(FileCommandsTest, OpenThatDoesNotGoAheadChangesNothing) {
  OpenDecrypted(Path("secret.encr"), "plain words", "key");
  Type("edited words");
  platform.openRequests.clear();
  const auto expectUnchanged = [&](const char* what) {
    EXPECT_EQ(Active()->Text(), "edited words") << what;
    EXPECT_EQ(state->document.Path(), Path("secret.encr")) << what;
    EXPECT_EQ(state->document.DecryptionPassword().bytes(), "key") << what;
    EXPECT_EQ(Terms().findWhat, "needle") << what;
    EXPECT_EQ(ShownCaption(*window), "*secret.encr - Kestrove") << what;
    EXPECT_TRUE(state->ActiveText->IsModified()) << what;
  };

  // Cancel at the prompt: no dialog at all.
  platform.msgBoxAnswers = {MsgBoxAnswer::kCancel};
  Action(*window, "mnuFileOpen")->trigger();
  EXPECT_TRUE(platform.openRequests.empty());
  expectUnchanged("prompt cancelled");

  // No at the prompt, then the dialog cancelled.
  platform.msgBoxAnswers = {MsgBoxAnswer::kNo};
  platform.openAnswers.push_back(std::nullopt);
  Action(*window, "mnuFileOpen")->trigger();
  EXPECT_EQ(platform.openRequests.size(), 1u);
  expectUnchanged("dialog cancelled");

  // A file that cannot be read (gone since it was chosen, or a folder) is reported, and the old
  // text must not end up under its name, where the next Save would write it.
  QDir().mkpath(Path("folder"));
  for (const QString& bad : {Path("gone.txt"), Path("folder")}) {
    platform.msgBoxes.clear();
    platform.msgBoxAnswers = {MsgBoxAnswer::kNo, MsgBoxAnswer::kOK};
    platform.openAnswers.push_back(Chosen(bad));
    Action(*window, "mnuFileOpen")->trigger();
    expectUnchanged(qPrintable(bad));
    ASSERT_EQ(platform.msgBoxes.size(), 2u);
    EXPECT_EQ(platform.msgBoxes[1].prompt.section(u'\n', 0, 0), bad);
    EXPECT_EQ(platform.msgBoxes[1].style, kErrorStyle);
  }
  EXPECT_EQ(platform.unexpected, 0);
}

TEST_F(FileCommandsTest, DroppedFileAsksFirst) {
  WriteFileBytes(Path("dropped.txt"), "dropped");
  Type("unsaved");
  platform.msgBoxAnswers = {MsgBoxAnswer::kCancel};
  Drop(Path("dropped.txt"));
  ASSERT_EQ(platform.msgBoxes.size(), 1u);
  EXPECT_EQ(platform.msgBoxes[0].prompt, SaveChangesPrompt("Untitled"));
  EXPECT_EQ(Active()->Text(), "unsaved");

  // Yes with a Save As that is cancelled: the drop must not throw the text away either.
  platform.msgBoxAnswers = {MsgBoxAnswer::kYes};
  platform.saveAnswers.push_back(std::nullopt);
  Drop(Path("dropped.txt"));
  EXPECT_EQ(Active()->Text(), "unsaved");

  platform.msgBoxAnswers = {MsgBoxAnswer::kNo};
  Drop(Path("dropped.txt"));
  EXPECT_EQ(Active()->Text(), "dropped");
}

TEST_F(FileCommandsTest, ClosingTheWindowAsksAndOnlyGoesWhenAllowed) {
  struct Case {
    const char* what;
    MsgBoxAnswer answer;
    bool saveDialogChoosesFile;
    bool closes;
  } const cases[] = {
      {"Cancel", MsgBoxAnswer::kCancel, false, false},
      {"Yes, Save As cancelled", MsgBoxAnswer::kYes, false, false},
      {"No", MsgBoxAnswer::kNo, false, true},
      {"Yes, saved", MsgBoxAnswer::kYes, true, true},
  };
  for (const Case& c : cases) {
    MakeWindow();
    window->show();
    Type("unsaved text");
    platform.msgBoxAnswers = {c.answer};
    if (c.answer == MsgBoxAnswer::kYes)
      platform.saveAnswers.push_back(c.saveDialogChoosesFile
                                         ? std::optional(Chosen(Path("closing.txt")))
                                         : std::nullopt);
    Action(*window, "mnuFileExit")->trigger();
    EXPECT_EQ(window->isVisible(), !c.closes) << c.what;
    EXPECT_EQ(window->Closed(), c.closes) << c.what;
    EXPECT_EQ(Active()->Text(), "unsaved text") << c.what;
    if (c.saveDialogChoosesFile) {
      EXPECT_EQ(ReadFileBytes(Path("closing.txt")), "unsaved text");
    }
  }
}

// The close that goes ahead hides the window first, then stores the preferences; a cancelled
// one stores nothing.
TEST_F(FileCommandsTest, CloseHidesBeforeWritingPreferencesAndOnlyWhenAllowed) {
  class RecordingSettings : public NoSettings {
   public:
    std::vector<bool> visibleAtWrite;
    QWidget* window = nullptr;
    bool WriteSetting(const QString&, const QString&, const QString&, const QString&) override {
      visibleAtWrite.push_back(window->isVisible());
      return true;
    }
  } recording;
  EditorState state;
  MainWindow closing(state, platform, recording);
  recording.window = &closing;
  closing.Load(QString());
  closing.show();
  closing.textView()->SetText("typed");

  platform.msgBoxAnswers = {MsgBoxAnswer::kCancel};
  ::Trigger(closing, "mnuFileExit");
  EXPECT_FALSE(closing.Closed());
  EXPECT_TRUE(closing.isVisible());
  EXPECT_TRUE(recording.visibleAtWrite.empty());

  platform.msgBoxAnswers = {MsgBoxAnswer::kNo};
  ::Trigger(closing, "mnuFileExit");
  EXPECT_TRUE(closing.Closed());
  EXPECT_FALSE(closing.isVisible());
  ASSERT_FALSE(recording.visibleAtWrite.empty());
  EXPECT_EQ(std::count(recording.visibleAtWrite.begin(), recording.visibleAtWrite.end(), true), 0);
}

// A file that exists but may not be read (mode 000) is reported with the system's reason, and
// the document stays as it was: never an empty document under the file's name, which the next
// save would write over the file.
enum class LoadWay { kOpen, kDrop, kCommandLine };

struct UnreadableCase {
  const char* name;
  LoadWay way;
  friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadableFileTest : public FileCommandsTest,
                           public ::testing::WithParamInterface<UnreadableCase> {
 protected:
  // Open or drop over an edited document; No at the prompt, OK at the message.
  int LoadOverEditedDocument(const QString& locked, const QString& current) {
    platform.msgBoxes.clear();
    platform.msgBoxAnswers = {MsgBoxAnswer::kNo, MsgBoxAnswer::kOK};
    if (GetParam().way == LoadWay::kOpen) {
      platform.openAnswers.push_back(Chosen(locked));
      Action(*window, "mnuFileOpen")->trigger();
    } else {
      Drop(locked);
    }
    if (platform.msgBoxes.size() != 2) return 100 + int(platform.msgBoxes.size());
    return FirstFailed({platform.msgBoxes[0].style == kSaveChangesStyle,
                        IsReadError(platform.msgBoxes[1], locked), state->document.Path() == current,
                        Title() == "current.txt", Active()->Text() == "edited",
                        state->ActiveText->IsModified(), ShownCaption(*window) == "*current.txt - Kestrove",
                        platform.unexpected == 0});
  }

  // Start-up with the file on the command line: a new, untitled document, which a save does not
  // put over the file.
  int StartWith(const QString& locked) {
    EditorState fresh;
    MainWindow started(fresh, platform, settings);
    platform.msgBoxes.clear();
    platform.msgBoxAnswers = {MsgBoxAnswer::kOK};
    started.Load(u'"' + locked + QStringLiteral("\" password=pw"));
    if (platform.msgBoxes.size() != 1) return 100 + int(platform.msgBoxes.size());
    const int shown = FirstFailed({IsReadError(platform.msgBoxes[0], locked),
                                   fresh.document.Path().isEmpty(), fresh.document.IsUntitled(),
                                   fresh.ActiveText->IsEmpty(), fresh.document.DecryptionPassword().empty(),
                                   started.windowTitle() == "Untitled - Kestrove"});
    if (shown != 0) return shown;
    started.textView()->SetText("typed");
    platform.saveAnswers.push_back(std::nullopt);
    Action(started, "mnuFileSave")->trigger();
    return platform.saveRequests.size() == 1 ? 0 : 50;
  }

  static bool IsReadError(const FakePlatform::MsgBoxCall& call, const QString& path) {
    return call.prompt == path + "\n\n" + FileErrorFromErrno(EACCES).description &&
           call.style == kErrorStyle && call.title == "Kestrove";
  }
};

TEST_P(UnreadableFileTest, IsReportedAndTheDocumentStaysAsItWas) {
  SetMode(dir.path(), 0755);  // the child that is not root must reach the files
  const QString current = Path("current.txt");
  WriteFileBytes(current, "current");
  Open(current);
  Type("edited");
  const QString locked = Path("locked.txt");
  WriteFileBytes(locked, "the file's own text");
  SetMode(locked, 0);

  const int status = RunUnprivileged([&] {
    return GetParam().way == LoadWay::kCommandLine ? StartWith(locked)
                                                   : LoadOverEditedDocument(locked, current);
  });
  if (status == kCannotDropPrivileges) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(status, 0) << "the check that failed (100 + n: n messages instead)";
  SetMode(locked, 0644);
  EXPECT_EQ(ReadFileBytes(locked), "the file's own text");
}

INSTANTIATE_TEST_SUITE_P(Loading, UnreadableFileTest,
                         ::testing::Values(UnreadableCase{"Open", LoadWay::kOpen},
                                           UnreadableCase{"Drop", LoadWay::kDrop},
                                           UnreadableCase{"CommandLine", LoadWay::kCommandLine}),
                         [](const auto& info) { return std::string(info.param.name); });

// The three ways a file is loaded end in the same document: its path, name and bytes, not
// changed, not saved yet, and none of the passwords of the document it replaced.
class LoadedFileTest : public FileCommandsTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(LoadedFileTest, EndsInTheSameDocument) {
  const QString current = Path("current.encr");
  WriteFileBytes(current, "cipher");
  Open(current);
  SetDecryptionPassword(state->document, "old decryption");
  SetEncryptionPassword(state->document, "old encryption");
  Type("edited");
  const QString path = Path("loaded.txt");
  WriteFileBytes(path, "line one\r\nline\0two"s);
  platform.msgBoxes.clear();
  platform.msgBoxAnswers = {MsgBoxAnswer::kNo};
  switch (GetParam().way) {
    case LoadWay::kOpen:
      platform.openAnswers.push_back(Chosen(path));
      Action(*window, "mnuFileOpen")->trigger();
      break;
    case LoadWay::kDrop: Drop(path); break;
    case LoadWay::kCommandLine:
      platform.msgBoxAnswers.clear();
      window.reset();
      state = std::make_unique<EditorState>();
      window = std::make_unique<MainWindow>(*state, platform, settings);
      window->Load(u'"' + path + u'"');
      break;
  }
  EXPECT_EQ(platform.msgBoxes.size(), GetParam().way == LoadWay::kCommandLine ? 0u : 1u);
  EXPECT_EQ(state->document.Path(), path);
  EXPECT_FALSE(state->document.IsUntitled());
  EXPECT_EQ(window->windowTitle(), "loaded.txt - Kestrove");
  EXPECT_EQ(state->document.Format(), FileFormat::kPlain);
  // The view holds the bytes as read.
  EXPECT_EQ(Active()->Text(), "line one\r\nline\0two"s);
  EXPECT_FALSE(state->ActiveText->IsModified());
  EXPECT_FALSE(state->document.IsSaved());
  EXPECT_TRUE(state->document.DecryptionPassword().empty());
  EXPECT_TRUE(state->document.EncryptionPassword().empty());
  EXPECT_EQ(platform.unexpected, 0);
}

INSTANTIATE_TEST_SUITE_P(Loading, LoadedFileTest,
                         ::testing::Values(UnreadableCase{"Open", LoadWay::kOpen},
                                           UnreadableCase{"Drop", LoadWay::kDrop},
                                           UnreadableCase{"CommandLine", LoadWay::kCommandLine}),
                         [](const auto& info) { return std::string(info.param.name); });

// The notepad commands driven through the main window's real menu items and dialogs: the Edit
// menu's editing items, Replace and Replace All, Wrap around, the modified mark, File > Recent,
// the status bar, zoom and the end of a desktop session.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "core/AgeFormat.h"
#include "core/Cipher.h"
#include "core/CodePage.h"
#include "core/FileNameCodec.h"
#include "core/ReplaceAll.h"
#include "forms/commands/RecentFiles.h"
#include "forms/windows/SearchCommands.h"
#include "forms/windows/FindDialog.h"
#include "forms/windows/MainWindowPreferences.h"
#include "forms/windows/PreferenceSaver.h"
#include "forms/windows/ReplaceDialog.h"
#include "lang/KeyboardLetters.h"
#include "forms/windows/StatusBar.h"
#include "forms/windows/TextZoom.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "prefs/MorePreferences.h"
#include "prefs/StoredPreferences.h"
#include "support/EditorFixture.h"
#include "support/JobGate.h"
#include "support/MemorySettingsStore.h"
#include "support/PasswordDialogScript.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace kestrove;

namespace {

class NotepadTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    window->resize(640, 480);
    window->show();
  }
  SearchCommands& Search() { return *window->findChild<SearchCommands*>(); }
  bool Enabled(const char* name) { return Action(*window, name)->isEnabled(); }
  // Types `text` into the view as the keyboard does.
  void Keys(const char* text) {
    Active()->setFocus();
    QTest::keyClicks(Active(), text);
  }
  void WriteTextFile(const QString& name, const QByteArray& bytes) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
};

// ---- Edit menu --------------------------------------------------------------------------

TEST_F(NotepadTest, EditItemsActOnTheViewAndAreEnabledAsTheyApply) {
  QApplication::clipboard()->clear();
  for (const char* name : {"mnuEditUndo", "mnuEditRedo", "mnuEditCut", "mnuEditCopy",
                           "mnuEditDelete", "mnuEditSelectAll"})
    EXPECT_FALSE(Enabled(name)) << name;

  Keys("hello world");
  EXPECT_TRUE(Enabled("mnuEditUndo"));
  EXPECT_TRUE(Enabled("mnuEditSelectAll"));
  EXPECT_FALSE(Enabled("mnuEditCopy"));  // nothing selected yet

  Trigger("mnuEditSelectAll");
  EXPECT_EQ(Active()->SelLength(), 11);
  for (const char* name : {"mnuEditCut", "mnuEditCopy", "mnuEditDelete"}) EXPECT_TRUE(Enabled(name));
  Trigger("mnuEditCopy");
  EXPECT_EQ(QApplication::clipboard()->text(), "hello world");
  EXPECT_TRUE(Enabled("mnuEditPaste"));

  Trigger("mnuEditDelete");
  EXPECT_TRUE(Active()->IsEmpty());
  EXPECT_FALSE(Enabled("mnuEditDelete"));
  Trigger("mnuEditPaste");
  Trigger("mnuEditPaste");
  EXPECT_EQ(Active()->Text(), "hello worldhello world");

  Active()->SetSelection(0, 6);
  Trigger("mnuEditCut");
  EXPECT_EQ(Active()->Text(), "worldhello world");
  EXPECT_EQ(QApplication::clipboard()->text(), "hello ");

  // Each command was a step of its own: cut, paste, paste, delete.
  Trigger("mnuEditUndo");
  EXPECT_EQ(Active()->Text(), "hello worldhello world");
  EXPECT_TRUE(Enabled("mnuEditRedo"));
  Trigger("mnuEditUndo");
  Trigger("mnuEditUndo");
  Trigger("mnuEditUndo");
  EXPECT_EQ(Active()->Text(), "hello world");
  Trigger("mnuEditRedo");
  EXPECT_EQ(Active()->Text(), "");
  EXPECT_TRUE(Enabled("mnuEditRedo"));
}

// Every item and every menu of the menu bar carries an access key, in both languages, with recent
// files and Lock After's and Clear Clipboard After's choices listed (the placeholder of an empty
// Recent aside), and no two of one menu lie on the same key, counting a Greek letter and the
// Latin one on its key as one.
TEST_F(NotepadTest, EveryMenuItemHasAnAccessKeyOfItsOwnInBothLanguages) {
  window->Recent().SetPaths({Path("one.txt"), Path("two.txt")});
  for (int language : {kEnglish, kGreek}) {
    window->SelectLanguage(language);
    std::vector<QWidget*> menus = {window->menuBar()};
    for (QMenu* menu : window->findChildren<QMenu*>()) {
      emit menu->aboutToShow();  // Recent lists its files as it opens
      menus.push_back(menu);
    }
    for (QWidget* menu : menus) {
      std::set<QChar> keys;
      for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() ||
            action->objectName() == "mnuFileRecentEmpty")
          continue;
        SCOPED_TRACE("language " + std::to_string(language) + ", menu " +
                     menu->objectName().toStdString() + ": " + action->text().toStdString());
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        ASSERT_FALSE(key.isEmpty());
        const QChar onKey = KeyOfAccessKey(QChar(char16_t(key[0].key())));
        EXPECT_FALSE(onKey.isNull());
        EXPECT_TRUE(keys.insert(onKey).second) << "twice";
      }
    }
  }
  // Alt and a letter is left to the menus: the text view does not type it.
  Keys("ab");
  QTest::keyClick(Active(), Qt::Key_E, Qt::AltModifier);
  QKeyEvent altE(QEvent::ShortcutOverride, Qt::Key_E, Qt::AltModifier, "e");
  QApplication::sendEvent(Active(), &altE);
  EXPECT_FALSE(altE.isAccepted());
  EXPECT_EQ(Active()->Text(), "ab");
}

// ---- Modified mark ----------------------------------------------------------------------

TEST_F(NotepadTest, ModifiedMarkFollowsEditsUndoAndSaveInBothLanguages) {
  WriteTextFile("note.txt", "abc");
  for (int language : {kEnglish, kGreek}) {
    SCOPED_TRACE(language);
    window->SelectLanguage(language);
    Open(Path("note.txt"));
    EXPECT_EQ(ShownCaption(*window), "note.txt - Kestrove");
    Active()->SetSelection(3, 0);
    Keys("d");
    EXPECT_EQ(ShownCaption(*window), "*note.txt - Kestrove");
    Trigger("mnuEditUndo");  // back to the text of the file
    EXPECT_EQ(ShownCaption(*window), "note.txt - Kestrove");
    Trigger("mnuEditRedo");
    EXPECT_EQ(ShownCaption(*window), "*note.txt - Kestrove");
    Trigger("mnuFileSave");
    EXPECT_EQ(ShownCaption(*window), "note.txt - Kestrove");
    EXPECT_EQ(ReadFileBytes(Path("note.txt")), "abcd");
    // Undoing past the save makes the text differ from the file again.
    Trigger("mnuEditUndo");
    EXPECT_EQ(ShownCaption(*window), "*note.txt - Kestrove");
    Trigger("mnuEditRedo");
    EXPECT_EQ(ShownCaption(*window), "note.txt - Kestrove");
    WriteTextFile("note.txt", "abc");
  }
  // An untitled document is marked in the interface's language.
  platform.msgBoxAnswers = {MsgBoxAnswer::kNo};
  Trigger("mnuFileNew");
  Keys("x");
  EXPECT_EQ(ShownCaption(*window), QStringLiteral("*Ανώνυμο - Kestrove"));
}

// ---- Replace ----------------------------------------------------------------------------

class ReplaceTest : public NotepadTest {
 protected:
  ReplaceDialog* OpenReplace() {
    Trigger("mnuEditReplace");
    ReplaceDialog* dialog = Search().OpenReplaceDialog();
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  ReplaceDialog* Fill(const char16_t* what, const char16_t* with, bool matchCase = false) {
    ReplaceDialog* dialog = OpenReplace();
    dialog->txtFind()->setText(QString::fromUtf16(what));
    dialog->txtReplace()->setText(QString::fromUtf16(with));
    dialog->chkCase()->setChecked(matchCase);
    return dialog;
  }
};

TEST_F(ReplaceTest, ReplaceAllIsOneUndoStepAndSaysHowMany) {
  Type(CodePage::Encode(u"Καλημέρα κόσμε, ΚΑΛΗΜΕΡΑ\r\nκαλημερα"));
  Active()->SetSelection(Active()->TextLength(), 0);
  Keys("!");  // an edit before, which the undo must leave alone
  Active()->SetSelection(2, 3);
  ReplaceDialog* dialog = Fill(u"καλημερα", u"γεια");
  QTest::mouseClick(dialog->cmdReplaceAll(), Qt::LeftButton);
  // Accents count: "Καλημέρα" is another word.
  EXPECT_EQ(Active()->Text(), CodePage::Encode(u"Καλημέρα κόσμε, γεια\r\nγεια!"));
  EXPECT_EQ(dialog->lblStatus()->text(), "Occurrences replaced: 2");
  EXPECT_TRUE(platform.msgBoxes.empty());
  Trigger("mnuEditUndo");
  EXPECT_EQ(Active()->Text(), CodePage::Encode(u"Καλημέρα κόσμε, ΚΑΛΗΜΕΡΑ\r\nκαλημερα!"));
  // The selection comes back as it was, not the stretch that changed.
  EXPECT_EQ(std::make_pair(Active()->SelStart(), Active()->SelLength()),
            std::make_pair(std::int64_t(2), std::int64_t(3)));
  Trigger("mnuEditRedo");
  EXPECT_EQ(Active()->Text(), CodePage::Encode(u"Καλημέρα κόσμε, γεια\r\nγεια!"));

  // Nothing to replace: the message Find gives, and no step to undo.
  dialog->txtFind()->setText("zzz");
  QTest::mouseClick(dialog->cmdReplaceAll(), Qt::LeftButton);
  ASSERT_EQ(platform.msgBoxes.size(), 1u);
  EXPECT_EQ(platform.msgBoxes[0].prompt, "Cannot find \"zzz\"");
  Trigger("mnuEditUndo");
  EXPECT_EQ(Active()->Text(), CodePage::Encode(u"Καλημέρα κόσμε, ΚΑΛΗΜΕΡΑ\r\nκαλημερα!"));
}

TEST_F(ReplaceTest, ReplaceAllAgreesWithReplacingTheWholeTextAtOnce) {
  // The window's edit covers only the stretch that changes; the text around must stay.
  struct Case {
    const char* text;
    const char16_t* what;
    const char16_t* with;
    bool matchCase;
  };
  const Case cases[] = {
      {"head aXa tail", u"x", u"yy", false},
      {"aaaa", u"aa", u"a", true},
      {"Line one\r\nline two\r\n", u"\r\nline", u" LINE", false},
      {"no match here", u"q", u"r", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Type(c.text);
    platform.msgBoxAnswers = {MsgBoxAnswer::kOK};
    ReplaceDialog* dialog = Fill(c.what, c.with, c.matchCase);
    QTest::mouseClick(dialog->cmdReplaceAll(), Qt::LeftButton);
    const ReplacedText expected = ReplaceAllIn(c.text, CodePage::Encode(QString::fromUtf16(c.what)),
                                               CodePage::Encode(QString::fromUtf16(c.with)), c.matchCase);
    EXPECT_EQ(Active()->Text(), expected.text);
  }
}

// The replacement is written as typing it would be: in the document's encoding and with its line
// breaks, whether one occurrence or all are replaced.
TEST_F(ReplaceTest, TheReplacementTakesTheTextsEncodingAndLineBreaks) {
  struct Case {
    const char* what;
    TextEncoding encoding;
    std::string text;
    std::string expected;
  };
  const auto utf8 = [](const char16_t* s) { return QString::fromUtf16(s).toUtf8().toStdString(); };
  const Case cases[] = {
      {"UTF-8 with LF", TextEncoding::Utf8, utf8(u"café X\nX"), utf8(u"café é\n中\né\n中")},
      {"Windows-1253 with CR LF", TextEncoding::Windows1253, "X\r\nX",
       CodePage::Encode(u"?\r\n?\r\n?\r\n?")},
  };
  for (const bool all : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (all ? ", Replace All" : ", Replace"));
      Type(c.text);
      Active()->SetEncoding(c.encoding);
      Active()->SetSelection(0, 0);
      ReplaceDialog* dialog = Fill(u"X", u"é\r\n中", true);
      if (all) {
        QTest::mouseClick(dialog->cmdReplaceAll(), Qt::LeftButton);
      } else {
        // The first click finds, the next two replace; the last finds no more.
        platform.msgBoxAnswers = {MsgBoxAnswer::kOK};
        for (int click = 0; click < 3; ++click)
          QTest::mouseClick(dialog->cmdReplace(), Qt::LeftButton);
      }
      EXPECT_EQ(Active()->Text(), c.expected);
      dialog->close();
    }
  }
}

TEST_F(ReplaceTest, ReplaceChangesOnlyASelectedOccurrenceThenFindsTheNext) {
  Type("one two one two");
  ReplaceDialog* dialog = Fill(u"ONE", u"1");
  // Nothing selected: the first click only finds.
  QTest::mouseClick(dialog->cmdReplace(), Qt::LeftButton);
  EXPECT_EQ(Active()->Text(), "one two one two");
  EXPECT_EQ(std::make_pair(Active()->SelStart(), Active()->SelLength()), std::make_pair(std::int64_t(0), std::int64_t(3)));
  QTest::mouseClick(dialog->cmdReplace(), Qt::LeftButton);
  EXPECT_EQ(Active()->Text(), "1 two one two");
  EXPECT_EQ(Active()->SelStart(), 6);  // the next one, selected
  QTest::mouseClick(dialog->cmdReplace(), Qt::LeftButton);
  EXPECT_EQ(Active()->Text(), "1 two 1 two");
  // None left: the message, and without Wrap around nothing more happens.
  ASSERT_EQ(platform.msgBoxes.size(), 1u);
  EXPECT_EQ(platform.msgBoxes[0].prompt, "Cannot find \"ONE\"");
  // Match case: a selection that differs in case is not replaced.
  dialog->txtFind()->setText("TWO");
  dialog->chkCase()->setChecked(true);
  Active()->SetSelection(2, 3);
  platform.msgBoxAnswers = {MsgBoxAnswer::kOK};
  QTest::mouseClick(dialog->cmdReplace(), Qt::LeftButton);
  EXPECT_EQ(Active()->Text(), "1 two 1 two");
  // Each replacement is one undo step.
  Trigger("mnuEditUndo");
  EXPECT_EQ(Active()->Text(), "1 two one two");
}

TEST_F(ReplaceTest, CancelledReplaceAllLeavesTheTextAsItWas) {
  Search().Replacing().inBackgroundFrom = 0;
  Search().Replacing().stepBytes = 64;
  BackgroundJob& job = window->Files().Age().Job();
  job.SetProgressDelay(0);
  auto gate = std::make_shared<JobGate>();
  job.SetWorkerHook(JobGate::HookFor(gate));
  const Bytes text(64 * 1024, 'a');
  Type(text);
  ReplaceDialog* dialog = Fill(u"a", u"b");
  bool sawProgress = false;
  // Held on its worker until the progress window shows; its Cancel asks the job to stop.
  QTimer::singleShot(0, [&] {
    QProgressDialog* progress = nullptr;
    sawProgress = QTest::qWaitFor([&] {
      progress = dialog->findChild<QProgressDialog*>();
      return progress && progress->isVisible();
    });
    if (progress) QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    gate->Release();
  });
  QTest::mouseClick(dialog->cmdReplaceAll(), Qt::LeftButton);
  EXPECT_TRUE(sawProgress);
  EXPECT_EQ(Active()->Text(), text);
  EXPECT_TRUE(dialog->lblStatus()->text().isEmpty());
  EXPECT_TRUE(platform.msgBoxes.empty());
}

TEST_F(ReplaceTest, TheDialogFollowsTheLanguageAndSharesTheSearchWithFind) {
  window->SelectLanguage(kGreek);
  Type("abc");
  Terms().findWhat = "b";
  ReplaceDialog* dialog = OpenReplace();
  EXPECT_EQ(dialog->windowTitle(), LangText(TextRow::kReplaceCaption, kGreek));
  EXPECT_EQ(dialog->cmdReplaceAll()->text(), LangText(TextRow::kReplaceAllButton, kGreek));
  EXPECT_EQ(dialog->chkWrap()->text(), LangText(TextRow::kWrapAround, kGreek));
  EXPECT_EQ(dialog->txtFind()->text(), "b");
  dialog->txtFind()->setText("c");
  EXPECT_EQ(Terms().findWhat, "c");
  // Opening Find closes Replace; one search dialog at a time.
  Trigger("mnuEditFind");
  QCoreApplication::processEvents();
  EXPECT_EQ(Search().OpenReplaceDialog(), nullptr);
  EXPECT_EQ(Search().OpenFindDialog()->txtFind()->text(), "c");
}

// ---- Wrap around ------------------------------------------------------------------------

TEST_F(NotepadTest, FindWrapsAroundOnlyWhenTicked) {
  Type("abc abc");
  Active()->SetSelection(7, 0);
  Trigger("mnuEditFind");
  FindDialog* dialog = Search().OpenFindDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->chkWrap()->isChecked());  // off by default
  dialog->txtFind()->setText("abc");
  platform.msgBoxAnswers = {MsgBoxAnswer::kOK};
  QTest::mouseClick(dialog->cmdFind(), Qt::LeftButton);
  ASSERT_EQ(platform.msgBoxes.size(), 1u);  // the end of the text, as before
  dialog->chkWrap()->setChecked(true);
  QTest::mouseClick(dialog->cmdFind(), Qt::LeftButton);
  EXPECT_EQ(Active()->SelStart(), 0);
  EXPECT_EQ(platform.msgBoxes.size(), 1u);
  // F3 goes on with the choice made in the dialog.
  Trigger("mnuEditFindNext");
  EXPECT_EQ(Active()->SelStart(), 4);
  Trigger("mnuEditFindNext");
  EXPECT_EQ(Active()->SelStart(), 0);
}

// ---- Status bar -------------------------------------------------------------------------

TEST_F(NotepadTest, StatusBarShowsCaretSelectionLineEndFormatAndEncryption) {
  StatusBar& bar = window->Status();
  EXPECT_FALSE(bar.isVisible());  // hidden unless chosen
  Trigger("mnuViewStatusBar");
  ASSERT_TRUE(bar.isVisible());

  Type("a\tbc\r\n\tx");
  struct Caret {
    std::int64_t start, length;
    const char* position;
    const char* selection;
  };
  const Caret carets[] = {
      {0, 0, "Ln 1, Col 1", ""},
      {1, 0, "Ln 1, Col 2", ""},
      {2, 0, "Ln 1, Col 9", ""},   // after the tab: the next tab stop
      {4, 0, "Ln 1, Col 11", ""},
      {7, 0, "Ln 2, Col 9", ""},
      {8, 0, "Ln 2, Col 10", ""},
      {0, 6, "Ln 2, Col 1", "5 selected"},  // a CR LF pair is one character, as the caret steps
  };
  for (const Caret& c : carets) {
    Active()->SetSelection(c.start, c.length);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.lblPosition()->text(), c.position) << c.start;
    EXPECT_EQ(bar.lblSelection()->text(), c.selection) << c.start;
  }

  struct Ends {
    const char* text;
    const char* lineEnd;
  };
  for (const Ends& e : {Ends{"a\r\nb\r\nc", "CR LF"}, Ends{"a\nb\n", "LF"}, Ends{"a\rb\r", "CR"},
                        Ends{"one line", "CR LF"}, Ends{"", "CR LF"}, Ends{"x\r", "CR"},
                        Ends{"a\nb\r\n", "Mixed line ends"}, Ends{"a\rb\n", "Mixed line ends"}}) {
    Type(e.text);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.lblLineEnd()->text(), e.lineEnd) << e.text;
  }
  EXPECT_EQ(bar.lblEncoding()->text(), "Windows-1253");
  EXPECT_EQ(bar.lblFormat()->text(), "Plain text");
  EXPECT_EQ(bar.lblEncrypted()->text(), "Not encrypted");

  // An ".encr" file is encrypted once it has a password; its fields follow the language.
  WriteTextFile("s.encr", QByteArray::fromStdString(AddKeyStream("secret", "key")));
  platform.msgBoxAnswers = {MsgBoxAnswer::kNo};  // the typing goes
  Open(Path("s.encr"));
  EXPECT_EQ(bar.lblFormat()->text(), ".encr");
  EXPECT_EQ(bar.lblEncrypted()->text(), "Not encrypted");
  DecryptWith("key");
  bar.Refresh();
  EXPECT_EQ(bar.lblEncrypted()->text(), "Encrypted");
  window->SelectLanguage(kGreek);
  EXPECT_EQ(bar.lblEncrypted()->text(), LangText(TextRow::kStatusEncrypted, kGreek));
  EXPECT_EQ(bar.lblPosition()->text(), "Γρ 1, Στ 1");
  Doc().SetFormat(FileFormat::kAge, true);
  bar.Refresh();
  EXPECT_EQ(bar.lblFormat()->text(), LangText(TextRow::kStatusArmored, kGreek));

  Trigger("mnuViewStatusBar");
  EXPECT_FALSE(bar.isVisible());
}

// Format > Line Ends checks the kind the text uses (none, and a note, for a mixed text), as the
// status bar names it; choosing a kind rewrites every break as one undo step, keeping the caret
// on its line and column.
TEST_F(NotepadTest, FormatLineEndsShowsAndConvertsAsOneUndoStep) {
  Trigger("mnuViewStatusBar");
  StatusBar& bar = window->Status();
  QMenu* menu = Menu(*window, "mnuFormatLineEnds");
  const auto shown = [&] {
    emit menu->aboutToShow();
    QCoreApplication::processEvents();
    std::string checked;
    for (const char* name : {"mnuFormatLineEndsCrLf", "mnuFormatLineEndsLf", "mnuFormatLineEndsCr"})
      if (Action(*window, name)->isChecked()) checked += name;
    if (Action(*window, "mnuFormatLineEndsMixed")->isVisible()) checked += "+mixed";
    return checked + " / " + bar.lblLineEnd()->text().toStdString();
  };
  struct Case {
    const char* what;
    Bytes text;
    const char* before;  // what the menu and the status bar show
    const char* choose;
    Bytes after;
  };
  const Case cases[] = {
      {"LF to CR LF", "ab\ncd\n", "mnuFormatLineEndsLf / LF", "mnuFormatLineEndsCrLf", "ab\r\ncd\r\n"},
      {"CR LF to LF", "ab\r\ncd", "mnuFormatLineEndsCrLf / CR LF", "mnuFormatLineEndsLf", "ab\ncd"},
      {"CR to LF", "ab\rcd\r", "mnuFormatLineEndsCr / CR", "mnuFormatLineEndsLf", "ab\ncd\n"},
      {"mixed to CR", "ab\r\ncd\nef\rgh", "+mixed / Mixed line ends", "mnuFormatLineEndsCr",
       "ab\rcd\ref\rgh"},
      {"no breaks", "abcd", "mnuFormatLineEndsCrLf / CR LF", "mnuFormatLineEndsLf", "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Type(c.text);
    Active()->SetSelection(Active()->LineStart(1 % Active()->LineCount()) + 1, 0);
    const std::int64_t line = Active()->LineOf(Active()->SelStart());
    const bool couldUndo = Active()->CanUndo();
    EXPECT_EQ(shown(), c.before);
    Trigger(c.choose);
    EXPECT_EQ(Active()->Text(), c.after);
    EXPECT_EQ(Active()->LineOf(Active()->SelStart()), line);
    EXPECT_EQ(Active()->SelStart() - Active()->LineStart(line), 1);
    if (c.after == c.text) {
      EXPECT_EQ(Active()->CanUndo(), couldUndo);  // nothing to convert: no step
      continue;
    }
    EXPECT_EQ(shown(), std::string(c.choose) + " / " +
                           (c.after.find("\r\n") != Bytes::npos ? "CR LF"
                            : c.after.find('\n') != Bytes::npos ? "LF"
                                                                  : "CR"));
    Trigger("mnuEditUndo");
    EXPECT_EQ(Active()->Text(), c.text);
    EXPECT_EQ(shown(), c.before);
  }
  window->SelectLanguage(kGreek);
  EXPECT_EQ(menu->title(), LangText(TextRow::kMenuLineEnds, kGreek));
  Type("a\nb\r");
  EXPECT_EQ(shown(), "+mixed / " + LangText(TextRow::kLineEndsMixed, kGreek).toStdString());
}

TEST_F(NotepadTest, ATransientMessageShowsEvenWithTheBarHidden) {
  StatusBar& bar = window->Status();
  window->ShowTransientMessage("Encrypting...", 0);
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.currentMessage(), "Encrypting...");
  window->ClearTransientMessage();
  EXPECT_FALSE(bar.isVisible());  // hidden again, as the user keeps it
  Trigger("mnuViewStatusBar");
  window->ShowTransientMessage("Saved", 0);
  window->ClearTransientMessage();
  EXPECT_TRUE(bar.isVisible());
}

// ---- Zoom -------------------------------------------------------------------------------

TEST_F(NotepadTest, ZoomChangesTheTextSizeForThisRunOnly) {
  const double chosen = Active()->font().pointSizeF();
  Trigger("mnuViewZoomIn");
  Trigger("mnuViewZoomIn");
  EXPECT_EQ(window->Zoom().Percent(), 120);
  EXPECT_NEAR(Active()->font().pointSizeF(), chosen * 1.2, 0.01);
  // What a close stores is the chosen size.
  EXPECT_EQ(PreferencesOf(*window).font.size, chosen);
  // Ctrl+wheel on the text.
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Active()->viewport(), &wheel);
  EXPECT_EQ(window->Zoom().Percent(), 110);
  Trigger("mnuViewZoomOut");
  Trigger("mnuViewZoomOut");
  EXPECT_EQ(window->Zoom().Percent(), 90);
  Trigger("mnuViewZoomReset");
  EXPECT_EQ(Active()->font().pointSizeF(), chosen);
  for (int i = 0; i < 60; ++i) Trigger("mnuViewZoomIn");
  EXPECT_EQ(window->Zoom().Percent(), TextZoom::kMaxPercent);
}

// ---- Session end ------------------------------------------------------------------------

TEST_F(NotepadTest, EndingTheSessionAsksAboutUnsavedChangesAsAClose) {
  EXPECT_TRUE(window->CommitSessionData(true));  // nothing to ask about
  EXPECT_TRUE(platform.msgBoxes.empty());
  Keys("unsaved");
  platform.msgBoxAnswers = {MsgBoxAnswer::kCancel};
  EXPECT_FALSE(window->CommitSessionData(true));
  ASSERT_EQ(platform.msgBoxes.size(), 1u);
  EXPECT_EQ(platform.msgBoxes[0].style, MsgBoxStyle(MsgBoxButtons::kYesNoCancel, MsgBoxIcon::kExclamation));
  EXPECT_EQ(Active()->Text(), "unsaved");
  // Without leave to ask, nothing is asked.
  EXPECT_TRUE(window->CommitSessionData(false));
  EXPECT_EQ(platform.msgBoxes.size(), 1u);
  platform.msgBoxAnswers = {MsgBoxAnswer::kNo};
  EXPECT_TRUE(window->CommitSessionData(true));
}

// ---- Recent files -----------------------------------------------------------------------

class RecentTest : public ::testing::Test {
 protected:
  struct Run {
    explicit Run(MemorySettingsStore& settings) : window(state, platform, settings) {
      window.Load({});
    }
    void Open(const QString& path) {
      platform.openAnswers.push_back(FileDialogResult{path, GetFileName(path)});
      Action(window, "mnuFileOpen")->trigger();
    }
    QStringList Listed() {
      QMenu* menu = Menu(window, "mnuFileRecent");
      emit menu->aboutToShow();
      QStringList out;
      for (QAction* a : menu->actions())
        if (a->data().isValid()) out << a->data().toString() + (a->isEnabled() ? "" : " (greyed)");
      return out;
    }
    EditorState state;
    FakePlatform platform;
    MainWindow window;
  };
  QString Make(const QString& name, const QByteArray& bytes = "text") {
    const QString path = dir.path() + u'/' + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QTemporaryDir dir;
  MemorySettingsStore settings;
};

TEST_F(RecentTest, TheListSurvivesARestartMostRecentFirst) {
  QStringList paths;
  for (int i = 0; i < 10; ++i) paths << Make(QStringLiteral("file %1 & more.txt").arg(i));
  const QString saved = dir.path() + "/saved.txt";
  {
    Run run(settings);
    for (const QString& path : paths) run.Open(path);
    run.Open(paths[5]);  // again: to the front, once
    run.window.textView()->SetText("new");
    run.platform.saveAnswers.push_back(FileDialogResult{saved, "saved.txt"});
    Action(run.window, "mnuFileSaveAs")->trigger();
    run.window.WritePreferences();
  }
  QFile::remove(paths[9]);
  Run next(settings);
  EXPECT_EQ(next.Listed(), (QStringList{saved, paths[5], paths[9] + " (greyed)", paths[8], paths[7],
                                        paths[6], paths[4], paths[3]}));
  // The caption shows "&" as written.
  EXPECT_EQ(Menu(next.window, "mnuFileRecent")->actions()[1]->text(),
            "&2 " + QString(paths[5]).replace("&", "&&"));
  // Choosing one opens it.
  Menu(next.window, "mnuFileRecent")->actions()[1]->trigger();
  EXPECT_EQ(next.state.document.Path(), paths[5]);
  // Clear empties it, for the next start too.
  Action(next.window, "mnuFileRecentClear")->trigger();
  EXPECT_TRUE(next.Listed().isEmpty());
  next.window.WritePreferences();
  EXPECT_TRUE(Run(settings).Listed().isEmpty());
}

TEST_F(RecentTest, EncryptedFilesAreKeptOutUnlessTheUserWantsThem) {
  const QString plain = Make("plain.txt");
  const QString encr = Make("secret.encr", QByteArray::fromStdString(AddKeyStream("text", "pw")));
  const QString ageByContent = Make("looks-plain.txt", "age-encryption.org/v1\n-> scrypt x 18\n");
  {
    Run run(settings);
    run.Open(plain);
    EXPECT_EQ(run.platform.forgottenVisits, 0);
    run.Open(encr);
    EXPECT_EQ(run.Listed(), QStringList{plain});
    // Nor is its folder kept by the dialog that opened it.
    EXPECT_EQ(run.platform.forgottenVisits, 1);
    Action(run.window, "mnuFileRecentRemember")->trigger();
    run.Open(encr);
    EXPECT_EQ(run.Listed(), (QStringList{encr, plain}));
    EXPECT_EQ(run.platform.forgottenVisits, 1);
    run.window.WritePreferences();
  }
  // Only paths are stored.
  for (const QString& value : settings.values) EXPECT_FALSE(value.contains("pw"));
  {
    Run run(settings);
    EXPECT_TRUE(Action(run.window, "mnuFileRecentRemember")->isChecked());
    EXPECT_EQ(run.Listed(), (QStringList{encr, plain}));
    // Turning it off takes them out, age files known by their bytes too.
    run.window.Recent().SetPaths({ageByContent, encr, plain});
    Action(run.window, "mnuFileRecentRemember")->trigger();
    EXPECT_EQ(run.Listed(), QStringList{plain});
  }
}

TEST_F(RecentTest, TheStatusBarChoiceIsStoredAndTheZoomIsNot) {
  double chosen = 0;
  {
    Run run(settings);
    EXPECT_FALSE(run.window.Status().Wanted());
    Action(run.window, "mnuViewStatusBar")->trigger();
    chosen = run.window.textView()->font().pointSizeF();
    Action(run.window, "mnuViewZoomIn")->trigger();
    run.window.WritePreferences();
  }
  EXPECT_EQ(settings.ReadSetting("Sorrelwick", "Settings", "StatusBar", {}), "True");
  Run next(settings);
  EXPECT_TRUE(Action(next.window, "mnuViewStatusBar")->isChecked());
  EXPECT_TRUE(next.window.Status().Wanted());
  EXPECT_EQ(next.window.Zoom().Percent(), 100);
  EXPECT_EQ(next.window.textView()->font().pointSizeF(), chosen);
}

// A store that counts how often it is written.
class CountedStore : public MemorySettingsStore {
 public:
  bool WriteSettings(const QString& app, const std::vector<SettingWrite>& values) override {
    ++writes;
    return MemorySettingsStore::WriteSettings(app, values);
  }
  int writes = 0;
};

// "kestrove rt/a1.txt": the file is listed by its absolute path, and stored without a close (a
// session ended by SIGTERM keeps it). Choices are stored soon after they are made, a burst of
// them once; what did not change is not written again.
TEST_F(RecentTest, RelativePathsAreListedWholeAndStoredWithoutAClose) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("rt"));
  const QString file = Make("rt/a1.txt");
  char before[4096];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(::chdir(QFile::encodeName(dir.path()).constData()), 0);
  CountedStore store;
  EditorState state;
  FakePlatform platform;
  MainWindow window(state, platform, store);
  window.Load(QStringLiteral("rt/a1.txt"));
  ASSERT_EQ(::chdir(before), 0);
  const QString absolute = QDir(dir.path()).absolutePath() + "/rt/a1.txt";
  EXPECT_EQ(window.Recent().Paths(), QStringList{absolute});
  EXPECT_EQ(store.writes, 0);
  QTest::qWait(PreferenceSaver::kDelayMs + 300);
  EXPECT_EQ(store.writes, 1);
  EXPECT_EQ(store.ReadSetting("Sorrelwick", "Recent files", "File1", {}), absolute);

  for (int i = 0; i < 3; ++i) Action(window, "mnuViewStatusBar")->trigger();
  Action(window, "mnuFormatWrap")->trigger();
  QTest::qWait(PreferenceSaver::kDelayMs + 300);
  EXPECT_EQ(store.writes, 2);
  EXPECT_EQ(store.ReadSetting("Sorrelwick", "Settings", "StatusBar", {}), "True");
  EXPECT_EQ(store.ReadSetting("Sorrelwick", "Settings", "Wrap", {}), "True");
  Action(window, "mnuViewZoomIn")->trigger();  // the zoom is not stored: nothing to write
  QTest::qWait(PreferenceSaver::kDelayMs + 300);
  EXPECT_EQ(store.writes, 2);
}

// The hide choice changed in the password box that an age file named on the command line asks
// with, before start-up is over, is stored without a close too.
TEST_F(RecentTest, AChoiceMadeDuringStartUpIsStoredWithoutAClose) {
  Bytes age;
  ASSERT_TRUE(AgeFormat::Encrypt(Bytes("text"), Secret(Bytes("pw")), false, age, 1));
  const QString file = Make("notes.age", QByteArray(age.data(), qsizetype(age.size())));
  CountedStore store;
  EditorState state;
  FakePlatform platform;
  MainWindow window(state, platform, store);
  window.Files().Age().SetWorkFactor(1);
  PasswordDialogScript script{"pw"};
  script.whileOpen = [] {
    QApplication::activeModalWidget()->findChild<QCheckBox*>(QStringLiteral("chkHide"))->click();
  };
  window.Load(file);
  ASSERT_TRUE(script.AllAnswered());
  EXPECT_FALSE(state.ui.hidePasswords);
  QTest::qWait(PreferenceSaver::kDelayMs + 300);
  EXPECT_EQ(store.ReadSetting("Sorrelwick", "Settings", "HidePass", {}), "0");
}

TEST(RecentPathText, EveryPathComesBackAsItWas) {
  const QString paths[] = {
      "/home/user/notes.txt",
      "/home/user/Σημειώσεις 100%.txt",
      " /leading and trailing blank ",
      "/line\nbreak\rand\ttab",
      DecodeFileName(QByteArray("/latin1 caf\xe9.txt")),
      "/%41 is not A",
  };
  for (const QString& path : paths) {
    const QString text = RecentPathToText(path);
    EXPECT_EQ(text, text.trimmed()) << path.toStdString();
    EXPECT_FALSE(text.contains(u'\n'));
    EXPECT_EQ(RecentPathFromText(text), path) << text.toStdString();
  }
  EXPECT_EQ(RecentPathToText("/home/user/Σημειώσεις.txt"), "/home/user/Σημειώσεις.txt");
}

}  // namespace

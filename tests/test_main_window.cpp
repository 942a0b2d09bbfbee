// The main window: menu bar, change handler, word wrap, language switch, dropped files and the
// resize handler, driven offscreen through the fake platform.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cerrno>
#include <cmath>

#include "core/Cipher.h"
#include "core/FileFormat.h"
#include "core/FileSystem.h"
#include "textview/widget/TextView.h"
#include "forms/windows/MainWindow.h"
#include "forms/windows/SearchCommands.h"
#include "lang/LangText.h"
#include "support/FakePlatform.h"
#include "support/FileFixtures.h"
#include "support/WindowActions.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Twips.h"
#include "support/MemorySettingsStore.h"
#include "support/DocumentPasswords.h"

using namespace kestrove;

namespace {

// Greek caption for a new document; the Greek start-up test expects the title to be this word
// followed by " - Kestrove" when the stored language is 1.
const QString kGreekUntitled = QStringLiteral("Ανώνυμο");

// Each test gets a fresh temporary folder, editor state, fake platform and in-memory settings, and
// the window is built on them. The window is declared last so the three objects its constructor
// takes by reference are built before it and destroyed after it.
class MainWindowTest : public ::testing::Test {
 protected:
  // An empty command line starts a new untitled document, which gives the "Untitled - Kestrove"
  // title checked in the menu-bar test. A path loads that file, and a quoted path followed by
  // password=... opens an encrypted file.
  void Start(const QString& commandLine = {}) { window.Load(commandLine); }

  // The file `name` in the test's folder, holding `bytes`; its path.
  QString WriteFile(const QString& name, const Bytes& bytes) {
    // The file sits in the fixture's temporary folder, so it goes away with the fixture.
    const QString path = dir.filePath(name);
    WriteFileBytes(path, bytes);
    return path;
  }

  // Each call asks the window again, so the tests see whatever view the window holds at that
  // moment, including after a word-wrap switch.
  TextView* Active() { return window.textView(); }

  // The five items that follow the text.
  std::vector<QAction*> TextItems() {
    // The same five items must all be enabled while the view holds any text and all be disabled
    // while it is empty. Replace is not in this group: it stays disabled in the start-state table.
    return {Action(window, "mnuFileSave"), Action(window, "mnuFileSaveAs"), Action(window, "mnuEditPass"),
            Action(window, "mnuEditFind"), Action(window, "mnuEditFindNext")};
  }

  void ExpectTextItemsEnabled(bool enabled) {
    // The streamed caption names the failing item, because the loop itself gives no other clue.
    for (QAction* item : TextItems()) EXPECT_EQ(item->isEnabled(), enabled) << item->text().toStdString();
  }

  // Drops local files the way a drag would: a drag-enter, then a drop at the same point, both sent
  // synchronously so the target has handled them before the call returns. Sending the enter first
  // lets a target that decides in its drag-enter handler see the drag before the drop.
  static void Drop(QWidget* target, const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    // The URLs keep the order of the paths, so the first path given is the first file of the
    // dropped list.
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    // QDragEnterEvent takes an integer QPoint and QDropEvent a QPointF, so one point feeds both
    // events.
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }

  QTemporaryDir dir;
  EditorState state;
  FakePlatform platform;
  MemorySettingsStore settings;
  MainWindow window{state, platform, settings};
};

// ---- Menu bar -------------------------------------------------------------------------------

TEST_F(MainWindowTest, MenuBarHasEveryItemWithItsShortcutAndStartState) {
  // With no file, the document is empty, so the items that need text start disabled while New,
  // Open, Go To and the view items start enabled.
  Start();
  struct Item {
    QAction* action;
    const char* caption;  // English, from the string table (not the design-time caption)
    QKeySequence shortcut;
    bool enabled;
  };
  // One row per item: the English caption, the shortcut (an empty sequence means none), and the
  // enabled state right after an empty start. For example, Save is Ctrl+S but disabled, and Go To
  // is Ctrl+G and enabled even with no text.
  const Item items[] = {
      {Action(window, "mnuFileNew"), "&New", QKeySequence("Ctrl+N"), true},
      {Action(window, "mnuFileOpen"), "&Open...", QKeySequence("Ctrl+O"), true},
      {Action(window, "mnuFileSave"), "&Save", QKeySequence("Ctrl+S"), false},
      {Action(window, "mnuFileSaveAs"), "Save &As...", {}, false},
      // Only an encrypted document with its password can be locked.
      {Action(window, "mnuFileLock"), "&Lock", QKeySequence("Ctrl+L"), false},
      {Action(window, "mnuFileExit"), "E&xit", {}, true},
      {Action(window, "mnuEditPass"), "&Password...", QKeySequence("F2"), false},
      {Action(window, "mnuEditFind"), "&Find...", QKeySequence("Ctrl+F"), false},
      {Action(window, "mnuEditFindNext"), "Find &Next", QKeySequence("F3"), false},
      {Action(window, "mnuEditReplace"), "&Replace...", QKeySequence("Ctrl+H"), false},
      {Action(window, "mnuEditGoTo"), "&Go To...", QKeySequence("Ctrl+G"), true},
      {Action(window, "mnuEditUndo"), "&Undo", QKeySequence("Ctrl+Z"), false},
      {Action(window, "mnuEditRedo"), "R&edo", QKeySequence("Ctrl+Y"), false},
      {Action(window, "mnuEditCut"), "Cu&t", QKeySequence("Ctrl+X"), false},
      {Action(window, "mnuEditCopy"), "&Copy", QKeySequence("Ctrl+C"), false},
      {Action(window, "mnuEditDelete"), "De&lete", QKeySequence("Del"), false},
      {Action(window, "mnuEditSelectAll"), "Select &All", QKeySequence("Ctrl+A"), false},
      {Action(window, "mnuViewZoomIn"), "Zoom &In", QKeySequence("Ctrl++"), true},
      {Action(window, "mnuViewZoomOut"), "Zoom &Out", QKeySequence("Ctrl+-"), true},
      {Action(window, "mnuViewZoomReset"), "&Restore Default Zoom", QKeySequence("Ctrl+0"), true},
      {Action(window, "mnuViewStatusBar"), "&Status Bar", {}, true},
      {Action(window, "mnuFileRecentClear"), "&Clear", {}, false},
      {Action(window, "mnuFileRecentRemember"), "Remember &encrypted files in Recent", {}, true},
      {Action(window, "mnuEditTimeDate"), "Insert Time/&Date", QKeySequence("F5"), true},
      {Action(window, "mnuFormatWrap"), "&Word Wrap", {}, true},
      {Action(window, "mnuFormatFont"), "&Font...", {}, true},
      {Action(window, "mnuHelpAbout"), "&About", QKeySequence("F1"), true},
      {LanguageItem(window, 0), "&English", {}, true},
      {LanguageItem(window, 1), "&Greek", {}, true},
  };
  // SCOPED_TRACE tags every failure in this pass with the caption, since all rows share the same
  // three checks.
  for (const Item& item : items) {
    SCOPED_TRACE(item.caption);
    EXPECT_EQ(item.action->text(), QString::fromUtf8(item.caption));
    EXPECT_EQ(item.action->shortcut(), item.shortcut);
    EXPECT_EQ(item.action->isEnabled(), item.enabled);
  }
  // The menu titles come from the English string table too, each with its own access key.
  EXPECT_EQ(Menu(window, "mnuFile")->title(), "&File");
  EXPECT_EQ(Menu(window, "mnuEdit")->title(), "&Edit");
  EXPECT_EQ(Menu(window, "mnuFormat")->title(), "F&ormat");
  EXPECT_EQ(Menu(window, "mnuHelp")->title(), "&Help");
  EXPECT_EQ(Menu(window, "mnuHelpLanguage")->title(), "&Language select");
  EXPECT_EQ(Menu(window, "mnuView")->title(), "&View");
  EXPECT_EQ(Menu(window, "mnuViewZoom")->title(), "&Zoom");
  EXPECT_EQ(Menu(window, "mnuFileRecent")->title(), "&Recent");

  // Order and separators, as the user sees them.
  const auto order = [](QWidget* menu) {
    QList<QAction*> out;
    for (QAction* a : menu->actions()) out << a;
    return out;
  };
  // The Recent submenu takes its place through its menu action, between the separator before it
  // and Lock.
  EXPECT_EQ(order(Menu(window, "mnuFile")),
            (QList<QAction*>{Action(window, "mnuFileNew"), Action(window, "mnuFileOpen"), Action(window, "mnuFileSave"),
                             Action(window, "mnuFileSaveAs"), Action(window, "mnuFileSepRecent"),
                             Menu(window, "mnuFileRecent")->menuAction(), Action(window, "mnuFileLock"),
                             Action(window, "mnuFileSep1"),
                             Action(window, "mnuFileExit")}));
  // The editing commands above the items the menu had.
  EXPECT_EQ(order(Menu(window, "mnuEdit")),
            (QList<QAction*>{Action(window, "mnuEditUndo"), Action(window, "mnuEditRedo"), Action(window, "mnuEditSepUndo"),
                             Action(window, "mnuEditCut"), Action(window, "mnuEditCopy"), Action(window, "mnuEditPaste"),
                             Action(window, "mnuEditDelete"), Action(window, "mnuEditSepClipboard"),
                             Action(window, "mnuEditSelectAll"), Action(window, "mnuEditSepSelect"),
                             Action(window, "mnuEditPass"), Action(window, "mnuEditSep1"), Action(window, "mnuEditFind"),
                             Action(window, "mnuEditFindNext"), Action(window, "mnuEditReplace"), Action(window, "mnuEditGoTo"),
                             Action(window, "mnuEditSep2"), Action(window, "mnuEditTimeDate")}));
  // The top-level order is File, Edit, Format, View, Help. View sits before Help even though it is
  // checked last in the title list above.
  EXPECT_EQ(order(window.menuBar()),
            (QList<QAction*>{Menu(window, "mnuFile")->menuAction(), Menu(window, "mnuEdit")->menuAction(),
                             Menu(window, "mnuFormat")->menuAction(), Menu(window, "mnuView")->menuAction(),
                             Menu(window, "mnuHelp")->menuAction()}));
  // Help holds About, a separator, and then the language submenu.
  EXPECT_EQ(order(Menu(window, "mnuHelp")),
            (QList<QAction*>{Action(window, "mnuHelpAbout"), Action(window, "mnuHelpSep1"),
                             Menu(window, "mnuHelpLanguage")->menuAction()}));
  // These four named entries must be real separators, not blank items that could be clicked.
  for (QAction* sep : {Action(window, "mnuFileSep1"), Action(window, "mnuEditSep1"), Action(window, "mnuEditSep2"),
                       Action(window, "mnuHelpSep1")})
    EXPECT_TRUE(sep->isSeparator());

  // Word wrap is a checkable item that starts off, and English is the checked language at
  // start-up.
  EXPECT_TRUE(Action(window, "mnuFormatWrap")->isCheckable());
  EXPECT_FALSE(Action(window, "mnuFormatWrap")->isChecked());
  EXPECT_TRUE(LanguageItem(window, 0)->isChecked());
  EXPECT_FALSE(LanguageItem(window, 1)->isChecked());
  EXPECT_EQ(window.windowTitle(), "Untitled - Kestrove");
  // Both sizes must be present, one for the title bar and one for larger task-switch views.
  const QList<QSize> iconSizes = window.windowIcon().availableSizes();
  EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));
  EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));
}

// The commands behind the items open dialogs, so the keys are checked up to the point where Qt
// hands them to the menu: the focused text view must not claim them for itself.
TEST_F(MainWindowTest, TextViewLeavesTheMenuShortcutsToTheMenu) {
  // A view that accepted a ShortcutOverride would get the key as a plain key press, and the menu
  // shortcut would never fire. This test checks that the view leaves every such key alone.
  Start();
  const QAction* items[] = {Action(window, "mnuFileNew"),    Action(window, "mnuFileOpen"), Action(window, "mnuFileSave"),
                            Action(window, "mnuEditPass"),   Action(window, "mnuEditFind"), Action(window, "mnuEditFindNext"),
                            Action(window, "mnuEditGoTo"),   Action(window, "mnuEditTimeDate"),
                            Action(window, "mnuHelpAbout")};
  for (const QAction* item : items) {
    SCOPED_TRACE(item->shortcut().toString().toStdString());
    // The window-wide context lets the shortcut fire while focus is anywhere in the window,
    // including the text view.
    EXPECT_EQ(item->shortcutContext(), Qt::WindowShortcut);
    // All of these shortcuts are single key combinations, so the first element is the whole key.
    const QKeyCombination key = item->shortcut()[0];
    QKeyEvent override(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
    // A QEvent starts out accepted, so the flag is cleared first. After sending, it is set only if
    // the view claimed the key.
    override.ignore();
    QApplication::sendEvent(window.textView(), &override);
    EXPECT_FALSE(override.isAccepted());
  }
  // Nor the menus' access keys, in either keyboard group, nor F10.
  struct MenuKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char16_t* text;
  };
  // Alt+F, E, O and H with Latin text, Alt+F carrying the Greek phi that a Greek-only layout
  // produces, and F10 with no text.
  const MenuKey menuKeys[] = {{Qt::Key_F, Qt::AltModifier, u"f"},
                              {Qt::Key_E, Qt::AltModifier, u"e"},
                              {Qt::Key_O, Qt::AltModifier, u"o"},
                              {Qt::Key_H, Qt::AltModifier, u"h"},
                              {Qt::Key_F, Qt::AltModifier, u"\u03c6"},
                              {Qt::Key_F10, Qt::NoModifier, u""}};
  for (const MenuKey& k : menuKeys) {
    // The text argument carries the character the layout would type, which is what lets the Latin
    // and Greek phi cases differ.
    QKeyEvent override(QEvent::ShortcutOverride, k.key, k.modifiers, QString::fromUtf16(k.text));
    override.ignore();
    QApplication::sendEvent(window.textView(), &override);
    EXPECT_FALSE(override.isAccepted()) << k.key;
  }
  // The view's own editing keys it does claim.
  QKeyEvent undo(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
  undo.ignore();
  QApplication::sendEvent(window.textView(), &undo);
  EXPECT_TRUE(undo.isAccepted());
}

// A key press with the text a keyboard layout gives it: Alt+φ is what a Greek layout without a
// Latin one delivers for Alt+F.
void Press(QWidget* widget, Qt::Key key, const char16_t* text,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // A Click sends a press and then a release, each carrying the given text and modifiers.
  QTest::sendKeyEvent(QTest::Click, widget, key, QString::fromUtf16(text), modifiers);
}

// Whether a menu shows (or, with `shown` false, has gone) within a few seconds.
bool MenuShows(const QMenu* menu, bool shown = true) {
  // qWaitFor keeps processing events until the predicate holds or 3000 ms pass, then returns the
  // predicate's last value. Menus open and close through the event loop, so a single check right
  // after the key would be too early.
  return QTest::qWaitFor([&] { return menu->isVisible() == shown; }, 3000);
}

// From the text, Alt and a menu's access key opens the menu in either language, whether the
// keyboard types the caption's own alphabet or the other one (a Latin layout under Greek
// captions, a Greek layout alone under English ones); in the open menu the letter alone picks an
// item, likewise. A letter no caption has opens nothing and types nothing. F10 opens the first
// menu in either language.
TEST_F(MainWindowTest, MenusOpenFromTheTextByAccessKeyInEitherAlphabetOrF10) {
  Start();
  window.show();
  window.activateWindow();
  // Menu access keys and F10 act only in the active window, so the test stops here if the
  // offscreen platform never activates it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The first Escape closes the popup and the second leaves the menu bar's keyboard mode. Focus
  // then goes back to the text so the next key starts from the view again.
  const auto closeMenus = [this](QMenu* menu) {
    QTest::keyClick(menu, Qt::Key_Escape);
    QTest::keyClick(window.menuBar(), Qt::Key_Escape);
    EXPECT_TRUE(MenuShows(menu, false));
    Active()->setFocus();
  };
  Active()->setFocus();
  QMenu* file = Menu(window, "mnuFile");
  // F10 opens File whichever language the captions are in.
  for (const int language : {kEnglish, kGreek}) {
    SCOPED_TRACE(language);
    LanguageItem(window, language)->trigger();
    QTest::keyClick(Active(), Qt::Key_F10);
    EXPECT_TRUE(MenuShows(file));
    closeMenus(file);
  }
  struct Case {
    int language;
    Qt::Key key;
    const char16_t* text;
    const char* menu;
  };
  // Each row gives the caption language, a key with the text a layout gives it, and the menu that
  // must open. For example, under English captions ω, which a Greek layout puts on V, opens View,
  // and under Greek captions a Latin m opens the Format menu, whose Greek title begins with μ.
  const Case cases[] = {
      {kEnglish, Qt::Key_F, u"f", "mnuFile"},    {kEnglish, Qt::Key(u'Φ'), u"φ", "mnuFile"},
      {kEnglish, Qt::Key(u'Ω'), u"ω", "mnuView"}, {kGreek, Qt::Key(u'Α'), u"α", "mnuFile"},
      {kGreek, Qt::Key_A, u"a", "mnuFile"},      {kGreek, Qt::Key_E, u"e", "mnuEdit"},
      {kGreek, Qt::Key_M, u"m", "mnuFormat"},    {kGreek, Qt::Key(u'Β'), u"β", "mnuHelp"},
      {kGreek, Qt::Key_B, u"b", "mnuHelp"},
  };
  // The language is set before every press, because the menu that opens depends on the captions
  // currently shown.
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + " " + std::to_string(c.language));
    LanguageItem(window, c.language)->trigger();
    Press(Active(), c.key, c.text, Qt::AltModifier);
    QMenu* menu = Menu(window, c.menu);
    EXPECT_TRUE(MenuShows(menu));
    closeMenus(menu);
  }
  for (const int language : {kEnglish, kGreek}) {
    LanguageItem(window, language)->trigger();
    Press(Active(), Qt::Key_J, u"j", Qt::AltModifier);  // Ξ in Greek: no menu has either
    Press(Active(), Qt::Key(u'Θ'), u"θ", Qt::AltModifier);
    // No active action on the menu bar means neither key reached any menu.
    EXPECT_EQ(window.menuBar()->activeAction(), nullptr) << language;
  }
  // The unmatched Alt presses typed nothing into the text either.
  EXPECT_EQ(Active()->TextLength(), 0);

  // In an open menu: the final sigma (on W) picks "&Word Wrap", A picks "&Αναδίπλωση κειμένου".
  QAction* wrap = Action(window, "mnuFormatWrap");
  QMenu* format = Menu(window, "mnuFormat");
  LanguageItem(window, kEnglish)->trigger();
  // Under English captions Alt+O matches the access key of "F&ormat".
  QTest::keyClick(Active(), Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(MenuShows(format));
  Press(format, Qt::Key(u'Σ'), u"ς");
  EXPECT_TRUE(MenuShows(format, false));
  // Picking the item closes the menu and toggles word wrap on, so the final sigma counted as W.
  EXPECT_TRUE(wrap->isChecked());
  LanguageItem(window, kGreek)->trigger();
  Active()->setFocus();
  Press(Active(), Qt::Key_M, u"m", Qt::AltModifier);
  ASSERT_TRUE(MenuShows(format));
  Press(format, Qt::Key_A, u"a");
  EXPECT_TRUE(MenuShows(format, false));
  // Under Greek captions the Latin a matched the Greek first letter and toggled word wrap back
  // off.
  EXPECT_FALSE(wrap->isChecked());
  // J is the key of Ξ: "Έ&ξοδος" ends an unchanged document.
  Active()->setFocus();
  // Alt+a opens the File menu, whose Greek title begins with Α.
  Press(Active(), Qt::Key_A, u"a", Qt::AltModifier);
  ASSERT_TRUE(MenuShows(file));
  Press(file, Qt::Key_J, u"j");
  // The exit hides the window, and since nothing was changed no save prompt appears, so no message
  // box was recorded.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !window.isVisible(); }, 3000));
  EXPECT_TRUE(platform.msgBoxes.empty());
}

// ---- Change handler -------------------------------------------------------------------------

TEST_F(MainWindowTest, FirstTypedCharacterEnablesTheTextItemsAndDeletingTheLastDisablesThem) {
  // Empty start: the text items are off and the document is unchanged.
  Start();
  ExpectTextItemsEnabled(false);
  EXPECT_FALSE(state.ActiveText->IsModified());

  // The first character enables all five text items at once and marks the document changed.
  QTest::keyClicks(Active(), "a");
  ExpectTextItemsEnabled(true);
  EXPECT_TRUE(state.ActiveText->IsModified());
  EXPECT_EQ(Active()->Text(), "a");

  QTest::keyClicks(Active(), "b");
  // Return inserts CR LF, so the text is "ab\r\n", four characters.
  QTest::keyClick(Active(), Qt::Key_Return);
  EXPECT_EQ(Active()->Text(), "ab\r\n");

  // Three backspaces empty those four characters: the first removes CR LF as one step, then b,
  // then a. Emptying the text disables the items again.
  for (int i = 0; i < 3; ++i) QTest::keyClick(Active(), Qt::Key_Backspace);
  ExpectTextItemsEnabled(false);
  EXPECT_TRUE(state.ActiveText->IsModified());  // deleting is an edit too
  EXPECT_EQ(Active()->Text(), "");
}

// The window must read the view's text when it saves rather than keep a copy from the last change.
TEST_F(MainWindowTest, TheWindowKeepsNoCopyOfTheTextASaveWritesWhatTheViewHolds) {
  Start();
  QTest::keyClicks(Active(), "hello");
  // Change the view behind the handler's back: a window that copied the text on the keystroke
  // would still save "hello".
  Active()->blockSignals(true);
  Active()->SetText("replaced");
  Active()->blockSignals(false);
  const QString path = dir.filePath("kept.txt");
  // The document is untitled, so the save goes through the fake Save As dialog, which takes this
  // queued answer.
  platform.saveAnswers.push_back(FileDialogResult{path, QStringLiteral("kept.txt")});
  ASSERT_TRUE(window.saveFile(false));
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // readAll compares the raw bytes, so the file holds exactly "replaced", with nothing added.
  EXPECT_EQ(saved.readAll(), "replaced");
}

// The changed mark is the view's own: an undo back to the file as loaded or saved clears it, and
// an edit made after undoing past that point can never come back to it.
TEST_F(MainWindowTest, ChangedFollowsTheUndoHistoryFromTheFileAsLoadedOrSaved) {
  // The file holds "file" and is loaded at start-up, unchanged.
  const QString path = WriteFile("doc.txt", "file");
  Start(path);
  EXPECT_FALSE(state.ActiveText->IsModified());
  // Start 4, length 0 places the caret after "file", so the typing appends to it.
  Active()->SetSelection(4, 0);
  QTest::keyClicks(Active(), "more");  // one word: one undo step
  EXPECT_TRUE(state.ActiveText->IsModified());
  // Undoing to the text as loaded clears the mark, and redoing sets it again.
  Active()->undo();
  EXPECT_EQ(Active()->Text(), "file");
  EXPECT_FALSE(state.ActiveText->IsModified());
  Active()->redo();
  EXPECT_TRUE(state.ActiveText->IsModified());

  // The save moves the clean point to "filemore".
  Action(window, "mnuFileSave")->trigger();
  EXPECT_FALSE(state.ActiveText->IsModified());
  Active()->undo();
  EXPECT_TRUE(state.ActiveText->IsModified());  // "file" is no longer what the file holds
  Active()->redo();
  EXPECT_FALSE(state.ActiveText->IsModified());

  // Undo to "file", then type "x", which drops the redo branch. Undoing the x returns to "file",
  // but "filemore" can no longer be reached, so the mark stays set.
  Active()->undo();
  QTest::keyClicks(Active(), "x");
  Active()->undo();
  EXPECT_EQ(Active()->Text(), "file");
  EXPECT_TRUE(state.ActiveText->IsModified());
  EXPECT_TRUE(platform.msgBoxes.empty());
}

// ---- Word wrap ------------------------------------------------------------------------------

TEST_F(MainWindowTest, WordWrapSwitchesTheModeKeepsTextChangedHistoryAndSelection) {
  // The window is shown so the visibility and scroll-bar checks reflect a laid-out view.
  Start();
  window.show();
  QTest::keyClicks(Active(), "one-two");
  // Start 3, length 4 selects "-two" in "one-two".
  Active()->SetSelection(3, 4);
  // The first pass turns word wrap on and the second turns it off, once with the changed mark set
  // and once with it clear. Each switch must keep the mark as it was.
  for (bool changed : {true, false}) {
    SCOPED_TRACE(changed);
    Active()->SetModified(changed);
    const bool wasWrapped = Action(window, "mnuFormatWrap")->isChecked();
    Action(window, "mnuFormatWrap")->trigger();
    EXPECT_EQ(Action(window, "mnuFormatWrap")->isChecked(), !wasWrapped);
    TextView* active = Active();
    // The view the window reports is the one Active returns, and it is still shown after the
    // switch.
    EXPECT_EQ(active, window.textView());
    EXPECT_TRUE(active->isVisible());
    EXPECT_EQ(active->WordWrap(), !wasWrapped);
    // Scroll bars: both without word wrap, the vertical one only with it.
    EXPECT_EQ(active->horizontalScrollBarPolicy(),
              wasWrapped ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(active->Text(), "one-two");
    EXPECT_EQ(active->SelStart(), 3);
    EXPECT_EQ(active->SelLength(), 4);
    EXPECT_EQ(state.ActiveText->IsModified(), changed);
    // The text is not empty, so the text items stay enabled through both switches.
    ExpectTextItemsEnabled(true);
  }
  // The typing before both switches is still one undo step away.
  QTest::keyClick(Active(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Active()->Text(), "");
}

TEST_F(MainWindowTest, TextEditedWithWordWrapStaysWhenItIsSwitchedOff) {
  Start();
  QTest::keyClicks(Active(), "first");
  Action(window, "mnuFormatWrap")->trigger();  // caret at the start
  // The switch left the caret at the start, so it is moved to the end before more is typed.
  Active()->SetSelection(Active()->TextLength(), 0);
  QTest::keyClicks(Active(), " second");
  Action(window, "mnuFormatWrap")->trigger();
  EXPECT_EQ(Active(), window.textView());
  EXPECT_EQ(Active()->Text(), "first second");
}

TEST_F(MainWindowTest, WordWrapAfterDecryptingShowsTheEditedTextNotTheFirstDecryption) {
  // AddKeyStream builds the encrypted content of "Secret notes" under the password pw.
  const QString path = WriteFile("notes.encr", AddKeyStream("Secret notes", "pw"));

  // The quoted path followed by password=pw lets start-up open the file without asking for the
  // password.
  Start(u'"' + path + QStringLiteral("\" password=pw"));
  EXPECT_EQ(Active()->Text(), "Secret notes");
  EXPECT_FALSE(state.ActiveText->IsModified());  // start-up filled the area by program

  Active()->SetSelection(Active()->TextLength(), 0);
  QTest::keyClicks(Active(), " edited");
  Action(window, "mnuFormatWrap")->trigger();
  EXPECT_TRUE(Active()->WordWrap());
  // The wrapped view shows the text as edited, not the decrypted text as it was first loaded.
  EXPECT_EQ(Active()->Text(), "Secret notes edited");
  EXPECT_TRUE(state.ActiveText->IsModified());
}

TEST_F(MainWindowTest, StartUpKeepsNullBytesInTheTextAndDrawsThemAsBlanks) {
  // The explicit length 3 keeps the NUL byte, which a plain C string would end at.
  const Bytes raw("a\0b", 3);
  const QString path = WriteFile("nul.txt", raw);
  Start(path);
  // The view holds all three bytes, the NUL included.
  EXPECT_EQ(Active()->Text(), raw);
  // Shown (and read to a screen reader) as a blank.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Active())->textInterface()->text(1, 2),
            QStringLiteral(" "));
  // Loading a file with a NUL still leaves the document unchanged, titles it with the file name,
  // and enables the text items, since the text has length 3.
  EXPECT_FALSE(state.ActiveText->IsModified());
  EXPECT_EQ(window.windowTitle(), "nul.txt - Kestrove");
  ExpectTextItemsEnabled(true);
}

// ---- Language -------------------------------------------------------------------------------

TEST_F(MainWindowTest, LanguageSwitchChangesCaptionsOnlyAndEachCarriesAnAccessKeyInBoth) {
  Start();
  // Typing one character and turning word wrap on gives a mix of enabled and disabled items and
  // one checked item, so the checks below cover every kind of state.
  QTest::keyClicks(Active(), "x");  // some items enabled, some not
  Action(window, "mnuFormatWrap")->trigger();
  struct Item {
    QAction* action;
    int row;
  };
  // Each row pairs an item with its row in the caption table. LangText(row, language) must give
  // the caption in both languages. Find Next uses row 55.
  const Item items[] = {
      {Menu(window, "mnuFile")->menuAction(), 1},   {Action(window, "mnuFileNew"), 2},
      {Action(window, "mnuFileOpen"), 3},             {Action(window, "mnuFileSave"), 4},
      {Action(window, "mnuFileSaveAs"), 5},           {Action(window, "mnuFileExit"), 6},
      {Menu(window, "mnuEdit")->menuAction(), 7},   {Action(window, "mnuEditPass"), 8},
      {Action(window, "mnuEditFind"), 9},             {Action(window, "mnuEditFindNext"), 55},
      {Action(window, "mnuEditGoTo"), 10},            {Action(window, "mnuEditTimeDate"), 11},
      {Menu(window, "mnuFormat")->menuAction(), 12}, {Action(window, "mnuFormatWrap"), 13},
      {Action(window, "mnuFormatFont"), 14},          {Menu(window, "mnuHelp")->menuAction(), 15},
      {Action(window, "mnuHelpAbout"), 16},           {Menu(window, "mnuHelpLanguage")->menuAction(), 17},
      {LanguageItem(window, 0), 18}, {LanguageItem(window, 1), 19},
  };
  struct Snapshot {
    QKeySequence shortcut;
    bool enabled, checked;
  };
  // The shortcut, enabled and checked state of each item before any switch. A language switch may
  // change only the captions.
  std::vector<Snapshot> before;
  for (const Item& item : items)
    before.push_back({item.action->shortcut(), item.action->isEnabled(), item.action->isChecked()});

  // Greek, then English, then Greek again, so each direction is checked at least once.
  for (int language : {1, 0, 1}) {
    SCOPED_TRACE(language);
    LanguageItem(window, language)->trigger();
    EXPECT_EQ(state.ui.language, language);
    EXPECT_TRUE(LanguageItem(window, language)->isChecked());
    EXPECT_FALSE(LanguageItem(window, 1 - language)->isChecked());
    for (size_t i = 0; i < std::size(items); ++i) {
      const Item& item = items[i];
      SCOPED_TRACE(item.row);
      EXPECT_EQ(item.action->text(), LangText(item.row, language));
      // QKeySequence::mnemonic is empty when a caption has no & access key, so every caption must
      // keep one in both languages.
      EXPECT_FALSE(QKeySequence::mnemonic(item.action->text()).isEmpty());
      EXPECT_EQ(item.action->shortcut(), before[i].shortcut);
      EXPECT_EQ(item.action->isEnabled(), before[i].enabled);
      // Rows 18 and 19 are the language items, whose checks are meant to move.
      if (item.row != 18 && item.row != 19) {
        EXPECT_EQ(item.action->isChecked(), before[i].checked);
      }
    }
  }
  // The last switch was to Greek, so the captions are Greek now.
  EXPECT_EQ(Action(window, "mnuFileNew")->text(), "&Δημιουργία");
  EXPECT_EQ(Menu(window, "mnuFile")->title(), "&Αρχείο");
  // Screen readers name the text area in the language too.
  QAccessibleInterface* area = QAccessible::queryAccessibleInterface(window.textView());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->text(QAccessible::Name), QStringLiteral("Έγγραφο"));
  LanguageItem(window, 0)->trigger();
  EXPECT_EQ(area->text(QAccessible::Name), LangText(TextRow::kTextAreaName, kEnglish));
  EXPECT_EQ(area->text(QAccessible::Name), QStringLiteral("Document"));
}

TEST_F(MainWindowTest, ChoosingTheCheckedLanguageAgainKeepsItChecked) {
  Start();
  // A plain checkable action would toggle itself off when triggered again, so the window must keep
  // English checked and leave the captions as they were.
  LanguageItem(window, 0)->trigger();  // a checkable item would uncheck itself
  EXPECT_TRUE(LanguageItem(window, 0)->isChecked());
  EXPECT_FALSE(LanguageItem(window, 1)->isChecked());
  EXPECT_EQ(Action(window, "mnuFileNew")->text(), "&New");
}

TEST_F(MainWindowTest, UntitledTitleFollowsTheLanguageAndAFileNameDoesNot) {
  struct Case {
    const char* fileName;  // nullptr: a new document
    const char* englishCaption;
    const char* greekCaption;
  };
  // A file's own name never gets translated, even one spelled like the untitled caption: a file
  // named "Untitled" stays "Untitled" under Greek captions.
  const Case cases[] = {
      {nullptr, "Untitled - Kestrove", "Ανώνυμο - Kestrove"},
      {"notes.txt", "notes.txt - Kestrove", "notes.txt - Kestrove"},
      // A file that happens to carry the word for a new document keeps its own name.
      {"Untitled", "Untitled - Kestrove", "Untitled - Kestrove"},
      {"Ανώνυμο", "Ανώνυμο - Kestrove", "Ανώνυμο - Kestrove"},
      {"untitled", "untitled - Kestrove", "untitled - Kestrove"},
  };
  // Each case gets its own state and fake platform, so one case's document and messages cannot
  // leak into the next. The fixture's settings are shared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName ? c.fileName : "(new)");
    EditorState caseState;
    FakePlatform casePlatform;
    MainWindow w(caseState, casePlatform, settings);
    w.Load({});
    // Dropping the file onto the window is what gives the document its name. In the new-document
    // case nothing is dropped.
    if (c.fileName) Drop(&w, {WriteFile(QString::fromUtf8(c.fileName), "text")});
    LanguageItem(w, 1)->trigger();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.greekCaption));
    LanguageItem(w, 0)->trigger();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.englishCaption));
    // The document is untitled only in the case where no file was dropped.
    EXPECT_EQ(caseState.document.IsUntitled(), c.fileName == nullptr);
  }
}

TEST_F(MainWindowTest, StartUpInGreekReportsAMissingFileInGreekAndEndsGreek) {
  // A stored Language value of "1" starts the window in Greek.
  settings.WriteSetting("Sorrelwick", "Settings", "Language", "1");
  const QString missing = dir.filePath("gone.txt");
  Start(missing);

  // A missing file gives exactly one message, in Greek, with the path in quotes, an OK button and
  // an exclamation icon.
  ASSERT_EQ(platform.msgBoxes.size(), 1u);
  EXPECT_EQ(platform.msgBoxes[0].prompt, "Το αρχείο \"" + missing + "\" δεν υπάρχει.");
  EXPECT_EQ(platform.msgBoxes[0].title, "Το αρχείο δε βρέθηκε");
  EXPECT_EQ(platform.msgBoxes[0].style, MsgBoxStyle(MsgBoxButtons::kOK, MsgBoxIcon::kExclamation));
  // The document stays untitled, so the title is the Greek untitled caption, yet the path given on
  // the command line is still recorded.
  EXPECT_TRUE(state.document.IsUntitled());
  EXPECT_EQ(window.windowTitle(), kGreekUntitled + " - Kestrove");
  EXPECT_EQ(state.document.Path(), missing);
  EXPECT_EQ(state.ui.language, 1);
  EXPECT_TRUE(LanguageItem(window, 1)->isChecked());
  EXPECT_FALSE(LanguageItem(window, 0)->isChecked());
  EXPECT_EQ(Menu(window, "mnuEdit")->title(), "&Επεξεργασία");
}

TEST_F(MainWindowTest, StartUpWithTheStoredLanguageOneAndAFileKeepsTheFileName) {
  settings.WriteSetting("Sorrelwick", "Settings", "Language", "1");
  // An existing file gives no message, the title carries its name, and the menus are still in
  // Greek.
  Start(WriteFile("report.txt", "abc"));
  EXPECT_TRUE(platform.msgBoxes.empty());
  EXPECT_EQ(window.windowTitle(), "report.txt - Kestrove");
  EXPECT_EQ(Menu(window, "mnuFormat")->title(), "&Μορφή");
}

// ---- Dropped files --------------------------------------------------------------------------

TEST_F(MainWindowTest, DropOnTheWindowOrTheTextViewLoadsTheFirstFileOfTheList) {
  // Target 0 is the window, target 1 is the view's viewport without word wrap, and target 2 is the
  // viewport with word wrap on. Each pass builds its own window and state.
  for (int target = 0; target < 3; ++target) {
    SCOPED_TRACE(target);
    EditorState s;
    FakePlatform p;
    MainWindow w(s, p, settings);
    w.Load({});
    if (target == 2) Action(w, "mnuFormatWrap")->trigger();  // the view with word wrap
    // Each pass sets up an edit, a search text and both passwords, and the fake prompt answers No
    // so the edit is dropped without saving.
    QTest::keyClicks(w.textView(), "old");
    w.Search().Terms().findWhat = "needle";
    SetDecryptionPassword(s.document, "a");
    SetEncryptionPassword(s.document, "b");
    p.msgBoxAnswers = {MsgBoxAnswer::kNo};  // the edit is not saved
    // The upper-case .ENCR extension must still be taken as the encrypted format, and the file
    // content includes a NUL byte.
    const QString first = WriteFile("first.ENCR", Bytes("one\0two", 7));
    const QString second = WriteFile("second.txt", "second");
    // Over the text, a drag goes to the view's viewport.
    QWidget* widget = target == 0 ? static_cast<QWidget*>(&w) : w.textView()->viewport();
    Drop(widget, {first, second});

    ASSERT_EQ(p.msgBoxes.size(), 1u);  // asked once about the edit
    EXPECT_EQ(p.msgBoxes[0].style, MsgBoxStyle(MsgBoxButtons::kYesNoCancel, MsgBoxIcon::kExclamation));
    // Only the first of the two dropped files is loaded.
    EXPECT_EQ(s.document.Path(), first);
    // The view holds the file's seven bytes exactly.
    EXPECT_EQ(w.textView()->Text(), Bytes("one\0two", 7));
    EXPECT_FALSE(s.ActiveText->IsModified());
    EXPECT_FALSE(s.document.IsSaved());
    // Both passwords are cleared by the load, while the search text survives it.
    EXPECT_TRUE(s.document.DecryptionPassword().empty());
    EXPECT_TRUE(s.document.EncryptionPassword().empty());
    EXPECT_EQ(FormatOfPath(s.document.Path()), FileFormat::kEncr);
    EXPECT_EQ(w.windowTitle(), "first.ENCR - Kestrove");
    EXPECT_EQ(w.Search().Terms().findWhat, "needle");  // a drop keeps the search text
  }
}

TEST_F(MainWindowTest, DropThatCannotBeReadOrIsRefusedChangesNothing) {
  const QString folder = dir.filePath("folder");
  // A folder, a missing path and a file with no permissions each give a different read error.
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString unreadable = WriteFile("locked.txt", "secret");
  QFile::setPermissions(unreadable, QFileDevice::Permissions());
  // If the file opens anyway, permissions do not bind this user, and the EACCES case is skipped.
  const bool runningAsRoot = QFile(unreadable).open(QIODevice::ReadOnly);  // root reads anything

  const QString current = WriteFile("current.txt", "current");
  Start(current);
  // The text becomes "+current" and is marked changed, so every drop first asks about saving.
  QTest::keyClicks(Active(), "+");
  const QString other = WriteFile("other.txt", "other");

  struct Case {
    QString path;
    bool answer;  // what the save prompt answers
    bool skip;
    int error;  // the reason shown; 0: no message (the prompt said stop)
  };
  // With answer true, the prompt gets No and the read error is then shown, for example EISDIR for
  // the folder. With answer false, the prompt gets Cancel and nothing else is shown.
  const Case cases[] = {{folder, true, false, EISDIR},
                        {dir.filePath("missing.txt"), true, false, ENOENT},
                        {unreadable, true, runningAsRoot, EACCES},
                        {other, false, false, 0}};
  for (const Case& c : cases) {
    if (c.skip) continue;
    SCOPED_TRACE(c.path.toStdString());
    // The box list is cleared for each case so the counts below cover one drop only. The queued
    // answers are used in order, so the OK is needed only when an error box appears.
    platform.msgBoxes.clear();
    // The prompt about the edit first: No goes on without saving, Cancel stops the drop.
    platform.msgBoxAnswers = {c.answer ? MsgBoxAnswer::kNo : MsgBoxAnswer::kCancel,
                              MsgBoxAnswer::kOK};
    Drop(&window, {c.path});
    ASSERT_EQ(platform.msgBoxes.size(), c.error == 0 ? 1u : 2u);
    EXPECT_EQ(platform.msgBoxes[0].style, MsgBoxStyle(MsgBoxButtons::kYesNoCancel, MsgBoxIcon::kExclamation));
    if (c.error != 0) {
      // The error text is the path, a blank line, and the description of the errno value.
      EXPECT_EQ(platform.msgBoxes[1].prompt,
                c.path + "\n\n" + FileErrorFromErrno(c.error).description);
      EXPECT_EQ(platform.msgBoxes[1].style, MsgBoxStyle(MsgBoxButtons::kOK, MsgBoxIcon::kCritical));
      EXPECT_EQ(platform.msgBoxes[1].title, "Kestrove");
    }
    // In every case the current file stays loaded, with its edit and the changed mark.
    EXPECT_EQ(state.document.Path(), current);
    EXPECT_EQ(Active()->Text(), "+current");
    EXPECT_TRUE(state.ActiveText->IsModified());
    // The edit is still there, and the caption says so.
    EXPECT_EQ(ShownCaption(window), "*current.txt - Kestrove");
  }
}

TEST_F(MainWindowTest, DropWithoutLocalFilesIsIgnored) {
  Start();
  QMimeData mime;
  // The only URL is a web address, not a local file, so the window has nothing to open.
  mime.setUrls({QUrl("https://example.invalid/file.txt")});
  QTest::keyClicks(Active(), "edited");  // a drop that went ahead would ask about this
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  // No save prompt appeared despite the edit, so the drop was ignored before any prompt could be
  // shown.
  EXPECT_TRUE(platform.msgBoxes.empty());
  EXPECT_TRUE(state.document.Path().isEmpty());
}

// Text dragged onto the text is inserted where it lands; only files are the window's to open.
TEST_F(MainWindowTest, TextDroppedOnTheTextIsInsertedThere) {
  Start();
  QTest::keyClicks(Active(), "edited");
  QMimeData mime;
  mime.setText(QStringLiteral("dropped "));
  QWidget* viewport = Active()->viewport();
  QDragEnterEvent enter(QPoint(1, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  // The viewport accepts a text drag, which a real drag needs before it can drop.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(1, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  EXPECT_TRUE(platform.msgBoxes.empty());
  // The point (1, 5) is at the left edge of the first line, so "dropped " lands before "edited".
  EXPECT_EQ(Active()->Text(), "dropped edited");
  EXPECT_TRUE(state.document.Path().isEmpty());
}

// ---- Resize ---------------------------------------------------------------------------------

TEST_F(MainWindowTest, ResizeKeepsTheVisibleAreaFillingTheClientAreaAndRecordsBoundsInTwips) {
  Start();
  window.show();
  // The geometry checks need the window shown and laid out, so the test stops here if it is never
  // exposed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The odd size 301 by 207 checks the rounding: whatever fractional twips the conversion gives
  // are rounded to the nearest whole.
  for (QSize size : {QSize(640, 480), QSize(301, 207)}) {
    window.resize(size);
    QCoreApplication::processEvents();
    // The central widget spans the full width and reaches the bottom edge, since the last pixel
    // row is height - 1, and the view fills it exactly.
    const QRect client = window.centralWidget()->geometry();
    EXPECT_EQ(client.width(), window.width());
    EXPECT_EQ(client.bottom(), window.height() - 1);
    EXPECT_EQ(Active()->size(), client.size());
    const BoundsTwips b = window.NormalBounds();
    // The stored bounds are the window's pixel size and position converted to twips and rounded
    // with lround.
    EXPECT_EQ(b.width, double(std::lround(PixelsToTwipsX(window.width(), &window))));
    EXPECT_EQ(b.height, double(std::lround(PixelsToTwipsY(window.height(), &window))));
    EXPECT_EQ(b.left, double(std::lround(PixelsToTwipsX(window.x(), &window))));
  }
  const BoundsTwips kept = window.NormalBounds();
  // With nothing to save, the close goes ahead without a prompt and the window reports it is
  // closed.
  ASSERT_TRUE(window.close());  // nothing to save: the close goes ahead
  ASSERT_TRUE(window.Closed());
  window.resize(500, 400);
  QCoreApplication::processEvents();
  // A resize after the close leaves the recorded bounds as they were at the close.
  EXPECT_EQ(window.NormalBounds(), kept);
}

}  // namespace

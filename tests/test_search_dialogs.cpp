// Find, Find Next and Go To driven through the main window's menu and the two dialogs,
// offscreen, with the fake platform answering message boxes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <set>

#include "core/CodePage.h"
#include "forms/windows/BalloonTip.h"
#include "forms/windows/SearchCommands.h"
#include "textview/widget/TextView.h"
#include "forms/windows/FindDialog.h"
#include "forms/windows/GoToDialog.h"
#include "forms/windows/MainWindow.h"
#include "forms/windows/ReplaceDialog.h"
#include "lang/KeyboardLetters.h"
#include "lang/LangText.h"
#include "support/FakePlatform.h"
#include "support/JobGate.h"
#include "support/WindowActions.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Twips.h"
#include "support/MemorySettingsStore.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace kestrove;

namespace {

using Span = std::pair<std::int64_t, std::int64_t>;
Span Sel(std::int64_t start, std::int64_t length) { return {start, length}; }

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.Load({});
    window.resize(600, 400);
    window.show();
  }

  void SetText(const Bytes& text, std::int64_t caret = 0) {
    Active()->SetText(text);
    Active()->SetSelection(caret, 0);
  }

  TextView* Active() { return window.textView(); }
  SearchTerms& Terms() { return window.Search().Terms(); }
  // The find dialog while it is open.
  FindDialog* OpenFind() { return window.findChild<SearchCommands*>()->OpenFindDialog(); }
  // Edit > Find...
  void ShowFind() { Action(window, "mnuEditFind")->trigger(); }
  Span Selection() {
    return {Active()->SelStart(), Active()->SelLength()};
  }

  // Lets the dialog's deferred deletion run.
  static void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  EditorState state;
  FakePlatform platform;
  MemorySettingsStore settings;
  MainWindow window{state, platform, settings};
};

// ---- Find ------------------------------------------------------------------------------------

TEST_F(SearchTest, FindNextWithAnEmptySearchOpensTheDialogInItsFirstState) {
  SetText("some text");
  Action(window, "mnuEditFindNext")->trigger();
  FindDialog* dialog = OpenFind();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->parentWidget(), &window);
  EXPECT_TRUE(dialog->txtFind()->text().isEmpty());
  EXPECT_TRUE(dialog->optDirection(1)->isChecked());
  EXPECT_FALSE(dialog->chkCase()->isChecked());
  EXPECT_FALSE(dialog->cmdFind()->isEnabled());
  EXPECT_TRUE(platform.msgBoxes.empty());
  // A search text of blanks only keeps Find Next disabled, and F3 still opens the dialog.
  QTest::keyClicks(dialog->txtFind(), "   ");
  EXPECT_FALSE(dialog->cmdFind()->isEnabled());
  EXPECT_EQ(Terms().findWhat, "   ");
  dialog->close();
  Settle();
  EXPECT_EQ(OpenFind(), nullptr);
  Action(window, "mnuEditFindNext")->trigger();
  ASSERT_NE(OpenFind(), nullptr);
  EXPECT_EQ(OpenFind()->txtFind()->text(), "   ");
  EXPECT_TRUE(platform.msgBoxes.empty());
}

TEST_F(SearchTest, DialogTakesItsTextsSizeAndPlaceAtLoad) {
  state.ui.language = kGreek;
  SetText("x");
  ShowFind();
  FindDialog* dialog = OpenFind();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), LangText(20, kGreek));
  EXPECT_EQ(dialog->fraDirection()->title(), LangText(23, kGreek));
  EXPECT_EQ(dialog->optDirection(0)->text(), LangText(24, kGreek));
  EXPECT_EQ(dialog->cmdFind()->text(), LangText(55, kGreek));
  EXPECT_EQ(dialog->cmdCancel()->text(), LangText(54, kGreek));
  EXPECT_TRUE(dialog->cmdFind()->isDefault());
  // The Greek captions are wider than the English ones; none of them is cut off.
  for (QWidget* caption : std::initializer_list<QWidget*>{
           dialog->lblFindWhat(), dialog->chkCase(), dialog->optDirection(0),
           dialog->optDirection(1)})
    EXPECT_LE(caption->sizeHint().width(), caption->width()) << caption->metaObject()->className();
  EXPECT_EQ(dialog->size(), TwipsToPixelsSize(5895, 1515, &window));
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  // Its left edge lines up with the text area; it opens just below the area's top.
  const QPoint area = window.centralWidget()->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(dialog->pos().x(), area.x());
  EXPECT_GE(dialog->pos().y(), window.pos().y() + TwipsToPixelsY(375, &window));
  EXPECT_LE(dialog->pos().y(), area.y() + TwipsToPixelsY(375, &window));
}

TEST_F(SearchTest, SearchFromTheDialogSelectsMatchesAndF3RepeatsWithoutTheDialog) {
  SetText("aaaa");
  ShowFind();
  FindDialog* dialog = OpenFind();
  QTest::keyClicks(dialog->txtFind(), "aa");
  EXPECT_TRUE(dialog->cmdFind()->isEnabled());
  dialog->cmdFind()->click();
  EXPECT_EQ(Selection(), Sel(0, 2));
  // Enter works the default button.
  QTest::keyClick(dialog->txtFind(), Qt::Key_Return);
  EXPECT_EQ(Selection(), Sel(2, 2));
  EXPECT_TRUE(dialog->isVisible());
  dialog->cmdFind()->click();
  ASSERT_EQ(platform.msgBoxes.size(), 1u);
  EXPECT_EQ(platform.msgBoxes[0].prompt, "Cannot find \"aa\"");
  EXPECT_EQ(platform.msgBoxes[0].title, "Kestrove");
  EXPECT_EQ(platform.msgBoxes[0].style, MsgBoxStyle(MsgBoxButtons::kOK, MsgBoxIcon::kInformation));
  EXPECT_EQ(Selection(), Sel(2, 2));

  // F3 goes on from wherever the caret now is, and does not show the dialog.
  dialog->cmdCancel()->click();
  Settle();
  Active()->SetSelection(1, 0);
  Action(window, "mnuEditFindNext")->trigger();
  EXPECT_EQ(Selection(), Sel(1, 2));
  EXPECT_EQ(OpenFind(), nullptr);
}

TEST_F(SearchTest, DirectionTakesEffectOnTheClick) {
  SetText("abcabc", 6);
  ShowFind();
  FindDialog* dialog = OpenFind();
  QTest::keyClicks(dialog->txtFind(), "abc");
  dialog->optDirection(0)->click();
  EXPECT_EQ(Terms().settings.direction, SearchDirection::kUp);
  dialog->cmdCancel()->click();
  Settle();
  Action(window, "mnuEditFindNext")->trigger();
  EXPECT_EQ(Selection(), Sel(3, 3));
  Action(window, "mnuEditFindNext")->trigger();
  EXPECT_EQ(Selection(), Sel(0, 3));
  Action(window, "mnuEditFindNext")->trigger();
  EXPECT_EQ(platform.msgBoxes.size(), 1u);
  // The next opening shows Up.
  ShowFind();
  EXPECT_TRUE(OpenFind()->optDirection(0)->isChecked());
  EXPECT_EQ(OpenFind()->txtFind()->selectedText(), "abc");
}

TEST_F(SearchTest, MatchCaseTakesEffectOnlyWhenASearchStarts) {
  SetText("xx Hello");
  ShowFind();
  FindDialog* dialog = OpenFind();
  QTest::keyClicks(dialog->txtFind(), "hello");
  dialog->chkCase()->setChecked(true);
  dialog->cmdCancel()->click();
  Settle();
  EXPECT_FALSE(Terms().settings.MatchCase());
  Action(window, "mnuEditFindNext")->trigger();
  EXPECT_EQ(Selection(), Sel(3, 5));

  // Checked and searched from the dialog: now the case counts, for F3 as well.
  Active()->SetSelection(0, 0);
  ShowFind();
  dialog = OpenFind();
  EXPECT_FALSE(dialog->chkCase()->isChecked());
  dialog->chkCase()->setChecked(true);
  dialog->cmdFind()->click();
  EXPECT_TRUE(Terms().settings.MatchCase());
  ASSERT_EQ(platform.msgBoxes.size(), 1u);
  EXPECT_EQ(Selection(), Sel(0, 0));
  Action(window, "mnuEditFindNext")->trigger();
  EXPECT_EQ(platform.msgBoxes.size(), 2u);
}

TEST_F(SearchTest, MenuNeverReadsTheOpenDialog) {
  SetText("one two one");
  ShowFind();
  FindDialog* dialog = OpenFind();
  QTest::keyClicks(dialog->txtFind(), "two");
  // The menu takes the search text, which File > New empties even while the dialog shows a text.
  dialog->chkCase()->setChecked(true);
  Terms().findWhat = QStringLiteral("one");
  Action(window, "mnuEditFindNext")->trigger();
  EXPECT_EQ(Selection(), Sel(0, 3));
  // Find... again puts the search text back into the open dialog, wholly selected.
  ShowFind();
  EXPECT_EQ(OpenFind(), dialog);
  EXPECT_EQ(dialog->txtFind()->text(), "one");
  EXPECT_EQ(dialog->txtFind()->selectedText(), "one");
}

TEST_F(SearchTest, NotFoundMessageInGreekAndForTextOutsideTheCodePage) {
  state.ui.language = kGreek;
  SetText(CodePage::Encode(u"καλή μέρα ?"));
  Terms().findWhat = QStringLiteral(" ΜΈΡΑ");
  Action(window, "mnuEditFindNext")->trigger();
  EXPECT_EQ(Selection(), Sel(4, 5));
  Terms().findWhat = QStringLiteral("Ж");
  Action(window, "mnuEditFindNext")->trigger();
  ASSERT_EQ(platform.msgBoxes.size(), 1u);
  EXPECT_EQ(platform.msgBoxes[0].prompt, QStringLiteral("Δε βρέθηκε το \"Ж\""));
  EXPECT_EQ(platform.msgBoxes[0].title, "Kestrove");
  EXPECT_EQ(Selection(), Sel(4, 5));
}

TEST_F(SearchTest, FindNextSearchesTheTextAsItIsNow) {
  SetText("abc", 3);
  QTest::keyClicks(Active(), " new");
  Active()->SetSelection(0, 0);
  Terms().findWhat = QStringLiteral("new");
  Action(window, "mnuEditFindNext")->trigger();
  EXPECT_EQ(Selection(), Sel(4, 3));
  // Word wrap keeps the selection; the next search starts from it.
  Action(window, "mnuFormatWrap")->trigger();
  ASSERT_EQ(state.ActiveText, static_cast<TextBox*>(window.textView()));
  EXPECT_EQ(Selection(), Sel(4, 3));
  Active()->SetSelection(0, 0);
  Action(window, "mnuEditFindNext")->trigger();
  EXPECT_EQ(window.textView()->SelStart(), 4);
  EXPECT_EQ(window.textView()->SelLength(), 3);
  EXPECT_TRUE(platform.msgBoxes.empty());
}

// A search of a large text runs on the window's job runner: once it takes a while a progress
// window shows how far it has got with the text read-only, and Esc there stops the search with
// the selection as it was and no message. Left alone, the same search selects the match.
TEST_F(SearchTest, ALongSearchShowsItsProgressAndEscStopsItChangingNothing) {
  window.findChild<SearchCommands*>()->Finding().inBackgroundFrom = 0;
  BackgroundJob& job = window.Files().Age().Job();
  job.SetProgressDelay(0);
  auto gate = std::make_shared<JobGate>();
  job.SetWorkerHook(JobGate::HookFor(gate));
  SetText("abc needle abc", 2);
  ShowFind();
  FindDialog* dialog = OpenFind();
  QTest::keyClicks(dialog->txtFind(), "needle");

  QString title;
  int barMaximum = -1;
  bool readOnly = false;
  QTimer::singleShot(0, [&] {
    QProgressDialog* progress = nullptr;
    const bool shown = QTest::qWaitFor([&] {
      progress = window.findChild<QProgressDialog*>(QStringLiteral("jobProgress"));
      return progress && progress->isVisible();
    });
    if (shown) {
      title = progress->windowTitle();
      barMaximum = progress->findChild<QProgressBar*>()->maximum();
      readOnly = Active()->IsReadOnly();
      QTest::keyClick(progress, Qt::Key_Escape);
    }
    gate->Release();
  });
  dialog->cmdFind()->click();
  EXPECT_EQ(title, LangText(TextRow::kFinding, kEnglish));
  EXPECT_EQ(barMaximum, 1000);
  EXPECT_TRUE(readOnly);
  EXPECT_EQ(Selection(), Sel(2, 0));
  EXPECT_TRUE(platform.msgBoxes.empty());
  EXPECT_FALSE(Active()->IsReadOnly());

  gate->Release();
  dialog->cmdFind()->click();
  EXPECT_EQ(Selection(), Sel(4, 6));
  EXPECT_TRUE(platform.msgBoxes.empty());
}

TEST_F(SearchTest, FindButtonSearchesForWhatTheBoxShowsAfterNew) {
  SetText("say hello");
  ShowFind();
  FindDialog* dialog = OpenFind();
  QTest::keyClicks(dialog->txtFind(), "hello");
  // File > New empties the search text and the text; the open dialog still shows "hello".
  Active()->SetModified(false);  // nothing to ask about
  Action(window, "mnuFileNew")->trigger();
  EXPECT_TRUE(Terms().findWhat.isEmpty());
  ASSERT_EQ(OpenFind(), dialog);
  QTest::keyClicks(Active(), "hello there");
  Active()->SetSelection(0, 0);
  dialog->cmdFind()->click();
  EXPECT_TRUE(platform.msgBoxes.empty());
  EXPECT_EQ(Selection(), Sel(0, 5));
  EXPECT_EQ(Terms().findWhat, "hello");
}

// A match that comes to lie under the open dialog is scrolled out from under it, as little as
// it takes; the dialog does not move.
TEST_F(SearchTest, MatchUnderTheDialogIsScrolledClearOfIt) {
  Bytes text;
  for (int line = 1; line <= 80; ++line) text += "line " + std::to_string(line) + "\r\n";
  SetText(text);
  ShowFind();
  FindDialog* dialog = OpenFind();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  const QPoint placed = dialog->pos();
  const auto selectionOnScreen = [&] {
    const QRect local = Active()->SelectionRect();
    return QRect(Active()->viewport()->mapToGlobal(local.topLeft()), local.size());
  };
  const QRect viewport(Active()->viewport()->mapToGlobal(QPoint(0, 0)), Active()->viewport()->size());
  QScrollBar* bar = Active()->verticalScrollBar();
  for (const char* target : {"line 33\r", "line 35\r", "line 37\r"}) {
    SCOPED_TRACE(target);
    dialog->txtFind()->setText(QString::fromLatin1(target));
    // Lines 31 on at the top of the area: the match lands under the dialog.
    Active()->SetSelection(0, 0);
    bar->setValue(30);
    Active()->SetSelection(Active()->PositionAt(QPoint(1, 1)), 0);
    dialog->cmdFind()->click();
    ASSERT_GT(Selection().second, 0);
    EXPECT_FALSE(selectionOnScreen().intersects(dialog->frameGeometry()));
    EXPECT_TRUE(viewport.contains(selectionOnScreen()));
    EXPECT_EQ(dialog->pos(), placed);
  }
  // A match in the first lines cannot scroll out from under a dialog over the area's top: the
  // area makes room above its text until the dialog closes.
  for (const char* target : {"line 1\r", "line 6\r"}) {
    SCOPED_TRACE(target);
    dialog->txtFind()->setText(QString::fromLatin1(target));
    Active()->SetSelection(0, 0);
    bar->setValue(0);
    dialog->cmdFind()->click();
    ASSERT_GT(Selection().second, 0);
    EXPECT_FALSE(selectionOnScreen().intersects(dialog->frameGeometry()));
    EXPECT_GT(Active()->TopRoom(), 0);
    EXPECT_EQ(dialog->pos(), placed);
  }
  const QRect viewportWithRoom(Active()->viewport()->mapToGlobal(QPoint(0, 0)),
                               Active()->viewport()->size());
  EXPECT_TRUE(viewportWithRoom.contains(selectionOnScreen()));

  // A match that shows clear of the dialog already is not scrolled.
  dialog->txtFind()->setText("line 30");
  Active()->SetSelection(0, 0);
  bar->setValue(20);
  Active()->SetSelection(Active()->PositionAt(QPoint(1, 1)), 0);
  dialog->cmdFind()->click();
  EXPECT_EQ(bar->value(), 20);
  EXPECT_FALSE(selectionOnScreen().intersects(dialog->frameGeometry()));
  EXPECT_EQ(Active()->TopRoom(), 0);

  // Room made for the dialog goes when it closes.
  dialog->txtFind()->setText("line 2");
  Active()->SetSelection(0, 0);
  bar->setValue(0);
  dialog->cmdFind()->click();
  EXPECT_GT(Active()->TopRoom(), 0);
  dialog->close();
  Settle();
  EXPECT_EQ(Active()->TopRoom(), 0);
}

// ---- Go To -----------------------------------------------------------------------------------

class GoToTest : public SearchTest {
 protected:
  // Opens the dialog without a nested loop of its own.
  std::unique_ptr<GoToDialog> Open() {
    auto dialog = std::make_unique<GoToDialog>(state, platform, &window);
    dialog->show();
    return dialog;
  }

  void EnterAndOK(GoToDialog& dialog, const QString& entry) {
    dialog.txtLine()->setText(entry);  // as a paste would, past the key filter
    dialog.cmdOK()->click();
  }
};

TEST_F(GoToTest, ProposesAndMovesTheCaret) {
  SetText("ab\r\ncd\r\nef", 4);
  auto dialog = Open();
  EXPECT_EQ(platform.busyDepth, 0);
  EXPECT_EQ(dialog->windowTitle(), "GoTo Line");
  EXPECT_EQ(dialog->txtLine()->text(), "2");
  EXPECT_EQ(dialog->txtLine()->selectedText(), "2");
  for (QWidget* w : std::initializer_list<QWidget*>{dialog->lblLineNumber(), dialog->txtLine(),
                                                    dialog->cmdOK(), dialog->cmdCancel()})
    EXPECT_TRUE(w->isVisible());
  EnterAndOK(*dialog, "3");
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(Selection(), Sel(8, 0));
  EXPECT_TRUE(platform.msgBoxes.empty());

  // With a selection, its start decides; the end of "ab" is still line 1.
  Active()->SetSelection(2, 5);
  dialog = Open();
  EXPECT_EQ(dialog->txtLine()->text(), "1");
  EnterAndOK(*dialog, " 2 ");
  EXPECT_EQ(Selection(), Sel(4, 0));
}

// The caption of the line box ends clear of the box in both languages ("Αριθ. γραμμής:" is
// the wider one).
// Lines as the view shows them, whichever break ends them: the proposal is the caret's line and
// every line from 1 to the last is reached, the one past it refused.
TEST_F(GoToTest, ReachesEveryLineShownWhateverBreaksEndThem) {
  struct Case {
    const char* what;
    Bytes text;
    std::vector<std::int64_t> starts;  // where each line shown begins
  };
  const Case cases[] = {
      {"LF", "ab\ncd\n\nef", {0, 3, 6, 7}},
      {"CR LF", "ab\r\ncd\r\n\r\nef", {0, 4, 8, 10}},
      {"CR", "ab\rcd\r\ref", {0, 3, 6, 7}},
      {"mixed", "ab\ncd\r\ne\rf\r", {0, 3, 7, 9, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t line = 0; line < c.starts.size(); ++line) {
      SetText(c.text, c.starts[line]);
      auto dialog = Open();
      EXPECT_EQ(dialog->txtLine()->text(), QString::number(line + 1));
      const size_t target = c.starts.size() - 1 - line;  // from the other end
      EnterAndOK(*dialog, QString::number(target + 1));
      EXPECT_EQ(Selection(), Sel(c.starts[target], 0));
    }
    platform.msgBoxes.clear();
    auto dialog = Open();
    EnterAndOK(*dialog, QString::number(c.starts.size() + 1));
    EXPECT_EQ(platform.msgBoxes.size(), 1u);
  }
}

TEST_F(GoToTest, LineNumberCaptionKeepsClearOfTheBox) {
  for (const int language : {kEnglish, kGreek}) {
    SCOPED_TRACE(language);
    state.ui.language = Language(language);
    auto dialog = Open();
    const QLabel* label = dialog->lblLineNumber();
    EXPECT_EQ(label->text(), LangText(39, language));
    const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
    EXPECT_GE(dialog->txtLine()->x() - textEnd, label->fontMetrics().horizontalAdvance(u' '));
  }
}

TEST_F(GoToTest, EntriesOutsideTheLinesGiveTheMessageAndAreSelected) {
  SetText("ab\r\ncd\r\nef");
  auto dialog = Open();
  const QString entries[] = {"0", "", "4", "99999999999", "-1", "2.0", "1,0", "+2", "2 3"};
  for (const QString& entry : entries) {
    SCOPED_TRACE(entry.toStdString());
    platform.msgBoxes.clear();
    EnterAndOK(*dialog, entry);
    ASSERT_EQ(platform.msgBoxes.size(), 1u);
    EXPECT_EQ(platform.msgBoxes[0].prompt, "Line number out of range");
    EXPECT_EQ(platform.msgBoxes[0].title, "GoTo Line");
    EXPECT_EQ(platform.msgBoxes[0].style, MsgBoxStyle(MsgBoxButtons::kOK));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->txtLine()->selectedText(), entry);
    EXPECT_EQ(Selection(), Sel(0, 0));
  }
}

TEST_F(GoToTest, EmptyTextHasOneLine) {
  SetText("");
  auto dialog = Open();
  EXPECT_EQ(dialog->txtLine()->text(), "1");
  EnterAndOK(*dialog, "2");
  EXPECT_EQ(platform.msgBoxes.size(), 1u);
  EnterAndOK(*dialog, "1");
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(Selection(), Sel(0, 0));
}

TEST_F(GoToTest, KeyFilterRefusesAnythingButDigitsWithABalloon) {
  SetText("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12");
  auto dialog = Open();
  QLineEdit* box = dialog->txtLine();
  box->setFocus();
  box->setText("1");
  box->end(false);
  QTest::keyClick(box, Qt::Key_A);
  EXPECT_EQ(box->text(), "1");
  auto balloons = box->findChildren<BalloonTip*>();
  ASSERT_EQ(balloons.size(), 1);
  EXPECT_TRUE(balloons[0]->isVisible());
  EXPECT_EQ(balloons[0]->Title(), "Unacceptable Character");
  EXPECT_EQ(balloons[0]->Text(), "You can only type a number here.");
  EXPECT_EQ(balloons[0]->Icon(), BalloonIcon::kError);
  EXPECT_TRUE(balloons[0]->windowFlags() & Qt::ToolTip);

  // Digits and backspace edit as usual, and the next key ends the balloon.
  QTest::keyClick(box, Qt::Key_2);
  EXPECT_FALSE(balloons[0]->isVisible());
  EXPECT_EQ(box->text(), "12");
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->text(), "1");

  // Blanks, signs and control characters are refused alike; keys that type nothing pass.
  QApplication::clipboard()->setText(QStringLiteral("99"));
  for (auto [key, modifiers] : {std::pair{Qt::Key_Space, Qt::NoModifier},
                                std::pair{Qt::Key_Minus, Qt::NoModifier},
                                std::pair{Qt::Key_V, Qt::ControlModifier}}) {
    QTest::keyClick(box, key, modifiers);
    EXPECT_EQ(box->text(), "1") << key;
  }
  QTest::keyClick(box, Qt::Key_Home);
  QTest::keyClick(box, Qt::Key_3);
  EXPECT_EQ(box->text(), "31");
  EXPECT_EQ(platform.msgBoxes.size(), 0u);
}

// Delete as X11 delivers it carries the text U+007F, on the main block and on the keypad; it
// deletes and raises no balloon.
TEST_F(GoToTest, DeleteAsX11DeliversItEdits) {
  SetText("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12");
  auto dialog = Open();
  QLineEdit* box = dialog->txtLine();
  box->setFocus();
  box->setText("123");
  for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier),
                                                Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
    box->home(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, modifiers, QString(QChar(0x7F)));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, modifiers, QString(QChar(0x7F)));
    QApplication::sendEvent(box, &release);
  }
  EXPECT_EQ(box->text(), "3");
  const auto balloons = box->findChildren<BalloonTip*>();
  for (const BalloonTip* balloon : balloons) EXPECT_FALSE(balloon->isVisible());
  // A control character that is typed is still refused.
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "3");
  const auto refused = box->findChildren<BalloonTip*>();
  ASSERT_EQ(refused.size(), 1);
  EXPECT_TRUE(refused[0]->isVisible());
}

TEST_F(GoToTest, MenuOpensTheDialogModally) {
  SetText("ab\r\ncd\r\nef");
  bool seen = false;
  QTimer::singleShot(0, &window, [&] {
    auto* dialog = window.findChild<GoToDialog*>();
    ASSERT_NE(dialog, nullptr);
    seen = true;
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    dialog->txtLine()->setText("3");
    QTest::keyClick(dialog->txtLine(), Qt::Key_Return);
  });
  Action(window, "mnuEditGoTo")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(Selection(), Sel(8, 0));
  EXPECT_EQ(window.findChild<GoToDialog*>(), nullptr);
  EXPECT_EQ(platform.busyDepth, 0);
}

// ---- Keyboard -------------------------------------------------------------------------------

class DialogKeysTest : public SearchTest {
 protected:
  // The find or replace dialog, opened from the menu with "abc" to search for; the Go To dialog
  // with a line past the text's, so that OK reports it and the dialog stays.
  QDialog* OpenDialog(const std::string& which) {
    if (which == "Go To") {
      goTo_ = std::make_unique<GoToDialog>(state, platform, &window);
      goTo_->txtLine()->setText(QStringLiteral("99"));
      goTo_->show();
      return Activated(goTo_.get());
    }
    Action(window, which == "Find" ? "mnuEditFind" : "mnuEditReplace")->trigger();
    auto* search = window.findChild<SearchCommands*>();
    QDialog* dialog = which == "Find" ? static_cast<QDialog*>(search->OpenFindDialog())
                                      : static_cast<QDialog*>(search->OpenReplaceDialog());
    if (!dialog) {
      ADD_FAILURE() << which << " did not open";
      return nullptr;
    }
    dialog->findChild<QLineEdit*>()->setText(QStringLiteral("abc"));
    return Activated(dialog);
  }

  static QDialog* Activated(QDialog* dialog) {
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    return dialog;
  }

  // Presses Alt and the key of the access key `key` (a capital) where the focus is, as a
  // layout of its alphabet or, with `otherAlphabet`, of the other one types it: F types "f" or
  // "φ", W types "w" or the final sigma.
  static void PressAlt(QChar key, bool otherAlphabet) {
    QChar typed = key;
    if (otherAlphabet) typed = key == u'W' ? QChar(u'ς') : LetterOnSameKey(key);
    const Qt::Key code = Qt::Key(typed.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), code, QString(typed.toLower()),
                        Qt::AltModifier);
  }

  std::unique_ptr<GoToDialog> goTo_;
};

// A caption's access key, a capital; null for none.
QChar AccessKey(const QString& caption) {
  const QKeySequence key = QKeySequence::mnemonic(caption);
  return key.isEmpty() ? QChar() : QChar(char16_t(key[0].key()));
}

// The controls that carry a caption: labels and buttons, in the order made, Cancel last (it
// closes the dialog).
std::vector<QWidget*> CaptionedControls(const QDialog& dialog) {
  std::vector<QWidget*> controls, cancel;
  for (QWidget* child : dialog.findChildren<QWidget*>()) {
    const auto* button = qobject_cast<QAbstractButton*>(child);
    if (button && AccessKey(button->text()) == AccessKey(LangText(TextRow::kCancel, kEnglish)))
      cancel.push_back(child);
    else if (button || (qobject_cast<QLabel*>(child) && !static_cast<QLabel*>(child)->text().isEmpty()))
      controls.push_back(child);
  }
  controls.insert(controls.end(), cancel.begin(), cancel.end());
  return controls;
}

bool Eventually(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 2000); }

// Every control of the three dialogs has an access key of its own, in both languages, and Alt
// with it works the control typed in either alphabet (a Greek layout types Φ on F): a label puts
// the focus in the box it names (which screen readers read as the box's name), a check box
// toggles, an option is chosen, a button is pressed.
TEST_F(DialogKeysTest, AccessKeysWorkEveryControlInBothLanguagesFromEitherAlphabet) {
  for (const int language : {kEnglish, kGreek}) {
    for (const bool otherAlphabet : {false, true}) {
      for (const std::string which : {"Find", "Replace", "Go To"}) {
        SCOPED_TRACE(which + ", language " + std::to_string(language) +
                     (otherAlphabet ? ", the other alphabet" : ""));
        state.ui.language = Language(language);
        SetText("abc abc");
        QPointer<QDialog> dialog = OpenDialog(which);
        std::set<QChar> keys;
        for (QWidget* control : CaptionedControls(*dialog)) {
          auto* label = qobject_cast<QLabel*>(control);
          auto* button = qobject_cast<QAbstractButton*>(control);
          const QString caption = label ? label->text() : button->text();
          SCOPED_TRACE(caption.toStdString());
          const QChar key = AccessKey(caption);
          ASSERT_FALSE(key.isNull());
          EXPECT_TRUE(keys.insert(KeyOfAccessKey(key)).second);
          if (label) {
            ASSERT_NE(label->buddy(), nullptr);
            dialog->findChildren<QPushButton*>().back()->setFocus();
            PressAlt(key, otherAlphabet);
            EXPECT_TRUE(Eventually([&] { return QApplication::focusWidget() == label->buddy(); }));
            continue;
          }
          const bool wasChecked = button->isChecked();
          QSignalSpy clicked(button, &QAbstractButton::clicked);
          PressAlt(key, otherAlphabet);
          EXPECT_TRUE(Eventually([&] { return clicked.count() == 1; }));
          if (!dialog) break;  // Cancel closed it, and the dialog went with its controls
          if (qobject_cast<QCheckBox*>(button)) {
            EXPECT_NE(button->isChecked(), wasChecked);
          }
          if (qobject_cast<QRadioButton*>(button)) {
            EXPECT_TRUE(button->isChecked());
          }
        }
        EXPECT_TRUE(Eventually([&] { return !dialog || !dialog->isVisible(); }));  // Cancel
        Settle();
      }
    }
  }
}

// A screen reader reads each box by the label that names it (without the access-key mark).
TEST_F(DialogKeysTest, EveryBoxIsNamedByItsLabel) {
  SetText("abc");
  for (const int language : {kEnglish, kGreek}) {
    state.ui.language = Language(language);
    for (const std::string which : {"Find", "Replace", "Go To"}) {
      SCOPED_TRACE(which + ", language " + std::to_string(language));
      QDialog* dialog = OpenDialog(which);
      std::set<QWidget*> named;
      for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy()) named.insert(label->buddy());
      for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
        ASSERT_TRUE(named.count(box));
        QString expected;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
          if (label->buddy() == box) expected = QString(label->text()).remove(u'&');
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), expected);
      }
      dialog->close();
      Settle();
    }
  }
}

// Tab goes through the controls in the order they are drawn, the left part top to bottom (Match
// case above Wrap around in both dialogs), then the buttons down the right; into Direction it
// lands on the option chosen, and leaves the other to the arrows.
TEST_F(DialogKeysTest, TabFollowsTheControlsAsDrawn) {
  SetText("abc");
  const auto tabs = [](QWidget* from, int count) {
    std::vector<QWidget*> visited;
    from->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < count; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited.push_back(QApplication::focusWidget());
    }
    return visited;
  };
  for (const int direction : {0, 1}) {
    SCOPED_TRACE(direction);
    Terms().settings.direction = direction == 0 ? SearchDirection::kUp : SearchDirection::kDown;
    auto* find = static_cast<FindDialog*>(OpenDialog("Find"));
    EXPECT_LT(find->chkCase()->y(), find->chkWrap()->y());
    EXPECT_EQ(tabs(find->txtFind(), 6),
              (std::vector<QWidget*>{find->chkCase(), find->chkWrap(),
                                     find->optDirection(direction), find->cmdFind(),
                                     find->cmdCancel(), find->txtFind()}));
    // The arrows move to the other option and choose it.
    find->optDirection(direction)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(find->optDirection(direction), direction == 0 ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), find->optDirection(1 - direction));
    EXPECT_TRUE(find->optDirection(1 - direction)->isChecked());
    find->close();
    Settle();
  }
  auto* replace = static_cast<ReplaceDialog*>(OpenDialog("Replace"));
  EXPECT_LT(replace->chkCase()->y(), replace->chkWrap()->y());
  EXPECT_EQ(tabs(replace->txtFind(), 8),
            (std::vector<QWidget*>{replace->txtReplace(), replace->chkCase(), replace->chkWrap(),
                                   replace->cmdFind(), replace->cmdReplace(),
                                   replace->cmdReplaceAll(), replace->cmdCancel(),
                                   replace->txtFind()}));
  replace->close();
  Settle();
  auto* goTo = static_cast<GoToDialog*>(OpenDialog("Go To"));
  EXPECT_EQ(tabs(goTo->txtLine(), 3),
            (std::vector<QWidget*>{goTo->cmdOK(), goTo->cmdCancel(), goTo->txtLine()}));
}

// Enter presses the button that has the focus; elsewhere (a box, a check box) the dialog's
// main one: Find Next, or OK.
TEST_F(DialogKeysTest, EnterPressesTheFocusedButtonElseTheMainOne) {
  struct Case {
    const char* dialog;
    std::function<QWidget*(QDialog*)> focus;
    Bytes text;                     // the text after Enter
    std::optional<Span> selection;  // the selection after Enter, where it tells
    bool open;       // whether the dialog is still open
  };
  const auto find = [](QDialog* d) { return static_cast<FindDialog*>(d); };
  const auto replace = [](QDialog* d) { return static_cast<ReplaceDialog*>(d); };
  const auto goTo = [](QDialog* d) { return static_cast<GoToDialog*>(d); };
  const Case cases[] = {
      {"Find", [&](QDialog* d) -> QWidget* { return find(d)->txtFind(); }, "abc abc", Sel(0, 3), true},
      {"Find", [&](QDialog* d) -> QWidget* { return find(d)->chkCase(); }, "abc abc", Sel(0, 3), true},
      {"Find", [&](QDialog* d) -> QWidget* { return find(d)->cmdCancel(); }, "abc abc", Sel(0, 0), false},
      {"Replace", [&](QDialog* d) -> QWidget* { return replace(d)->txtReplace(); }, "abc abc", Sel(0, 3), true},
      {"Replace", [&](QDialog* d) -> QWidget* { return replace(d)->cmdReplace(); }, "abc abc", Sel(0, 3), true},
      {"Replace", [&](QDialog* d) -> QWidget* { return replace(d)->cmdReplaceAll(); }, "X X", {}, true},
      {"Replace", [&](QDialog* d) -> QWidget* { return replace(d)->cmdCancel(); }, "abc abc", Sel(0, 0), false},
      {"Go To", [&](QDialog* d) -> QWidget* { return goTo(d)->cmdCancel(); }, "abc abc", Sel(0, 0), false},
      {"Go To", [&](QDialog* d) -> QWidget* { return goTo(d)->txtLine(); }, "abc abc", Sel(0, 0), true},
  };
  for (const Case& c : cases) {
    SetText("abc abc");
    QDialog* dialog = OpenDialog(c.dialog);
    if (auto* r = qobject_cast<ReplaceDialog*>(dialog)) r->txtReplace()->setText("X");
    QWidget* focus = c.focus(dialog);
    SCOPED_TRACE(std::string(c.dialog) + " " + focus->metaObject()->className());
    // As a Tab to the control gives it the focus.
    focus->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(Active()->Text(), c.text);
    if (c.selection) {
      EXPECT_EQ(Selection(), *c.selection);
    }
    EXPECT_EQ(dialog->isVisible(), c.open);
    dialog->close();
    Settle();
  }
  // Only OK, on a line past the text, said anything.
  EXPECT_EQ(platform.msgBoxes.size(), 1u);
}

}  // namespace

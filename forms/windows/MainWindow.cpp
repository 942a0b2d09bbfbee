#include "forms/windows/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "core/CodePage.h"
#include "core/CommandLine.h"
#include "core/FileFormat.h"
#include "core/PasswordText.h"
#include "core/Paths.h"
#include "core/TextRecoding.h"
#include "core/Secret.h"
#include "forms/commands/EditCommands.h"
#include "forms/commands/AboutCommand.h"
#include "forms/commands/EncodingCommands.h"
#include "forms/commands/FontCommand.h"
#include "forms/commands/RecentFiles.h"
#include "forms/commands/TimeDateCommand.h"
#include "forms/windows/AccessKeysAcrossLayouts.h"
#include "forms/windows/EncodingOfferBar.h"
#include "forms/windows/SearchCommands.h"
#include "forms/windows/LoadProgress.h"
#include "forms/windows/MainWindowPreferences.h"
#include "forms/windows/PreferenceSaver.h"
#include "forms/windows/FileDropTarget.h"
#include "textview/widget/TextView.h"
#include "forms/windows/WindowLock.h"
#include "prefs/LockPreferences.h"
#include "forms/windows/PasswordDialog.h"
#include "forms/windows/LineEndsMenu.h"
#include "forms/windows/StatusBar.h"
#include "forms/windows/TextZoom.h"
#include "lang/LangText.h"
#include "lang/QtTextLanguage.h"
#include "platform/AppIcon.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Platform.h"
#include "platform/Twips.h"
#include "platform/UiFont.h"
#include "prefs/SettingsStore.h"
#include "prefs/MorePreferences.h"
#include "prefs/StoredPreferences.h"

namespace kestrove {

namespace {

const QString kCaptionSuffix = QStringLiteral(" - Kestrove");
const QString kApp = QStringLiteral("Sorrelwick");

// Twips as a 16-bit bound: rounded to the nearest integer, halves to the even neighbour, and
// held at the ends of the range when a window reaches beyond what 16 bits can record.
double ToBound(double twips) {
  const double rounded = std::nearbyint(twips);
  constexpr double lo = std::numeric_limits<std::int16_t>::min();
  constexpr double hi = std::numeric_limits<std::int16_t>::max();
  return rounded < lo ? lo : rounded > hi ? hi : rounded;
}

}  // namespace

MainWindow::MainWindow(EditorState& state, Platform& platform, SettingsStore& settings,
                       QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      platform_(platform),
      settings_(settings),
      passwords_(state),
      files_(state, platform, passwords_, this, jobs_) {
  // The window's font is Qt's application font, the desktop's (WindowFont), and follows it when
  // it changes.
  // The access keys of the menus and dialogs answer from a Latin and a Greek layout alike.
  AccessKeysAcrossLayouts::Install();
  setWindowTitle(QStringLiteral("Untitled") + kCaptionSuffix);
  setWindowIcon(AppIcon());
  // The design-time size; start-up replaces it with the stored one.
  resize(TwipsToPixelsSize(kDefaultBounds.width, kDefaultBounds.height, this));

  textView_ = new TextView(this);
  textView_->setObjectName(QStringLiteral("textView"));
  textView_->setFont(DefaultTextFont());
  connect(textView_, &TextView::contentChanged, this, &MainWindow::OnTextChanged);
  // A file dropped anywhere on the window, the text view included, is opened.
  auto* drops =
      new FileDropTarget([this](const QStringList& paths) { OnFilesDropped(paths); }, this);
  drops->Watch(this);
  drops->Watch(textView_->viewport());
  // The text of an encrypted document (or one given a password) is never offered to other
  // programs as the primary selection; copying it stays the user's explicit choice.
  textView_->SetPrimaryAllowed([this] {
    const Document& document = state_.document;
    return document.Format() == FileFormat::kPlain && !document.HasPassword();
  });
  setCentralWidget(textView_);
  state_.ActiveText = textView_;
  zoom_ = new TextZoom(*textView_);
  status_ = new StatusBar(state_, *textView_, *zoom_, this);
  setStatusBar(status_);
  encoding_ = std::make_unique<EncodingCommands>(state_, platform_, this, *textView_, jobs_);
  encodingOffer_ = new EncodingOfferBar(this);
  addToolBar(Qt::TopToolBarArea, encodingOffer_);
  CreateMenus();
  encoding_->changed = [this] {
    status_->Refresh();
    UpdateEncodingItems();
  };
  connect(textView_, &TextView::contentChanged, this, [this] { encoding_->OnContentChanged(); });
  // Text a Windows-1253 document cannot hold is offered a switch to UTF-8; nothing is written
  // in its place meanwhile.
  connect(textView_, &TextView::cannotHold, this, [this](const QString& refused) {
    if (state_.document.Encoding() == TextEncoding::Windows1253) encodingOffer_->Offer(refused);
  });
  connect(encodingOffer_, &EncodingOfferBar::accepted, this, [this](const QString& refused) {
    if (TextLocked()) return;
    encoding_->SwitchToUtf8AndInsert(refused);
    textView_->setFocus(Qt::OtherFocusReason);
  });
  connect(encodingOffer_->KeepButton(), &QPushButton::clicked, this,
          [this] { textView_->setFocus(Qt::OtherFocusReason); });
  // The caption's mark follows every edit and undo, and the marking of the text as the file's.
  connect(textView_, &TextView::contentChanged, this, &MainWindow::UpdateModifiedMark);
  connect(textView_, &TextView::modificationChanged, this, &MainWindow::UpdateModifiedMark);
  // Logging out asks about unsaved changes as closing the window does.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    if (!CommitSessionData(manager.allowsInteraction())) manager.cancel();
  });
  files_.Age().SetStatusHandler([this](const QString& text) { ShowStatus(text); });
  lock_ = new WindowLock(*this, state_, search_->Terms(), platform_, *textView_);
  loadProgress_ = new LoadProgress(status_);
  status_->addPermanentWidget(loadProgress_);
  connect(loadProgress_, &LoadProgress::cancelled, this, [this] { files_.CancelLoading(); });
  cancelLoad_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  cancelLoad_->setEnabled(false);
  connect(cancelLoad_, &QShortcut::activated, this, [this] { files_.CancelLoading(); });
  files_.onLoadProgress = [this](std::int64_t loaded, std::int64_t total) {
    ShowLoading(loaded, total);
  };
  files_.onLoadEnded = [this] { EndLoading(); };
  // A choice made in a menu, or in a dialog a menu item opened, and the recent files are stored
  // soon after they change.
  saver_ = new PreferenceSaver(settings_, kApp, [this] { return PreferenceWritesNow(); }, this);
  saver_->Watch(findChildren<QAction*>());
  connect(recent_, &RecentFiles::changed, saver_, &PreferenceSaver::SaveSoon);
  files_.remembersEncryptedFolders = [this] { return recent_->RememberEncrypted(); };
}

void MainWindow::ShowLoading(std::int64_t loaded, std::int64_t total) {
  loadProgress_->Show(loaded, total);
  cancelLoad_->setEnabled(true);
  for (QAction* item : {mnuFileSave_, mnuFileSaveAs_, mnuEditPass_, mnuEditReplace_})
    item->setEnabled(false);
  // The message changes once a percent, not with every piece.
  const int percent = loadProgress_->Value() / 10;
  if (percent == loadingPercent_) return;
  loadingPercent_ = percent;
  status_->ShowTransientMessage(
      LangText(TextRow::kLoading, state_.ui.language).arg(percent), 0);
}

void MainWindow::EndLoading() {
  loadingPercent_ = -1;
  loadProgress_->hide();
  cancelLoad_->setEnabled(false);
  status_->ClearTransientMessage();
  FollowDocumentEncoding();
  SetCaption();
  OnTextChanged();
  status_->Refresh();
}

MainWindow::~MainWindow() {
  if (state_.ActiveText == static_cast<TextBox*>(textView_)) state_.ActiveText = nullptr;
}

// File > New.
void MainWindow::newFile() {
  if (!MayGoAhead(JobRequest::kReplace) || !maybeSave()) return;
  files_.NewDocument();
  search_->ForgetSearchText();
  FollowDocumentEncoding();
  SetCaption();
  for (QAction* item : {mnuFileSave_, mnuFileSaveAs_, mnuEditPass_}) item->setEnabled(false);
}

// File > Open...: a file opened from the menu starts a new search; a dropped one keeps it.
void MainWindow::open() {
  if (!MayGoAhead(JobRequest::kReplace) || !maybeSave()) return;
  const std::optional<QString> path = files_.AskOpenPath();
  if (path && loadFile(*path)) search_->ForgetSearchText();
}

bool MainWindow::loadFile(const QString& path, const Secret& password) {
  const bool loaded = files_.LoadFile(path, password);
  if (loaded) {
    recent_->Note(state_.document.Path(), state_.document.Format());
    FollowDocumentEncoding();
  }
  SetCaption();
  status_->Refresh();
  return loaded;
}

bool MainWindow::saveFile(bool asNew) {
  // Ctrl+S during a save: once that save ends, what was typed meanwhile is saved too. Save As
  // waits for no one; nothing half read is saved.
  if (!MayGoAhead(asNew ? JobRequest::kSaveAs : JobRequest::kSave, [this] { saveFile(false); }))
    return false;
  bool saved = files_.SaveFile(asNew);
  while (saved && jobs_.Take(JobRequest::kSave))
    if (files_.TextChanged()) saved = files_.SaveFile(false);
  if (saved) recent_->Note(state_.document.Path(), state_.document.Format());
  SetCaption();
  status_->Refresh();
  return saved;
}

// File > Recent: a file of the list, after asking about unsaved changes.
void MainWindow::OpenRecent(const QString& path) {
  if (MayGoAhead(JobRequest::kReplace) && maybeSave() && loadFile(path))
    search_->ForgetSearchText();
}

bool MainWindow::CommitSessionData(bool allowsInteraction) {
  // Without leave to ask, nothing can be asked; the session manager decides.
  if (!allowsInteraction) return true;
  // A job under way would lose its work: the session does not end now.
  if (jobs_.Ask(JobRequest::kClose) != JobAnswer::kNow) return false;
  if (!maybeSave()) return false;
  // The session ends this run without a close: what a close stores is stored now.
  WritePreferences();
  return true;
}

void MainWindow::ShowTransientMessage(const QString& text, int milliseconds) {
  status_->ShowTransientMessage(text, milliseconds);
}

void MainWindow::ClearTransientMessage() { status_->ClearTransientMessage(); }

bool MainWindow::maybeSave() {
  const bool mayGo = files_.QuerySave();
  SetCaption();  // a save from the prompt may have named the document
  return mayGo;
}

bool MainWindow::MayGoAhead(JobRequest request, std::function<void()> retry) {
  switch (jobs_.Ask(request)) {
    case JobAnswer::kNow: return true;
    case JobAnswer::kAfter:
      if (retry) {
        jobs_.Wait(request, std::move(retry));
        return false;
      }
      break;
    case JobAnswer::kRefused: break;
  }
  QApplication::beep();
  return false;
}

void MainWindow::ShowStatus(const QString& text) {
  if (text.isEmpty())
    status_->ClearTransientMessage();
  else
    status_->ShowTransientMessage(text, 0);
}

// Exit, the close box and the system: a cancelled prompt keeps the window open; a close that
// goes ahead hides the window before it stores the preferences.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (jobs_.Ask(JobRequest::kClose) != JobAnswer::kNow) {
    // Not now, but not forgotten: the window closes (and asks) once the job is done. A close
    // asked for while this one asks about changes adds nothing.
    if (!closing_) jobs_.Wait(JobRequest::kClose, [this] { close(); });
    event->ignore();
    return;
  }
  closing_ = true;
  closed_ = maybeSave();
  closing_ = false;
  if (!closed_) {
    event->ignore();
    return;
  }
  hide();
  WritePreferences();
  event->accept();
}

bool MainWindow::event(QEvent* event) {
  // After the activation has been handled: a message box must not open inside it.
  if (event->type() == QEvent::WindowActivate)
    QMetaObject::invokeMethod(this, &MainWindow::OnActivated, Qt::QueuedConnection);
  return QMainWindow::event(event);
}

// Back in the window: the file may have been changed by another program meanwhile. Not while a
// dialog of the window or a save or open is still under way.
void MainWindow::OnActivated() {
  if (lock_->IsLocked() || QApplication::activeModalWidget() || closed_ ||
      jobs_.Ask(JobRequest::kReload) != JobAnswer::kNow)
    return;
  if (files_.OfferReloadIfChangedOnDisk()) {
    FollowDocumentEncoding();
    SetCaption();
  }
}

QAction* MainWindow::AddItem(QMenu* menu, const char* objectName, const QString& caption,
                             const QKeySequence& shortcut) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(objectName));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

// The menu bar with its design-time captions; ApplyLanguage replaces them at start.
void MainWindow::CreateMenus() {
  CreateFileMenu();
  CreateEditMenu();
  CreateFormatMenu();
  CreateViewMenu();
  CreateHelpMenu();
  // Popup menus are windows of their own and do not inherit the window's font by themselves.
  for (QMenu* menu : {mnuFile_, mnuEdit_, mnuFormat_, lineEnds_->Menu(), mnuView_, mnuViewZoom_,
                      mnuHelp_, mnuHelpLanguage_, recent_->Menu(), mnuFormatEncoding_,
                      mnuFormatReopenAs_, mnuFormatConvertTo_, mnuFormatNewDocuments_})
    menu->setFont(font());
  menuBar()->setFont(font());
  // F10 opens the first menu, as on other desktops; Alt and a caption's access key opens its
  // menu, in either language.
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(menuKey, &QShortcut::activated, this,
          [this] { menuBar()->setActiveAction(mnuFile_->menuAction()); });
  // Only text commands are disabled at start; they follow the text from the first change on.
  EnableTextItems(false);
}

void MainWindow::CreateFileMenu() {
  mnuFile_ = menuBar()->addMenu(QStringLiteral("&File"));
  mnuFile_->setObjectName(QStringLiteral("mnuFile"));
  mnuFileNew_ = AddItem(mnuFile_, "mnuFileNew", QStringLiteral("&New"), Qt::CTRL | Qt::Key_N);
  mnuFileOpen_ =
      AddItem(mnuFile_, "mnuFileOpen", QStringLiteral("&Open..."), Qt::CTRL | Qt::Key_O);
  mnuFileSave_ = AddItem(mnuFile_, "mnuFileSave", QStringLiteral("&Save"), Qt::CTRL | Qt::Key_S);
  mnuFileSaveAs_ = AddItem(mnuFile_, "mnuFileSaveAs", QStringLiteral("Save &As..."));
  mnuFile_->addSeparator()->setObjectName(QStringLiteral("mnuFileSepRecent"));
  QAction* sep1 = mnuFile_->addSeparator();
  sep1->setObjectName(QStringLiteral("mnuFileSep1"));
  mnuFileExit_ = AddItem(mnuFile_, "mnuFileExit", QStringLiteral("E&xit"));
  recent_ = new RecentFiles(mnuFile_, sep1);
  connect(recent_, &RecentFiles::openRequested, this, &MainWindow::OpenRecent);
  connect(mnuFileNew_, &QAction::triggered, this, &MainWindow::newFile);
  connect(mnuFileOpen_, &QAction::triggered, this, &MainWindow::open);
  connect(mnuFileSave_, &QAction::triggered, this, [this] { saveFile(false); });
  connect(mnuFileSaveAs_, &QAction::triggered, this, [this] { saveFile(true); });
  connect(mnuFileExit_, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::CreateEditMenu() {
  mnuEdit_ = menuBar()->addMenu(QStringLiteral("&Edit"));
  mnuEdit_->setObjectName(QStringLiteral("mnuEdit"));
  mnuEditPass_ = AddItem(mnuEdit_, "mnuEditPass", QStringLiteral("&Password..."), Qt::Key_F2);
  mnuEdit_->addSeparator()->setObjectName(QStringLiteral("mnuEditSep1"));
  mnuEditFind_ = AddItem(mnuEdit_, "mnuEditFind", QStringLiteral("&Find..."), Qt::CTRL | Qt::Key_F);
  mnuEditFindNext_ =
      AddItem(mnuEdit_, "mnuEditFindNext", QStringLiteral("Find &Next"), Qt::Key_F3);
  mnuEditReplace_ =
      AddItem(mnuEdit_, "mnuEditReplace", QStringLiteral("&Replace..."), Qt::CTRL | Qt::Key_H);
  mnuEditGoTo_ =
      AddItem(mnuEdit_, "mnuEditGoTo", QStringLiteral("&Go To..."), Qt::CTRL | Qt::Key_G);
  mnuEdit_->addSeparator()->setObjectName(QStringLiteral("mnuEditSep2"));
  mnuEditTimeDate_ =
      AddItem(mnuEdit_, "mnuEditTimeDate", QStringLiteral("Insert Time/&Date"), Qt::Key_F5);
  connect(mnuEditPass_, &QAction::triggered, this, &MainWindow::showPasswordDialog);
  search_ = new SearchCommands(state_, platform_, files_.Age().Job(), jobs_, this);
  connect(mnuEditFind_, &QAction::triggered, search_, &SearchCommands::ShowFind);
  connect(mnuEditFindNext_, &QAction::triggered, search_, &SearchCommands::MenuFindNext);
  connect(mnuEditReplace_, &QAction::triggered, search_, &SearchCommands::ShowReplace);
  editCommands_ = new EditCommands(*textView_, mnuEdit_, mnuEditPass_);
  connect(mnuEditGoTo_, &QAction::triggered, search_, &SearchCommands::ShowGoTo);
  connect(mnuEditTimeDate_, &QAction::triggered, this, [this] {
    const TextEncoding encoding = state_.document.Encoding();
    InsertTimeDate(*textView_, CurrentTimeDateStamp(encoding), encoding);
  });
}

void MainWindow::CreateFormatMenu() {
  mnuFormat_ = menuBar()->addMenu(QStringLiteral("F&ormat"));
  mnuFormat_->setObjectName(QStringLiteral("mnuFormat"));
  mnuFormatWrap_ = AddItem(mnuFormat_, "mnuFormatWrap", QStringLiteral("&Word Wrap"));
  mnuFormatWrap_->setCheckable(true);
  mnuFormatWrap_->setChecked(false);
  mnuFormatFont_ = AddItem(mnuFormat_, "mnuFormatFont", QStringLiteral("&Font..."));
  lineEnds_ = new LineEndsMenu(mnuFormat_, *textView_, jobs_);
  // The action has already inverted its check mark; the view keeps its caret, selection and
  // first line shown.
  connect(mnuFormatWrap_, &QAction::triggered, this, [this] { ApplyWordWrap(); });
  connect(mnuFormatFont_, &QAction::triggered, this, [this] {
    // The dialog shows, and returns, the chosen font; the zoom stays on top of it.
    zoom_->WithoutZoom([this] { ChooseFont(platform_, this, *textView_); });
  });
  CreateEncodingMenu();
}

void MainWindow::CreateEncodingMenu() {
  mnuFormatEncoding_ = mnuFormat_->addMenu(QStringLiteral("&Encoding"));
  mnuFormatEncoding_->setObjectName(QStringLiteral("mnuFormatEncoding"));
  const auto addChoices = [this](const char* name, const QString& caption,
                                 std::array<QAction*, 2>& items,
                                 std::function<void(TextEncoding)> choose) {
    QMenu* menu = mnuFormatEncoding_->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    auto* group = new QActionGroup(menu);
    for (TextEncoding encoding : {TextEncoding::Windows1253, TextEncoding::Utf8}) {
      const QString suffix = encoding == TextEncoding::Utf8 ? QStringLiteral("Utf8")
                                                            : QStringLiteral("Windows1253");
      QAction* item = menu->addAction(u'&' + TextRecoding::Name(encoding));
      item->setObjectName(QLatin1String(name) + suffix);
      item->setCheckable(true);
      group->addAction(item);
      items[size_t(encoding)] = item;
      // The check marks follow what was done, not the click: a command refused keeps them.
      connect(item, &QAction::triggered, this, [this, choose, encoding] {
        choose(encoding);
        UpdateEncodingItems();
      });
    }
    return menu;
  };
  mnuFormatReopenAs_ = addChoices("mnuFormatReopenAs", QStringLiteral("&Reopen As"),
                                  mnuFormatReopenAsItems_,
                                  [this](TextEncoding e) {
                                    if (!TextLocked()) encoding_->ReopenAs(e);
                                  });
  mnuFormatConvertTo_ = addChoices("mnuFormatConvertTo", QStringLiteral("&Convert To"),
                                   mnuFormatConvertToItems_,
                                   [this](TextEncoding e) {
                                     if (!TextLocked()) encoding_->ConvertTo(e);
                                   });
  mnuFormatEncoding_->addSeparator()->setObjectName(QStringLiteral("mnuFormatEncodingSep1"));
  mnuFormatNewDocuments_ = addChoices("mnuFormatNewDocuments", QStringLiteral("&New Documents"),
                                      mnuFormatNewDocumentsItems_,
                                      [this](TextEncoding e) { files_.SetNewDocumentEncoding(e); });
  UpdateEncodingItems();
}

void MainWindow::UpdateEncodingItems() {
  const size_t document = size_t(state_.document.Encoding());
  mnuFormatReopenAsItems_[document]->setChecked(true);
  mnuFormatConvertToItems_[document]->setChecked(true);
  mnuFormatNewDocumentsItems_[size_t(files_.NewDocumentEncoding())]->setChecked(true);
}

bool MainWindow::TextLocked() {
  if (!lock_->TextAway()) return false;
  QApplication::beep();
  return true;
}

void MainWindow::FollowDocumentEncoding() {
  encodingOffer_->Withdraw();
  encoding_->Follow();
}

void MainWindow::CreateViewMenu() {
  mnuView_ = menuBar()->addMenu(QStringLiteral("&View"));
  mnuView_->setObjectName(QStringLiteral("mnuView"));
  mnuViewZoom_ = mnuView_->addMenu(QStringLiteral("&Zoom"));
  mnuViewZoom_->setObjectName(QStringLiteral("mnuViewZoom"));
  mnuViewZoomIn_ = AddItem(mnuViewZoom_, "mnuViewZoomIn", QStringLiteral("Zoom &In"));
  // Ctrl+= too: on most keyboards "+" takes Shift.
  mnuViewZoomIn_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  mnuViewZoomOut_ = AddItem(mnuViewZoom_, "mnuViewZoomOut", QStringLiteral("Zoom &Out"),
                            Qt::CTRL | Qt::Key_Minus);
  mnuViewZoomReset_ = AddItem(mnuViewZoom_, "mnuViewZoomReset",
                              QStringLiteral("&Restore Default Zoom"), Qt::CTRL | Qt::Key_0);
  mnuViewStatusBar_ = AddItem(mnuView_, "mnuViewStatusBar", QStringLiteral("&Status Bar"));
  mnuViewStatusBar_->setCheckable(true);
  mnuViewStatusBar_->setChecked(false);
  connect(mnuViewZoomIn_, &QAction::triggered, zoom_, &TextZoom::ZoomIn);
  connect(mnuViewZoomOut_, &QAction::triggered, zoom_, &TextZoom::ZoomOut);
  connect(mnuViewZoomReset_, &QAction::triggered, zoom_, &TextZoom::Reset);
  connect(mnuViewStatusBar_, &QAction::toggled, status_, &StatusBar::SetWanted);
}

void MainWindow::CreateHelpMenu() {
  mnuHelp_ = menuBar()->addMenu(QStringLiteral("&Help"));
  mnuHelp_->setObjectName(QStringLiteral("mnuHelp"));
  mnuHelpAbout_ = AddItem(mnuHelp_, "mnuHelpAbout", QStringLiteral("&About"), Qt::Key_F1);
  mnuHelp_->addSeparator()->setObjectName(QStringLiteral("mnuHelpSep1"));
  mnuHelpLanguage_ = mnuHelp_->addMenu(QStringLiteral("&Language select"));
  mnuHelpLanguage_->setObjectName(QStringLiteral("mnuHelpLanguage"));
  mnuHelpLanguageSelect_[0] =
      AddItem(mnuHelpLanguage_, "mnuHelpLanguageEnglish", QStringLiteral("&English"));
  mnuHelpLanguageSelect_[1] =
      AddItem(mnuHelpLanguage_, "mnuHelpLanguageGreek", QStringLiteral("&Greek"));
  for (int i = 0; i < 2; ++i) {
    QAction* item = mnuHelpLanguageSelect_[size_t(i)];
    item->setCheckable(true);
    item->setChecked(i == 0);
    connect(item, &QAction::triggered, this, [this, i] { SelectLanguage(i); });
  }
  connect(mnuHelpAbout_, &QAction::triggered, this,
          [this] { ShowAboutBox(platform_, this, state_.ui.language); });
}

bool MainWindow::WordWrap() const { return mnuFormatWrap_->isChecked(); }

void MainWindow::SetCaption() {
  const QString caption =
      state_.document.Title(LangText(TextRow::kUntitled, state_.ui.language)) + kCaptionSuffix;
  // Qt shows "*" where "[*]" stands while the window is marked modified. The placeholder is
  // there only then, so the caption of a text as saved is the title and suffix alone.
  if (ShowsModified()) {
    setWindowTitle(QStringLiteral("[*]") + caption);
    setWindowModified(true);
  } else {
    setWindowModified(false);
    setWindowTitle(caption);
  }
  // The caption changes with the document, which may have become one that can be locked.
  if (lock_) lock_->UpdateLockItem();
}

void MainWindow::UpdateModifiedMark() {
  if (ShowsModified() != isWindowModified()) SetCaption();
}

// While locked the view holds no text, but keeps the changed mark of the text locked away.
bool MainWindow::ShowsModified() const { return textView_->IsModified(); }

void MainWindow::Load(const QString& commandLine, const std::optional<QString>& password) {
  bool ok = false;
  const int language =
      settings_.ReadSetting(kApp, QStringLiteral("Settings"), QStringLiteral("Language"),
                            QStringLiteral("0"))
          .trimmed()
          .toInt(&ok);
  if (ok && (language == kEnglish || language == kGreek)) state_.ui.language = Language(language);

  // The hide choice comes before any password box: the command line's file may ask at once.
  const StoredPreferences stored(settings_);
  state_.ui.hidePasswords = stored.HidePass() == 1;

  state_.document.Reset();
  if (!commandLine.trimmed().isEmpty() || password) LoadFromCommandLine(commandLine, password);

  ApplyStoredBounds(*this, stored);
  ApplyStoredFont(*textView_, stored);
  const MorePreferences more = ReadMorePreferences(settings_);
  mnuViewStatusBar_->setChecked(more.statusBar);
  recent_->SetRememberEncrypted(more.rememberEncrypted);
  recent_->SetPaths(more.recent);
  files_.SetNewDocumentEncoding(more.newDocuments);
  // Untitled (or a missing file's name): a new document.
  if (state_.document.IsUntitled()) state_.document.SetEncoding(more.newDocuments);
  // A file named on the command line was opened before the stored list was read.
  if (!state_.document.IsUntitled() && FileExists(state_.document.Path()))
    recent_->Note(state_.document.Path(), state_.document.Format());

  // Whatever start-up put into the view was put there by program, not typed.
  textView_->SetModified(false);
  mnuFormatWrap_->setChecked(stored.Wrap().value_or(false));
  ApplyWordWrap();
  lock_->ApplyTimes(ReadLockTimes(settings_));
  FollowDocumentEncoding();
  SelectLanguage(state_.ui.language);
  saver_->TakeAsStored();
  // What start-up itself changed: a file named on the command line joined the recent files, or
  // its password box was told to show or hide passwords.
  if (recent_->Paths() != more.recent || state_.ui.hidePasswords != (stored.HidePass() == 1))
    saver_->MarkChanged();
}

void MainWindow::showPasswordDialog() {
  if (!MayGoAhead(JobRequest::kPassword)) return;
  // An age document was decrypted as it was opened: only its password for the next save can
  // change, and a new one is typed twice.
  const bool age = state_.document.Format() == FileFormat::kAge;
  PasswordDialog dialog(state_, this, age ? PasswordPurpose::kEditAge : PasswordPurpose::kEdit);
  const std::uint64_t era = textView_->Mark().era;
  if (dialog.exec() == QDialog::Accepted) files_.SetChosenPasswords(dialog.Chosen());
  // A decryption put a new text in the view, in the encoding found in it.
  if (textView_->Mark().era != era) FollowDocumentEncoding();
  lock_->UpdateLockItem();
}

void MainWindow::WritePreferences() {
  // A store that cannot be written keeps its previous file whole; the window is already gone
  // and nothing else is lost, so the close goes on without a message.
  saver_->SaveNow(true);
}

std::vector<SettingWrite> MainWindow::PreferenceWritesNow() {
  std::vector<SettingWrite> writes = PreferenceWrites(PreferencesOf(*this), QLocale());
  MorePreferences more;
  more.statusBar = mnuViewStatusBar_->isChecked();
  more.rememberEncrypted = recent_->RememberEncrypted();
  more.recent = recent_->Paths();
  more.newDocuments = files_.NewDocumentEncoding();
  for (SettingWrite& write : MorePreferenceWrites(more)) writes.push_back(std::move(write));
  for (SettingWrite& write : LockTimeWrites(lock_->Times())) writes.push_back(std::move(write));
  return writes;
}

void MainWindow::LoadFromCommandLine(const QString& commandLine,
                                     const std::optional<QString>& given) {
  CommandLine parsed = ParseCommandLine(commandLine);
  if (given) {
    if (parsed.password) WipeText(*parsed.password);
    parsed.password = *given;
  }
  if (parsed.filePath.isEmpty()) {
    // Blanks only, or a password with no file ("kestrove password=abc"): a new document. The
    // password has nothing to decrypt and is not kept for a document the user has not named.
    if (parsed.password) WipeText(*parsed.password);
    return;
  }
  // The password in both forms (PasswordText): the file decides which one it takes.
  Secret password, agePassword;
  if (parsed.password) {
    // The password passes through temporary copies; none may linger in freed memory.
    for (auto [secret, format] : {std::pair{&password, FileFormat::kEncr},
                                  std::pair{&agePassword, FileFormat::kAge}}) {
      Bytes bytes = PasswordText::FromTyped(*parsed.password, format);
      secret->Assign(bytes);
      WipeBytes(bytes);
    }
    WipeText(*parsed.password);
  }
  Document& document = state_.document;
  if (!FileExists(parsed.filePath)) {
    // A new document that keeps the name and the password it was given.
    const bool utf8 = PasswordText::IsUtf8(FormatOfPath(parsed.filePath));
    document.NameMissingFile(parsed.filePath, utf8 ? agePassword : password);
    const int lang = state_.ui.language;
    const QString quoted = u'"' + parsed.filePath + u'"';
    const QString message = IsFolder(parsed.filePath)
                                ? quoted + LangText(TextRow::kIsFolderNotFile, lang)
                                : LangText(TextRow::kFileNotFoundBefore, lang) + quoted +
                                      LangText(TextRow::kFileNotFoundAfter, lang);
    platform_.MsgBox(this, message, {MsgBoxButtons::kOK, MsgBoxIcon::kExclamation},
                     LangText(TextRow::kFileNotFoundTitle, lang));
    return;
  }
  // A file that is there but cannot be read (no permission) stays a new document, without
  // the password, which belonged to that file.
  if (!loadFile(parsed.filePath, agePassword)) return;
  // An age file was opened with the password (or another the user gave): it is decrypted.
  if (document.Format() == FileFormat::kAge) return;
  // Whatever the name, the password given decrypts the file as read, which the view holds.
  if (!password.empty()) files_.DecryptShownText(password);
}

// Word wrap switches the view's mode only: the text and its undo history stay.
void MainWindow::ApplyWordWrap() { textView_->SetWordWrap(mnuFormatWrap_->isChecked()); }

void MainWindow::OnTextChanged() {
  // While locked the view shows no text; the items stay as the lock left them.
  if (lock_->TextAway()) return;
  const bool hasText = !textView_->IsEmpty();
  EnableTextItems(hasText);
  // A file the user emptied can still be saved, as an empty file.
  if (!hasText && !state_.document.IsUntitled()) mnuFileSave_->setEnabled(true);
}

void MainWindow::EnableTextItems(bool hasText) {
  for (QAction* item :
       {mnuFileSave_, mnuFileSaveAs_, mnuEditPass_, mnuEditFind_, mnuEditFindNext_, mnuEditReplace_})
    item->setEnabled(hasText);
}

void MainWindow::SelectLanguage(int index) {
  state_.ui.language = Language(index);
  mnuHelpLanguageSelect_[size_t(1 - index)]->setChecked(false);
  mnuHelpLanguageSelect_[size_t(index)]->setChecked(true);
  ApplyLanguage();
}

void MainWindow::ApplyLanguage() {
  const int lang = state_.ui.language;
  // Qt's own texts (message-box buttons, context menus, file and font dialogs) follow too.
  ApplyQtTextLanguage(lang);
  SetCaption();
  const auto text = [lang](TextRow row) { return LangText(row, lang); };
  mnuFile_->setTitle(text(TextRow::kMenuFile));
  mnuFileNew_->setText(text(TextRow::kMenuNew));
  mnuFileOpen_->setText(text(TextRow::kMenuOpen));
  mnuFileSave_->setText(text(TextRow::kMenuSave));
  mnuFileSaveAs_->setText(text(TextRow::kMenuSaveAs));
  mnuFileExit_->setText(text(TextRow::kMenuExit));
  if (loadProgress_) loadProgress_->SetCancelCaption(text(TextRow::kCancel));
  mnuEdit_->setTitle(text(TextRow::kMenuEdit));
  mnuEditPass_->setText(text(TextRow::kMenuPassword));
  mnuEditFind_->setText(text(TextRow::kMenuFind));
  mnuEditFindNext_->setText(text(TextRow::kFindNext));
  mnuEditGoTo_->setText(text(TextRow::kMenuGoTo));
  mnuEditTimeDate_->setText(text(TextRow::kMenuTimeDate));
  mnuFormat_->setTitle(text(TextRow::kMenuFormat));
  mnuFormatWrap_->setText(text(TextRow::kMenuWordWrap));
  mnuFormatFont_->setText(text(TextRow::kMenuFont));
  mnuHelp_->setTitle(text(TextRow::kMenuHelp));
  mnuHelpAbout_->setText(text(TextRow::kMenuAbout));
  mnuHelpLanguage_->setTitle(text(TextRow::kMenuLanguageSelect));
  mnuHelpLanguageSelect_[0]->setText(text(TextRow::kMenuEnglish));
  mnuHelpLanguageSelect_[1]->setText(text(TextRow::kMenuGreek));
  textView_->setAccessibleName(text(TextRow::kTextAreaName));
  ApplyMoreLanguage();
}

// The items added since the first menus.
void MainWindow::ApplyMoreLanguage() {
  const int lang = state_.ui.language;
  const auto text = [lang](TextRow row) { return LangText(row, lang); };
  editCommands_->ApplyLanguage(lang);
  recent_->ApplyLanguage(lang);
  mnuEditReplace_->setText(text(TextRow::kMenuReplace));
  mnuView_->setTitle(text(TextRow::kMenuView));
  mnuViewZoom_->setTitle(text(TextRow::kMenuZoom));
  mnuViewZoomIn_->setText(text(TextRow::kMenuZoomIn));
  mnuViewZoomOut_->setText(text(TextRow::kMenuZoomOut));
  mnuViewZoomReset_->setText(text(TextRow::kMenuZoomReset));
  mnuViewStatusBar_->setText(text(TextRow::kMenuStatusBar));
  mnuFormatEncoding_->setTitle(text(TextRow::kMenuEncoding));
  mnuFormatReopenAs_->setTitle(text(TextRow::kMenuReopenAs));
  mnuFormatConvertTo_->setTitle(text(TextRow::kMenuConvertTo));
  mnuFormatNewDocuments_->setTitle(text(TextRow::kMenuNewDocuments));
  encodingOffer_->ApplyLanguage(lang);
  lineEnds_->ApplyLanguage(lang);
  status_->Refresh();
  lock_->ApplyLanguage(lang);
}

// A file dropped on the window or on the text view: asks about unsaved changes first; a file
// that cannot be read is reported and leaves the document as it was.
void MainWindow::OnFilesDropped(const QStringList& paths) {
  if (paths.isEmpty() || paths.constFirst().isEmpty() || lock_->IsLocked() ||
      !MayGoAhead(JobRequest::kReplace))
    return;
  if (maybeSave()) loadFile(paths.constFirst());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (closed_) return;
  // The text view is the central widget: the main window gives it the whole client area.
  RememberBounds();
  if (saver_) saver_->SaveSoon();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (!closed_ && saver_) saver_->SaveSoon();
}

void MainWindow::RememberBounds() {
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QPoint pos = this->pos();
  const QSize size = this->size();
  normalBounds_.left = ToBound(PixelsToTwipsX(pos.x(), this));
  normalBounds_.top = ToBound(PixelsToTwipsY(pos.y(), this));
  normalBounds_.width = ToBound(PixelsToTwipsX(size.width(), this));
  normalBounds_.height = ToBound(PixelsToTwipsY(size.height(), this));
}

}  // namespace kestrove

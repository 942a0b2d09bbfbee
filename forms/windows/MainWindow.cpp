#include "forms/windows/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <cmath>
#include <limits>

#include "core/CodePage.h"
#include "core/CommandLine.h"
#include "core/FileText.h"
#include "core/Paths.h"
#include "core/Secret.h"
#include "forms/commands/ExtraCommands.h"
#include "forms/commands/SearchCommands.h"
#include "forms/commands/MainWindowFileCommands.h"
#include "forms/windows/MainWindowPreferences.h"
#include "forms/textview/DroppedFiles.h"
#include "forms/textview/TextView.h"
#include "forms/windows/WindowIcon.h"
#include "forms/windows/PasswordDialog.h"
#include "lang/LangText.h"
#include "lang/QtTextLanguage.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Platform.h"
#include "platform/Twips.h"
#include "platform/UiFont.h"
#include "prefs/SettingsStore.h"
#include "prefs/StoredPreferences.h"

namespace kestrove {

namespace {

const QString kCaptionSuffix = QStringLiteral(" - Kestrove");
const QString kApp = QStringLiteral("Sorrelwick");

QAction* AddItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(caption);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

// Twips as a 16-bit bound: rounded to the nearest integer, halves to the even neighbour, and
// held at the ends of the range when a window reaches beyond what 16 bits can record.
std::int16_t ToBound(double twips) {
  const double rounded = std::nearbyint(twips);
  constexpr double lo = std::numeric_limits<std::int16_t>::min();
  constexpr double hi = std::numeric_limits<std::int16_t>::max();
  return std::int16_t(rounded < lo ? lo : rounded > hi ? hi : rounded);
}

}  // namespace

MainWindow::MainWindow(EditorState& state, Platform& platform, SettingsStore& settings,
                     QWidget* parent)
    : QMainWindow(parent), state_(state), platform_(platform), settings_(settings) {
  setFont(WindowFont());
  setWindowTitle(QStringLiteral("Untitled") + kCaptionSuffix);
  setWindowIcon(WindowIcon());
  setAcceptDrops(true);
  // The design-time size; start-up replaces it with the stored one.
  resize(TwipsToPixelsSize(kDefaultBounds.width, kDefaultBounds.height, this));

  txtText_ = new TextView(this);
  txtText_->setFont(DefaultTextFont());
  connect(txtText_, &TextView::contentChanged, this, &MainWindow::OnTextChanged);
  connect(txtText_, &TextView::filesDropped, this, &MainWindow::OnFilesDropped);
  setCentralWidget(txtText_);
  CreateMenus();
  InstallExtraCommands(*this, platform_);
  fileCommands_ = std::make_unique<MainWindowFileCommands>(*this);
  connect(mnuEditPass_, &QAction::triggered, this, &MainWindow::ShowPasswordDialog);
}

MainWindow::~MainWindow() = default;

FileCommands& MainWindow::Commands() { return fileCommands_->Commands(); }

// QuerySave, then hide and store the preferences; a cancelled prompt keeps the window open.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (fileCommands_->Commands().CloseRequest())
    event->accept();
  else
    event->ignore();
}

// The menu bar with its design-time captions; ApplyLanguage replaces them at start.
void MainWindow::CreateMenus() {
  QMenuBar* bar = menuBar();

  mnuFile_ = bar->addMenu(QStringLiteral("&File"));
  mnuFileNew_ = AddItem(mnuFile_, QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
  mnuFileOpen_ = AddItem(mnuFile_, QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  mnuFileSave_ = AddItem(mnuFile_, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuFileSaveAs_ = AddItem(mnuFile_, QStringLiteral("Save &As..."));
  mnuFileSep1_ = mnuFile_->addSeparator();
  mnuFileExit_ = AddItem(mnuFile_, QStringLiteral("E&xit"));

  mnuEdit_ = bar->addMenu(QStringLiteral("&Edit"));
  mnuEditPass_ = AddItem(mnuEdit_, QStringLiteral("&Password..."), QKeySequence(Qt::Key_F2));
  mnuEditSep1_ = mnuEdit_->addSeparator();
  mnuEditFind_ = AddItem(mnuEdit_, QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F));
  mnuEditFindNext_ = AddItem(mnuEdit_, QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3));
  mnuEditGoTo_ = AddItem(mnuEdit_, QStringLiteral("&Go To..."), QKeySequence(Qt::CTRL | Qt::Key_G));
  mnuEditSep2_ = mnuEdit_->addSeparator();
  mnuEditTimeDate_ =
      AddItem(mnuEdit_, QStringLiteral("Insert Time/&Date"), QKeySequence(Qt::Key_F5));

  mnuFormat_ = bar->addMenu(QStringLiteral("F&ormat"));
  mnuFormatWrap_ = AddItem(mnuFormat_, QStringLiteral("&Word Wrap"));
  mnuFormatWrap_->setCheckable(true);
  mnuFormatWrap_->setChecked(false);
  mnuFormatFont_ = AddItem(mnuFormat_, QStringLiteral("&Font..."));

  mnuHelp_ = bar->addMenu(QStringLiteral("&Help"));
  mnuHelpAbout_ = AddItem(mnuHelp_, QStringLiteral("&About"), QKeySequence(Qt::Key_F1));
  mnuHelpSep1_ = mnuHelp_->addSeparator();
  mnuHelpLanguage_ = mnuHelp_->addMenu(QStringLiteral("&Language select"));
  mnuHelpLanguageSelect_[0] = AddItem(mnuHelpLanguage_, QStringLiteral("&English"));
  mnuHelpLanguageSelect_[1] = AddItem(mnuHelpLanguage_, QStringLiteral("&Greek"));
  for (int i = 0; i < 2; ++i) {
    QAction* item = mnuHelpLanguageSelect_[size_t(i)];
    item->setCheckable(true);
    item->setChecked(i == 0);
    connect(item, &QAction::triggered, this, [this, i] { SelectLanguage(i); });
  }

  // Popup menus are windows of their own and do not inherit the window's font by themselves.
  for (QMenu* menu : {mnuFile_, mnuEdit_, mnuFormat_, mnuHelp_, mnuHelpLanguage_})
    menu->setFont(font());
  bar->setFont(font());

  // Only text commands are disabled at start; they follow the text from the first change on.
  EnableTextItems(false);

  connect(mnuFormatWrap_, &QAction::triggered, this, &MainWindow::OnWordWrap);

  search_ = new SearchCommands(state_, platform_, this);
  connect(mnuEditFind_, &QAction::triggered, search_, &SearchCommands::ShowFind);
  connect(mnuEditFindNext_, &QAction::triggered, search_, &SearchCommands::MenuFindNext);
  connect(mnuEditGoTo_, &QAction::triggered, search_, &SearchCommands::ShowGoTo);
}

void MainWindow::ShowFind() { search_->ShowFind(); }

TextView* MainWindow::ActiveTextArea() const {
  return static_cast<TextBox*>(txtText_) == state_.ActiveText ? txtText_ : nullptr;
}

void MainWindow::SetCaption() { setWindowTitle(state_.DocTitle + kCaptionSuffix); }

void MainWindow::Load(const QString& commandLine) {
  bool ok = false;
  const int language =
      settings_.ReadSetting(kApp, QStringLiteral("Settings"), QStringLiteral("Language"),
                            QStringLiteral("0"))
          .trimmed()
          .toInt(&ok);
  if (ok && (language == kEnglish || language == kGreek)) state_.Language = std::int16_t(language);

  state_.Untitled = true;
  if (!commandLine.trimmed().isEmpty())
    LoadFromCommandLine(commandLine);
  else
    state_.DocTitle = LangText(TextRow::kUntitled, state_.Language);

  const StoredPreferences stored(settings_);
  ApplyStoredBounds(*this, stored);
  ApplyStoredFont(*txtText_, stored);

  state_.Changed = false;
  state_.Saved = false;
  mnuFormatWrap_->setChecked(stored.Wrap().value_or(false));
  ApplyWrap(true);
  state_.FindDir = 1;
  state_.HidePass = stored.HidePass();
  SelectLanguage(state_.Language);
}

void MainWindow::ShowPasswordDialog() {
  PasswordDialog dialog(state_, this);
  dialog.exec();
}

void MainWindow::WritePreferences() {
  // A store that cannot be written keeps its previous file whole; the window is already gone
  // and nothing else is lost, so the close goes on without a message.
  kestrove::WritePreferences(settings_, PreferencesOf(*this));
}

void MainWindow::LoadFromCommandLine(const QString& commandLine) {
  CommandLine parsed = ParseCommandLine(commandLine);
  if (parsed.filePath.isEmpty()) {
    // Blanks only, or a password with no file ("kestrove password=abc"): a new document. The
    // password has nothing to decrypt and is not kept for a document the user has not named.
    if (parsed.password) WipeText(*parsed.password);
    state_.DocTitle = LangText(TextRow::kUntitled, state_.Language);
    return;
  }
  Secret password;
  if (parsed.password) {
    // The password passes through two temporary copies; neither may linger in freed memory.
    Bytes bytes = CodePage::Encode(*parsed.password);
    password.Assign(bytes);
    WipeBytes(bytes);
    WipeText(*parsed.password);
  }
  if (!FileExists(parsed.filePath)) {
    // A new document that keeps the name and the password it was given.
    state_.FilePath = parsed.filePath;
    state_.DecrPass = password;
    const int lang = state_.Language;
    const QString quoted = u'"' + state_.FilePath + u'"';
    const QString message = IsFolder(state_.FilePath)
                                ? quoted + LangText(TextRow::kIsFolderNotFile, lang)
                                : LangText(TextRow::kFileNotFoundBefore, lang) + quoted + LangText(TextRow::kFileNotFoundAfter, lang);
    platform_.MsgBox(this, message, MsgBoxStyle::kExclamation | MsgBoxStyle::kOKOnly,
                     LangText(TextRow::kFileNotFoundTitle, lang));
    state_.DocTitle = LangText(TextRow::kUntitled, lang);
    return;
  }
  // A file that is there but cannot be read (no permission) stays a new document, without
  // the password, which belonged to that file.
  if (!Commands().LoadFile(parsed.filePath)) return;
  state_.DecrPass = password;
  if (!state_.DecrPass.empty()) {
    BusyPointer busy(platform_);
    DecryptText(state_);
  }
}

void MainWindow::ApplyWrap(bool showDecrypted) {
  const bool changed = state_.Changed;
  const bool first = state_.ActiveText != static_cast<TextBox*>(txtText_);
  state_.ActiveText = txtText_;
  txtText_->SetWordWrap(mnuFormatWrap_->isChecked());
  // After start-up the view holds CurText at all times: switching the mode refills nothing, so
  // the undo history survives.
  if (showDecrypted || first) {
    const Bytes& source =
        (!state_.DecrPass.empty() && showDecrypted) ? state_.DecrText : state_.CurText();
    txtText_->SetText(source);
  }
  state_.Changed = changed;
}

void MainWindow::OnWordWrap() {
  // The action has already inverted its check mark.
  if (TextView* active = ActiveTextArea()) active->SetSelection(0, 0);
  ApplyWrap(false);
}

void MainWindow::OnTextChanged() {
  TextView* active = ActiveTextArea();
  if (!active) return;
  // The text is taken from the area the moment someone reads CurText, not on every keystroke.
  state_.MarkCurTextStale([active] { return active->Text(); });
  state_.Changed = true;
  const bool hasText = !active->IsEmpty();
  EnableTextItems(hasText);
  // A file the user emptied can still be saved, as an empty file.
  if (!hasText && !state_.Untitled) mnuFileSave_->setEnabled(true);
}

void MainWindow::EnableTextItems(bool hasText) {
  for (QAction* item :
       {mnuFileSave_, mnuFileSaveAs_, mnuEditPass_, mnuEditFind_, mnuEditFindNext_})
    item->setEnabled(hasText);
}

void MainWindow::SelectLanguage(int index) {
  state_.Language = std::int16_t(index);
  mnuHelpLanguageSelect_[size_t(1 - index)]->setChecked(false);
  mnuHelpLanguageSelect_[size_t(index)]->setChecked(true);
  ApplyLanguage();
}

void MainWindow::ApplyLanguage() {
  const int lang = state_.Language;
  // Qt's own texts (message-box buttons, context menus, file and font dialogs) follow too.
  ApplyQtTextLanguage(lang);
  if (state_.Untitled) state_.DocTitle = LangText(TextRow::kUntitled, lang);
  SetCaption();
  const auto text = [lang](TextRow row) { return LangText(row, lang); };
  mnuFile_->setTitle(text(TextRow::kMenuFile));
  mnuFileNew_->setText(text(TextRow::kMenuNew));
  mnuFileOpen_->setText(text(TextRow::kMenuOpen));
  mnuFileSave_->setText(text(TextRow::kMenuSave));
  mnuFileSaveAs_->setText(text(TextRow::kMenuSaveAs));
  mnuFileExit_->setText(text(TextRow::kMenuExit));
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
}

void MainWindow::LoadDroppedFile(const QString& path) {
  if (!Commands().QuerySave()) return;
  Commands().LoadFile(path);
}

void MainWindow::OnFilesDropped(const QStringList& paths) {
  if (paths.isEmpty() || paths.constFirst().isEmpty()) return;
  LoadDroppedFile(paths.constFirst());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList paths = DroppedFiles(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  OnFilesDropped(paths);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (state_.Closing) return;
  // The text view is the central widget: the main window gives it the whole client area.
  RememberBounds();
}

void MainWindow::RememberBounds() {
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QPoint pos = this->pos();
  const QSize size = this->size();
  normalBounds_.Left = ToBound(PixelsToTwipsX(pos.x(), this));
  normalBounds_.Top = ToBound(PixelsToTwipsY(pos.y(), this));
  normalBounds_.Width = ToBound(PixelsToTwipsX(size.width(), this));
  normalBounds_.Height = ToBound(PixelsToTwipsY(size.height(), this));
}

}  // namespace kestrove

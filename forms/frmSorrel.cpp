/*
 * The main window holds two text areas in a stacked widget, index 0 unwrapped and index 1 wrapped;
 * ApplyWrap picks one, makes it the active text of the shared EditorState and shows it. Load reads
 * the language setting, loads a file named on the command line (decrypting it when a password came
 * with it), then resets the document flags and shows the text. Edits in either area reach
 * OnTextChanged, which marks the state changed.
 */
#include "forms/frmSorrel.h"

#include <QStackedWidget>

#include "core/CommandLine.h"
#include "core/FileSystem.h"
#include "core/FileText.h"
#include "core/Paths.h"
#include "core/Secret.h"
#include "core/CodePage.h"
#include "forms/TextArea.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Platform.h"
#include "prefs/SettingsStore.h"

namespace kestrove {

namespace {
const QString kCaptionSuffix = QStringLiteral(" - Kestrove");
const QString kApp = QStringLiteral("Sorrelwick");
}  // namespace

frmSorrel::frmSorrel(EditorState& state, Platform& platform, SettingsStore& settings,
                     QWidget* parent)
    : QMainWindow(parent), state_(state), platform_(platform), settings_(settings) {
  setWindowTitle(QStringLiteral("Untitled") + kCaptionSuffix);
  auto* stack = new QStackedWidget(this);
  for (int i = 0; i < 2; ++i) {
    txtText_[size_t(i)] = new TextArea(/*wrap=*/i == 1, stack);
    stack->addWidget(txtText_[size_t(i)]);
    connect(txtText_[size_t(i)], &TextArea::contentChanged, this, &frmSorrel::OnTextChanged);
  }
  setCentralWidget(stack);
}

void frmSorrel::SetCaption() { setWindowTitle(state_.DocTitle + kCaptionSuffix); }

void frmSorrel::Load(const QString& commandLine) {
  bool ok = false;
  // The value is read as text, trimmed and parsed; an unparsable or unknown value leaves the
  // language as it was.
  const int language =
      settings_.ReadSetting(kApp, QStringLiteral("Settings"), QStringLiteral("Language"),
                            QStringLiteral("0"))
          .trimmed()
          .toInt(&ok);
  if (ok && (language == kEnglish || language == kGreek)) state_.Language = std::int16_t(language);

  // A command line of only spaces counts as none.
  if (!commandLine.trimmed().isEmpty())
    LoadFromCommandLine(commandLine);
  else
    state_.DocTitle = LangText(0, state_.Language);

  // These run after a file has been loaded, so a freshly loaded document counts as unchanged and
  // unsaved.
  state_.SaveCancelled = false;
  state_.Changed = false;
  state_.Saved = false;
  ApplyWrap(true);
  state_.FindDir = 1;
  SetCaption();
}

void frmSorrel::LoadFromCommandLine(const QString& commandLine) {
  CommandLine parsed = ParseCommandLine(commandLine);
  if (parsed.password) {
    // The password passes through two temporary copies; neither may linger in freed memory.
    Bytes password = CodePage::Encode(*parsed.password);
    state_.DecrPass.Assign(password);
    WipeBytes(password);
    WipeText(*parsed.password);
  }
  state_.FilePath = parsed.filePath;
  state_.DocTitle = GetFileName(state_.FilePath);
  // A missing file only gets the message and the untitled title; FilePath keeps the path given.
  if (!FileExists(state_.FilePath)) {
    platform_.MsgBox(this,
                     LangText(48, state_.Language) + u'"' + state_.FilePath + u'"' +
                         LangText(49, state_.Language),
                     MsgBoxStyle::kExclamation | MsgBoxStyle::kOKOnly,
                     LangText(50, state_.Language));
    state_.DocTitle = LangText(0, state_.Language);
    return;
  }
  // Each step is passed over when it fails and the next one runs.
  ReadWholeFile(state_.FilePath, state_.RawText);
  state_.SetCurText(state_.RawText);
  SetCaption();
  state_.FileExt = GetFileExt(state_.FilePath);
  if (!state_.DecrPass.empty()) {
    // The busy pointer lasts as long as this block, that is the decryption.
    BusyPointer busy(platform_);
    DecryptText(state_);
  }
}

void frmSorrel::ApplyWrap(bool showDecrypted) {
  // Setting the text fires contentChanged, so the flag is saved here and put back after SetText.
  const bool changed = state_.Changed;
  TextArea* active = txtText_[wrapChecked_ ? 1 : 0];
  state_.ActiveText = active;
  const Bytes& source =
      (!state_.DecrPass.empty() && showDecrypted) ? state_.DecrText : state_.CurText();
  active->SetText(NullsToSpaces(source));
  state_.Changed = changed;
  // The cast holds because the constructor made a QStackedWidget the central widget.
  static_cast<QStackedWidget*>(centralWidget())->setCurrentWidget(active);
}

void frmSorrel::OnTextChanged() {
  if (!state_.ActiveText) return;
  TextArea* active = static_cast<TextArea*>(state_.ActiveText);
  // The state is handed a way to read the area's text rather than a copy of it.
  state_.MarkCurTextStale([active] { return active->Text(); });
  state_.Changed = true;
}

}  // namespace kestrove

#include "forms/windows/GoToDialog.h"

#include <algorithm>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/LineNumberEntry.h"
#include "core/TextBox.h"
#include "forms/windows/BalloonTip.h"
#include "forms/windows/DialogPlacement.h"
#include "forms/windows/FitCaption.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Platform.h"
#include "platform/Twips.h"
#include "platform/UiFont.h"

namespace kestrove {

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The character a key press types, as a classic text box sees it: Ctrl with a letter types the
// control character of that letter. Empty for keys that type nothing (arrows, Home, Delete, and
// Alt with a key, which is an access key). X11 hands Delete (and the keypad's Delete) over with
// the text U+007F; it is an editing key there as everywhere, never a typed character.
QString TypedCharacter(const QKeyEvent* key) {
  const bool ctrl = key->modifiers() & Qt::ControlModifier;
  const bool alt = key->modifiers() & Qt::AltModifier;
  if (ctrl && !alt && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
    return QString(QChar(char16_t(key->key() - Qt::Key_A + 1)));
  if (alt && !ctrl) return {};
  if (key->key() == Qt::Key_Delete || key->text() == QStringView(u"\x7f")) return {};
  return key->text();
}

}  // namespace

GoToDialog::GoToDialog(EditorState& state, Platform& platform, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      state_(state),
      platform_(platform) {
  setModal(true);
  setFont(WindowFont());
  setWindowTitle(LangText(TextRow::kGoToCaption, state_.ui.language));
  setFixedSize(DialogSize(4020, 1365, this));
  CreateControls();
  ProposeLine();
  PlaceDialog(this, owner);
}

void GoToDialog::CreateControls() {
  const auto text = [lang = state_.ui.language](TextRow row) { return LangText(row, lang); };
  // In tab order. The label names the box, for its access key and for screen readers. Either
  // button presses on Enter while it has the focus; in the box Enter presses OK.
  lblLineNumber_ = Place(new QLabel(text(TextRow::kLineNumberLabel), this), 165, 225, 1140, 255);
  txtLine_ = Place(new QLineEdit(this), 1320, 165, 1290, 300);
  lblLineNumber_->setBuddy(txtLine_);
  cmdOK_ = Place(new QPushButton(text(TextRow::kOK), this), 165, 825, 1125, 345);
  cmdOK_->setDefault(true);
  cmdCancel_ = Place(new QPushButton(text(TextRow::kCancel), this), 1755, 825, 1125, 345);
  for (QWidget* control : std::initializer_list<QWidget*>{lblLineNumber_, cmdOK_, cmdCancel_})
    FitCaption(control);
  txtLine_->setFocus();
  txtLine_->installEventFilter(this);
  connect(cmdOK_, &QPushButton::clicked, this, &GoToDialog::OnOK);
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void GoToDialog::ProposeLine() {
  const TextBox* text = state_.ActiveText;
  const std::int64_t line = text ? text->LineOf(text->SelStart()) + 1 : 1;
  txtLine_->setText(QString::number(line));
  txtLine_->selectAll();
}

void GoToDialog::OnOK() {
  const std::int32_t line = ReadLineNumber(txtLine_->text());
  const std::int64_t count = state_.ActiveText ? state_.ActiveText->LineCount() : 1;
  if (line < 1 || line > count) {
    platform_.MsgBox(this, LangText(TextRow::kLineOutOfRange, state_.ui.language),
                     MsgBoxStyle(MsgBoxButtons::kOK),
                     LangText(TextRow::kGoToCaption, state_.ui.language));
    txtLine_->setSelection(0, int(txtLine_->text().size()));
    txtLine_->setFocus();
    return;
  }
  if (state_.ActiveText) state_.ActiveText->SetSelection(state_.ActiveText->LineStart(line - 1), 0);
  accept();
}

void GoToDialog::RefuseCharacter() {
  ShowBalloonTip(txtLine_, LangText(TextRow::kOnlyNumbers, state_.ui.language), LangText(TextRow::kUnacceptableCharacter, state_.ui.language),
                 BalloonIcon::kError);
}

bool GoToDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != txtLine_) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      // These work the buttons and the focus; they are not typed characters.
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        return false;
      default:
        break;
    }
    const QString typed = TypedCharacter(key);
    if (typed.isEmpty()) return false;
    if (typed.size() == 1 && (IsDigit(typed[0]) || typed[0] == u'\b')) return false;
    RefuseCharacter();
    return true;
  }
  if (event->type() == QEvent::InputMethod) {
    // Composed input is typed input too.
    auto* input = static_cast<QInputMethodEvent*>(event);
    const QString committed = input->commitString();
    if (std::all_of(committed.begin(), committed.end(), IsDigit)) return false;
    RefuseCharacter();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kestrove

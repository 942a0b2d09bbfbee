#include "forms/windows/PasswordDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

#include "core/CodePage.h"
#include "core/FileFormat.h"
#include "core/Secret.h"
#include "forms/windows/DialogPlacement.h"
#include "lang/LangText.h"
#include "platform/SecretEdit.h"
#include "platform/Twips.h"
#include "platform/UiFont.h"

// Resources of a static library must be registered by hand, outside any namespace.
static void RegisterPasswordPictures() { Q_INIT_RESOURCE(password); }

namespace kestrove {

namespace {

// The client area the dialog was drawn with, in twips.
constexpr double kClientWidth = 5775;
// The caption and borders the outer heights of the string table were measured with (5820 outer
// for the 5340 drawn inside). The window manager here draws its own frame around the client
// area, so the client area gets the outer height less this.
constexpr double kOriginalFrameHeight = 480;

// The window font, but where the classic face is missing its narrow fallback comes first: the
// places of the explanations were measured for the classic face, and the wider fallback takes a
// line more in Greek, which then runs into the line below.
QFont DialogFont() {
  QFont font = WindowFont();
  QStringList families = font.families();
  families.insert(1, QStringLiteral("DejaVu Sans Condensed"));
  font.setFamilies(families);
  return font;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QLabel* NewPicture(QWidget* parent, const char* name, const QString& resource) {
  auto* picture = new QLabel(parent);
  picture->setObjectName(QLatin1String(name));
  picture->setPixmap(QPixmap(resource));
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return picture;
}

QFrame* NewLine(QWidget* parent, const char* name, QPalette::ColorRole colour) {
  auto* line = new QFrame(parent);
  line->setObjectName(QLatin1String(name));
  line->setFrameShape(QFrame::NoFrame);
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, palette.color(colour));
  line->setPalette(palette);
  return line;
}

}  // namespace

PasswordDialog::PasswordDialog(EditorState& state, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      state_(state) {
  RegisterPasswordPictures();
  setObjectName(QStringLiteral("PasswordDialog"));
  setModal(true);
  setFont(DialogFont());
  setWindowTitle(QStringLiteral("Set Password"));
  CreateControls();
  Load();
}

// Every control at its place and size, with its design-time text.
void PasswordDialog::CreateControls() {
  imgLockKeys_ = NewPicture(this, "imgLockKeys", QStringLiteral(":/password/lock-keys.png"));
  Place(imgLockKeys_, 30, 180, 480, 480);
  lblNote1_ = NewLabel(this, "lblNote1",
                       QStringLiteral("Here, you can set a password that will be used for "
                                      "encrypting/decrypting the text in the main window. You can "
                                      "clear the field if you don't want any password."));
  Place(lblNote1_, 600, 120, 5055, 675);
  lblNote2_ = NewLabel(
      this, "lblNote2",
      QStringLiteral("Note: If the text is encrypted, entering a wrong password, will show other stuff..."));
  Place(lblNote2_, 120, 780, 5535, 555);

  chkHide_ = new QCheckBox(QStringLiteral("Hide password text"), this);
  chkHide_->setObjectName(QStringLiteral("chkHide"));
  Place(chkHide_, 240, 1380, 5295, 255);

  fraDecrPass_ = new QGroupBox(QStringLiteral("Decryption Password"), this);
  fraDecrPass_->setObjectName(QStringLiteral("fraDecrPass"));
  Place(fraDecrPass_, 120, 1740, 5535, 615);
  txtDPassword_ = new QLineEdit(fraDecrPass_);
  txtDPassword_->setObjectName(QStringLiteral("txtDPassword"));
  Place(txtDPassword_, 120, 240, 5295, 285);

  fraEncrPass_ = new QGroupBox(QStringLiteral("Encryption Password"), this);
  fraEncrPass_->setObjectName(QStringLiteral("fraEncrPass"));
  Place(fraEncrPass_, 120, 2460, 5535, 615);
  txtEPassword_ = new QLineEdit(fraEncrPass_);
  txtEPassword_->setObjectName(QStringLiteral("txtEPassword"));
  Place(txtEPassword_, 120, 240, 5295, 285);

  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  Place(cmdOK_, 1020, 3180, 1395, 375);
  cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel_->setAutoDefault(false);
  Place(cmdCancel_, 3360, 3180, 1395, 375);

  // An etched separator: a shadow line with a highlight line under it, one pixel each.
  lnDark_ = NewLine(this, "lnDark", QPalette::Dark);
  lnDark_->setGeometry(QRect(TwipsToPixels(120, 3660, this),
                             QSize(TwipsToPixelsX(5640 - 120, this), 1)));
  lnLight_ = NewLine(this, "lnLight", QPalette::Light);
  lnLight_->setGeometry(QRect(TwipsToPixels(120, 3675, this),
                              QSize(TwipsToPixelsX(5640 - 120, this), 1)));
  if (lnLight_->y() == lnDark_->y()) lnLight_->move(lnLight_->x(), lnDark_->y() + 1);

  imgLockInfo_ = NewPicture(this, "imgLockInfo", QStringLiteral(":/password/information.png"));
  Place(imgLockInfo_, 60, 3840, 480, 480);
  lblPassInfo_ = NewLabel(
      this, "lblPassInfo",
      QStringLiteral("You can automate the decryption by making a shortcut to the encrypted file "
                     "and adding the \"password=\" (with the quotes) and then your password, "
                     "after the file path."));
  Place(lblPassInfo_, 600, 3780, 5055, 675);
  lblPassInfoExample_ =
      NewLabel(this, "lblPassInfoExample", QStringLiteral("Example: \"C:\\hidden text.encr\""));
  lblPassInfoExample_->setWordWrap(false);
  Place(lblPassInfoExample_, 600, 4380, 2250, 195);
  // The same on every language: the argument as it is typed.
  lblPassInfoExampleBold_ =
      NewLabel(this, "lblPassInfoExampleBold", QStringLiteral(" \"password=8052\""));
  lblPassInfoExampleBold_->setWordWrap(false);
  QFont bold = font();
  bold.setBold(true);
  lblPassInfoExampleBold_->setFont(bold);
  Place(lblPassInfoExampleBold_, 2880, 4380, 2235, 255);
  lblPassWarn_ = NewLabel(
      this, "lblPassWarn",
      QStringLiteral("This way, though, you are exposed to a risk: Anyone who has access to the "
                     "shortcut, can see the password, which is saved inside the shortcut's "
                     "properties."));
  Place(lblPassWarn_, 600, 4680, 5055, 675);
  imgLockWarning_ = NewPicture(this, "imgLockWarning", QStringLiteral(":/password/warning.png"));
  Place(imgLockWarning_, 60, 4740, 480, 480);

  setFixedSize(TwipsToPixelsSize(kClientWidth, 5340, this));

  connect(chkHide_, &QCheckBox::toggled, this, &PasswordDialog::ApplyHideChoice);
  connect(cmdOK_, &QPushButton::clicked, this, &PasswordDialog::OnOK);
  // Cancel, Esc and the close box all leave without any change.
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void PasswordDialog::Load() {
  const int lang = state_.Language;
  const auto text = [lang](TextRow row) { return LangText(row, lang); };
  setWindowTitle(text(TextRow::kPasswordCaption));
  lblNote1_->setText(text(TextRow::kPasswordIntro));
  lblNote2_->setText(text(TextRow::kPasswordWrongNote));
  fraDecrPass_->setTitle(text(TextRow::kDecryptionPassword));
  fraEncrPass_->setTitle(text(TextRow::kEncryptionPassword));
  chkHide_->setText(text(TextRow::kHidePasswordText));
  lblPassInfo_->setText(text(TextRow::kPasswordShortcutHint));
  lblPassInfoExample_->setText(text(TextRow::kPasswordShortcutExample));
  lblPassWarn_->setText(text(TextRow::kPasswordShortcutRisk));
  cmdOK_->setText(text(TextRow::kOK));
  cmdCancel_->setText(text(TextRow::kCancel));

  chkHide_->setChecked(state_.HidePass);
  LayOutForLanguage();
  ApplyHideChoice();

  txtDPassword_->setText(CodePage::Decode(state_.document.DecryptionPassword().bytes()));
  txtDPassword_->selectAll();
  txtEPassword_->setText(CodePage::Decode(state_.document.EncryptionPassword().bytes()));
  txtEPassword_->selectAll();

  if (DecryptionLocked()) {
    txtDPassword_->setReadOnly(true);
    QPalette palette = txtDPassword_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    txtDPassword_->setPalette(palette);
  }
  // The user can type the password and press Enter at once.
  (DecryptionLocked() ? txtEPassword_ : txtDPassword_)->setFocus(Qt::OtherFocusReason);
}

// Decryption is offered only for an ".encr" file that is neither edited nor saved since it was
// loaded: only then is the raw text on screen the file's cipher text.
bool PasswordDialog::DecryptionLocked() const {
  return state_.document.Format() != FileFormat::kEncr || state_.document.IsChanged() || state_.document.IsSaved();
}

// The explanation below the buttons takes more lines in some languages; the string table holds
// the height, the place of the example and the window's height for each.
void PasswordDialog::LayOutForLanguage() {
  const int lang = state_.Language;
  const double infoHeight = LangText(TextRow::kPasswordShortcutHintTop, lang).toDouble();
  const double exampleTop = LangText(TextRow::kPasswordShortcutExampleTop, lang).toDouble();
  outerHeightTwips_ = LangText(TextRow::kPasswordShortcutRiskTop, lang).toInt();

  const QRect info = lblPassInfo_->geometry();
  lblPassInfo_->setGeometry(info.x(), info.y(), info.width(), TwipsToPixelsY(infoHeight, this));

  // The example is as wide as its text, and the bold argument follows it on the same line.
  const int exampleLeft = lblPassInfoExample_->x();
  const int exampleY = TwipsToPixelsY(exampleTop, this);
  lblPassInfoExample_->adjustSize();
  lblPassInfoExample_->move(exampleLeft, exampleY);
  const double exampleRight =
      PixelsToTwipsX(exampleLeft, this) + PixelsToTwipsX(lblPassInfoExample_->width(), this);
  lblPassInfoExampleBold_->move(TwipsToPixelsX(exampleRight + 30, this), exampleY);

  const double warnTop = exampleTop + 300;
  lblPassWarn_->move(lblPassWarn_->x(), TwipsToPixelsY(warnTop, this));
  imgLockWarning_->move(imgLockWarning_->x(), TwipsToPixelsY(warnTop + 60, this));

  setFixedSize(TwipsToPixelsSize(kClientWidth, outerHeightTwips_ - kOriginalFrameHeight, this));
}

// Checked: both boxes show a dot for every character; unchecked: the text as typed. The choice
// lasts from the moment it is made, whether the dialog then ends with OK or Cancel.
void PasswordDialog::ApplyHideChoice() {
  const bool hide = chkHide_->isChecked();
  const QLineEdit::EchoMode mode = hide ? QLineEdit::Password : QLineEdit::Normal;
  txtDPassword_->setEchoMode(mode);
  txtEPassword_->setEchoMode(mode);
  state_.HidePass = hide;
}

void PasswordDialog::OnOK() {
  // OK on boxes as the dialog filled them changes no password. Taken as typed, a locked
  // decryption box over an empty encryption box would throw the password away, and the next
  // save would write the secret in the clear.
  if (BoxesUnchanged()) {
    accept();
    return;
  }
  // The passwords pass through temporary copies; none may linger in freed memory.
  QString typed = txtEPassword_->text();
  Bytes encryption = CodePage::Encode(typed);
  WipeText(typed);
  if (!encryption.empty()) {
    state_.document.EncryptionPassword().Assign(encryption);
  } else if (DecryptionLocked()) {
    // With both boxes empty for the user to fill, OK means "no password": the decryption
    // password goes too. An edited ".encr" file then has none to be saved with, and the save
    // asks before it writes that file in the clear.
    state_.document.DecryptionPassword().Clear();
    if (!state_.document.IsChanged() && !state_.document.IsSaved()) ShowDecryptedText();
  } else {
    typed = txtDPassword_->text();
    Bytes decryption = CodePage::Encode(typed);
    WipeText(typed);
    state_.document.DecryptionPassword().Assign(decryption);
    WipeBytes(decryption);
    ShowDecryptedText();
  }
  WipeBytes(encryption);
  accept();
}

bool PasswordDialog::BoxesUnchanged() const {
  const auto holds = [](const QLineEdit& box, const Secret& password) {
    QString text = box.text();
    Bytes bytes = CodePage::Encode(text);
    WipeText(text);
    const bool same = bytes == password.bytes();
    WipeBytes(bytes);
    return same;
  };
  return holds(*txtDPassword_, state_.document.DecryptionPassword()) && holds(*txtEPassword_, state_.document.EncryptionPassword());
}

// Decryption always starts from the raw text, so a wrong password can be followed by the right
// one. Filling the text area counts as an edit; the text is as loaded, so it is not one.
void PasswordDialog::ShowDecryptedText() {
  if (TextBox* text = state_.ActiveText) {
    text->SetText(state_.document.DecryptedText());
    text->SetModified(false);
  }
}

void PasswordDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) CentreOnOwner();
}

void PasswordDialog::CentreOnOwner() {
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  if (!owner) return;
  const QRect area = owner->frameGeometry();
  const QRect mine = frameGeometry();
  move(area.center() - QPoint(mine.width() / 2, mine.height() / 2));
}

void PasswordDialog::done(int result) {
  WipeLineEdit(*txtDPassword_);
  WipeLineEdit(*txtEPassword_);
  QDialog::done(result);
}

}  // namespace kestrove

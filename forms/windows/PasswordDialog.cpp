#include "forms/windows/PasswordDialog.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

#include "core/PasswordText.h"
#include "core/FileFormat.h"
#include "core/Secret.h"
#include "forms/windows/BalloonTip.h"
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

// What the explanation below the buttons needs in each language, in twips: the height of the
// hint, the top of the example under it, and the window's outer height (frame and caption
// included, as measured on the classic desktop).
struct LanguageLayout {
  double infoHeight;
  double exampleTop;
  int outerHeight;
};
constexpr LanguageLayout kEnglishLayout{675, 4380, 5820};
constexpr LanguageLayout kGreekLayout{855, 4560, 6015};

const LanguageLayout& LayoutFor(int language) {
  return language == kGreek ? kGreekLayout : kEnglishLayout;
}

// The face the places of the explanations were measured for, at the desktop's size (the places
// grow with it): the classic face, and where it is missing its narrow fallback first. A wider
// face takes a line more in Greek, which then runs into the line below.
QFont DialogFont() {
  QFont font = ClassicWindowFont();
  QStringList families = font.families();
  families.insert(1, QStringLiteral("DejaVu Sans Condensed"));
  font.setFamilies(families);
  const QFont desktop = WindowFont();
  font.setPointSizeF(desktop.pointSizeF() > 0 ? desktop.pointSizeF()
                                              : QFontInfo(desktop).pointSizeF());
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

PasswordDialog::PasswordDialog(EditorState& state, QWidget* owner, PasswordPurpose purpose)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      state_(state),
      purpose_(purpose) {
  RegisterPasswordPictures();
  setObjectName(QStringLiteral("PasswordDialog"));
  setModal(true);
  setFont(DialogFont());
  setWindowTitle(LangText(TextRow::kPasswordCaption, state_.ui.language));
  CreateControls();
  Load();
}

// Every control at its place and size, with its text in the interface language.
void PasswordDialog::CreateControls() {
  const auto text = [lang = state_.ui.language](TextRow row) { return LangText(row, lang); };
  imgLockKeys_ = NewPicture(this, "imgLockKeys", QStringLiteral(":/password/lock-keys.png"));
  Place(imgLockKeys_, 30, 180, 480, 480);
  lblNote1_ = NewLabel(this, "lblNote1", text(TextRow::kPasswordIntro));
  Place(lblNote1_, 600, 120, 5055, 675);
  lblNote2_ = NewLabel(this, "lblNote2", text(TextRow::kPasswordWrongNote));
  Place(lblNote2_, 120, 780, 5535, 555);

  chkHide_ = new QCheckBox(text(TextRow::kHidePasswordText), this);
  chkHide_->setObjectName(QStringLiteral("chkHide"));
  Place(chkHide_, 240, 1380, 5295, 255);

  fraDecrPass_ = new QGroupBox(text(TextRow::kDecryptionPassword), this);
  fraDecrPass_->setObjectName(QStringLiteral("fraDecrPass"));
  Place(fraDecrPass_, 120, 1740, 5535, 615);
  txtDPassword_ = new QLineEdit(fraDecrPass_);
  txtDPassword_->setObjectName(QStringLiteral("txtDPassword"));
  Place(txtDPassword_, 120, 240, 5295, 285);

  fraEncrPass_ = new QGroupBox(text(TextRow::kEncryptionPassword), this);
  fraEncrPass_->setObjectName(QStringLiteral("fraEncrPass"));
  Place(fraEncrPass_, 120, 2460, 5535, 615);
  txtEPassword_ = new QLineEdit(fraEncrPass_);
  txtEPassword_->setObjectName(QStringLiteral("txtEPassword"));
  Place(txtEPassword_, 120, 240, 5295, 285);

  // A new age password is typed twice; the second box sits under the first, and everything
  // below moves down by its height.
  fraConfirmPass_ = new QGroupBox(text(TextRow::kConfirmPassword), this);
  fraConfirmPass_->setObjectName(QStringLiteral("fraConfirmPass"));
  Place(fraConfirmPass_, 120, 3180, 5535, 615);
  txtCPassword_ = new QLineEdit(fraConfirmPass_);
  txtCPassword_->setObjectName(QStringLiteral("txtCPassword"));
  Place(txtCPassword_, 120, 240, 5295, 285);
  fraConfirmPass_->setVisible(ConfirmationShown());
  const double shift = ConfirmationShift();

  cmdOK_ = new QPushButton(text(TextRow::kOK), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  Place(cmdOK_, 1020, 3180 + shift, 1395, 375);
  cmdCancel_ = new QPushButton(text(TextRow::kCancel), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel_->setAutoDefault(false);
  Place(cmdCancel_, 3360, 3180 + shift, 1395, 375);

  // An etched separator: a shadow line with a highlight line under it, one pixel each.
  lnDark_ = NewLine(this, "lnDark", QPalette::Dark);
  lnDark_->setGeometry(QRect(DialogPixels(120, 3660 + shift, this),
                             QSize(DialogPixelsX(5640 - 120, this), 1)));
  lnLight_ = NewLine(this, "lnLight", QPalette::Light);
  lnLight_->setGeometry(QRect(DialogPixels(120, 3675 + shift, this),
                              QSize(DialogPixelsX(5640 - 120, this), 1)));
  if (lnLight_->y() == lnDark_->y()) lnLight_->move(lnLight_->x(), lnDark_->y() + 1);

  imgLockInfo_ = NewPicture(this, "imgLockInfo", QStringLiteral(":/password/information.png"));
  Place(imgLockInfo_, 60, 3840 + shift, 480, 480);
  lblPassInfo_ = NewLabel(this, "lblPassInfo", text(TextRow::kPasswordShortcutHint));
  Place(lblPassInfo_, 600, 3780 + shift, 5055, 675);
  lblPassInfoExample_ =
      NewLabel(this, "lblPassInfoExample", text(TextRow::kPasswordShortcutExample));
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
  lblPassWarn_ = NewLabel(this, "lblPassWarn", text(TextRow::kPasswordShortcutRisk));
  Place(lblPassWarn_, 600, 4680, 5055, 675);
  imgLockWarning_ = NewPicture(this, "imgLockWarning", QStringLiteral(":/password/warning.png"));
  Place(imgLockWarning_, 60, 4740, 480, 480);

  setFixedSize(DialogSize(kClientWidth, 5340, this));

  connect(chkHide_, &QCheckBox::toggled, this, &PasswordDialog::ApplyHideChoice);
  if (AsksOnePassword()) {
    connect(cmdOK_, &QPushButton::clicked, this, &PasswordDialog::OnAgeOK);
    for (QLineEdit* box : {txtDPassword_, txtEPassword_, txtCPassword_})
      connect(box, &QLineEdit::textChanged, this, &PasswordDialog::EnableOK);
  } else {
    connect(cmdOK_, &QPushButton::clicked, this, &PasswordDialog::OnOK);
  }
  // Cancel, Esc and the close box all leave without any change.
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void PasswordDialog::Load() {
  chkHide_->setChecked(state_.ui.hidePasswords);
  LayOutForLanguage();
  ApplyHideChoice();

  // The boxes open empty: a password the document has stays off the screen (the hide choice
  // may be off, and a box's text can be read by other programs). An empty box keeps it.
  const Document& document = state_.document;
  const QString unchanged = LangText(TextRow::kPasswordUnchanged, state_.ui.language);
  const bool editing =
      purpose_ == PasswordPurpose::kEdit || purpose_ == PasswordPurpose::kEditAge;
  if (editing && !document.DecryptionPassword().empty())
    txtDPassword_->setPlaceholderText(unchanged);
  if (editing && document.HasPassword()) txtEPassword_->setPlaceholderText(unchanged);
  // A wrong age password does not show other text: the note that says it would is left out.
  lblNote2_->setVisible(!AsksOnePassword());

  if (DecryptionLocked()) LockBox(*txtDPassword_);
  // Nothing is encrypted with what is typed while a file is being opened.
  if (purpose_ == PasswordPurpose::kOpenAge) LockBox(*txtEPassword_);
  EnableOK();
  // The user can type the password and press Enter at once.
  (DecryptionLocked() ? txtEPassword_ : txtDPassword_)->setFocus(Qt::OtherFocusReason);
}

void PasswordDialog::LockBox(QLineEdit& box) {
  box.setReadOnly(true);
  QPalette palette = box.palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  box.setPalette(palette);
}

double PasswordDialog::ConfirmationShift() const {
  // The confirmation frame's height and the gap the other frames keep between them.
  return ConfirmationShown() ? 615 + 105 : 0;
}

// Decryption is offered for an ".encr" file while the document can decrypt the text shown (it
// is the file's cipher text as loaded). An age file is decrypted before it is shown, so it is
// offered only while one is being opened.
bool PasswordDialog::DecryptionLocked() const {
  if (purpose_ == PasswordPurpose::kOpenAge) return false;
  if (AsksOnePassword()) return true;
  const Document& document = state_.document;
  const TextBox* shown = state_.ActiveText;
  return document.Format() != FileFormat::kEncr || !shown || !document.CanDecryptShownText(*shown);
}

// The explanation below the buttons takes more lines in Greek: its height, the place of the
// example under it and the window's height for each language.
void PasswordDialog::LayOutForLanguage() {
  const LanguageLayout& layout = LayoutFor(state_.ui.language);
  const double infoHeight = layout.infoHeight;
  const double exampleTop = layout.exampleTop + ConfirmationShift();
  outerHeightTwips_ = layout.outerHeight + int(ConfirmationShift());

  const QRect info = lblPassInfo_->geometry();
  lblPassInfo_->setGeometry(info.x(), info.y(), info.width(), DialogPixelsY(infoHeight, this));

  // The example is as wide as its text, and the bold argument follows it on the same line.
  const int exampleLeft = lblPassInfoExample_->x();
  const int exampleY = DialogPixelsY(exampleTop, this);
  lblPassInfoExample_->adjustSize();
  lblPassInfoExample_->move(exampleLeft, exampleY);
  const double exampleRight =
      DialogTwipsX(exampleLeft, this) + DialogTwipsX(lblPassInfoExample_->width(), this);
  lblPassInfoExampleBold_->move(DialogPixelsX(exampleRight + 30, this), exampleY);

  const double warnTop = exampleTop + 300;
  lblPassWarn_->move(lblPassWarn_->x(), DialogPixelsY(warnTop, this));
  imgLockWarning_->move(imgLockWarning_->x(), DialogPixelsY(warnTop + 60, this));

  setFixedSize(DialogSize(kClientWidth, outerHeightTwips_ - kOriginalFrameHeight, this));
}

// Checked: both boxes show a dot for every character; unchecked: the text as typed. The choice
// lasts from the moment it is made, whether the dialog then ends with OK or Cancel.
void PasswordDialog::ApplyHideChoice() {
  const bool hide = chkHide_->isChecked();
  const QLineEdit::EchoMode mode = hide ? QLineEdit::Password : QLineEdit::Normal;
  txtDPassword_->setEchoMode(mode);
  txtEPassword_->setEchoMode(mode);
  txtCPassword_->setEchoMode(mode);
  state_.ui.hidePasswords = hide;
}

// An empty box changes nothing: the document keeps the password the box did not show. (A
// document loses its password by being saved under a name that is not encrypted: the save asks
// about that first.)
void PasswordDialog::OnOK() {
  if (!txtEPassword_->text().isEmpty() && !FitsItsFormat()) return;
  // The passwords pass through temporary copies; none may linger in freed memory.
  Bytes encryption = BoxBytes(*txtEPassword_);
  chosen_.encryption.Assign(encryption);
  WipeBytes(encryption);
  if (chosen_.encryption.empty() && !DecryptionLocked()) {
    Bytes decryption = BoxBytes(*txtDPassword_);
    chosen_.decryption.Assign(decryption);
    WipeBytes(decryption);
  }
  accept();
}

void PasswordDialog::OnAgeOK() {
  if (!cmdOK_->isEnabled()) return;
  if (purpose_ == PasswordPurpose::kOpenAge) {
    Bytes bytes = BoxBytes(*txtDPassword_);
    typed_.Assign(bytes);
    WipeBytes(bytes);
    accept();
    return;
  }
  if (!FitsItsFormat() || !ConfirmationMatches()) return;
  Bytes bytes = BoxBytes(*txtEPassword_);
  if (AsksNewPassword()) typed_.Assign(bytes);
  // kEditAge: both boxes left empty keep the password the document has.
  else chosen_.encryption.Assign(bytes);
  WipeBytes(bytes);
  accept();
}

// An ".encr" password is held in the code page: a character it has no place for would be
// written as "?", and the file would then open with any such character. An age password is
// UTF-8 and holds anything.
bool PasswordDialog::FitsItsFormat() {
  QString typed = txtEPassword_->text();
  const bool fits = PasswordText::Fits(typed, PasswordFormat());
  WipeText(typed);
  if (fits) return true;
  txtEPassword_->setFocus(Qt::OtherFocusReason);
  ShowBalloonTip(txtEPassword_, LangText(TextRow::kPasswordCharacters, state_.ui.language),
                 LangText(TextRow::kUnacceptableCharacter, state_.ui.language),
                 BalloonIcon::kError);
  return false;
}

FileFormat PasswordDialog::PasswordFormat() const {
  switch (purpose_) {
    case PasswordPurpose::kEditAge:
    case PasswordPurpose::kOpenAge:
    case PasswordPurpose::kNewAge: return FileFormat::kAge;
    default: return FileFormat::kEncr;
  }
}

bool PasswordDialog::ConfirmationMatches() {
  QString first = txtEPassword_->text();
  QString second = txtCPassword_->text();
  const bool same = first == second;
  WipeText(first);
  WipeText(second);
  if (same) return true;
  txtCPassword_->setFocus(Qt::OtherFocusReason);
  txtCPassword_->selectAll();
  ShowBalloonTip(txtCPassword_, LangText(TextRow::kPasswordsDoNotMatch, state_.ui.language),
                 LangText(TextRow::kConfirmPassword, state_.ui.language), BalloonIcon::kError);
  return false;
}

// An age password is never empty: OK waits for the box that matters. Editing an age
// document's passwords may still empty them (the document then has none).
void PasswordDialog::EnableOK() {
  switch (purpose_) {
    case PasswordPurpose::kOpenAge: cmdOK_->setEnabled(!txtDPassword_->text().isEmpty()); break;
    case PasswordPurpose::kNewAge:
    case PasswordPurpose::kNewEncr: cmdOK_->setEnabled(!txtEPassword_->text().isEmpty()); break;
    default: cmdOK_->setEnabled(true); break;
  }
}

// The refused password is not put back: with the hide choice off it would stand in the clear.
void PasswordDialog::OfferAgain() {
  WipeLineEdit(*txtDPassword_);
  txtDPassword_->setFocus(Qt::OtherFocusReason);
}

Bytes PasswordDialog::BoxBytes(const QLineEdit& box) const {
  QString text = box.text();
  Bytes bytes = PasswordText::FromTyped(text, PasswordFormat());
  WipeText(text);
  return bytes;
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
  WipeLineEdit(*txtCPassword_);
  QDialog::done(result);
}

}  // namespace kestrove

/*
 * Builds a font dialog in which the face box and the size box each pair with a list, alongside
 * style and effect check boxes, a colour list and a sample. Typing in a box moves its list's
 * selection, picking from a list fills the box, and every change redraws the sample from Choice(),
 * which also decides whether OK is enabled. The colour list keeps lastColorIndex_ on the last real
 * colour, so the "Other..." entry, which opens a colour picker, never becomes the answer. The
 * constructor builds the controls before ShowStart fills them, and does both before the layout is
 * fixed to its size.
 */
#include "platform/FontDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/FontSizes.h"
#include "platform/ReadableColors.h"
#include "platform/TextFont.h"
#include "platform/UiFont.h"

namespace kestrove {

namespace {
// The sizes a classic font dialog offers; any other size, fractional ones too, can be typed.
const int kListedSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

QIcon Swatch(const QColor& color) {
  QPixmap pixmap(24, 12);
  pixmap.fill(color);
  QPainter painter(&pixmap);
  painter.setPen(Qt::darkGray);
  // The frame is drawn one pixel in from the right and bottom edges so it falls inside the pixmap,
  // and it outlines swatches as light as the background.
  painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
  return QIcon(pixmap);
}

// Up to six significant digits in the user's notation: 12 gives "12", and 10.5 gives "10.5" where
// the locale uses a point.
QString SizeText(double size) { return QLocale().toString(size, 'g', 6); }

// The size typed, in the user's notation or with a point; 0 when no font can have it.
float ParseSize(const QString& text) {
  bool ok = false;
  double size = QLocale().toDouble(text.trimmed(), &ok);
  // A text the user's locale rejects is read again with the C locale, whose decimal sign is a
  // point.
  if (!ok) size = QLocale::c().toDouble(text.trimmed(), &ok);
  // A size outside the range in FontSizes.h, such as 4 or 2000, gives 0, which keeps OK disabled.
  if (!ok || size < kSmallestFontSize || size > kLargestFontSize) return 0.0f;
  return float(size);
}

// The entry "Other..." carries no colour value; choosing it opens the colour picker.
bool IsOtherEntry(const QComboBox& box, int index) { return !box.itemData(index).isValid(); }
}  // namespace

// Built once, on the first call, and returned by reference, so the names and values live as long
// as the program; the names are only marked for translation here and are translated where they are
// shown.
const std::vector<std::pair<const char*, std::int32_t>>& FontDialog::StandardColors() {
  static const std::vector<std::pair<const char*, std::int32_t>> colors = {
      {QT_TR_NOOP("Black"), 0x000000},  {QT_TR_NOOP("Maroon"), 0x000080},
      {QT_TR_NOOP("Green"), 0x008000},  {QT_TR_NOOP("Olive"), 0x008080},
      {QT_TR_NOOP("Navy"), 0x800000},   {QT_TR_NOOP("Purple"), 0x800080},
      {QT_TR_NOOP("Teal"), 0x808000},   {QT_TR_NOOP("Gray"), 0x808080},
      {QT_TR_NOOP("Silver"), 0xC0C0C0}, {QT_TR_NOOP("Red"), 0x0000FF},
      {QT_TR_NOOP("Lime"), 0x00FF00},   {QT_TR_NOOP("Yellow"), 0x00FFFF},
      {QT_TR_NOOP("Blue"), 0xFF0000},   {QT_TR_NOOP("Fuchsia"), 0xFF00FF},
      {QT_TR_NOOP("Aqua"), 0xFFFF00},   {QT_TR_NOOP("White"), 0xFFFFFF},
  };
  return colors;
}

FontDialog::FontDialog(const FontChoice& start, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      startName_(start.name),
      families_(QFontDatabase::families()) {
  setFont(WindowFont());
  setWindowTitle(tr("Font"));
  BuildControls();
  ShowStart(start);
  // layout() is the grid that BuildControls made; fixing it to its size hint keeps the dialog
  // exactly as large as its contents.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void FontDialog::BuildControls() {
  face_ = new QLineEdit(this);
  face_->setObjectName(QStringLiteral("face"));
  faceList_ = new QListWidget(this);
  faceList_->setObjectName(QStringLiteral("faceList"));
  faceList_->addItems(families_);
  // Sizes drawn for the classic window font grow with the interface font.
  const double scale = InterfaceScale(font());
  faceList_->setMinimumWidth(int(200 * scale));

  bold_ = new QCheckBox(tr("&Bold"), this);
  bold_->setObjectName(QStringLiteral("bold"));
  italic_ = new QCheckBox(tr("&Italic"), this);
  italic_->setObjectName(QStringLiteral("italic"));

  size_ = new QLineEdit(this);
  size_->setObjectName(QStringLiteral("size"));
  sizeList_ = new QListWidget(this);
  sizeList_->setObjectName(QStringLiteral("sizeList"));
  for (int size : kListedSizes) sizeList_->addItem(QString::number(size));
  sizeList_->setMaximumWidth(int(70 * scale));

  strikethrough_ = new QCheckBox(tr("Stri&keout"), this);
  strikethrough_->setObjectName(QStringLiteral("strikethrough"));
  underline_ = new QCheckBox(tr("&Underline"), this);
  underline_->setObjectName(QStringLiteral("underline"));
  color_ = new QComboBox(this);
  color_->setObjectName(QStringLiteral("color"));
  // First the theme's own text colour, which is no colour of the list: it follows the desktop.
  color_->addItem(Swatch(palette().color(QPalette::Text)), tr("Automatic"), kThemeTextColor);
  for (const auto& [name, value] : StandardColors())
    color_->addItem(Swatch(*ColorFromValue(value)), tr(name), value);
  // Added with no data, which is what IsOtherEntry looks for; it stays the last entry, since
  // SelectColor inserts before it.
  color_->addItem(tr("Other..."));

  sample_ = new QLabel(QStringLiteral("AaBbYyZz ΑαΒβΨψΩω"), this);
  sample_->setObjectName(QStringLiteral("sample"));
  sample_->setAlignment(Qt::AlignCenter);
  sample_->setMinimumSize(int(220 * scale), int(60 * scale));
  sample_->setAutoFillBackground(true);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* styleBox = new QGroupBox(tr("Font st&yle"), this);
  auto* styleLayout = new QVBoxLayout(styleBox);
  styleLayout->addWidget(bold_);
  styleLayout->addWidget(italic_);
  styleLayout->addStretch();

  auto* effectsBox = new QGroupBox(tr("Effects"), this);
  auto* effectsLayout = new QVBoxLayout(effectsBox);
  effectsLayout->addWidget(strikethrough_);
  effectsLayout->addWidget(underline_);
  auto* colorLabel = new QLabel(tr("&Color:"), effectsBox);
  colorLabel->setBuddy(color_);
  effectsLayout->addWidget(colorLabel);
  effectsLayout->addWidget(color_);

  auto* sampleBox = new QGroupBox(tr("Sample"), this);
  auto* sampleLayout = new QVBoxLayout(sampleBox);
  sampleLayout->addWidget(sample_);

  auto* faceLabel = new QLabel(tr("&Font:"), this);
  faceLabel->setBuddy(face_);
  auto* sizeLabel = new QLabel(tr("&Size:"), this);
  sizeLabel->setBuddy(size_);

  auto* grid = new QGridLayout(this);
  grid->addWidget(faceLabel, 0, 0);
  grid->addWidget(face_, 1, 0);
  grid->addWidget(faceList_, 2, 0);
  grid->addWidget(styleBox, 1, 1, 2, 1);
  grid->addWidget(sizeLabel, 0, 2);
  grid->addWidget(size_, 1, 2);
  grid->addWidget(sizeList_, 2, 2);
  grid->addWidget(effectsBox, 3, 0);
  grid->addWidget(sampleBox, 3, 1, 1, 2);
  grid->addWidget(buttons_, 4, 0, 1, 3);

  connect(face_, &QLineEdit::textEdited, this, &FontDialog::OnFaceEdited);
  connect(face_, &QLineEdit::textChanged, this, &FontDialog::UpdateSample);
  // The list's current face overwrites the text only when the face box lacks focus, as when the
  // list is clicked or browsed with the keys.
  connect(faceList_, &QListWidget::currentTextChanged, this, [this](const QString& family) {
    if (!family.isEmpty() && !face_->hasFocus()) face_->setText(family);
  });
  connect(size_, &QLineEdit::textEdited, this, &FontDialog::OnSizeEdited);
  connect(size_, &QLineEdit::textChanged, this, &FontDialog::UpdateSample);
  connect(sizeList_, &QListWidget::currentTextChanged, this, [this](const QString& size) {
    if (!size.isEmpty() && !size_->hasFocus()) size_->setText(size);
  });
  for (QCheckBox* box : {bold_, italic_, strikethrough_, underline_})
    connect(box, &QCheckBox::toggled, this, &FontDialog::UpdateSample);
  // activated fires only on the user's choice, not when SelectColor or OnColorActivated set the
  // index in code, so those calls do not re-enter this handler.
  connect(color_, &QComboBox::activated, this, &FontDialog::OnColorActivated);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FontDialog::ShowStart(const FontChoice& start) {
  face_->setText(start.name);
  // setText does not emit textEdited, so the list is brought in line by hand.
  OnFaceEdited(start.name);
  size_->setText(SizeText(start.size));
  OnSizeEdited(size_->text());
  bold_->setChecked(start.bold);
  italic_->setChecked(start.italic);
  underline_->setChecked(start.underline);
  strikethrough_->setChecked(start.strikethrough);
  SelectColor(start.color);
  UpdateSample();
}

void FontDialog::SelectColor(std::int32_t value) {
  // A value that IsChosenColor rejects is shown as Automatic.
  int index = color_->findData(IsChosenColor(value) ? value : kThemeTextColor);
  if (index < 0) {
    // A colour of its own: list it just before "Other...".
    index = color_->count() - 1;
    color_->insertItem(index, Swatch(ColorFromValue(value).value_or(Qt::black)), tr("Custom"),
                       value);
  }
  color_->setCurrentIndex(index);
  lastColorIndex_ = index;
}

void FontDialog::OnFaceEdited(const QString& text) {
  // Follow the typing in the list without changing what was typed.
  const QSignalBlocker block(faceList_);
  faceList_->clearSelection();
  faceList_->setCurrentRow(-1);
  if (text.isEmpty()) return;
  // The face of that very name, else the first that begins with what was typed.
  int match = -1;
  for (int row = 0; row < faceList_->count(); ++row) {
    const QString family = faceList_->item(row)->text();
    if (family.compare(text, Qt::CaseInsensitive) == 0) {
      match = row;
      break;
    }
    // An exact name, in any case, wins wherever it stands; otherwise the first prefix wins, so
    // typing "ar" selects the first family beginning with "Ar".
    if (match < 0 && family.startsWith(text, Qt::CaseInsensitive)) match = row;
  }
  if (match < 0) return;
  faceList_->setCurrentRow(match);
  faceList_->scrollToItem(faceList_->item(match), QAbstractItemView::PositionAtTop);
}

void FontDialog::OnSizeEdited(const QString& text) {
  const QSignalBlocker block(sizeList_);
  sizeList_->setCurrentRow(-1);
  // Only a listed size selects a row: "12" selects 12, while "12.5" leaves the list without a
  // current row.
  const QList<QListWidgetItem*> found = sizeList_->findItems(text.trimmed(), Qt::MatchExactly);
  if (!found.isEmpty()) sizeList_->setCurrentItem(found.front());
}

void FontDialog::OnColorActivated(int index) {
  if (!IsOtherEntry(*color_, index)) {
    lastColorIndex_ = index;
    UpdateSample();
    return;
  }
  // The picker opens on the colour last chosen; where ColorFromValue gives none, it opens on the
  // theme's text colour.
  const std::int32_t previous = color_->itemData(lastColorIndex_).toInt();
  const QColor picked = QColorDialog::getColor(
      ColorFromValue(previous).value_or(palette().color(QPalette::Text)), this, tr("Color"));
  if (picked.isValid())
    SelectColor(ColorValue(picked));
  else
    color_->setCurrentIndex(lastColorIndex_);
  UpdateSample();
}

QString FontDialog::ValidFace() const {
  const QString typed = face_->text().trimmed();
  if (typed.isEmpty()) return {};
  // Returns the list's own spelling, so "arial" gives "Arial" where that family exists.
  for (const QString& family : families_)
    if (family.compare(typed, Qt::CaseInsensitive) == 0) return family;
  // The font the text areas already carry may be missing from this desktop (a stored name);
  // keeping it is no change.
  if (typed == startName_.trimmed()) return startName_;
  return {};
}

float FontDialog::ValidSize() const { return ParseSize(size_->text()); }

void FontDialog::UpdateSample() {
  const FontChoice choice = Choice();
  QFont font = sample_->font();
  if (!choice.name.isEmpty()) font.setFamily(choice.name);
  // The sample stops at 36 points: with the layout fixed to its size hint, a larger sample would
  // grow the whole dialog.
  if (choice.size > 0) font.setPointSizeF(std::min(choice.size, 36.0));
  font.setBold(choice.bold);
  font.setItalic(choice.italic);
  font.setUnderline(choice.underline);
  font.setStrikeOut(choice.strikethrough);
  sample_->setFont(font);
  // As the text area will show it: the same colours by the same rule.
  const TextColors colors = ReadableTextColors(palette(), choice.color);
  QPalette palette = sample_->palette();
  palette.setColor(QPalette::WindowText, colors.text);
  palette.setColor(QPalette::Window, colors.background);
  sample_->setPalette(palette);
  // OK stays off until ValidFace and ValidSize both accept what is typed.
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(!choice.name.isEmpty() && choice.size > 0);
}

FontChoice FontDialog::Choice() const {
  FontChoice choice;
  choice.bold = bold_->isChecked();
  choice.italic = italic_->isChecked();
  choice.name = ValidFace();
  choice.size = ValidSize();
  choice.underline = underline_->isChecked();
  choice.strikethrough = strikethrough_->isChecked();
  // While the colour picker is open the list shows "Other...": the colour is still the last one.
  const int colorIndex =
      IsOtherEntry(*color_, color_->currentIndex()) ? lastColorIndex_ : color_->currentIndex();
  choice.color = color_->itemData(colorIndex).toInt();
  return choice;
}

}  // namespace kestrove

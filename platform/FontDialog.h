#pragma once
#include <QDialog>
#include <QStringList>

#include "platform/Platform.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kestrove {

// The font dialog: face name, size, bold, italic, underline, strikethrough and text colour,
// which Qt's own font dialog cannot offer together. It lists the screen fonts, starts from the
// values it is given and hands back what the user left in it; exec() tells OK from cancel.
class FontDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FontDialog(const FontChoice& start, QWidget* parent = nullptr);

  FontChoice Choice() const;

  // The colours offered in the colour list, as 32-bit values (red in the low byte), after the
  // theme's own (kThemeTextColor) at the top.
  static const std::vector<std::pair<const char*, std::int32_t>>& StandardColors();

 private:
  void BuildControls();
  void ShowStart(const FontChoice& start);
  void SelectColor(std::int32_t value);
  void OnFaceEdited(const QString& text);
  void OnSizeEdited(const QString& text);
  void OnColorActivated(int index);
  void UpdateSample();
  // The face name as the font list spells it, or the name the dialog started from; empty
  // when the typed name is neither.
  QString ValidFace() const;
  // The size typed, or 0 when it is no size a font can have.
  float ValidSize() const;

  QString startName_;
  QStringList families_;
  QLineEdit* face_ = nullptr;
  QListWidget* faceList_ = nullptr;
  QCheckBox* bold_ = nullptr;
  QCheckBox* italic_ = nullptr;
  QLineEdit* size_ = nullptr;
  QListWidget* sizeList_ = nullptr;
  QCheckBox* strikethrough_ = nullptr;
  QCheckBox* underline_ = nullptr;
  QComboBox* color_ = nullptr;
  QLabel* sample_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  int lastColorIndex_ = 0;
};

}  // namespace kestrove

#pragma once
#include <QStatusBar>
#include <QTimer>
#include <array>

#include "core/EditorState.h"
#include "forms/windows/StatusFit.h"

class QLabel;

namespace kestrove {

class StatusCounts;
class TextView;
class TextZoom;

// The main window's status bar: the caret's line and column and the selection's length, counted
// in characters as drawn (StatusCounts), "OVR" while typing goes over the text, the zoom while it
// is not 100 %, the document's encoding and line end, its format and whether it is kept
// encrypted. Where the window is narrow the fields that matter least take fewer words and then
// go (StatusFit): no field is ever cut. It follows the view once per pass of the event loop,
// however many changes came in it, and only while it shows. Other commands may put a short
// message on it (ShowTransientMessage), which shows even while the user keeps the bar hidden.
class StatusBar : public QStatusBar {
  Q_OBJECT
 public:
  StatusBar(EditorState& state, TextView& view, const TextZoom& zoom, QWidget* parent);

  // The user's choice (View > Status Bar).
  void SetWanted(bool wanted);
  bool Wanted() const { return wanted_; }

  // Shows `text` for `milliseconds` (0: until ClearTransientMessage), beside the fields.
  void ShowTransientMessage(const QString& text, int milliseconds = 3000);
  void ClearTransientMessage();

  // While the text is hidden (a locked document), the fields taken from it (caret, selection,
  // line end) stay empty; the document's format and encryption still show.
  void SetTextHidden(bool hidden);

  // Puts the fields right at once (also after a load, a save or a change of language).
  void Refresh();
  // Puts them right at the next pass of the event loop.
  void RefreshSoon();

  using Field = StatusFit::Field;
  QLabel* Label(Field field) const { return labels_[size_t(field)]; }
  QLabel* lblPosition() const { return Label(Field::kPosition); }
  QLabel* lblSelection() const { return Label(Field::kSelection); }
  QLabel* lblEncoding() const { return Label(Field::kEncoding); }
  QLabel* lblLineEnd() const { return Label(Field::kLineEnd); }
  QLabel* lblFormat() const { return Label(Field::kFormat); }
  QLabel* lblEncrypted() const { return Label(Field::kEncrypted); }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Texts {
    QString full;
    QString brief;  // empty: as full
  };

  QLabel* AddField(Field field, const char* name);
  void OnMessageChanged(const QString& text);
  void SetTexts(Field field, const QString& full, const QString& brief = {});
  void TextFields(int language);
  // Shows each field in the form that fits, or not at all.
  void Fit();
  // The width the fields may take: the bar's, less the size grip, whatever else is on it (the
  // progress of a load) and a message showing.
  int RoomForFields() const;
  int WidthOf(const QString& text) const;

  EditorState& state_;
  TextView& view_;
  const TextZoom& zoom_;
  StatusCounts* counts_ = nullptr;
  QTimer refresh_;
  bool wanted_ = false;
  bool shownForMessage_ = false;
  bool textHidden_ = false;
  std::array<QLabel*, StatusFit::kFields> labels_{};
  QLabel* measure_ = nullptr;  // never shown: the widths the fields' texts take
  std::array<Texts, StatusFit::kFields> texts_;
};

}  // namespace kestrove

#pragma once
#include <QStatusBar>
#include <QTimer>

#include "core/EditorState.h"

class QLabel;

namespace kestrove {

class TextView;

// The main window's status bar: the caret's line and column (tabs expanded), the selection's
// length, the document's encoding and line end, its format and whether it is kept encrypted.
// It follows the view once per pass of the event loop, however many changes came in it, and
// only while it shows. Other commands may put a short message on it (ShowTransientMessage),
// which shows even while the user keeps the bar hidden.
class StatusBar : public QStatusBar {
  Q_OBJECT
 public:
  StatusBar(EditorState& state, TextView& view, QWidget* parent);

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

  QLabel* lblPosition() const { return lblPosition_; }
  QLabel* lblSelection() const { return lblSelection_; }
  QLabel* lblEncoding() const { return lblEncoding_; }
  QLabel* lblLineEnd() const { return lblLineEnd_; }
  QLabel* lblFormat() const { return lblFormat_; }
  QLabel* lblEncrypted() const { return lblEncrypted_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* AddField(const char* name);
  void OnMessageChanged(const QString& text);

  EditorState& state_;
  TextView& view_;
  QTimer refresh_;
  bool wanted_ = false;
  bool shownForMessage_ = false;
  bool textHidden_ = false;
  QLabel* lblPosition_ = nullptr;
  QLabel* lblSelection_ = nullptr;
  QLabel* lblEncoding_ = nullptr;
  QLabel* lblLineEnd_ = nullptr;
  QLabel* lblFormat_ = nullptr;
  QLabel* lblEncrypted_ = nullptr;
};

}  // namespace kestrove

#pragma once
#include <QObject>

class QKeyEvent;
class QWidget;

namespace kestrove {

// Access keys reached from either keyboard layout. Qt matches an access key against what the
// key types in the layout active now. Under a Greek layout X11 also offers the Latin letter of
// another layout, so Alt+φ reaches "&File"; but under a Latin layout Alt+A never reaches
// "&Αρχείο", and inside an open menu (or a menu bar working by keyboard) only the letter typed
// counts, in either direction. This filter tries such a key once more as the letter on the same
// key of the other alphabet (LetterOnSameKey):
//   - in an open menu or the menu bar, when no caption there has the letter typed but one has
//     the other, the key press is handed on as that other letter;
//   - elsewhere, Alt with a letter that no shortcut took is tried as Alt with the other letter,
//     through Qt's own shortcut matching, so labels and buttons do what their access key does.
//     When that finds nothing either, the key press goes on as it came.
// One filter serves the whole application.
class AccessKeysAcrossLayouts : public QObject {
  Q_OBJECT
 public:
  // Installs the application's filter, once; later calls find it there.
  static void Install();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit AccessKeysAcrossLayouts(QObject* application);
  bool RetypeInMenu(QWidget* menu, const QKeyEvent& key, QChar other);
  bool RetryAsShortcut(QWidget* receiver, const QKeyEvent& key, QChar other);

  // The key press being tried as the other letter, while it is; it reaching a widget means no
  // shortcut took it.
  const QKeyEvent* retry_ = nullptr;
  bool retryReachedWidget_ = false;
};

}  // namespace kestrove

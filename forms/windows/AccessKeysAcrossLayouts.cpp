#include "forms/windows/AccessKeysAcrossLayouts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "lang/KeyboardLetters.h"

namespace kestrove {

namespace {

// The one letter a key press types, or null: the text when it is one letter (it tells the final
// sigma from the others, which the key code does not), else the key's own letter.
QChar TypedLetter(const QKeyEvent& key) {
  if (key.text().size() == 1) return key.text()[0].isLetter() ? key.text()[0] : QChar();
  const int code = key.key();
  if (code > 0 && code <= 0xFFFF && QChar(char16_t(code)).isLetter()) return QChar(char16_t(code));
  return {};
}

// Whether a caption's access key is `upper` (a capital).
bool HasAccessKey(const QString& caption, QChar upper) {
  const QKeySequence key = QKeySequence::mnemonic(caption);
  return !key.isEmpty() && key[0].key() == Qt::Key(upper.unicode());
}

// The captions an open menu or the menu bar matches typed letters against: its own items and,
// for a menu, the titles of the menu bar it hangs from (Qt hands it the letters none of its
// items takes).
QList<QAction*> CaptionsTyped(QWidget* menu) {
  QList<QAction*> captions = menu->actions();
  if (qobject_cast<QMenu*>(menu)) {
    for (QWidget* up = menu->parentWidget(); up; up = up->parentWidget())
      if (auto* bar = qobject_cast<QMenuBar*>(up)) {
        captions += bar->actions();
        break;
      }
  }
  return captions;
}

bool AnyHasAccessKey(const QList<QAction*>& captions, QChar upper) {
  for (const QAction* action : captions)
    if (action->isVisible() && !action->isSeparator() && HasAccessKey(action->text(), upper))
      return true;
  return false;
}

// The key press of the letter `upper` (a capital) with the modifiers of `like`, typing the
// letter in the case `like` typed its own.
QKeyEvent Retyped(const QKeyEvent& like, QChar upper) {
  const bool lower = like.text().size() == 1 && like.text()[0].isLower();
  return QKeyEvent(QEvent::KeyPress, Qt::Key(upper.unicode()), like.modifiers(),
                   QString(lower ? upper.toLower() : upper), like.isAutoRepeat());
}

}  // namespace

void AccessKeysAcrossLayouts::Install() {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || application->findChild<AccessKeysAcrossLayouts*>(
                          QString(), Qt::FindDirectChildrenOnly))
    return;
  application->installEventFilter(new AccessKeysAcrossLayouts(application));
}

AccessKeysAcrossLayouts::AccessKeysAcrossLayouts(QObject* application) : QObject(application) {}

bool AccessKeysAcrossLayouts::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  if (event == retry_) {
    // The other letter took no shortcut either: it goes nowhere, the key press as it came does.
    retryReachedWidget_ = true;
    return true;
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  const auto& key = *static_cast<QKeyEvent*>(event);
  const QChar typed = TypedLetter(key);
  const QChar other = typed.isNull() ? QChar() : LetterOnSameKey(typed);
  if (!widget || other.isNull()) return false;
  if (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget))
    return RetypeInMenu(widget, key, other);
  // Only where the key press starts (the focus widget, or a window without one), not again as
  // it goes up to the parents.
  const QWidget* focus = QApplication::focusWidget();
  const bool start = focus ? widget == focus : widget->isWindow();
  if (key.modifiers() != Qt::AltModifier || !start) return false;
  return RetryAsShortcut(widget, key, other);
}

bool AccessKeysAcrossLayouts::RetypeInMenu(QWidget* menu, const QKeyEvent& key, QChar other) {
  // The modifiers a menu takes a letter with.
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier &&
      modifiers != Qt::AltModifier)
    return false;
  const QList<QAction*> captions = CaptionsTyped(menu);
  if (AnyHasAccessKey(captions, TypedLetter(key).toUpper()) || !AnyHasAccessKey(captions, other))
    return false;
  QKeyEvent retyped = Retyped(key, other);
  QCoreApplication::sendEvent(menu, &retyped);
  return true;
}

bool AccessKeysAcrossLayouts::RetryAsShortcut(QWidget* receiver, const QKeyEvent& key,
                                              QChar other) {
  // A key press sent, not from the window system, goes through the shortcuts first, and with no
  // key code of the keyboard's Qt matches it as the letter it says.
  QKeyEvent retry = Retyped(key, other);
  retry_ = &retry;
  retryReachedWidget_ = false;
  QCoreApplication::sendEvent(receiver, &retry);
  retry_ = nullptr;
  return !retryReachedWidget_;
}

}  // namespace kestrove

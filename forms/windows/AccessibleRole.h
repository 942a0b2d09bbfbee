#pragma once
#include <QAccessibleWidget>
#include <QString>

class QWidget;

namespace kestrove {

// Qt tells screen readers the role of a widget's class; some of the window's widgets are more
// than that, and only the role makes a screen reader present them:
//   a notice (the encoding bar, Replace All's count, a balloon) is a Notification: Orca reads a
//     notification out as it shows, its name first, then the labels in it the name leaves out;
//   a group of controls about one thing (the lock panel) is a Grouping: Orca says its name as
//     the focus enters it.
class AccessibleRole : public QAccessibleWidget {
 public:
  // Gives `widget` `role` for screen readers from now on (before anything asked for it: Qt keeps
  // what it answered once).
  static void Set(QWidget& widget, QAccessible::Role role);
  // Names the notice `notice` `text` and tells screen readers it showed, so that they read it
  // out now, again where it already shows.
  static void Announce(QWidget& notice, const QString& text);

 private:
  AccessibleRole(QWidget* widget, QAccessible::Role role);
  static QAccessibleInterface* Factory(const QString& key, QObject* object);
};

}  // namespace kestrove

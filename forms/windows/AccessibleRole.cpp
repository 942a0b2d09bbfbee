#include "forms/windows/AccessibleRole.h"

#include <QWidget>

namespace kestrove {

namespace {
// The role a widget was given, kept on the widget itself.
constexpr char kRoleProperty[] = "kestroveAccessibleRole";
}  // namespace

AccessibleRole::AccessibleRole(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

QAccessibleInterface* AccessibleRole::Factory(const QString&, QObject* object) {
  // Asked once for each class the object is, most derived first: the first answer stands.
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  const QVariant role = widget->property(kRoleProperty);
  if (!role.isValid()) return nullptr;
  return new AccessibleRole(widget, QAccessible::Role(role.toInt()));
}

void AccessibleRole::Set(QWidget& widget, QAccessible::Role role) {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  Q_UNUSED(installed);
  widget.setProperty(kRoleProperty, int(role));
}

void AccessibleRole::Announce(QWidget& notice, const QString& text) {
  notice.setAccessibleName(text);
  if (!notice.isVisible()) return;  // it is read out as it shows
  QAccessibleEvent shown(&notice, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace kestrove

#pragma once
#include <QAction>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

// The main window's menus and menu items, found by their object names as a user finds them by
// their captions: tests drive the window through its actions.
inline QAction* Action(const QWidget& window, const char* name) {
  QAction* action = window.findChild<QAction*>(QLatin1String(name));
  EXPECT_NE(action, nullptr) << "no action named " << name;
  return action;
}

inline QMenu* Menu(const QWidget& window, const char* name) {
  QMenu* menu = window.findChild<QMenu*>(QLatin1String(name));
  EXPECT_NE(menu, nullptr) << "no menu named " << name;
  return menu;
}

// Help > Language select > English (0) or Greek (1).
inline QAction* LanguageItem(const QWidget& window, int language) {
  return Action(window, language == 0 ? "mnuHelpLanguageEnglish" : "mnuHelpLanguageGreek");
}

// Clicks a menu item (an item that is disabled does nothing, as for the user).
inline void Trigger(const QWidget& window, const char* name) { Action(window, name)->trigger(); }

// The caption as the window manager shows it: Qt's "[*]" placeholder becomes "*" while the
// window is marked modified and goes otherwise.
inline QString ShownCaption(const QWidget& window) {
  QString caption = window.windowTitle();
  caption.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
  return caption;
}

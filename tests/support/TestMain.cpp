// Runs GoogleTest inside a QApplication so widget tests work; headless through the offscreen
// platform that ctest sets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/UiFont.h"

int main(int argc, char** argv) {
  // Tests never touch the real user's settings, nor the journal of the user's saves.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QTemporaryDir state;
  qputenv("XDG_STATE_HOME", state.path().toUtf8());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The interface font is the desktop's; the tests run at the classic one the dialogs were drawn
  // for, so that their places in twips are the ones written (the tests of other sizes set their
  // own).
  QApplication::setFont(kestrove::ClassicWindowFont());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// Kestrove: a small text editor that keeps ".encr" files unreadable without their password.
#include <QApplication>

#include "core/CommandLine.h"
#include "core/EditorState.h"
#include "core/ProcessHardening.h"
#include "core/Secret.h"
#include "forms/windows/MainWindow.h"
#include "forms/windows/WindowLock.h"
#include "platform/DesktopScreenLock.h"
#include "platform/AppIcon.h"
#include "platform/QtPlatform.h"
#include "platform/UiFont.h"
#include "prefs/IniSettingsStore.h"

int main(int argc, char** argv) {
  // Before anything holds a password or a decrypted text.
  kestrove::KeepSecretsOutOfDumps();

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrove"));
  QApplication::setDesktopFileName(QStringLiteral("kestrove"));
  QApplication::setWindowIcon(kestrove::AppIcon());
  // Message boxes and file dialogs show Greek texts too.
  QApplication::setFont(kestrove::WindowFont());

  // Qt has taken its own options out of argv by now; what is left is ours. The command line is
  // copied before the password is blanked out of argv (Qt decodes argv again on every
  // QCoreApplication::arguments(), which therefore no longer shows it either).
  QString commandLine = kestrove::CommandLineFromArguments(argc, argv);
  kestrove::HidePasswordArguments(argc, argv);

  kestrove::EditorState state;
  kestrove::QtPlatform platform;
  kestrove::IniSettingsStore settings;
  kestrove::MainWindow window(state, platform, settings);
  window.Load(commandLine);
  // An encrypted document locks when the desktop locks its screen.
  kestrove::DesktopScreenLock screenLock;
  window.Locking().WatchScreenLock(screenLock);
  kestrove::WipeText(commandLine);
  window.show();
  return app.exec();
}

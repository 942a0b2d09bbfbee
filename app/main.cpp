// Kestrove: a small text editor that keeps ".encr" files unreadable without their password.
#include <QApplication>
#include <cstdio>
#include <optional>
#include <string>

#include "core/CommandLine.h"
#include "core/EditorState.h"
#include "core/PasswordOption.h"
#include "core/ProcessHardening.h"
#include "core/Secret.h"
#include "forms/windows/MainWindow.h"
#include "forms/windows/WindowLock.h"
#include "platform/DesktopScreenLock.h"
#include "platform/AppIcon.h"
#include "platform/QtPlatform.h"
#include "prefs/IniSettingsStore.h"

namespace {

int Refuse(const std::string& why) {
  std::fprintf(stderr, "kestrove: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything else runs (the dynamic loader aside): /proc/PID/cmdline shows the arguments
  // to every user, so "password=" goes from them first.
  std::optional<QString> password = kestrove::TakeCommandLinePassword(argc, argv);
  // Before anything holds a password or a decrypted text.
  kestrove::KeepSecretsOutOfDumps();

  kestrove::PasswordOption option;
  std::string error;
  if (!kestrove::TakePasswordOption(argc, argv, option, error)) return Refuse(error);
  if (option.kind != kestrove::PasswordOption::Kind::kNone) {
    if (password) return Refuse("give the password either with password= or with an option");
    password = kestrove::ReadPasswordOption(option, error);
    if (!password) return Refuse(error);
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrove"));
  QApplication::setDesktopFileName(QStringLiteral("kestrove"));
  QApplication::setWindowIcon(kestrove::AppIcon());
  // The interface keeps the desktop's font (UiFont.h): Qt's application font follows it.

  // Qt has taken its own options out of argv by now; what is left is ours, the password already
  // blanked.
  QString commandLine = kestrove::CommandLineFromArguments(argc, argv);

  kestrove::EditorState state;
  kestrove::QtPlatform platform;
  kestrove::IniSettingsStore settings;
  kestrove::MainWindow window(state, platform, settings);
  window.Load(commandLine, password);
  // An encrypted document locks when the desktop locks its screen.
  kestrove::DesktopScreenLock screenLock;
  window.Locking().WatchScreenLock(screenLock);
  kestrove::WipeText(commandLine);
  if (password) kestrove::WipeText(*password);
  window.show();
  return app.exec();
}

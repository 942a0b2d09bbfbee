// Kestrove: a small text editor that keeps ".encr" files unreadable without their password.
#include <QApplication>
#include <QThreadPool>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "core/CommandLine.h"
#include "core/EditorState.h"
#include "core/PasswordOption.h"
#include "core/ProcessHardening.h"
#include "core/SaveJournal.h"
#include "core/Secret.h"
#include "forms/windows/MainWindow.h"
#include "forms/windows/WindowLock.h"
#include "platform/DesktopScreenLock.h"
#include "platform/AppIcon.h"
#include "platform/QtPlatform.h"
#include "platform/SessionBusCheck.h"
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
  // Asked while Qt loads: whether the session bus answers, for Qt's accessibility bridge waits
  // on it without a limit on the interface thread.
  kestrove::SessionBusCheck sessionBus(std::chrono::milliseconds(100));

  kestrove::PasswordOption option;
  std::string error;
  if (!kestrove::TakePasswordOption(argc, argv, option, error)) return Refuse(error);
  if (option.kind != kestrove::PasswordOption::Kind::kNone) {
    if (password) return Refuse("give the password either with password= or with an option");
    password = kestrove::ReadPasswordOption(option, error);
    if (!password) return Refuse(error);
  }

  QApplication app(argc, argv);
  // Before the first widget asks for accessibility (which connects to the session bus).
  sessionBus.PassOverIfSilent();
  QApplication::setApplicationName(QStringLiteral("Kestrove"));
  // The desktop entry's name (packaging/), by which a Wayland desktop finds the window's icon and
  // menu entry.
  QApplication::setDesktopFileName(QStringLiteral("org.kestrove.Kestrove"));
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
  kestrove::WipeText(commandLine);
  if (password) kestrove::WipeText(*password);
  window.show();
  // An encrypted document locks when the desktop locks its screen. Set up once the window
  // shows, on a thread of its own: the window never waits for D-Bus.
  kestrove::DesktopScreenLock screenLock;
  window.Locking().WatchScreenLock(screenLock);
  // What saves killed in an earlier run left beside their files, off the interface thread.
  QThreadPool::globalInstance()->start([] { kestrove::CleanUpInterruptedSaves(true); });
  return app.exec();
}

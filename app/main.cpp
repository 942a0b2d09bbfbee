// Kestrove: a small text editor that keeps ".encr" files unreadable without their password.
#include <QApplication>
#include <QStringList>
#include <cstring>

#include "core/CommandLine.h"
#include "core/EditorState.h"
#include "forms/frmSorrel.h"
#include "platform/QtPlatform.h"
#include "platform/UiFont.h"
#include "prefs/IniSettingsStore.h"

namespace {

// The command line as one text, built from the arguments after the program's name.
QString CommandLineText(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  return kestrove::JoinArguments(args);
}

// A password given on the command line would stay readable in the process list for the whole
// run: blank it out of our own arguments once it has been copied.
void HidePasswordArguments(int argc, char** argv) {
  constexpr char kKey[] = "password=";
  constexpr size_t kKeyLen = sizeof(kKey) - 1;
  bool afterKey = false;
  for (int i = 1; i < argc; ++i) {
    char* arg = argv[i];
    const size_t len = std::strlen(arg);
    if (afterKey) {
      std::memset(arg, 'x', len);
      continue;
    }
    for (size_t j = 0; j + kKeyLen <= len; ++j) {
      if (strncasecmp(arg + j, kKey, kKeyLen) == 0) {
        std::memset(arg + j + kKeyLen, 'x', len - j - kKeyLen);
        afterKey = true;  // a password with blanks runs on into the following arguments
        break;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrove"));
  // Message boxes and file dialogs show Greek texts too.
  QApplication::setFont(kestrove::WindowFont());

  // Qt has taken its own options out of argv by now; what is left is ours.
  const QString commandLine = CommandLineText(argc, argv);
  HidePasswordArguments(argc, argv);

  kestrove::EditorState state;
  kestrove::QtPlatform platform;
  kestrove::IniSettingsStore settings;
  kestrove::frmSorrel window(state, platform, settings);
  window.Load(commandLine);
  window.show();
  return app.exec();
}

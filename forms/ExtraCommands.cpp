/*
 * Three small menu commands as free functions, connected to the main window's menu items by
 * InstallExtraCommands through lambdas. The time/date stamp is encoded to the code page and
 * spliced into the active area's text by InsertStamp, which returns the new text and caret. The
 * font command reads the active area's choice and applies the accepted one to both areas.
 */
#include "forms/ExtraCommands.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QPlainTextEdit>

#include "core/AboutText.h"
#include "core/CodePage.h"
#include "core/TextBox.h"
#include "core/TimeDateStamp.h"
#include "forms/TextArea.h"
#include "forms/frmSorrel.h"
#include "platform/Platform.h"
#include "platform/TextFont.h"

namespace kestrove {

QString CurrentTimeDateStamp() {
  // One reading of the clock for both halves, so a stamp taken at midnight cannot pair one
  // day's time with the next day's date.
  return TimeDateStamp(QDateTime::currentDateTime(), QLocale::system());
}

void InsertTimeDate(TextBox& active, const QString& stamp) {
  const StampedText stamped =
      InsertStamp(active.Text(), active.SelStart(), active.SelLength(), CodePage::Encode(stamp));
  // SetText replaces the whole text, so the caret is placed after it, as an empty selection at the
  // stamp's end.
  active.SetText(stamped.text);
  active.SetSelection(stamped.caret, 0);
}

void ChooseFont(Platform& platform, QWidget* owner, const QPlainTextEdit& active,
                QPlainTextEdit& unwrapped, QPlainTextEdit& wrapped) {
  FontChoice choice = ReadFontChoice(active);
  // A cancelled dialog returns false and leaves both areas as they were.
  if (!platform.ShowFont(owner, choice)) return;
  ApplyFontChoice(unwrapped, choice);
  ApplyFontChoice(wrapped, choice);
}

void ShowAboutBox(Platform& platform, QWidget* owner, int language) {
  platform.ShowAbout(owner, QStringLiteral("Kestrove"), AboutText(language));
}

void InstallExtraCommands(frmSorrel& window, Platform& platform) {
  // Each lambda looks up the active area when the item is triggered; nothing happens when there is
  // none.
  QObject::connect(window.mnuEditTimeDate(), &QAction::triggered, &window, [&window] {
    if (TextArea* active = window.ActiveTextArea())
      InsertTimeDate(*active, CurrentTimeDateStamp());
  });
  QObject::connect(window.mnuFormatFont(), &QAction::triggered, &window, [&window, &platform] {
    if (const TextArea* active = window.ActiveTextArea())
      ChooseFont(platform, &window, *active, *window.txtText(0), *window.txtText(1));
  });
  QObject::connect(window.mnuHelpAbout(), &QAction::triggered, &window,
                   [&window, &platform] { ShowAboutBox(platform, &window, window.State().Language); });
}

}  // namespace kestrove

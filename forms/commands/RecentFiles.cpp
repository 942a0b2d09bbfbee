/*
 * Keeps the list of recent paths and builds the Recent submenu from it. Note, Clear, SetPaths and
 * SetRememberEncrypted change the list and then call Rebuild; all but SetPaths also emit changed.
 * Rebuild runs again each time the menu is about to show, so whether each file exists is checked
 * at that moment. The three fixed actions belong to the submenu and are re-added at each rebuild,
 * while the file items are made anew.
 */
#include "forms/commands/RecentFiles.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include "core/Paths.h"
#include "lang/LangText.h"

namespace kestrove {

namespace {

// An "&" in a path is a character, not an access key.
QString MenuText(int index, const QString& path) {
  // For index 0 and the path "C:\A&B.txt" the text is "&1 C:\A&&B.txt": the digit index+1 is the
  // access key.
  QString escaped = path;
  escaped.replace(u'&', QStringLiteral("&&"));
  return QStringLiteral("&%1 %2").arg(index + 1).arg(escaped);
}

}  // namespace

RecentFiles::RecentFiles(QMenu* fileMenu, QAction* before) : QObject(fileMenu) {
  menu_ = new QMenu(QStringLiteral("&Recent"), fileMenu);
  menu_->setObjectName(QStringLiteral("mnuFileRecent"));
  menu_->setFont(fileMenu->font());
  fileMenu->insertMenu(before, menu_);
  empty_ = new QAction(menu_);
  empty_->setObjectName(QStringLiteral("mnuFileRecentEmpty"));
  empty_->setEnabled(false);
  clear_ = new QAction(QStringLiteral("&Clear"), menu_);
  clear_->setObjectName(QStringLiteral("mnuFileRecentClear"));
  remember_ = new QAction(QStringLiteral("Remember &encrypted files in Recent"), menu_);
  remember_->setObjectName(QStringLiteral("mnuFileRecentRemember"));
  remember_->setCheckable(true);
  // Set before the toggled connection below, so construction emits no toggled signal.
  remember_->setChecked(false);
  connect(clear_, &QAction::triggered, this, &RecentFiles::Clear);
  connect(remember_, &QAction::toggled, this, &RecentFiles::SetRememberEncrypted);
  connect(menu_, &QMenu::aboutToShow, this, &RecentFiles::Rebuild);
  Rebuild();
}

bool RecentFiles::IsEncryptedFile(const QString& path) {
  // A non-plain format from the name alone counts as encrypted without opening the file.
  if (FormatOfPath(path) != FileFormat::kPlain) return true;
  // Age files say what they are in their first bytes, whatever their name.
  QFile file(path);
  // A file that cannot be opened counts as not encrypted and so stays listed.
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(256);
  return FormatOfFile(path, std::string_view(head.constData(), size_t(head.size()))) ==
         FileFormat::kAge;
}

void RecentFiles::Note(const QString& given, FileFormat format) {
  if (given.isEmpty()) return;
  const QString path = AbsolutePath(given);
  // Removing first keeps each path listed once; noting a listed path again moves it to the front,
  // and noting it in an encrypted format while those are not remembered only takes it out.
  paths_.removeAll(path);
  if (format == FileFormat::kPlain || RememberEncrypted()) {
    paths_.prepend(path);
    while (paths_.size() > kMaxFiles) paths_.removeLast();
  }
  Rebuild();
  emit changed();
}

void RecentFiles::Clear() {
  paths_.clear();
  Rebuild();
  emit changed();
}

void RecentFiles::SetPaths(const QStringList& paths) {
  paths_.clear();
  // Duplicates keep their first place, empty entries are skipped and anything past the eighth is
  // dropped; these paths are not made absolute.
  for (const QString& path : paths)
    if (!path.isEmpty() && !paths_.contains(path) && paths_.size() < kMaxFiles) paths_.append(path);
  if (!RememberEncrypted()) paths_.removeIf(&RecentFiles::IsEncryptedFile);
  Rebuild();
}

bool RecentFiles::RememberEncrypted() const { return remember_->isChecked(); }

void RecentFiles::SetRememberEncrypted(bool remember) {
  remember_->setChecked(remember);
  // When the user toggles the action it is already checked as asked, so setChecked changes nothing
  // and emits no second toggle.
  if (!remember) paths_.removeIf(&RecentFiles::IsEncryptedFile);
  Rebuild();
  emit changed();
}

void RecentFiles::ApplyLanguage(int language) {
  language_ = language;
  menu_->setTitle(LangText(TextRow::kMenuRecent, language));
  clear_->setText(LangText(TextRow::kMenuRecentClear, language));
  remember_->setText(LangText(TextRow::kMenuRememberEncrypted, language));
  empty_->setText(LangText(TextRow::kRecentEmpty, language));
}

void RecentFiles::Rebuild() {
  // The file items are the menu's own; the three fixed items stay.
  for (QAction* action : menu_->actions()) {
    menu_->removeAction(action);
    if (action != empty_ && action != clear_ && action != remember_) action->deleteLater();
  }
  if (paths_.isEmpty()) menu_->addAction(empty_);
  for (int i = 0; i < paths_.size(); ++i) {
    const QString path = paths_[i];
    QAction* item = menu_->addAction(MenuText(i, path));
    item->setObjectName(QStringLiteral("mnuFileRecent%1").arg(i + 1));
    item->setData(path);
    // A file that is gone stays listed, greyed, until the list moves past it or is cleared.
    item->setEnabled(QFileInfo::exists(path));
    // The path is captured by value, so each item opens the path it was built with.
    connect(item, &QAction::triggered, this, [this, path] { emit openRequested(path); });
  }
  // The separator is a new action at each rebuild; the previous one was removed and deleted in the
  // loop above.
  menu_->addSeparator();
  menu_->addAction(clear_);
  clear_->setEnabled(!paths_.isEmpty());
  menu_->addAction(remember_);
}

}  // namespace kestrove

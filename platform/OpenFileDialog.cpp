/*
 * Implements an Open dialog on top of ListFolder, with a folder box, a list of the folder's
 * entries, a name box and a type filter. folder_ holds the current folder in the editor's stored
 * form, and entries_ mirrors the list row for row, so each handler turns a row back into a real
 * name through entries_. ShowFolder sets the folder and Relist redraws the list. A double click,
 * Enter or Open goes through OnActivated or OpenTyped, and a chosen file ends the dialog through
 * Choose, which stores the path before accepting.
 */
#include "platform/OpenFileDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

#include "core/Paths.h"
#include "platform/UiFont.h"

namespace kestrove {

namespace {

// Qt's file dialog's own texts, so that they follow Qt's language as that dialog's do.
QString QtText(const char* text) { return QCoreApplication::translate("QFileDialog", text); }

QString Join(const QString& folder, const QString& name) {
  // Avoids a doubled slash at the root: "/" and "etc" give "/etc".
  return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString ParentOf(const QString& folder) {
  const qsizetype cut = folder.lastIndexOf(u'/');
  // "/home/me" gives "/home", and "/home" gives "/", since its only slash is at index 0; a name
  // with no slash also gives "/".
  return cut <= 0 ? QStringLiteral("/") : folder.left(cut);
}

}  // namespace

OpenFileDialog::OpenFileDialog(QWidget* owner, const QString& title, std::vector<FileType> types,
                               int selectedType, const QString& folder)
    : QDialog(owner), types_(std::move(types)) {
  setWindowTitle(title);
  setObjectName(QStringLiteral("OpenFileDialog"));
  Build();
  for (const FileType& type : types_) typeCombo_->addItem(type.description);
  if (selectedType >= 0 && selectedType < typeCombo_->count())
    typeCombo_->setCurrentIndex(selectedType);
  // Connected only after the given type is selected, so that selection lists nothing before a
  // folder is set.
  connect(typeCombo_, &QComboBox::currentIndexChanged, this, &OpenFileDialog::Relist);
  // A folder that is not there falls back to the working folder.
  if (!ShowFolder(folder)) ShowFolder(QDir::currentPath());
  nameEdit_->setFocus();
  // A size drawn for the classic window font, larger with a larger interface font, and never
  // beyond the screen (where its buttons would be out of reach).
  const double scale = InterfaceScale(font());
  QSize size(int(560 * scale), int(380 * scale));
  if (const QScreen* where = owner ? owner->screen() : QGuiApplication::primaryScreen())
    size = size.boundedTo(where->availableGeometry().size() * 9 / 10);
  resize(size);
}

void OpenFileDialog::Build() {
  auto* layout = new QGridLayout(this);
  auto* lookIn = new QLabel(QtText("Look in:"), this);
  lookIn->setObjectName(QStringLiteral("lookInLabel"));
  folderEdit_ = new QLineEdit(this);
  folderEdit_->setObjectName(QStringLiteral("lookInEdit"));
  lookIn->setBuddy(folderEdit_);
  // Screen readers name the three controls without a label of their own by Qt's words too.
  folderEdit_->setAccessibleName(QtText("Look in:").chopped(1));
  auto* up = new QToolButton(this);
  up->setObjectName(QStringLiteral("toParentButton"));
  up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
  up->setToolTip(QtText("Parent Directory"));
  up->setAccessibleName(QtText("Parent Directory"));
  up->setShortcut(Qt::ALT | Qt::Key_Up);
  layout->addWidget(lookIn, 0, 0);
  layout->addWidget(folderEdit_, 0, 1);
  layout->addWidget(up, 0, 2);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("listView"));
  list_->setAccessibleName(QtText("Files"));
  list_->installEventFilter(this);
  layout->addWidget(list_, 1, 0, 1, 3);

  auto* nameLabel = new QLabel(QtText("File &name:"), this);
  nameLabel->setObjectName(QStringLiteral("fileNameLabel"));
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName(QStringLiteral("fileNameEdit"));
  nameEdit_->installEventFilter(this);
  nameLabel->setBuddy(nameEdit_);
  auto* typeLabel = new QLabel(QtText("Files of type:"), this);
  typeLabel->setObjectName(QStringLiteral("fileTypeLabel"));
  typeCombo_ = new QComboBox(this);
  typeCombo_->setObjectName(QStringLiteral("fileTypeCombo"));
  typeLabel->setBuddy(typeCombo_);
  hidden_ = new QCheckBox(QtText("Show &hidden files"), this);
  hidden_->setObjectName(QStringLiteral("showHiddenCheck"));
  auto* toggleHidden = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel,
                                       Qt::Vertical, this);
  buttons->setObjectName(QStringLiteral("buttonBox"));
  buttons->button(QDialogButtonBox::Open)->setText(QtText("&Open"));
  layout->addWidget(nameLabel, 2, 0);
  layout->addWidget(nameEdit_, 2, 1);
  layout->addWidget(typeLabel, 3, 0);
  layout->addWidget(typeCombo_, 3, 1);
  layout->addWidget(hidden_, 4, 1);
  layout->addWidget(buttons, 2, 2, 3, 1);

  connect(buttons, &QDialogButtonBox::accepted, this, &OpenFileDialog::OpenTyped);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(up, &QToolButton::clicked, this, &OpenFileDialog::GoUp);
  connect(folderEdit_, &QLineEdit::returnPressed, this, [this] {
    // Enter on the folder already shown does nothing; a name that is no folder beeps and leaves
    // the text in place for correcting.
    if (folderEdit_->text() != ShownFileName(folder_) && !ShowFolder(folderEdit_->text()))
      QApplication::beep();
  });
  connect(hidden_, &QCheckBox::toggled, this, &OpenFileDialog::Relist);
  connect(toggleHidden, &QShortcut::activated, hidden_, &QCheckBox::toggle);
  connect(list_, &QListWidget::currentItemChanged, this, &OpenFileDialog::OnCurrentChanged);
  connect(list_, &QListWidget::itemActivated, this, &OpenFileDialog::OnActivated);
}

void OpenFileDialog::SetShowHidden(bool show) { hidden_->setChecked(show); }

bool OpenFileDialog::ShowsHidden() const { return hidden_->isChecked(); }

bool OpenFileDialog::eventFilter(QObject* watched, QEvent* event) {
  // Backspace goes up a folder from the list, and from the name box once there is nothing left
  // in it to take back (a key held down to empty it stops there).
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool backspace =
        key->key() == Qt::Key_Backspace && !(key->modifiers() & ~Qt::KeypadModifier);
    const bool fromName =
        watched == nameEdit_ && nameEdit_->text().isEmpty() && !key->isAutoRepeat();
    if (backspace && (watched == list_ || fromName)) {
      GoUp();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

QStringList OpenFileDialog::Patterns() const {
  const int index = typeCombo_->currentIndex();
  if (index < 0 || size_t(index) >= types_.size()) return {};
  // Patterns are separated by semicolons, and empty parts are dropped: "*.txt;;*.log" gives two.
  return types_[size_t(index)].pattern.split(u';', Qt::SkipEmptyParts);
}

bool OpenFileDialog::ShowFolder(const QString& folder) {
  if (folder.isEmpty() || !IsFolder(folder)) return false;
  // A relative name is resolved against the folder shown and then cleaned: in "/home/me", ".."
  // gives "/home".
  QString clean = QDir::cleanPath(folder.startsWith(u'/') ? folder : Join(folder_, folder));
  folder_ = clean;
  folderEdit_->setText(ShownFileName(folder_));
  Relist();
  return true;
}

void OpenFileDialog::Relist() {
  // entries_ is refreshed together with the list, so row n of the list is always entries_[n].
  entries_ = ListFolder(folder_, Patterns(), ShowsHidden());
  list_->clear();
  const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
  for (const FolderEntry& entry : entries_)
    new QListWidgetItem(entry.folder ? folderIcon : fileIcon, entry.shown, list_);
}

void OpenFileDialog::OnCurrentChanged(QListWidgetItem* item) {
  const int row = item ? list_->row(item) : -1;
  // Only a file copies its name into the name box; selecting a folder leaves what was typed.
  if (row >= 0 && !entries_[size_t(row)].folder) nameEdit_->setText(item->text());
}

void OpenFileDialog::OnActivated(QListWidgetItem* item) {
  const int row = list_->row(item);
  if (row < 0) return;
  const FolderEntry& entry = entries_[size_t(row)];
  const QString path = Join(folder_, entry.name);
  if (entry.folder) {
    ShowFolder(path);
    // The name box is emptied so that a file name typed in the old folder is not opened in the new
    // one.
    nameEdit_->clear();
  } else if (FileExists(path)) {
    Choose(path);
  } else {
    // A listed file may be gone by the time it is opened; the user is told, and the dialog stays
    // open.
    SayNotFound(path);
  }
}

QString OpenFileDialog::TypedPath() const {
  const QString typed = nameEdit_->text();
  if (typed.isEmpty()) return {};
  // The selected file first: two names may look alike once shown (a name in UTF-8 and one in
  // the code page), and the one the user picked is meant.
  if (const int row = list_->currentRow(); row >= 0 && list_->item(row)->text() == typed)
    return Join(folder_, entries_[size_t(row)].name);
  // After the selected row come, in order, a stored name, a shown name, and last the text as a
  // path of its own, absolute or relative to the folder shown.
  for (const FolderEntry& entry : entries_)
    if (entry.name == typed) return Join(folder_, entry.name);
  for (const FolderEntry& entry : entries_)
    if (entry.shown == typed) return Join(folder_, entry.name);
  return typed.startsWith(u'/') ? typed : Join(folder_, typed);
}

void OpenFileDialog::OpenTyped() {
  // Enter in the folder box goes to that folder (its own handler), not to a file.
  if (folderEdit_->hasFocus()) return;
  const QString path = TypedPath();
  // An empty name box opens nothing and leaves the dialog open.
  if (path.isEmpty()) return;
  if (IsFolder(path)) {
    ShowFolder(path);
    nameEdit_->clear();
  } else if (FileExists(path)) {
    Choose(path);
  } else {
    SayNotFound(path);
  }
}

void OpenFileDialog::SayNotFound(const QString& path) {
  // Qt's own words, in Qt's language; the name as the list shows it.
  QMessageBox::warning(
      this, windowTitle(),
      QtText("%1\nFile not found.\nPlease verify the correct file name was given.")
          .arg(ShownFileName(GetFileName(path))));
  // Focus returns to the name box so the name can be corrected at once.
  nameEdit_->setFocus();
}

void OpenFileDialog::Choose(const QString& path) {
  // chosen_ is set before accept() so it is in place when exec() returns.
  chosen_ = path;
  accept();
}

void OpenFileDialog::GoUp() {
  const QString left = GetFileName(folder_);
  // At the root, or when the parent cannot be shown, nothing changes.
  if (folder_ == QStringLiteral("/") || !ShowFolder(ParentOf(folder_))) return;
  // The folder just left is selected in its parent, so going up from "/home/me" puts the cursor on
  // "me".
  for (size_t row = 0; row < entries_.size(); ++row) {
    if (entries_[row].folder && entries_[row].name == left) {
      list_->setCurrentRow(int(row));
      list_->scrollToItem(list_->currentItem());
      break;
    }
  }
  nameEdit_->clear();
}

}  // namespace kestrove

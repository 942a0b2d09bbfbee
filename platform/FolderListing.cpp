/*
 * Lists a folder through opendir and readdir, so names arrive as raw bytes, and turns each name
 * into the editor's stored form and a form fit to show. It keeps every sub-folder and the files
 * whose shown name matches a wildcard, then returns folders before files, each group sorted by
 * shown name. ShownFileName maps the byte escapes of a stored name to characters through the code
 * page.
 */
#include "platform/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QCollator>
#include <QRegularExpression>
#include <algorithm>

#include "core/CodePage.h"
#include "core/FileNameCodec.h"
#include "core/FileSystem.h"

namespace kestrove {

namespace {

// A stored name carries each byte it could not read as one character in this range; subtracting
// 0xDC00 gives the byte back, so 0xDC9A stands for byte 0x9A.
constexpr char16_t kEscapeFirst = 0xDC80;
constexpr char16_t kEscapeLast = 0xDCFF;

bool IsPrintable(char16_t c) {
  // Anything below U+00A0, control codes among them, and any private-use character counts as
  // unprintable.
  return !(c < 0xA0 || (c >= 0xE000 && c <= 0xF8FF));
}

bool IsFolderEntry(int dirFd, const dirent& entry) {
  if (entry.d_type == DT_DIR) return true;
  // A symbolic link, or a file system that reports no type, is checked with fstatat, which follows
  // links: a link to a folder lists as a folder, and a broken link lists as a file.
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat st {};
  return ::fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

bool Matches(const QString& shown, const std::vector<QRegularExpression>& patterns) {
  if (patterns.empty()) return true;
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const QRegularExpression& p) { return p.match(shown).hasMatch(); });
}

// No patterns, or "*" among them: every file.
std::vector<QRegularExpression> Expressions(const QStringList& patterns) {
  std::vector<QRegularExpression> out;
  for (const QString& pattern : patterns) {
    if (pattern == QStringLiteral("*")) return {};
    // wildcardToRegularExpression anchors the pattern to the whole name, so "*.txt" does not match
    // "a.txt.bak".
    out.emplace_back(QRegularExpression::wildcardToRegularExpression(pattern),
                     QRegularExpression::CaseInsensitiveOption);
  }
  return out;
}

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

}  // namespace

QString ShownFileName(const QString& name) {
  QString shown = name;
  for (QChar& c : shown) {
    const char16_t u = c.unicode();
    if (u < kEscapeFirst || u > kEscapeLast) continue;
    const char16_t read = CodePage::ToUnicode(static_cast<unsigned char>(u - 0xDC00));
    c = IsPrintable(read) ? QChar(read) : QChar(QChar::ReplacementCharacter);
  }
  return shown;
}

std::vector<FolderEntry> ListFolder(const QString& folder, const QStringList& patterns,
                                    bool hidden) {
  std::vector<FolderEntry> folders, files;
  DIR* dir = ::opendir(NativePath(folder).constData());
  // A folder that cannot be opened lists as empty.
  if (!dir) return {};
  const std::vector<QRegularExpression> expressions = Expressions(patterns);
  while (const dirent* entry = ::readdir(dir)) {
    if (IsDotOrDotDot(entry->d_name) || (!hidden && entry->d_name[0] == '.')) continue;
    FolderEntry item;
    item.name = DecodeFileName(entry->d_name);
    item.shown = ShownFileName(item.name);
    item.folder = IsFolderEntry(::dirfd(dir), *entry);
    // Sub-folders are kept whatever the patterns, so the file type never hides a folder to go
    // into.
    if (item.folder)
      folders.push_back(std::move(item));
    else if (Matches(item.shown, expressions))
      files.push_back(std::move(item));
  }
  ::closedir(dir);
  QCollator collator;
  // Numeric mode sorts "file2" before "file10".
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  const auto byShown = [&](const FolderEntry& a, const FolderEntry& b) {
    return collator.compare(a.shown, b.shown) < 0;
  };
  std::sort(folders.begin(), folders.end(), byShown);
  std::sort(files.begin(), files.end(), byShown);
  folders.insert(folders.end(), std::make_move_iterator(files.begin()),
                 std::make_move_iterator(files.end()));
  return folders;
}

}  // namespace kestrove

/*
 * Reads and writes the status bar flag, the recent files and the encoding for new documents. Each
 * recent path becomes text that survives the store's trimming and line splitting. The path's
 * file-name bytes are percent-escaped where the store would lose them, and the codec's escape
 * characters for bytes that are not UTF-8 are written as %XX of those bytes. Reading rebuilds the
 * bytes in one pass and decodes them once.
 */
#include "prefs/MorePreferences.h"

#include "core/FileNameCodec.h"
#include "prefs/PrefsText.h"

namespace kestrove {

namespace {
const QString kApp = QStringLiteral("Sorrelwick");
const QString kSettings = QStringLiteral("Settings");
const QString kRecentSection = QStringLiteral("Recent files");
const QString kStatusBarKey = QStringLiteral("StatusBar");
const QString kRememberKey = QStringLiteral("RememberEncryptedInRecent");
// "Windows-1253" or "UTF-8"; anything else reads as Windows-1253.
const QString kNewDocumentsKey = QStringLiteral("NewDocumentsEncoding");
const QString kUtf8Value = QStringLiteral("UTF-8");
const QString kWindows1253Value = QStringLiteral("Windows-1253");

// Slots count from 0 here and from 1 in the store: slot 0 is File1, slot 7 is File8.
QString RecentKey(int i) { return QStringLiteral("File%1").arg(i + 1); }

bool NeedsEscape(const QByteArray& bytes, qsizetype i) {
  const auto b = static_cast<unsigned char>(bytes[i]);
  // '%' itself must be escaped, or a literal "%41" in a name would read back as "A". Spaces are
  // escaped only at the ends, because the store trims only there.
  if (b == '%' || b < 0x20 || b == 0x7F) return true;
  return b == ' ' && (i == 0 || i == bytes.size() - 1);
}

int HexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  return -1;
}
}  // namespace

QString RecentPathToText(const QString& path) {
  // Through the file name's own bytes, so a byte that is not UTF-8 comes back as that byte.
  const QByteArray bytes = EncodeFileName(path);
  QByteArray out;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (NeedsEscape(bytes, i)) {
      out += '%' + QByteArray::number(static_cast<unsigned char>(bytes[i]), 16).rightJustified(2, '0').toUpper();
    } else {
      out += bytes[i];
    }
  }
  // Bytes that are not UTF-8 are no text to store: they go as %XX too.
  const QString text = DecodeFileName(out);
  QString result;
  for (QChar c : text) {
    // Example: a lone byte 0xE9 arrives as U+DCE9 and is written "%E9".
    if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
      result += QStringLiteral("%%1").arg(c.unicode() - 0xDC00, 2, 16, QLatin1Char('0')).toUpper();
    else
      result += c;
  }
  return result;
}

QString RecentPathFromText(const QString& text) {
  QByteArray bytes;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A '%' without two hex digits after it stays as itself, so "100%" reads back unchanged.
    if (text[i] == u'%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      bytes += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      // Every other character adds its UTF-8 bytes, so escaped and plain bytes go through the same
      // single decode.
      bytes += text.mid(i, 1).toUtf8();
    }
  }
  return DecodeFileName(bytes);
}

MorePreferences ReadMorePreferences(const SettingsStore& store) {
  MorePreferences p;
  const auto flag = [&store](const QString& key) {
    return PrefsText::ParseFlag(store.ReadSetting(kApp, kSettings, key, QStringLiteral("False")))
        .value_or(false);
  };
  p.statusBar = flag(kStatusBarKey);
  p.rememberEncrypted = flag(kRememberKey);
  const QString encoding = store.ReadSetting(kApp, kSettings, kNewDocumentsKey, {}).trimmed();
  // Any other text, including a missing value, leaves Windows-1253.
  if (encoding.compare(kUtf8Value, Qt::CaseInsensitive) == 0)
    p.newDocuments = TextEncoding::Utf8;
  for (int i = 0; i < MorePreferences::kRecentCount; ++i) {
    const QString text = store.ReadSetting(kApp, kRecentSection, RecentKey(i), {});
    // Skipping empty slots closes gaps: if File1 is empty and File2 is set, the list holds one
    // entry.
    if (!text.isEmpty()) p.recent.append(RecentPathFromText(text));
  }
  return p;
}

std::vector<SettingWrite> MorePreferenceWrites(const MorePreferences& p) {
  std::vector<SettingWrite> writes = {
      {kSettings, kStatusBarKey, PrefsText::FormatFlag(p.statusBar)},
      {kSettings, kRememberKey, PrefsText::FormatFlag(p.rememberEncrypted)},
      {kSettings, kNewDocumentsKey,
       p.newDocuments == TextEncoding::Utf8 ? kUtf8Value : kWindows1253Value},
  };
  for (int i = 0; i < MorePreferences::kRecentCount; ++i) {
    const QString text = i < p.recent.size() ? RecentPathToText(p.recent[i]) : QString();
    writes.push_back({kRecentSection, RecentKey(i), text});
  }
  return writes;
}

}  // namespace kestrove

// The string table's rules, whatever its texts say: every row in both languages, the same
// placeholders, blanks and closing punctuation in both, and access keys that a menu can use.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <initializer_list>
#include <map>
#include <set>
#include <vector>

#include "lang/LangText.h"

using namespace kestrove;

namespace {

QString Row(int row, int language) { return LangText(row, language); }

std::string Show(int row) {
  return "row " + std::to_string(row) + ": \"" + Row(row, kEnglish).toStdString() + "\" / \"" +
         Row(row, kGreek).toStdString() + "\"";
}

bool HasLatinLetter(const QString& text) {
  for (QChar c : text)
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
  return false;
}

bool HasGreekLetter(const QString& text) {
  for (QChar c : text)
    if (c.isLetter() && c.script() == QChar::Script_Greek) return true;
  return false;
}

// The placeholders of a text (QString::arg's %1, %2, ...), each as often as it appears.
std::multiset<QString> Placeholders(const QString& text) {
  static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
  std::multiset<QString> found;
  for (const QRegularExpressionMatch& m : placeholder.globalMatch(text)) found.insert(m.captured());
  return found;
}

// The access keys a caption marks with "&" ("&&" stands for the sign itself), case-folded.
QStringList AccessKeys(const QString& text) {
  QStringList keys;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') keys << QString(text[i + 1]).toCaseFolded();
    ++i;
  }
  return keys;
}

// The closing sign of a text, the Greek question mark (";") read as "?"; "" for none.
QString Closing(const QString& text) {
  if (text.endsWith(QStringLiteral("..."))) return QStringLiteral("...");
  const QChar last = text.back();
  if (last == u';') return QStringLiteral("?");
  return QStringLiteral(".:?…\")").contains(last) ? QString(last) : QString();
}

}  // namespace

TEST(LangText, EveryRowHasBothLanguages) {
  for (int row = 0; row < kLangRowCount; ++row) {
    const QString english = Row(row, kEnglish), greek = Row(row, kGreek);
    EXPECT_FALSE(english.trimmed().isEmpty()) << Show(row);
    EXPECT_FALSE(greek.trimmed().isEmpty()) << Show(row);
    // A text in words is translated ("OK" is the same word in both, and the line ends named
    // after their systems are names).
    const bool name = row == int(TextRow::kOK) || row == int(TextRow::kLineEndCrLf) ||
                      row == int(TextRow::kLineEndLf);
    if (HasLatinLetter(english) && !name) {
      EXPECT_TRUE(HasGreekLetter(greek)) << Show(row);
    }
  }
  // Any column other than Greek reads as English.
  EXPECT_EQ(LangText(TextRow::kMenuFile, 7), LangText(TextRow::kMenuFile, kEnglish));
}

TEST(LangText, BothLanguagesHaveTheSamePlaceholdersBlanksAndClosingSign) {
  for (int row = 0; row < kLangRowCount; ++row) {
    const QString english = Row(row, kEnglish), greek = Row(row, kGreek);
    if (english.isEmpty() || greek.isEmpty()) continue;  // the test above says so
    EXPECT_EQ(Placeholders(english), Placeholders(greek)) << Show(row);
    // A text put together from pieces ("The file " + name + " does not exist.") keeps its
    // blanks at the joins in both languages.
    EXPECT_EQ(english.front().isSpace(), greek.front().isSpace()) << Show(row);
    EXPECT_EQ(english.back().isSpace(), greek.back().isSpace()) << Show(row);
    EXPECT_EQ(Closing(english), Closing(greek)) << Show(row);
  }
}

TEST(LangText, PlaceholdersAreNumberedFromOneWithoutGaps) {
  for (int row = 0; row < kLangRowCount; ++row) {
    const std::multiset<QString> found = Placeholders(Row(row, kEnglish));
    const std::set<QString> distinct(found.begin(), found.end());
    int n = 0;
    for (const QString& p : distinct) EXPECT_EQ(p, QStringLiteral("%%1").arg(++n)) << Show(row);
  }
}

// A caption marks at most one key. The Greek captions of the interface's first 60 rows have
// none (their menus are reached with F10 and the arrows); every row added since marks one in
// Greek exactly where it marks one in English.
TEST(LangText, CaptionsMarkAtMostOneAccessKeyAndGreekOnesFollowEnglish) {
  for (int row = 0; row < kLangRowCount; ++row) {
    const QStringList english = AccessKeys(Row(row, kEnglish));
    const QStringList greek = AccessKeys(Row(row, kGreek));
    EXPECT_LE(english.size(), 1) << Show(row);
    EXPECT_LE(greek.size(), 1) << Show(row);
    for (const QString& key : english + greek) EXPECT_TRUE(key[0].isLetterOrNumber()) << Show(row);
    if (row <= int(TextRow::kEncryptedFilesFilter)) {
      EXPECT_TRUE(greek.isEmpty()) << Show(row);
    } else {
      EXPECT_EQ(english.size(), greek.size()) << Show(row);
    }
  }
}

// The captions of each menu as the window builds it from the table: no key twice in a menu.
TEST(LangText, AccessKeysAreUniqueWithinEachMenu) {
  using R = TextRow;
  const std::map<const char*, std::vector<R>> menus = {
      {"menu bar", {R::kMenuFile, R::kMenuEdit, R::kMenuFormat, R::kMenuView, R::kMenuHelp}},
      {"File",
       {R::kMenuNew, R::kMenuOpen, R::kMenuSave, R::kMenuSaveAs, R::kMenuRecent, R::kMenuLock,
        R::kMenuExit}},
      {"File > Recent", {R::kMenuRecentClear, R::kMenuRememberEncrypted}},
      {"Edit",
       {R::kMenuUndo, R::kMenuRedo, R::kMenuCut, R::kMenuCopy, R::kMenuPaste, R::kMenuDelete,
        R::kMenuFind, R::kMenuReplace, R::kMenuGoTo, R::kMenuSelectAll, R::kMenuTimeDate,
        R::kMenuPassword}},
      {"Format",
       {R::kMenuWordWrap, R::kMenuFont, R::kMenuLockAfter, R::kMenuClearClipboardAfter}},
      {"View", {R::kMenuZoom, R::kMenuStatusBar}},
      {"View > Zoom", {R::kMenuZoomIn, R::kMenuZoomOut, R::kMenuZoomReset}},
      {"Help", {R::kMenuAbout, R::kMenuLanguageSelect}},
      {"Help > Language select", {R::kMenuEnglish, R::kMenuGreek}},
  };
  for (int language : {kEnglish, kGreek}) {
    for (const auto& [menu, rows] : menus) {
      std::set<QString> seen;
      for (R row : rows)
        for (const QString& key : AccessKeys(LangText(row, language)))
          EXPECT_TRUE(seen.insert(key).second)
              << menu << ", language " << language << ": \"" << key.toStdString() << "\" twice, "
              << Show(int(row));
    }
  }
}

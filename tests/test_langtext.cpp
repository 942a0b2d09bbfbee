// The string table's rules, whatever its texts say: every row in both languages, the same
// placeholders, blanks and closing punctuation in both, and access keys that a menu can use.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <initializer_list>
#include <map>
#include <set>
#include <vector>

#include "lang/KeyboardLetters.h"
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

// A caption marks at most one key, in Greek exactly where it marks one in English, and on a key
// a keyboard types as it is: a digit, a Latin letter or a Greek one without an accent.
TEST(LangText, CaptionsMarkOneAccessKeyInBothLanguagesOnAKeyOfTheirOwn) {
  for (int row = 0; row < kLangRowCount; ++row) {
    const QStringList english = AccessKeys(Row(row, kEnglish));
    const QStringList greek = AccessKeys(Row(row, kGreek));
    EXPECT_LE(english.size(), 1) << Show(row);
    EXPECT_EQ(english.size(), greek.size()) << Show(row);
    for (const QString& key : english + greek)
      EXPECT_FALSE(KeyOfAccessKey(key[0]).isNull()) << Show(row);
  }
  // The final sigma and letters with accents lie on no key of their own.
  for (const char16_t letter : {u'ς', u'ά', u'Έ', u'ώ', u'ϊ', u'&', u' '})
    EXPECT_TRUE(KeyOfAccessKey(QChar(letter)).isNull()) << int(letter);
}

// Each Latin letter and the Greek one on its key, as the Greek layout lays them over QWERTY.
TEST(LangText, LettersOnTheSameKeyOfTheGreekLayout) {
  const std::pair<char16_t, char16_t> keys[] = {
      {u'A', u'Α'}, {u'B', u'Β'}, {u'C', u'Ψ'}, {u'D', u'Δ'}, {u'E', u'Ε'}, {u'F', u'Φ'},
      {u'G', u'Γ'}, {u'H', u'Η'}, {u'I', u'Ι'}, {u'J', u'Ξ'}, {u'K', u'Κ'}, {u'L', u'Λ'},
      {u'M', u'Μ'}, {u'N', u'Ν'}, {u'O', u'Ο'}, {u'P', u'Π'}, {u'R', u'Ρ'}, {u'S', u'Σ'},
      {u'T', u'Τ'}, {u'U', u'Θ'}, {u'V', u'Ω'}, {u'X', u'Χ'}, {u'Y', u'Υ'}, {u'Z', u'Ζ'}};
  for (const auto& [latin, greek] : keys) {
    EXPECT_EQ(LetterOnSameKey(QChar(latin)), QChar(greek)) << char(latin);
    EXPECT_EQ(LetterOnSameKey(QChar(latin).toLower()), QChar(greek)) << char(latin);
    EXPECT_EQ(LetterOnSameKey(QChar(greek)), QChar(latin)) << char(latin);
    EXPECT_EQ(LetterOnSameKey(QChar(greek).toLower()), QChar(latin)) << char(latin);
    EXPECT_EQ(KeyOfAccessKey(QChar(greek)), QChar(latin)) << char(latin);
  }
  // W types the final sigma, whose capital is the sigma of S; Q types a sign.
  EXPECT_EQ(LetterOnSameKey(QChar(u'ς')), QChar(u'W'));
  for (const char16_t none : {u'W', u'Q', u'q', u'5', u';', u'ά', u'é'})
    EXPECT_TRUE(LetterOnSameKey(QChar(none)).isNull()) << int(none);
}

// The captions of each menu and dialog as the window builds them from the table: no two share
// a key, in either language, counting a Greek letter and the Latin one on its key as one key (a
// Greek caption is reached from a Latin layout through it, and back).
TEST(LangText, AccessKeysAreUniqueWithinEachMenuAndDialog) {
  using R = TextRow;
  const std::map<const char*, std::vector<R>> groups = {
      {"menu bar", {R::kMenuFile, R::kMenuEdit, R::kMenuFormat, R::kMenuView, R::kMenuHelp}},
      {"File",
       {R::kMenuNew, R::kMenuOpen, R::kMenuSave, R::kMenuSaveAs, R::kMenuRecent, R::kMenuLock,
        R::kMenuExit}},
      {"File > Recent", {R::kMenuRecentClear, R::kMenuRememberEncrypted}},
      {"Edit",
       {R::kMenuUndo, R::kMenuRedo, R::kMenuCut, R::kMenuCopy, R::kMenuPaste, R::kMenuDelete,
        R::kMenuSelectAll, R::kMenuPassword, R::kMenuFind, R::kFindNext, R::kMenuReplace,
        R::kMenuGoTo, R::kMenuTimeDate}},
      {"Format",
       {R::kMenuWordWrap, R::kMenuFont, R::kMenuLineEnds, R::kMenuEncoding, R::kMenuLockAfter,
        R::kMenuClearClipboardAfter}},
      {"Format > Encoding", {R::kMenuReopenAs, R::kMenuConvertTo, R::kMenuNewDocuments}},
      {"Format > Line Ends", {R::kLineEndCrLf, R::kLineEndLf, R::kLineEndCr}},
      {"View", {R::kMenuZoom, R::kMenuStatusBar}},
      {"View > Zoom", {R::kMenuZoomIn, R::kMenuZoomOut, R::kMenuZoomReset}},
      {"Help", {R::kMenuAbout, R::kMenuLanguageSelect}},
      {"Help > Language select", {R::kMenuEnglish, R::kMenuGreek}},
      {"Find",
       {R::kFindWhatLabel, R::kMatchCase, R::kWrapAround, R::kDirectionUp, R::kDirectionDown,
        R::kFindNext, R::kCancel}},
      {"Replace",
       {R::kFindWhatLabel, R::kReplaceWithLabel, R::kMatchCase, R::kWrapAround, R::kFindNext,
        R::kReplaceButton, R::kReplaceAllButton, R::kCancel}},
      {"Go To", {R::kLineNumberLabel, R::kOK, R::kCancel}},
  };
  for (int language : {kEnglish, kGreek}) {
    for (const auto& [group, rows] : groups) {
      std::set<QChar> seen;
      for (R row : rows) {
        const QStringList keys = AccessKeys(LangText(row, language));
        EXPECT_EQ(keys.size(), 1) << group << ": " << Show(int(row));
        for (const QString& key : keys)
          EXPECT_TRUE(seen.insert(KeyOfAccessKey(key[0])).second)
              << group << ", language " << language << ": \"" << key.toStdString()
              << "\" twice, " << Show(int(row));
      }
    }
  }
}

/*
 * Finds cluster starts by cutting the text into runs of syllable-shaped scripts and runs of other
 * scripts, then running Qt's grapheme boundary finder over each run on its own. The starts reach
 * the callback in text order. A run can end only before a character that neither extends the one
 * before it nor follows a Prepend character, so a cluster is never split between two runs.
 */
#include "textview/widget/GraphemeClusters.h"

#include <QTextBoundaryFinder>

#include "textview/widget/Utf8Characters.h"

namespace kestrove::GraphemeClusters {

namespace {

bool ShapedAsSyllables(char32_t c) {
  const QChar::Script script = QChar::script(c);
  // Every script whose enum value lies between Devanagari and Myanmar counts, plus Khmer.
  return (script >= QChar::Script_Devanagari && script <= QChar::Script_Myanmar) ||
         script == QChar::Script_Khmer;
}

void RunStarts(const QString& text, qsizetype from, qsizetype to,
               const std::function<void(qsizetype)>& f) {
  // The finder sees only the slice, so its positions count from `from`, and `f` is given `from +
  // at`.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + from, to - from);
  for (qsizetype at = 0; at < to - from;) {
    qsizetype next = finder.toNextBoundary();
    // Qt finds no boundary at the end of a text that ends in a prefix sign: the end is one.
    if (next <= at) next = to - from;
    f(from + at);
    at = next;
  }
}

}  // namespace

bool IsPrepend(char32_t c) {
  return (c >= 0x600 && c <= 0x605) || c == 0x6DD || c == 0x70F || c == 0x890 || c == 0x891 ||
         c == 0x8E2 || c == 0xD4E || c == 0x110BD || c == 0x110CD || c == 0x111C2 ||
         c == 0x111C3 || c == 0x1193F || c == 0x11941 || c == 0x11A3A ||
         (c >= 0x11A84 && c <= 0x11A89) || c == 0x11D46;
}

void ForEachStart(const QString& text, const std::function<void(qsizetype)>& f) {
  qsizetype runStart = 0;
  int runShaped = -1;  // not known until a character that starts a cluster
  char32_t previous = 0;
  for (qsizetype i = 0; i < text.size();) {
    char32_t c = text[i].unicode();
    qsizetype units = 1;
    // A lone surrogate stays one unit, and its code is used as it is.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      units = 2;
    }
    if (!Utf8Characters::Extends(c) && !IsPrepend(previous)) {
      const int shaped = ShapedAsSyllables(c) ? 1 : 0;
      // The first character that starts a cluster only sets the kind of run. A later change of
      // kind closes the run before `i`. For example, Devanagari followed by an emoji gives two
      // runs, split where the emoji starts.
      if (runShaped >= 0 && shaped != runShaped) {
        RunStarts(text, runStart, i, f);
        runStart = i;
      }
      runShaped = shaped;
    }
    previous = c;
    i += units;
  }
  // The last run is always passed on. For empty text, RunStarts loops zero times and `f` is never
  // called.
  RunStarts(text, runStart, text.size(), f);
}

}  // namespace kestrove::GraphemeClusters

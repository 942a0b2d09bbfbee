// The text view's document against a plain string: a text set as a file read in pieces is, then
// any sequence of replacements, undos and redos leaves the same bytes, the same line starts (0 and
// after every LF, and after every CR that no LF follows), the same counts of each kind of line
// break, the same line ends and caret positions, no caret inside a CR LF pair, and undoing
// everything gives back the first text.
#include <algorithm>
#include <vector>

#include "textview/model/TextDocument.h"
#include "fuzz/FuzzSupport.h"

using namespace kestrove;

namespace {

void Check(const TextDocument& doc, const std::string& text) {
  FUZZ_CHECK(doc.Size() == std::int64_t(text.size()));
  FUZZ_CHECK(doc.Slice(0, doc.Size()) == text);
  std::vector<std::int64_t> starts{0};
  LineBreakCounts counts;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool pairCr = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (text[i] == '\n' || (text[i] == '\r' && !pairCr)) starts.push_back(std::int64_t(i + 1));
    if (text[i] == '\n') counts.Add(i > 0 && text[i - 1] == '\r' ? LineBreak::CrLf : LineBreak::Lf, 1);
    if (text[i] == '\r' && !pairCr) counts.cr++;
  }
  FUZZ_CHECK(doc.LineBreaks().crLf == counts.crLf);
  FUZZ_CHECK(doc.LineBreaks().lf == counts.lf);
  FUZZ_CHECK(doc.LineBreaks().cr == counts.cr);
  FUZZ_CHECK(doc.LineCount() == std::int64_t(starts.size()));
  for (size_t k = 0; k < starts.size(); ++k) {
    FUZZ_CHECK(doc.LineStart(std::int64_t(k)) == starts[k]);
    std::int64_t end = k + 1 < starts.size() ? starts[k + 1] - 1 : std::int64_t(text.size());
    if (k + 1 < starts.size() && text[size_t(end)] == '\n' && end > starts[k] &&
        text[size_t(end - 1)] == '\r')
      --end;
    FUZZ_CHECK(doc.LineEnd(std::int64_t(k)) == end);
  }
  for (std::int64_t p = 0; p <= std::int64_t(text.size()); ++p) {
    const auto it = std::upper_bound(starts.begin(), starts.end(), p);
    FUZZ_CHECK(doc.LineOf(p) == std::int64_t(it - starts.begin()) - 1);
    const bool inPair = p > 0 && p < std::int64_t(text.size()) && text[size_t(p - 1)] == '\r' &&
                        text[size_t(p)] == '\n';
    FUZZ_CHECK(doc.CaretPosition(p) == (inPair ? p - 1 : p));
  }
}

bool InPair(const std::string& text, std::int64_t p) {
  return p > 0 && p < std::int64_t(text.size()) && text[size_t(p - 1)] == '\r' &&
         text[size_t(p)] == '\n';
}

// What a replacement does to the plain string: an end inside a CR LF pair takes the pair in, an
// insertion inside one goes in front of it. Returns the caret after the inserted text.
std::int64_t Replace(std::string& text, std::int64_t pos, std::int64_t removed,
                     const std::string& inserted) {
  if (InPair(text, pos)) {
    --pos;
    if (removed > 0) ++removed;
  }
  if (removed > 0 && InPair(text, pos + removed)) ++removed;
  text.replace(size_t(pos), size_t(removed), inserted);
  const std::int64_t caret = pos + std::int64_t(inserted.size());
  return InPair(text, caret) ? caret - 1 : caret;
}

void ReplaceBoth(TextDocument& doc, std::string& text, std::int64_t pos, std::int64_t removed,
          const std::string& inserted, Edit::Kind kind) {
  const std::int64_t caret = pos + std::int64_t(inserted.size());
  const Selection after = doc.Replace(pos, removed, inserted, kind, {}, {caret, caret});
  FUZZ_CHECK(after.caret == Replace(text, pos, removed, inserted));
  FUZZ_CHECK(!InPair(text, after.caret));
}

// The text set as a file read in pieces is (TextLoader): its start first, then storage that
// holds it all takes over, and the rest joins piece by piece with the lines found in each.
void LoadInPieces(TextDocument& doc, const std::string& text, FuzzInput& in) {
  const size_t split = text.empty() ? 0 : in.Byte() % (text.size() + 1);
  doc.Assign(text.substr(0, split));
  // Counted from the start, the breaks follow the pieces; else they are counted once asked.
  if (in.Byte() & 1) doc.LineBreaks();
  Bytes storage(text.size() + in.Byte() % 4, '\0');
  std::copy(text.begin(), text.end(), storage.begin());
  doc.TakeOverForAppend(std::move(storage));
  for (size_t at = split; at < text.size();) {
    const size_t n = std::min<size_t>(1 + in.Byte() % 32, text.size() - at);
    const std::string_view piece = std::string_view(text).substr(at, n);
    std::vector<std::int64_t> starts;
    LineStarts::FindStarts(piece, std::int64_t(at), starts);
    doc.AppendLoaded(std::int64_t(n), starts,
                     BreaksAround(piece, at > 0 ? static_cast<unsigned char>(text[at - 1]) : -1, -1));
    at += n;
  }
  doc.SetModified(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  std::string text = in.Bytes(in.Byte());
  const std::string first = text;
  TextDocument doc;
  LoadInPieces(doc, text, in);
  Check(doc, text);
  std::vector<std::string> states{text};
  size_t done = 0;  // states[done] is the current text
  for (int step = 0; step < 64; ++step) {
    const std::uint8_t op = in.Byte();
    if (op % 8 == 6 && done > 0) {
      doc.Undo();
      text = states[--done];
    } else if (op % 8 == 7 && done + 1 < states.size()) {
      doc.Redo();
      text = states[++done];
    } else {
      const std::int64_t pos = std::int64_t(std::uint16_t(in.Int16()) % (text.size() + 1));
      const std::int64_t removed = std::int64_t(in.Byte() % (text.size() - size_t(pos) + 1));
      const std::string inserted = in.Bytes(in.Byte() % 16);
      ReplaceBoth(doc, text, pos, removed, inserted, Edit::Kind::Other);
      states.resize(done + 1);
      states.push_back(text);
      ++done;
    }
    if (in.Byte() == 0) break;
  }
  Check(doc, text);
  // Taken away whole (as a lock does) and given back: nothing of it changes, and the document
  // that held it meanwhile is empty again.
  if (in.Byte() % 2 == 0) {
    TextDocument away;
    doc.SwapContents(away);
    FUZZ_CHECK(doc.Size() == 0 && !doc.History().CanUndo());
    away.SwapContents(doc);
    FUZZ_CHECK(away.Size() == 0);
    Check(doc, text);
  }
  // Typed and erased runs join into fewer steps; undoing them all still ends at the first text.
  for (int step = 0; step < 16 && in.Byte() != 0; ++step) {
    const std::int64_t pos = std::int64_t(in.Byte() % (text.size() + 1));
    const bool typing = in.Byte() % 2 == 0;
    const std::int64_t removed =
        typing ? 0 : std::min<std::int64_t>(1, std::int64_t(text.size()) - pos);
    const std::string inserted = typing ? in.Bytes(1) : std::string();
    ReplaceBoth(doc, text, pos, removed, inserted,
                typing ? Edit::Kind::Typing : Edit::Kind::Erasing);
  }
  Check(doc, text);
  while (doc.History().CanUndo()) doc.Undo();
  Check(doc, first);
  return 0;
}

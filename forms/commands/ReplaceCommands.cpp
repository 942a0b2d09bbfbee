#include "forms/commands/ReplaceCommands.h"

#include "core/JobProgress.h"
#include "core/ReplaceAll.h"
#include "core/SearchBytes.h"
#include "core/Searcher.h"
#include "forms/commands/BackgroundJob.h"
#include "lang/LangText.h"
#include "platform/Platform.h"

namespace kestrove {

ReplaceCommands::ReplaceCommands(EditorState& state, const SearchTerms& terms, Platform& platform,
                                 BackgroundJob& job)
    : state_(state), terms_(terms), platform_(platform), job_(job) {}

bool ReplaceCommands::ReplaceSelection() {
  TextBox* text = state_.ActiveText;
  if (!text) return false;
  const std::optional<Bytes> what = SearchBytes(terms_.findWhat, text->Encoding());
  if (!what || what->empty() || text->SelLength() != std::int64_t(what->size())) return false;
  const Searcher searcher(*what, terms_.settings.MatchCase(), text->Encoding());
  const std::string_view selected = text->Contents().substr(size_t(text->SelStart()), what->size());
  if (!searcher.Matches(selected)) return false;
  // The replacement goes in as typed text would: in the text's encoding and line breaks ("?" for
  // what the code page cannot hold).
  text->ReplaceSelectionBytes(text->TypedBytes(terms_.replaceWith));
  return true;
}

std::optional<std::int64_t> ReplaceCommands::ReplaceAll(QWidget* owner) {
  TextBox* text = state_.ActiveText;
  if (!text) return 0;
  const std::optional<Bytes> what = SearchBytes(terms_.findWhat, text->Encoding());
  if (!what || what->empty()) return 0;
  const Bytes with = text->TypedBytes(terms_.replaceWith);
  // In one piece before the worker reads it; it stays where it is while the text refuses edits.
  const std::string_view contents = text->Contents();
  kestrove::ReplaceAll replacing(contents, *what, with, terms_.settings.MatchCase(),
                                 text->Encoding());
  if (contents.size() < inBackgroundFrom) {
    BusyPointer busy(platform_);
    replacing.Step(contents.size());
  } else {
    JobProgress progress;
    progress.SetTotal(std::int64_t(contents.size()));
    bool stopped = false;
    const size_t step = stepBytes;
    const auto work = [&] {
      double before = 0;
      while (!replacing.Step(step)) {
        const double now = replacing.Progress();
        progress.Add(std::int64_t((now - before) * double(contents.size())));
        before = now;
        if (progress.StopAsked()) {
          stopped = true;
          return;
        }
      }
    };
    const int language = state_.ui.language;
    const JobEnd end = job_.RunWithProgress(work, progress, text, owner,
                                            LangText(TextRow::kReplacing, language),
                                            LangText(TextRow::kCancel, language));
    if (end != JobEnd::kDone || stopped) return std::nullopt;
  }
  if (replacing.Count() > 0) {
    // One edit from the first occurrence to the end of the last: one undo takes it all back.
    // Undo gives back the selection the user had, not the stretch.
    Bytes replaced = replacing.TakeReplacement();
    text->ReplaceRangeBytes(replacing.SpanStart(), replacing.SpanEnd(), replaced);
    // The stretch may quote a decrypted text.
    WipeBytes(replaced);
  }
  return replacing.Count();
}

}  // namespace kestrove

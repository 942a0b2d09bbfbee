#include "forms/commands/ReplaceCommands.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <memory>

#include "core/ReplaceAll.h"
#include "core/SearchBytes.h"
#include "core/Searcher.h"
#include "lang/LangText.h"
#include "platform/Platform.h"

namespace kestrove {

ReplaceCommands::ReplaceCommands(EditorState& state, const SearchTerms& terms, Platform& platform)
    : state_(state), terms_(terms), platform_(platform) {}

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
  BusyPointer busy(platform_);
  kestrove::ReplaceAll job(text->Contents(), *what, with, terms_.settings.MatchCase(),
                           text->Encoding());
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<QProgressDialog> progress;
  while (!job.Step(stepBytes)) {
    if (!progress && clock.elapsed() >= progressDelayMs) {
      // Window-modal: while it shows, nothing can change the text under the job.
      progress = std::make_unique<QProgressDialog>(
          LangText(TextRow::kReplacing, state_.ui.language), LangText(TextRow::kCancel, state_.ui.language),
          0, 1000, owner);
      progress->setWindowTitle(QStringLiteral("Kestrove"));
      progress->setWindowModality(Qt::WindowModal);
      progress->setMinimumDuration(0);
      progress->show();
    }
    if (progress) {
      progress->setValue(int(job.Progress() * 1000));
      QCoreApplication::processEvents();
      if (progress->wasCanceled()) return std::nullopt;
    }
  }
  progress.reset();
  if (job.Count() > 0) {
    // One edit from the first occurrence to the end of the last: one undo takes it all back.
    // Undo gives back the selection the user had, not the stretch.
    const Bytes replaced = job.TakeReplacement();
    text->ReplaceRangeBytes(job.SpanStart(), job.SpanEnd(), replaced);
  }
  return job.Count();
}

}  // namespace kestrove

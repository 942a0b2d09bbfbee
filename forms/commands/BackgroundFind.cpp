/*
 * Searches a small text at once on the calling thread. Otherwise it runs the same FindNext on the
 * BackgroundJob's worker, with a JobProgress the job counts on and stops by. Once the job has
 * ended, it returns what the search left in `found`.
 */
#include "forms/commands/BackgroundFind.h"

#include "core/JobProgress.h"
#include "core/TextBox.h"
#include "forms/commands/BackgroundJob.h"

namespace kestrove {

std::optional<std::int64_t> BackgroundFind::Find(TextBox& text, std::string_view what,
                                                 const FindSettings& settings, QWidget* owner,
                                                 const QString& label,
                                                 const QString& cancelCaption) {
  // In one piece before the worker reads it; it stays there while the text refuses edits.
  const std::string_view contents = text.Contents();
  const std::int64_t selStart = text.SelStart(), selLength = text.SelLength();
  const TextEncoding encoding = text.Encoding();
  // With the default 16 << 20, a text of 16 MiB or more goes to the worker.
  if (contents.size() < inBackgroundFrom)
    return FindNext(contents, selStart, selLength, what, settings, encoding);
  JobProgress progress;
  std::optional<std::int64_t> found;
  const auto search = [&] {
    found = FindNext(contents, selStart, selLength, what, settings, encoding, progress);
  };
  // A refused start gives nothing rather than the unset result.
  if (job_.RunWithProgress(search, progress, &text, owner, label, cancelCaption) != JobEnd::kDone)
    return std::nullopt;
  return found;
}

}  // namespace kestrove

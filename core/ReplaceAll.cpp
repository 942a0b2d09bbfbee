#include "core/ReplaceAll.h"

#include <algorithm>

namespace kestrove {

ReplaceAll::ReplaceAll(std::string_view text, std::string_view findWhat,
                       std::string_view replaceWith, bool matchCase, TextEncoding encoding)
    : text_(text), replaceWith_(replaceWith), searcher_(findWhat, matchCase, encoding) {
  // An empty search text finds nothing: done before the first step.
  if (searcher_.Length() == 0 || searcher_.Length() > text.size()) pos_ = text.size();
}

bool ReplaceAll::Step(size_t bytes) {
  const size_t m = searcher_.Length();
  const size_t stepEnd = std::min(text_.size(), pos_ + std::max<size_t>(bytes, 1));
  // Occurrences that begin before stepEnd, and only those, are found in this step.
  const std::string_view window = text_.substr(0, std::min(text_.size(), stepEnd + m - 1));
  for (;;) {
    const size_t found = searcher_.First(window, pos_);
    if (found == Searcher::kNone) break;
    if (count_ == 0) {
      spanStart_ = std::int64_t(found);
      // Room for the most the rest can become, so the result is never moved while it grows:
      // pages of it that are not written are never touched.
      const size_t rest = text_.size() - found;
      const size_t most = replaceWith_.size() <= m ? rest : (rest / m + 1) * replaceWith_.size();
      out_.reserve(std::min(most, 4 * rest + replaceWith_.size()));
    } else {
      out_.append(text_.data() + spanEnd_, found - size_t(spanEnd_));
    }
    out_.append(replaceWith_);
    ++count_;
    pos_ = found + m;
    spanEnd_ = std::int64_t(pos_);
  }
  pos_ = std::max(pos_, stepEnd);
  // Nothing that begins in the last m - 1 bytes can be a whole occurrence.
  if (text_.size() - pos_ < m) pos_ = text_.size();
  return Done();
}

double ReplaceAll::Progress() const {
  return text_.empty() ? 1.0 : double(pos_) / double(text_.size());
}

ReplacedText ReplaceAllIn(std::string_view text, std::string_view findWhat,
                          std::string_view replaceWith, bool matchCase, TextEncoding encoding) {
  ReplaceAll job(text, findWhat, replaceWith, matchCase, encoding);
  job.Step(text.size());
  ReplacedText result;
  result.count = job.Count();
  const Bytes span = job.TakeReplacement();
  result.text.reserve(text.size() - size_t(job.SpanEnd() - job.SpanStart()) + span.size());
  result.text.append(text.substr(0, size_t(job.SpanStart())));
  result.text.append(span);
  result.text.append(text.substr(size_t(job.SpanEnd())));
  return result;
}

}  // namespace kestrove

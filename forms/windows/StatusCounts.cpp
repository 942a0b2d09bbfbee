#include "forms/windows/StatusCounts.h"

#include <algorithm>
#include <cstdlib>

#include "textview/widget/TextView.h"

namespace kestrove {

namespace {

// What is counted before the clock is looked at again.
constexpr std::int64_t kStepBytes = 64 << 10;
// A point of a line stays valid while a change leaves the character after it as it was.
constexpr std::int64_t kLongestCharacter = 4;

}  // namespace

StatusCounts::StatusCounts(TextView& view) : QObject(&view), view_(view) {
  encoding_ = view_.Encoding();
  slices_.setSingleShot(true);
  slices_.setInterval(0);
  connect(&slices_, &QTimer::timeout, this, &StatusCounts::Slice);
  connect(&view_, &TextView::edited, this, &StatusCounts::Follow);
}

void StatusCounts::FollowEncoding() {
  if (view_.Encoding() == encoding_) return;
  encoding_ = view_.Encoding();
  Forget();
}

void StatusCounts::Forget() {
  lineStart_ = -1;
  marks_.clear();
  columnWanted_ = -1;
  known_.reset();
  plan_.reset();
  walk_.reset();
}

void StatusCounts::Follow(std::int64_t pos, std::int64_t /*removed*/, std::int64_t /*inserted*/) {
  // The points of the line before the change stay; a change in front of the line may have moved
  // or joined it.
  if (pos < lineStart_) {
    lineStart_ = -1;
    marks_.clear();
  } else if (!marks_.empty()) {
    while (marks_.size() > 1 && marks_.back().pos + kLongestCharacter > pos) marks_.pop_back();
  }
  // A selection is rarely kept across an edit: it is counted afresh.
  known_.reset();
  plan_.reset();
  walk_.reset();
}

// ---- The caret's column ------------------------------------------------------------------------

void StatusCounts::MarkLine(std::int64_t lineStart) {
  lineStart_ = lineStart;
  marks_.assign(1, CharacterWalk::Point{lineStart});
}

bool StatusCounts::MarkedUpTo(std::int64_t pos) const {
  const TextDocument& doc = view_.Document();
  const std::int64_t last = marks_.back().pos;
  return last + kMarkEvery > pos || last >= doc.LineEnd(doc.LineOf(lineStart_));
}

bool StatusCounts::MarkUpTo(std::int64_t pos, const QDeadlineTimer& deadline) {
  const TextDocument& doc = view_.Document();
  const std::int64_t lineEnd = doc.LineEnd(doc.LineOf(lineStart_));
  while (!MarkedUpTo(pos)) {
    if (deadline.hasExpired()) return false;
    CharacterWalk walk(doc, encoding_, marks_.back(), lineEnd);
    walk.Step(kMarkEvery);
    marks_.push_back(walk.At());
  }
  return true;
}

std::optional<std::int64_t> StatusCounts::Column(std::int64_t caret) {
  FollowEncoding();
  const TextDocument& doc = view_.Document();
  caret = std::clamp<std::int64_t>(caret, 0, doc.Size());
  const std::int64_t lineStart = doc.LineStart(doc.LineOf(caret));
  if (lineStart != lineStart_) MarkLine(lineStart);
  if (!MarkUpTo(caret, QDeadlineTimer(kAtOnceMs))) {
    columnWanted_ = caret;
    slices_.start();
    return std::nullopt;
  }
  columnWanted_ = -1;  // a caret that moved on while its line was counted is not waited for
  const auto after = std::upper_bound(
      marks_.begin(), marks_.end(), caret,
      [](std::int64_t pos, const CharacterWalk::Point& mark) { return pos < mark.pos; });
  const CharacterWalk::Point& from = *std::prev(after);
  return CharacterWalk::Walk(doc, encoding_, from, caret).column + 1;
}

// ---- The selection -----------------------------------------------------------------------------

StatusCounts::Plan StatusCounts::PlanFor(std::int64_t from, std::int64_t to) const {
  Plan fresh{from, to, 0, {{from, to, +1}}};
  if (!known_) return fresh;
  const Known& k = *known_;
  if (std::abs(from - k.from) + std::abs(to - k.to) >= to - from) return fresh;
  // Counts add up only at boundaries that stay boundaries whatever lies around them.
  const TextDocument& doc = view_.Document();
  for (std::int64_t end : {from, to, k.from, k.to})
    if (!CharacterWalk::ClearBoundary(doc, encoding_, end)) return fresh;
  Plan moved{from, to, k.characters, {}};
  if (from < k.from) moved.pieces.push_back({from, k.from, +1});
  if (from > k.from) moved.pieces.push_back({k.from, from, -1});
  if (to > k.to) moved.pieces.push_back({k.to, to, +1});
  if (to < k.to) moved.pieces.push_back({to, k.to, -1});
  return moved;
}

bool StatusCounts::Work(const QDeadlineTimer& deadline) {
  const TextDocument& doc = view_.Document();
  while (piece_ < plan_->pieces.size()) {
    if (deadline.hasExpired()) return false;
    const Piece& piece = plan_->pieces[piece_];
    if (!walk_) walk_.emplace(doc, encoding_, CharacterWalk::Point{piece.from}, piece.to);
    if (!walk_->Step(kStepBytes)) continue;
    planSum_ += piece.sign * walk_->At().characters;
    walk_.reset();
    ++piece_;
  }
  known_ = Known{plan_->from, plan_->to, planSum_};
  plan_.reset();
  return true;
}

std::optional<std::int64_t> StatusCounts::Characters(std::int64_t from, std::int64_t to) {
  FollowEncoding();
  if (from >= to) {
    // Nothing selected now: a count still going on for a selection that was is dropped.
    plan_.reset();
    walk_.reset();
    return 0;
  }
  const TextDocument& doc = view_.Document();
  if (const std::optional<std::int64_t> quick =
          CharacterWalk::QuickCount(doc, encoding_, from, to))
    return quick;
  if (known_ && known_->from == from && known_->to == to) return known_->characters;
  if (plan_ && plan_->from == from && plan_->to == to) return std::nullopt;  // under way
  plan_ = PlanFor(from, to);
  piece_ = 0;
  planSum_ = plan_->base;
  walk_.reset();
  if (Work(QDeadlineTimer(kAtOnceMs))) return known_->characters;
  slices_.start();
  return std::nullopt;
}

// ---- Slices ------------------------------------------------------------------------------------

void StatusCounts::Slice() {
  const QDeadlineTimer deadline(kSliceMs);
  if (columnWanted_ >= 0 && lineStart_ >= 0) {
    if (!MarkUpTo(columnWanted_, deadline)) {
      slices_.start();
      return;
    }
  }
  columnWanted_ = -1;
  if (plan_ && !Work(deadline)) {
    slices_.start();
    return;
  }
  emit counted();
}

}  // namespace kestrove

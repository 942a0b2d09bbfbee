#pragma once
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <vector>

#include "textview/widget/CharacterWalk.h"

namespace kestrove {

class TextView;

// The caret's column and the selection's length in characters (CharacterWalk), for a status bar
// that asks again at every caret move. What was counted is kept and built on:
// - along the caret's line, a point every 64 KiB, so a caret anywhere on a line of any length
//   costs at most 64 KiB of counting once the line was counted up to it;
// - the last selection counted, from which a selection that moved one or both of its ends is
//   counted by what was added and taken away.
// A count that takes more than a few milliseconds is not waited for: it goes on in slices between
// the window's events (its answer meanwhile is nothing, and `counted` tells when it is there), so
// a gigabyte selected or a caret at the end of a gigabyte line never holds the window.
class StatusCounts : public QObject {
  Q_OBJECT
 public:
  // What is counted while the status bar waits, and what each slice counts after it, at most.
  static constexpr int kAtOnceMs = 8;
  static constexpr int kSliceMs = 12;
  static constexpr std::int64_t kMarkEvery = 1 << 16;

  explicit StatusCounts(TextView& view);

  // The caret's column, from 1; nothing while the line is still being counted.
  std::optional<std::int64_t> Column(std::int64_t caret);
  // The characters in [from, to); nothing while they are still being counted. Asked with an
  // empty stretch, drops a count going on.
  std::optional<std::int64_t> Characters(std::int64_t from, std::int64_t to);
  // Drops everything counted (the text is locked away: not even where its lines run long stays).
  void Forget();

 signals:
  // A count that went on in slices is done: asked again, it answers.
  void counted();

 private:
  struct Piece {
    std::int64_t from, to;
    int sign;
  };
  // A count of the selection [from, to): `base` and the pieces to add or take away.
  struct Plan {
    std::int64_t from = 0, to = 0, base = 0;
    std::vector<Piece> pieces;
  };
  struct Known {
    std::int64_t from, to, characters;
  };

  // Counts in another encoding are other counts: a document reopened as the other one starts
  // afresh.
  void FollowEncoding();
  void Follow(std::int64_t pos, std::int64_t removed, std::int64_t inserted);

  // Column: the points of the caret's line, the first its start.
  void MarkLine(std::int64_t lineStart);
  // Counts on from the last point past `pos` or to the line's end until `deadline`; true when the
  // last point is then within kMarkEvery of `pos` (or at the line's end).
  bool MarkUpTo(std::int64_t pos, const QDeadlineTimer& deadline);
  bool MarkedUpTo(std::int64_t pos) const;

  // Selection.
  Plan PlanFor(std::int64_t from, std::int64_t to) const;
  // Counts the plan's pieces until `deadline`; true when done (known_ is its answer).
  bool Work(const QDeadlineTimer& deadline);

  void Slice();

  TextView& view_;
  TextEncoding encoding_;
  std::int64_t lineStart_ = -1;
  std::vector<CharacterWalk::Point> marks_;
  std::int64_t columnWanted_ = -1;  // a caret whose column is being counted in slices

  std::optional<Known> known_;
  std::optional<Plan> plan_;  // being counted
  size_t piece_ = 0;          // the plan's piece under way
  std::int64_t planSum_ = 0;
  std::optional<CharacterWalk> walk_;
  QTimer slices_;
};

}  // namespace kestrove

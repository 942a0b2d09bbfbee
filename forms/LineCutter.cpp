#include "forms/LineCutter.h"

#include "forms/WidgetText.h"

namespace kestrove::LineCutter {

qsizetype TakeBeforeBreak(QStringView rest, qsizetype run, qsizetype after, qsizetype piece) {
  if (run + rest.size() + after <= LongestBlock(piece)) return rest.size();
  if (run >= piece) return 0;
  const qsizetype room = piece - run;
  if (rest.size() <= room) return rest.size();
  // Prefer to cut just after a lone LF, then just after a blank, near the end of the piece.
  const qsizetype lowest = std::max<qsizetype>(1, room - piece / 4);
  for (qsizetype n = room; n >= lowest; --n)
    if (rest[n - 1].unicode() == WidgetText::kLoneLF) return n;
  for (qsizetype n = room; n >= lowest; --n)
    if (rest[n - 1].unicode() == u' ') return n;
  return room;
}

}  // namespace kestrove::LineCutter

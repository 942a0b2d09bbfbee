/*
 * Converts between byte positions and UTF-16 unit counts for UTF-8 text; Windows-1253 positions
 * pass through, clamped. ToUnits and ToPos both walk from the cached pair pos_/units_ and leave it
 * at their answer, so nearby questions cost little, while TotalUnits keeps a whole count in
 * total_. Follow shifts or resets both caches after each edit, so it must see every change before
 * the next question.
 */
#include "textview/widget/CharOffsets.h"

#include <algorithm>

#include "textview/widget/Utf8Characters.h"

namespace kestrove {

std::int64_t CharOffsets::Count(std::int64_t from, std::int64_t to) const {
  constexpr std::int64_t kChunk = 1 << 16;
  std::int64_t units = 0;
  WipedBytes chunk;
  while (from < to) {
    std::int64_t end = std::min(to, from + kChunk);
    // The chunk ends at a character start, so no sequence is split between two chunks; from + 1
    // keeps the loop moving.
    if (end < to) end = std::max(from + 1, Utf8Characters::CharacterStart(doc_, end));
    chunk.clear();
    doc_.CopyTo(from, end, chunk);
    units += Utf8Characters::Units({chunk.data(), chunk.size()});
    from = end;
  }
  return units;
}

std::int64_t CharOffsets::ToUnits(std::int64_t pos, TextEncoding encoding) {
  pos = std::clamp<std::int64_t>(pos, 0, doc_.Size());
  if (encoding != TextEncoding::Utf8) return pos;
  pos = Utf8Characters::CharacterStart(doc_, pos);
  std::int64_t units;
  // Counts from the nearer known point: for pos_ 1000 and pos 400, 400 is not past 500, so it
  // counts 400 bytes from 0 rather than 600 back.
  if (pos >= pos_)
    units = units_ + Count(pos_, pos);
  else if (pos > pos_ / 2)
    units = units_ - Count(pos, pos_);
  else
    units = Count(0, pos);
  pos_ = pos;
  units_ = units;
  return units;
}

std::int64_t CharOffsets::ToPos(std::int64_t units, TextEncoding encoding) {
  if (encoding != TextEncoding::Utf8) return std::clamp<std::int64_t>(units, 0, doc_.Size());
  units = std::max<std::int64_t>(0, units);
  std::int64_t p = pos_, u = units_;
  // A target under half the cached units is reached sooner from 0, a pair that always holds.
  if (units < u / 2) p = u = 0;
  // A four-byte sequence is two units, a surrogate pair; every other character, one.
  while (u > units && p > 0) {
    p = Utf8Characters::CharacterStart(doc_, p - 1);
    u -= Utf8Characters::LengthAt(doc_, p) == 4 ? 2 : 1;
  }
  while (p < doc_.Size()) {
    const int length = Utf8Characters::LengthAt(doc_, p);
    const int width = length == 4 ? 2 : 1;
    // Stops before a character that would pass the target, so a unit inside a pair gives that
    // character's start.
    if (u + width > units) break;
    u += width;
    p += length;
  }
  pos_ = p;
  units_ = u;
  return p;
}

std::int64_t CharOffsets::TotalUnits(TextEncoding encoding) {
  if (encoding != TextEncoding::Utf8) return doc_.Size();
  if (total_ < 0) total_ = Count(0, doc_.Size());
  return total_;
}

void CharOffsets::Follow(const TextDocument::Change& change) {
  // The units an edit adds and takes, when no byte next to it could be read differently now.
  const auto plain = [this](std::int64_t p) {
    return p < 0 || p >= doc_.Size() || doc_.At(p) < 0x80;
  };
  const bool wholeText = (change.removed > 0 && change.removedBytes.empty()) ||
                         change.inserted > (1 << 16);
  // Neighbours that are ASCII or past an end cannot join the edited bytes into another sequence,
  // so the delta from the bytes alone is exact.
  const bool known = !wholeText && plain(change.pos - 1) && plain(change.pos + change.inserted);
  std::int64_t delta = 0;
  if (known) {
    const WipedBytes inserted = doc_.WipedSlice(change.pos, change.pos + change.inserted);
    delta = Utf8Characters::Units({inserted.data(), inserted.size()}) -
            Utf8Characters::Units(change.removedBytes);
  }
  total_ = total_ >= 0 && known ? total_ + delta : -1;
  // An edit at or after pos_ leaves the pair true; one wholly before it shifts it, and any other
  // falls back to 0, 0.
  if (change.pos >= pos_) return;
  if (known && change.pos + change.removed <= pos_) {
    pos_ += change.inserted - change.removed;
    units_ += delta;
  } else {
    pos_ = units_ = 0;
  }
}

}  // namespace kestrove

/*
 * Reaches the verdict that Utf8Text::Detect would give on all the pieces joined, while keeping
 * only a few bytes between calls: the first bytes, for a byte-order mark, a tail that a piece cut
 * short, and two flags. Each Feed first finishes the held tail from the front of the new piece. It
 * then checks the rest of the piece, leaving out a new unfinished tail. Once a piece fails, later
 * pieces only add to the start bytes.
 */
#include "core/Utf8PieceCheck.h"

#include <algorithm>

#include "core/Utf8Text.h"

namespace kestrove {

namespace {

bool HasHighByte(std::string_view bytes) {
  unsigned char any = 0;
  for (const char c : bytes) any |= static_cast<unsigned char>(c);
  return any & 0x80;
}

}  // namespace

void Utf8PieceCheck::Feed(std::string_view piece) {
  if (start_.size() < Utf8Text::kBom.size())
    start_.append(piece.substr(0, Utf8Text::kBom.size() - start_.size()));
  if (!wellFormed_) return;
  if (!high_) high_ = HasHighByte(piece);
  if (!pending_.empty()) {
    const size_t needs = Utf8Text::ClaimedLength(static_cast<unsigned char>(pending_.front()));
    const size_t take = std::min(needs - pending_.size(), piece.size());
    pending_.append(piece.substr(0, take));
    piece.remove_prefix(take);
    if (pending_.size() < needs) return;
    // The joined bytes must form one sequence of exactly the claimed length. A byte that starts no
    // sequence claims 2, so it fails here.
    wellFormed_ = Utf8Text::SequenceLength(pending_) == int(needs);
    pending_.clear();
    if (!wellFormed_) return;
  }
  const size_t cut = Utf8Text::UnfinishedTail(piece);
  pending_.assign(piece.substr(piece.size() - cut));
  wellFormed_ = Utf8Text::IsValid(piece.substr(0, piece.size() - cut));
}

TextEncoding Utf8PieceCheck::Verdict() const {
  if (Utf8Text::StartsWithBom(start_)) return TextEncoding::Utf8;
  // A tail still pending at the end means the text stopped mid-sequence, which counts as not
  // well-formed.
  return wellFormed_ && pending_.empty() && high_ ? TextEncoding::Utf8
                                                  : TextEncoding::Windows1253;
}

}  // namespace kestrove

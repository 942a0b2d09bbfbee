#include "lang/KeyboardLetters.h"

namespace kestrove {

namespace {

// The Greek capital on each Latin letter's key, A to Z; 0 where there is none (Q types ";", W
// the final sigma).
constexpr char16_t kGreekOnLatin[26] = {
    u'Α', u'Β', u'Ψ', u'Δ', u'Ε', u'Φ', u'Γ', u'Η', u'Ι', u'Ξ', u'Κ', u'Λ', u'Μ',
    u'Ν', u'Ο', u'Π', 0,    u'Ρ', u'Σ', u'Τ', u'Θ', u'Ω', 0,    u'Χ', u'Υ', u'Ζ'};

}  // namespace

QChar LetterOnSameKey(QChar letter) {
  if (letter == u'ς') return u'W';
  const QChar upper = letter.toUpper();
  if (upper >= u'A' && upper <= u'Z') return QChar(kGreekOnLatin[upper.unicode() - u'A']);
  for (int i = 0; i < 26; ++i)
    if (kGreekOnLatin[i] != 0 && kGreekOnLatin[i] == upper.unicode()) return QChar(u'A' + i);
  return {};
}

QChar KeyOfAccessKey(QChar letter) {
  // The final sigma reads as a capital sigma, which two keys type.
  if (letter == u'ς') return {};
  if (letter.isDigit() && letter.unicode() < 0x80) return letter;
  const QChar upper = letter.toUpper();
  if (upper >= u'A' && upper <= u'Z') return upper;
  return LetterOnSameKey(letter);
}

}  // namespace kestrove

#pragma once
#include <QChar>

namespace kestrove {

// The letter on the same key of the other alphabet, on the Greek keyboard (the one every system
// ships, laid over QWERTY: A and Α, F and Φ, U and Θ, V and Ω, J and Ξ, C and Ψ...), in capitals:
// 'f' and 'F' give 'Φ', 'φ' gives 'F'. The final sigma 'ς' lies on W; 'σ' and 'Σ' give 'S', and
// W gives no Greek letter, since no capital is typed there. A null QChar for anything else
// (digits, signs, Q, letters with accents).
// An access key is matched against what the keyboard types: with Latin letters typed, a Greek
// caption's key is reached through this letter, and the other way round.
QChar LetterOnSameKey(QChar letter);

// The key an access key lies on: a Latin capital for a letter of either alphabet, the digit for
// a digit; null for anything else (a letter with an accent, which no key types without a dead
// key first) or the final sigma. Two captions of one menu or dialog must not share it in either language.
QChar KeyOfAccessKey(QChar letter);

}  // namespace kestrove

#pragma once
#include "core/Bytes.h"
#include "core/EditorState.h"

namespace kestrove {

// EncrText := CurText encrypted with EncrPass (unchanged when EncrPass is empty).
void EncryptText(EditorState& state);
// DecrText := RawText decrypted with DecrPass (unchanged when DecrPass is empty).
void DecryptText(EditorState& state);

// A copy of `text` with every NUL byte replaced by a blank, for display: the screen cannot show
// a NUL, while RawText keeps it so decryption stays exact.
Bytes NullsToSpaces(const Bytes& text);

}  // namespace kestrove

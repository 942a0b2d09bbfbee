#pragma once
#include "core/Bytes.h"
#include "core/EditorState.h"

namespace kestrove {

// EncrText := CurText encrypted with EncrPass (unchanged when EncrPass is empty).
void EncryptText(EditorState& state);
// DecrText := RawText decrypted with DecrPass (unchanged when DecrPass is empty).
void DecryptText(EditorState& state);

}  // namespace kestrove

/*
 * Fills EncrText from CurText and DecrText from RawText, each combined with its own password's
 * bytes.
 */
#include "core/FileText.h"

#include "core/Cipher.h"

namespace kestrove {

void EncryptText(EditorState& state) {
  AddKeyStream(state.CurText(), state.EncrPass.bytes(), state.EncrText);
}

void DecryptText(EditorState& state) {
  SubtractKeyStream(state.RawText, state.DecrPass.bytes(), state.DecrText);
}

}  // namespace kestrove

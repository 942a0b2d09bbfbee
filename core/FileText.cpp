#include "core/FileText.h"

#include <algorithm>

#include "core/Cipher.h"

namespace kestrove {

void EncryptText(EditorState& state) {
  AddKeyStream(state.CurText(), state.EncrPass.bytes(), state.EncrText);
}

void DecryptText(EditorState& state) {
  SubtractKeyStream(state.RawText, state.DecrPass.bytes(), state.DecrText);
}

Bytes NullsToSpaces(const Bytes& text) {
  Bytes out = text;
  std::replace(out.begin(), out.end(), '\0', ' ');
  return out;
}

}  // namespace kestrove

#include "core/FileText.h"

#include <algorithm>

#include "core/Cipher.h"

namespace kestrove {

void EncryptText(EditorState& state) {
  state.EncrText = AddKeyStream(state.CurText(), state.EncrPass.bytes());
}

void DecryptText(EditorState& state) {
  state.DecrText = SubtractKeyStream(state.RawText, state.DecrPass.bytes());
}

Bytes NullsToSpaces(const Bytes& text) {
  Bytes out = text;
  std::replace(out.begin(), out.end(), '\0', ' ');
  return out;
}

}  // namespace kestrove

/*
 * Computes the current text lazily: MarkCurTextStale stores a producer, and the next CurText runs
 * it once and caches the bytes.
 */
#include "core/EditorState.h"

namespace kestrove {

const Bytes& EditorState::CurText() const {
  if (curTextSource_) {
    curText_ = curTextSource_();
    curTextSource_ = nullptr;
  }
  return curText_;
}

void EditorState::SetCurText(Bytes text) {
  curTextSource_ = nullptr;
  curText_ = std::move(text);
}

void EditorState::MarkCurTextStale(std::function<Bytes()> source) {
  curTextSource_ = std::move(source);
}

}  // namespace kestrove

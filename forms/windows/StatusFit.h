#pragma once
#include <array>
#include <cstddef>

namespace kestrove {

// How the status bar's fields share its width. Each field has its full text and maybe a brief
// one that leaves out words, never a number ("Ln 4, Col 12" and "4:12", "Windows-1253" and
// "CP1253"). While they do not all fit, the steps below are taken in turn, each one from then on:
// the fields that matter least become brief and then go, the caret's line and column always stay.
namespace StatusFit {

enum class Field { kPosition, kSelection, kOverwrite, kZoom, kEncoding, kLineEnd, kFormat,
                   kEncrypted, kCount };
inline constexpr size_t kFields = size_t(Field::kCount);

// A field's width in pixels in either form; 0 for a field with nothing to show now (no selection,
// zoom at 100 %, insert mode). `brief` equals `full` for a field without a brief form.
struct Widths {
  int full = 0;
  int brief = 0;
};

struct Shown {
  bool shown = false;
  bool brief = false;
};

// The forms that fit into `available` pixels, each field shown taking `spacing` more.
std::array<Shown, kFields> Fit(const std::array<Widths, kFields>& widths, int available,
                               int spacing);

}  // namespace StatusFit
}  // namespace kestrove

#include "forms/windows/StatusFit.h"

namespace kestrove::StatusFit {

namespace {

enum class Step { kBrief, kHide };

struct Move {
  Field field;
  Step step;
};

// From what matters least: the format and the zoom are seen elsewhere (the name, the text);
// the encryption and a selection's length are what a user of encrypted files looks for.
constexpr Move kMoves[] = {
    {Field::kLineEnd, Step::kBrief},   {Field::kEncoding, Step::kBrief},
    {Field::kSelection, Step::kBrief}, {Field::kFormat, Step::kHide},
    {Field::kZoom, Step::kHide},       {Field::kLineEnd, Step::kHide},
    {Field::kEncoding, Step::kHide},   {Field::kPosition, Step::kBrief},
    {Field::kEncrypted, Step::kHide},  {Field::kSelection, Step::kHide},
};

int Width(const std::array<Widths, kFields>& widths, const std::array<Shown, kFields>& shown,
          int spacing) {
  int total = 0;
  for (size_t i = 0; i < kFields; ++i) {
    if (!shown[i].shown) continue;
    total += (shown[i].brief ? widths[i].brief : widths[i].full) + spacing;
  }
  return total;
}

}  // namespace

std::array<Shown, kFields> Fit(const std::array<Widths, kFields>& widths, int available,
                               int spacing) {
  std::array<Shown, kFields> shown{};
  for (size_t i = 0; i < kFields; ++i) shown[i].shown = widths[i].full > 0;
  for (const Move& move : kMoves) {
    if (Width(widths, shown, spacing) <= available) break;
    Shown& field = shown[size_t(move.field)];
    if (move.step == Step::kBrief)
      field.brief = true;
    else
      field.shown = false;
  }
  return shown;
}

}  // namespace kestrove::StatusFit

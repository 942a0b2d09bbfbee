/*
 * Measures contrast from sRGB colours and picks the text and background for a colour value. An
 * unchosen value falls back to the palette's text and base. A chosen one keeps the base when the
 * contrast reaches kReadableContrast, and otherwise takes white or black.
 */
#include "platform/ReadableColors.h"

#include <algorithm>
#include <cmath>

#include "core/FontChoice.h"
#include "platform/TextFont.h"

namespace kestrove {

namespace {

// sRGB channel to linear light.
double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& c) {
  return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  // The 0.05 on each side keeps black finite: black on white gives (1 + 0.05) / (0 + 0.05) = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TextColors ReadableTextColors(const QPalette& theme, std::int32_t value) {
  const QColor base = theme.color(QPalette::Active, QPalette::Base);
  const std::optional<QColor> chosen = ColorFromValue(value);
  if (!chosen) return {theme.color(QPalette::Active, QPalette::Text), base};
  if (ContrastRatio(*chosen, base) >= kReadableContrast) return {*chosen, base};
  const QColor white(Qt::white), black(Qt::black);
  return {*chosen, ContrastRatio(*chosen, white) >= ContrastRatio(*chosen, black) ? white : black};
}

}  // namespace kestrove

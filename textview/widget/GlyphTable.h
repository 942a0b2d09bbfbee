#pragma once
#include <QFont>
#include <QRawFont>
#include <array>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

namespace kestrove {

// How each of the 256 bytes is drawn in one font: its glyph (from the font itself or from the
// font the system falls back to) and its advance. One byte is one character, so a line is
// measured by adding up table entries, never by shaping text.
//
// NUL is drawn as a blank, CR and LF not at all (they end lines); a tab advances to the next stop, every
// eight blanks (in a fixed-pitch font every eight characters, as in a terminal).
class GlyphTable {
 public:
  static std::shared_ptr<const GlyphTable> For(const QFont& font);

  qreal Advance(unsigned char byte) const { return advance_[byte]; }
  // The advance of `byte` drawn at `x` (from the start of its row): tabs depend on where they are.
  // A tab always reaches the stop after the one it starts on or before; an x a rounding error
  // short of a stop counts as on it, so a tab there is never a sliver.
  qreal AdvanceAt(unsigned char byte, qreal x) const {
    if (byte != '\t') return advance_[byte];
    return (std::floor(x / tabStop_ + 1e-6) + 1) * tabStop_ - x;
  }
  qreal AverageAdvance() const { return average_; }
  // The distance between tab stops, for the text engine that shapes UTF-8 rows.
  qreal TabStop() const { return tabStop_; }
  qreal MaxAdvance() const { return maxAdvance_; }
  // The advance nearly every byte shares, as in a fixed-pitch font, or 0 when there is none.
  // The bytes that do not share it are OddBytes() (a tab among them); CR and LF take no room
  // and are not. Advances are whole 64ths of a pixel, so n bytes measure exactly n times it.
  qreal UniformAdvance() const { return uniform_; }
  std::string_view OddBytes() const { return {oddBytes_.data(), oddCount_}; }

  // The font a byte's glyph comes from (an index into Fonts()) and the glyph in it.
  int FontIndex(unsigned char byte) const { return fontIndex_[byte]; }
  quint32 Glyph(unsigned char byte) const { return glyph_[byte]; }
  bool Drawn(unsigned char byte) const { return byte != '\t' && byte != '\n' && byte != '\r'; }
  const std::vector<QRawFont>& Fonts() const { return fonts_; }

  qreal Ascent() const { return ascent_; }
  qreal LineHeight() const { return lineHeight_; }
  const QFont& Font() const { return font_; }

  explicit GlyphTable(const QFont& font);

 private:
  void Measure(int byte, QChar shown);
  void FindUniformAdvance();
  int FontSlot(const QRawFont& raw);

  QFont font_;
  std::array<qreal, 256> advance_{};
  std::array<quint32, 256> glyph_{};
  std::array<int, 256> fontIndex_{};
  std::vector<QRawFont> fonts_;
  qreal tabStop_ = 8;
  qreal average_ = 1;
  qreal maxAdvance_ = 1;
  qreal uniform_ = 0;
  std::array<char, 3> oddBytes_{};
  size_t oddCount_ = 0;
  qreal ascent_ = 0;
  qreal lineHeight_ = 1;
};

}  // namespace kestrove

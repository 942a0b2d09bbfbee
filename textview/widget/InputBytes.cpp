/*
 * Turns text into bytes to insert into the document. Each line break is normalized to CR LF. Other
 * characters are encoded by hand as UTF-8, or through CodePage for the single-byte page, where
 * anything without a byte becomes CodePage::kUnmappable. CanHold applies the same test to each
 * character without building any bytes.
 */
#include "textview/widget/InputBytes.h"

#include "core/CodePage.h"

namespace kestrove {

namespace {

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

// For example, U+03A9 is below 0x800: 0x3A9 >> 6 is 0x0E, giving 0xCE, and 0x3A9 & 0x3F is 0x29,
// giving 0xA9.
void AppendUtf8(Bytes& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The character at `i` (a surrogate pair taken whole, *i moved to its second half).
char32_t CharacterAt(QStringView in, qsizetype* i) {
  const char16_t c = in[*i].unicode();
  if (QChar::isHighSurrogate(c) && *i + 1 < in.size() &&
      QChar::isLowSurrogate(in[*i + 1].unicode()))
    return QChar::surrogateToUcs4(c, in[++*i].unicode());
  // A lone surrogate becomes U+FFFD, which then encodes as three bytes.
  if (QChar::isSurrogate(c)) return QChar::ReplacementCharacter;
  return c;
}

}  // namespace

Bytes InputBytes(QStringView in, TextEncoding encoding) {
  Bytes out;
  // This reserves one byte per UTF-16 unit. UTF-8 output can grow past that, and CR LF adds a byte
  // for a lone CR or LF.
  out.reserve(size_t(in.size()));
  for (qsizetype i = 0; i < in.size(); ++i) {
    const char16_t c = in[i].unicode();
    if (IsLineBreak(c)) {
      // A CR LF pair consumes both units, so it yields one CR LF rather than two.
      if (c == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') ++i;
      out += "\r\n";
    } else if (encoding == TextEncoding::Utf8) {
      AppendUtf8(out, CharacterAt(in, &i));
    } else if (QChar::isHighSurrogate(c) && i + 1 < in.size() &&
               QChar::isLowSurrogate(in[i + 1].unicode())) {
      // A pair is one character, so it gets one replacement byte, and the low half is skipped.
      out += CodePage::kUnmappable;
      ++i;
    } else {
      const int b = CodePage::FromUnicode(c);
      out += b < 0 ? CodePage::kUnmappable : char(b);
    }
  }
  return out;
}

bool CanHold(QStringView in, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) return true;
  for (const QChar c : in)
    if (!IsLineBreak(c.unicode()) && CodePage::FromUnicode(c.unicode()) < 0) return false;
  return true;
}

}  // namespace kestrove

#include "core/TextRecoding.h"

#include "core/CodePage.h"
#include "core/Secret.h"
#include "core/Utf8Text.h"

namespace kestrove::TextRecoding {

namespace {

void AppendUtf8(char32_t c, Bytes& out) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

Bytes CodePageToUtf8(std::string_view bytes) {
  // Reserved whole (three bytes at most a character), so a password converted leaves no copy
  // in memory freed by a reallocation.
  Bytes out;
  out.reserve(bytes.size() * 3);
  for (unsigned char byte : bytes) AppendUtf8(CodePage::ToUnicode(byte), out);
  return out;
}

// The code point of the well-formed sequence of `length` bytes at `p`.
char32_t DecodeSequence(const unsigned char* p, int length) {
  if (length == 1) return p[0];
  char32_t c = p[0] & (0xFF >> (length + 1));
  for (int i = 1; i < length; ++i) c = (c << 6) | (p[i] & 0x3F);
  return c;
}

std::optional<Bytes> Utf8ToCodePage(std::string_view bytes) {
  if (Utf8Text::StartsWithBom(bytes)) bytes.remove_prefix(Utf8Text::kBom.size());
  Bytes out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const int length = Utf8Text::SequenceLength(bytes);
    // A byte that is no character, or a character the code page has not: the text stays.
    const char32_t c =
        length == 0 ? 0xFFFFFFFF
                    : DecodeSequence(reinterpret_cast<const unsigned char*>(bytes.data()), length);
    const int byte = c > 0xFFFF ? -1 : CodePage::FromUnicode(char16_t(c));
    if (byte < 0) {
      WipeBytes(out);
      return std::nullopt;
    }
    out += char(byte);
    bytes.remove_prefix(size_t(length));
  }
  return out;
}

}  // namespace

QString Name(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1253");
}

std::optional<Bytes> Recode(std::string_view bytes, TextEncoding from, TextEncoding to) {
  if (from == to) return Bytes(bytes);
  if (to == TextEncoding::Utf8) return CodePageToUtf8(bytes);
  return Utf8ToCodePage(bytes);
}

std::optional<Bytes> Encode(QStringView text, TextEncoding encoding) {
  if (encoding == TextEncoding::Windows1253) {
    for (QChar c : text)
      if (!CodePage::Contains(c.unicode())) return std::nullopt;
    return CodePage::Encode(text);
  }
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate without its other half stands for no character.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    else if (text[i].isSurrogate()) return std::nullopt;
  }
  const QByteArray utf8 = text.toUtf8();
  return Bytes(utf8.constData(), size_t(utf8.size()));
}

}  // namespace kestrove::TextRecoding

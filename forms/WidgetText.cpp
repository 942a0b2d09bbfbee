/*
 * Converts between a text's bytes and the widget's characters through two lookup tables built once
 * on first use. FromBytes folds each CR LF pair into one kLineBreak and maps other bytes one to
 * one. AppendBytes maps back, writing "?" for characters with no byte. FromInput cleans typed or
 * pasted text before it reaches the widget.
 */
#include "forms/WidgetText.h"

#include <array>

#include "core/CodePage.h"

namespace kestrove::WidgetText {
namespace {

struct Tables {
  std::array<char16_t, 256> toWidget{};
  // Indexed by every UTF-16 code unit, so any widget character is looked up in constant time.
  std::array<short, 65536> toByte{};  // -1: stands for no byte
  Tables() {
    toByte.fill(-1);
    for (int b = 0; b < 256; ++b) {
      toWidget[size_t(b)] = CodePage::ToUnicode(static_cast<unsigned char>(b));
      toByte[toWidget[size_t(b)]] = short(b);
    }
    toWidget['\n'] = kLoneLF;
    toWidget['\r'] = kLoneCR;
    toWidget[0] = kNul;
    // Cleared after the loop, so whatever the code page gives bytes 10 and 13, the raw LF and CR
    // never map back to a byte.
    toByte['\n'] = -1;  // a block break is never inside a block's characters
    toByte['\r'] = -1;
    toByte[kLoneLF] = '\n';
    toByte[kLoneCR] = '\r';
    toByte[kNul] = 0;  // U+0000 itself still reads as NUL, should one reach the widget
  }
};

const Tables& tables() {
  // A function-local static, so the tables are built on the first call and shared afterwards.
  static const Tables t;
  return t;
}

bool IsLineBreakInput(char16_t c) {
  return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

}  // namespace

char16_t FromByte(unsigned char byte) { return tables().toWidget[byte]; }

int ToByte(char16_t ch) { return tables().toByte[ch]; }

QString FromBytes(const Bytes& bytes) {
  const auto& map = tables().toWidget;
  QString out(qsizetype(bytes.size()), Qt::Uninitialized);
  char16_t* dst = reinterpret_cast<char16_t*>(out.data());
  const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  char16_t* d = dst;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = src[i];
    // A CR LF pair collapses to one character: the bytes 'a' CR LF 'b' give 'a', kLineBreak, 'b',
    // so four bytes become three characters.
    if (c == '\r' && i + 1 < n && src[i + 1] == '\n') {
      *d++ = kLineBreak;
      ++i;
    } else {
      *d++ = map[c];
    }
  }
  // The string was sized at one character per byte; each folded pair leaves one slot unused at the
  // end.
  out.truncate(qsizetype(d - dst));
  return out;
}

void AppendBytes(QStringView widgetChars, Bytes& out) {
  const auto& map = tables().toByte;
  const size_t start = out.size();
  out.resize(start + size_t(widgetChars.size()));
  char* dst = out.data() + start;
  const char16_t* src = widgetChars.utf16();
  for (qsizetype i = 0; i < widgetChars.size(); ++i) {
    const short b = map[src[i]];
    // Negative entries include kLineBreak, so a block break passed in by mistake is written as
    // kUnmappable.
    dst[i] = b < 0 ? CodePage::kUnmappable : char(b);
  }
}

QString FromInput(QStringView in) {
  QString out;
  out.reserve(in.size());
  for (qsizetype i = 0; i < in.size(); ++i) {
    const char16_t c = in[i].unicode();
    if (IsLineBreakInput(c)) {
      // CR followed by LF is consumed together, so it yields one kLineBreak rather than two.
      if (c == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') ++i;
      out += QChar(kLineBreak);
    } else if (QChar::isHighSurrogate(c) && i + 1 < in.size() && QChar::isLowSurrogate(in[i + 1].unicode())) {
      out += QChar(u'?');
      ++i;
    } else if (c == 0) {
      // NUL becomes kNul, which ToByte maps back to byte 0.
      out += QChar(kNul);
    } else {
      out += CodePage::Contains(c) ? QChar(c) : QChar(u'?');
    }
  }
  return out;
}

}  // namespace kestrove::WidgetText

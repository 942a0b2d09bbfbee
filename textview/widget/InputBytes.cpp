#include "textview/widget/InputBytes.h"

#include "core/CodePage.h"

namespace kestrove {

namespace {

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

}  // namespace

Bytes InputBytes(QStringView in) {
  Bytes out;
  out.reserve(size_t(in.size()));
  for (qsizetype i = 0; i < in.size(); ++i) {
    const char16_t c = in[i].unicode();
    if (IsLineBreak(c)) {
      if (c == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') ++i;
      out += "\r\n";
    } else if (QChar::isHighSurrogate(c) && i + 1 < in.size() &&
               QChar::isLowSurrogate(in[i + 1].unicode())) {
      out += CodePage::kUnmappable;
      ++i;
    } else {
      const int b = CodePage::FromUnicode(c);
      out += b < 0 ? CodePage::kUnmappable : char(b);
    }
  }
  return out;
}

}  // namespace kestrove

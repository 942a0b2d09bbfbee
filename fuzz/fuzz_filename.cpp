// File names between bytes and text: any bytes decode to a text that encodes back to exactly
// those bytes; valid UTF-8 decodes as UTF-8 does; and a text without lone surrogates encodes as
// UTF-8. Input: the bytes, and the same bytes read as UTF-16 units.
#include "core/FileNameCodec.h"
#include "fuzz/FuzzSupport.h"

using namespace kestrove;

namespace {

bool HasLoneSurrogate(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    if (text[i].isSurrogate()) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString name = DecodeFileName(bytes);
  FUZZ_CHECK(EncodeFileName(name) == bytes);
  // Escapes only where UTF-8 fails: a valid name is the same text Qt reads.
  const QString utf8 = QString::fromUtf8(bytes);
  if (utf8.toUtf8() == bytes && !HasLoneSurrogate(utf8)) FUZZ_CHECK(name == utf8);

  const QString text =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
  if (!HasLoneSurrogate(text)) {
    FUZZ_CHECK(EncodeFileName(text) == text.toUtf8());
    FUZZ_CHECK(DecodeFileName(EncodeFileName(text)) == text);
  }
  return 0;
}

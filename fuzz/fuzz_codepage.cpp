// The code page both ways: every byte text survives decoding and encoding unchanged, and every
// UTF-16 text encodes to its bytes where the code page has them and to "?" elsewhere.
#include "core/CodePage.h"
#include "fuzz/FuzzSupport.h"

using namespace kestrove;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const QString decoded = CodePage::Decode(bytes);
  FUZZ_CHECK(std::size_t(decoded.size()) == size);
  FUZZ_CHECK(CodePage::Encode(decoded) == bytes);

  // The same input read as UTF-16 units, unpaired surrogates included.
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
                                          qsizetype(size / 2));
  const std::string encoded = CodePage::Encode(text);
  FUZZ_CHECK(encoded.size() == std::size_t(text.size()));
  const QString back = CodePage::Decode(encoded);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i].unicode();
    if (CodePage::Contains(ch)) {
      FUZZ_CHECK((unsigned char)encoded[size_t(i)] == CodePage::FromUnicode(ch));
      FUZZ_CHECK(back[i] == text[i]);
    } else {
      FUZZ_CHECK(encoded[size_t(i)] == CodePage::kUnmappable);
    }
  }
  return 0;
}

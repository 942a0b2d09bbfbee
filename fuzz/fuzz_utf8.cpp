// UTF-8 as the editor finds and converts it: the validator agrees with Qt's decoder (which
// keeps a byte-order mark as a character and reports every ill-formed sequence, a cut one at
// the end included), the code page goes to UTF-8 and back unchanged, and a UTF-8 text converted
// to the code page comes back as it was (less a byte-order mark).
#include <QStringDecoder>

#include "core/TextRecoding.h"
#include "core/Utf8PieceCheck.h"
#include "core/Utf8Text.h"
#include "fuzz/FuzzSupport.h"

using namespace kestrove;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  QStringDecoder qt(QStringConverter::Utf8,
                    QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
  const QString decoded = qt(QByteArrayView(bytes.data(), qsizetype(size)));
  const bool valid = Utf8Text::IsValid(bytes);
  FUZZ_CHECK(valid == !qt.hasError());
  if (valid) FUZZ_CHECK(decoded.toUtf8().toStdString() == bytes);
  if (Utf8Text::Detect(bytes) == TextEncoding::Utf8)
    FUZZ_CHECK(valid || Utf8Text::StartsWithBom(bytes));
  // Read in pieces as a large file is, cut where the input's own bytes say.
  Utf8PieceCheck pieces;
  for (size_t from = 0, step = 1; from < size; from += step) {
    step = 1 + data[from] % 7;
    pieces.Feed(std::string_view(bytes).substr(from, step));
  }
  FUZZ_CHECK(pieces.Verdict() == Utf8Text::Detect(bytes));

  const std::optional<Bytes> utf8 =
      TextRecoding::Recode(bytes, TextEncoding::Windows1253, TextEncoding::Utf8);
  FUZZ_CHECK(utf8 && Utf8Text::IsValid(*utf8));
  FUZZ_CHECK(TextRecoding::Recode(*utf8, TextEncoding::Utf8, TextEncoding::Windows1253) == bytes);

  const std::optional<Bytes> codePage =
      TextRecoding::Recode(bytes, TextEncoding::Utf8, TextEncoding::Windows1253);
  if (codePage) {
    FUZZ_CHECK(valid);
    const std::string_view body = Utf8Text::StartsWithBom(bytes)
                                      ? std::string_view(bytes).substr(Utf8Text::kBom.size())
                                      : std::string_view(bytes);
    FUZZ_CHECK(TextRecoding::Recode(*codePage, TextEncoding::Windows1253, TextEncoding::Utf8) ==
               Bytes(body));
  }
  return 0;
}

// The text forms of the stored preferences: every value written reads back to itself, in the
// user's locale whatever it is, and no text read from a settings file upsets the readers.
// Input: a locale choice, a float, a whole number, a font size, then a text as found in a file.
#include <QLocale>
#include <cmath>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "prefs/PrefsText.h"

using namespace kestrove;

namespace {

const std::vector<QLocale>& Locales() {
  // Point and comma separators, other minus signs, and locales with digits of their own.
  static const std::vector<QLocale> locales = {
      QLocale::c(),          QLocale("en_US"), QLocale("de_DE"), QLocale("el_GR"),
      QLocale("sv_SE"),      QLocale("fr_CH"), QLocale("ar_EG"), QLocale("fa_IR"),
      QLocale("hi_IN"),
  };
  return locales;
}

template <typename T>
T Take(FuzzInput& in) {
  const std::string bytes = in.Bytes(sizeof(T));
  T value{};
  std::memcpy(&value, bytes.data(), bytes.size());
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const QLocale& locale = Locales()[in.Byte() % Locales().size()];
  // Left and Top are written in this form only when they are above 0 (a window at 0 or beyond
  // the screen's edge stores its last resize's whole numbers instead).
  const float single = std::fabs(Take<float>(in));
  const std::int32_t whole = Take<std::int32_t>(in);
  const double points = std::fabs(Take<double>(in));
  const std::string rest = in.Rest();
  const QString text = QString::fromUtf8(rest.data(), qsizetype(rest.size()));

  FUZZ_CHECK(PrefsText::ParseFlag(PrefsText::FormatFlag(whole & 1)) == bool(whole & 1));
  FUZZ_CHECK(PrefsText::ParseInt32(PrefsText::FormatInt(whole)) == whole);

  if (std::isfinite(single)) {
    const QString written = PrefsText::FormatSingle(single, locale);
    FUZZ_CHECK(!written.contains(u'e') && !written.contains(u'E'));
    const auto read = PrefsText::ParseNumber(written, locale);
    FUZZ_CHECK(read && float(*read) == single);
  }
  if (std::isfinite(points) && points >= 0.0001 && points < 1e6) {
    const QString written = PrefsText::FormatFontSize(points, locale);
    const auto read = PrefsText::ParseFontSize(written, locale);
    FUZZ_CHECK(read && std::llrint(*read * 10000.0) == std::llrint(points * 10000.0));
  }

  // Whatever a settings file holds: an answer, when there is one, is a usable value.
  if (const auto n = PrefsText::ParseInt32(text))
    FUZZ_CHECK(PrefsText::ParseInt32(PrefsText::FormatInt(*n)) == n);
  if (const auto x = PrefsText::ParseNumber(text, locale)) FUZZ_CHECK(std::isfinite(*x));
  if (const auto s = PrefsText::ParseFontSize(text, locale)) FUZZ_CHECK(*s > 0.0 && std::isfinite(*s));
  PrefsText::ParseFlag(text);
  return 0;
}

#include "prefs/PrefsText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kestrove::PrefsText {

namespace {

// Puts the locale's decimal separator (and minus sign) in place of the C forms in `ascii`.
QString Localise(const char* begin, const char* end, const QLocale& locale) {
  QString out;
  out.reserve(int(end - begin));
  for (const char* p = begin; p != end; ++p) {
    if (*p == '.')
      out += locale.decimalPoint();
    else if (*p == '-')
      out += locale.negativeSign();
    else
      out += QLatin1Char(*p);
  }
  return out;
}

}  // namespace

QString FormatFlag(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

std::optional<bool> ParseFlag(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  if (const auto number = ParseInt32(t)) return *number != 0;
  return std::nullopt;
}

QString FormatInt(std::int64_t value) { return QString::number(value); }

std::optional<std::int32_t> ParseInt32(const QString& text) {
  bool ok = false;
  const qlonglong value = text.trimmed().toLongLong(&ok, 10);
  if (!ok || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return std::int32_t(value);
}

std::optional<double> ParseNumber(const QString& text, const QLocale& locale) {
  QLocale strict = locale;
  strict.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = strict.toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

QString FormatSingle(float value, const QLocale& locale) {
  // Fixed notation with the fewest digits that read back to the same float; a float's widest
  // fixed form is under 60 characters.
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return QStringLiteral("0");
  return Localise(buffer, end, locale);
}

QString FormatFontSize(double points, const QLocale& locale) {
  // A size is kept to four decimals; rint rounds halves to the even neighbour.
  const long long units = std::llrint(points * 10000.0);
  const long long whole = std::llabs(units) / 10000;
  long long fraction = std::llabs(units) % 10000;
  QString out = QString::number(whole);
  if (units < 0) out.prepend(locale.negativeSign());
  if (fraction != 0) {
    QString digits = QString::number(fraction).rightJustified(4, u'0');
    while (digits.endsWith(u'0')) digits.chop(1);
    out += locale.decimalPoint() + digits;
  }
  return out;
}

std::optional<double> ParseFontSize(const QString& text, const QLocale& locale) {
  const auto value = ParseNumber(text, locale);
  if (!value || *value <= 0.0) return std::nullopt;
  return value;
}

}  // namespace kestrove::PrefsText

#pragma once
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace kestrove {

// The text forms of the stored preferences. Every value is kept as a text; these turn values
// into the texts the store holds and back. A text that is not a valid form answers nothing, so
// the caller can pass that one value over.
namespace PrefsText {

// Flags: "True" or "False". Reading also takes any letter case and whole numbers (0 is false).
QString FormatFlag(bool value);
std::optional<bool> ParseFlag(const QString& text);

// Whole numbers in decimal with a leading minus when negative (bounds, colour, language,
// HidePass).
QString FormatInt(std::int64_t value);
std::optional<std::int32_t> ParseInt32(const QString& text);

// A number that may carry a fraction, written with `locale`'s decimal separator and read back
// with it. Group separators are refused so "1,5" in an English locale is not read as 15.
std::optional<double> ParseNumber(const QString& text, const QLocale& locale);

// A single-precision number in its shortest decimal form that reads back to the same float:
// 1234 stays "1234", 1234.5 becomes "1234.5" (or "1234,5"); never an exponent.
QString FormatSingle(float value, const QLocale& locale);

// A font size rounded to four decimals (halves to even) in shortest form: 10, 10.5, 8.25.
QString FormatFontSize(double points, const QLocale& locale);
// A font size a font can take: a finite number above 0.
std::optional<double> ParseFontSize(const QString& text, const QLocale& locale);

}  // namespace PrefsText
}  // namespace kestrove

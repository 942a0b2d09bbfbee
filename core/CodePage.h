#pragma once
#include <QString>
#include <QStringView>

#include "core/Bytes.h"

namespace kestrove {

// The editor's single-byte code page: Windows-1253 (Greek). The bytes that Windows-1253 leaves
// undefined are filled in (0x81-0x9F with the C1 control of the same value, 0xAA, 0xD2 and 0xFF
// with private-use characters) so that all 256 bytes map to distinct characters and back: any
// cipher text survives reading, display and writing unchanged.
namespace CodePage {

// The byte every character outside the code page is written as: "?".
inline constexpr char kUnmappable = '?';

char16_t ToUnicode(unsigned char byte);
// The byte for a character, or -1 when the code page has none.
int FromUnicode(char16_t ch);
bool Contains(char16_t ch);

QString Decode(const Bytes& bytes);
QString Decode(const char* data, size_t size);
// Characters outside the code page become "?"; surrogate pairs become one "?" each half.
Bytes Encode(QStringView text);

}  // namespace CodePage
}  // namespace kestrove

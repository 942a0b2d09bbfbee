#pragma once
#include <QStringView>

#include "core/Bytes.h"
#include "core/TextEncoding.h"

namespace kestrove {

// Text that reaches the view from outside (keys, input methods, another program's clipboard,
// a drop) as the bytes to insert: every line break (CR LF, CR, LF, U+2028, U+2029) becomes CR LF.
// In Windows-1253 every character outside the code page becomes "?" (a surrogate pair is one
// character); in UTF-8 every character is written as it is (a lone surrogate as U+FFFD).
Bytes InputBytes(QStringView input,
                 kestrove::TextEncoding encoding = kestrove::TextEncoding::Windows1253);

// Whether every character of `input` can be written in `encoding` (line breaks always can).
bool CanHold(QStringView input, kestrove::TextEncoding encoding);

}  // namespace kestrove

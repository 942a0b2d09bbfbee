#pragma once
#include <QStringView>

#include "core/Bytes.h"

namespace kestrove {

// Text that reaches the view from outside (keys, input methods, another program's clipboard,
// a drop) as the bytes to insert: every line break (CR LF, CR, LF, U+2028, U+2029) becomes CR LF,
// every character outside the code page "?" (a surrogate pair is one character).
Bytes InputBytes(QStringView input);

}  // namespace kestrove

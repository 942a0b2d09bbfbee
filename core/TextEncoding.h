#pragma once

namespace kestrove {

// How a document's bytes stand for characters. The bytes themselves are never changed by the
// choice: it says how they are shown, typed into and searched.
enum class TextEncoding {
  Windows1253,  // the legacy Greek code page, one byte a character
  Utf8,
};

}  // namespace kestrove

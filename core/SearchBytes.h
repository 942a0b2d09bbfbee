#pragma once
#include <QStringView>
#include <optional>

#include "core/Bytes.h"
#include "core/TextEncoding.h"

namespace kestrove {

// The search text as bytes of a text in `encoding`: UTF-8 as it is, for the code page its bytes,
// or nothing when it holds a character the code page lacks, which then cannot occur in the text
// (encoding it would make it "?" and find question marks instead).
std::optional<Bytes> SearchBytes(QStringView what, TextEncoding encoding);

}  // namespace kestrove

#pragma once
#include <QString>
#include <QStringView>
#include <optional>
#include <string_view>

#include "core/Bytes.h"
#include "core/TextEncoding.h"

namespace kestrove {

// Texts from one encoding to another, for the commands that change a document's encoding and
// for text typed into one. Nothing is ever replaced by "?": what cannot be held is refused.
namespace TextRecoding {

// "Windows-1253" or "UTF-8", as the interface names them in every language.
QString Name(TextEncoding encoding);

// `bytes`, read in `from`, written in `to`; nothing when `to` cannot hold a character of it, or
// when `bytes` are not well-formed in `from`. A UTF-8 byte-order mark at the start goes when
// the text leaves UTF-8 (it is no character of the text); none is added on the way in.
std::optional<Bytes> Recode(std::string_view bytes, TextEncoding from, TextEncoding to);

// `text` in `encoding`; nothing when a character of it has no place there.
std::optional<Bytes> Encode(QStringView text, TextEncoding encoding);

}  // namespace TextRecoding
}  // namespace kestrove

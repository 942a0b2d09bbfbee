#pragma once
#include <QString>
#include <optional>
#include <string_view>

#include "core/Bytes.h"

class QMimeData;

namespace kestrove {

// What the view puts on the clipboard and takes from it. Other programs get plain text with LF
// line ends; this editor also finds the exact bytes in a format of its own, so a lone CR, a lone
// LF or a NUL comes back as it went.
namespace ViewClipboard {

inline constexpr char kBytesFormat[] = "application/x-kestrove-bytes";

// The text may be a decrypted one: the mime data wipes its copies when it is freed.
QMimeData* MimeFor(std::string_view bytes);
// The plain text for other programs: CR LF as LF, NUL as a blank, the rest decoded.
QString PlainText(std::string_view bytes);
// The bytes to insert from `mime`: its own bytes when present, else its text through InputBytes.
std::optional<Bytes> BytesFrom(const QMimeData* mime);

}  // namespace ViewClipboard
}  // namespace kestrove

#pragma once
#include <QString>
#include <optional>
#include <string_view>

#include "core/Bytes.h"
#include "core/TextEncoding.h"

class QMimeData;

namespace kestrove {

// What the view puts on the clipboard and takes from it. Other programs get plain text with LF
// line ends; this editor also finds the exact bytes in a format of its own per encoding, so a
// lone CR, a lone LF, a NUL or a byte that is no UTF-8 comes back as it went into a document of
// the same encoding (into one of the other encoding, the text goes).
namespace ViewClipboard {

inline constexpr char kBytesFormat[] = "application/x-kestrove-bytes";
inline constexpr char kUtf8BytesFormat[] = "application/x-kestrove-utf8-bytes";

// The format of the exact bytes of a document in `encoding`.
QString BytesFormat(kestrove::TextEncoding encoding);
// The text may be a decrypted one: the mime data wipes its copies when it is freed.
QMimeData* MimeFor(std::string_view bytes,
                   kestrove::TextEncoding encoding = kestrove::TextEncoding::Windows1253);
// The plain text for other programs: CR LF as LF, NUL as a blank, the rest decoded (in UTF-8 a
// byte beginning no sequence as U+FFFD).
QString PlainText(std::string_view bytes,
                  kestrove::TextEncoding encoding = kestrove::TextEncoding::Windows1253);
// The bytes to insert from `mime`: its own bytes of `encoding` when present, else its text
// through InputBytes.
std::optional<Bytes> BytesFrom(const QMimeData* mime,
                               kestrove::TextEncoding encoding =
                                   kestrove::TextEncoding::Windows1253);
// The text of `mime` when it would be inserted as text and holds characters `encoding` cannot
// hold; nothing otherwise.
std::optional<QString> Unheld(const QMimeData* mime, kestrove::TextEncoding encoding);

}  // namespace ViewClipboard
}  // namespace kestrove

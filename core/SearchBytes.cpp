/*
 * Turns the search text into the bytes it would have in a document's encoding, refusing code-page
 * text with an unencodable character.
 */
#include "core/SearchBytes.h"

#include "core/CodePage.h"

namespace kestrove {

std::optional<Bytes> SearchBytes(QStringView what, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) {
    const QByteArray utf8 = what.toUtf8();
    return Bytes(utf8.constData(), size_t(utf8.size()));
  }
  for (const QChar c : what)
    if (!CodePage::Contains(c.unicode())) return std::nullopt;
  return CodePage::Encode(what);
}

}  // namespace kestrove

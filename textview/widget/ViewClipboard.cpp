/*
 * Converts document bytes to clipboard data and back. MimeFor stores both the plain text from
 * PlainText and the exact bytes, under a format that depends on the encoding. BytesFrom prefers
 * those bytes and falls back to the text through InputBytes. Unheld flags text that would take
 * that fallback and that the encoding cannot hold.
 */
#include "textview/widget/ViewClipboard.h"

#include <QMimeData>

#include "core/CodePage.h"
#include "textview/widget/InputBytes.h"
#include "textview/widget/Utf8Characters.h"
#include "textview/widget/WipedMimeData.h"

namespace kestrove::ViewClipboard {

QString BytesFormat(TextEncoding encoding) {
  return QString::fromLatin1(encoding == TextEncoding::Utf8 ? kUtf8BytesFormat : kBytesFormat);
}

QString PlainText(std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) {
    QString out = Utf8Characters::ToText(bytes);
    // Only CR LF pairs collapse, so a lone CR stays as it is.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QChar(u'\0'), QChar(u' '));
    return out;
  }
  QString out;
  out.reserve(qsizetype(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // For "a\r\nb" the CR is skipped and the LF is added on the next pass, giving "a\nb".
    if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // the LF follows
    out += b == 0 ? QChar(u' ') : QChar(CodePage::ToUnicode(b));
  }
  return out;
}

QMimeData* MimeFor(std::string_view bytes, TextEncoding encoding) {
  return new WipedMimeData(PlainText(bytes, encoding),
                           QByteArray(bytes.data(), qsizetype(bytes.size())),
                           BytesFormat(encoding));
}

std::optional<Bytes> BytesFrom(const QMimeData* mime, TextEncoding encoding) {
  if (!mime) return std::nullopt;
  const QString format = BytesFormat(encoding);
  // Exact bytes win over the text, so a NUL or a lone CR comes back unchanged.
  if (mime->hasFormat(format)) {
    const QByteArray data = mime->data(format);
    return Bytes(data.constData(), size_t(data.size()));
  }
  if (mime->hasText()) return InputBytes(mime->text(), encoding);
  return std::nullopt;
}

std::optional<QString> Unheld(const QMimeData* mime, TextEncoding encoding) {
  // When the bytes format is present, those bytes are inserted as they are, so no text is unheld.
  if (!mime || mime->hasFormat(BytesFormat(encoding)) || !mime->hasText()) return std::nullopt;
  QString text = mime->text();
  if (CanHold(text, encoding)) return std::nullopt;
  return text;
}

}  // namespace kestrove::ViewClipboard

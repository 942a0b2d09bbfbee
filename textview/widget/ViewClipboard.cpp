#include "textview/widget/ViewClipboard.h"

#include <QMimeData>

#include "core/CodePage.h"
#include "textview/widget/InputBytes.h"
#include "textview/widget/WipedMimeData.h"

namespace kestrove::ViewClipboard {

QString PlainText(std::string_view bytes) {
  QString out;
  out.reserve(qsizetype(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // the LF follows
    out += b == 0 ? QChar(u' ') : QChar(CodePage::ToUnicode(b));
  }
  return out;
}

QMimeData* MimeFor(std::string_view bytes) {
  return new WipedMimeData(PlainText(bytes), QByteArray(bytes.data(), qsizetype(bytes.size())),
                           QString::fromLatin1(kBytesFormat));
}

std::optional<Bytes> BytesFrom(const QMimeData* mime) {
  if (!mime) return std::nullopt;
  const QString format = QString::fromLatin1(kBytesFormat);
  if (mime->hasFormat(format)) {
    const QByteArray data = mime->data(format);
    return Bytes(data.constData(), size_t(data.size()));
  }
  if (mime->hasText()) return InputBytes(mime->text());
  return std::nullopt;
}

}  // namespace kestrove::ViewClipboard

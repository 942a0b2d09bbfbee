#include "textview/widget/WipedMimeData.h"

#include "core/Secret.h"

namespace kestrove {

namespace {

const QString kPlainText = QStringLiteral("text/plain");

}  // namespace

WipedMimeData::WipedMimeData(QString text, QByteArray bytes, QString bytesFormat)
    : text_(std::move(text)), bytes_(std::move(bytes)), bytesFormat_(std::move(bytesFormat)) {}

WipedMimeData::~WipedMimeData() {
  WipeText(text_);
  WipeByteArray(bytes_);
}

QStringList WipedMimeData::formats() const { return {kPlainText, bytesFormat_}; }

bool WipedMimeData::hasFormat(const QString& mimeType) const {
  return mimeType == kPlainText || mimeType == bytesFormat_;
}

QVariant WipedMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
  if (mimeType == bytesFormat_) return bytes_;
  if (mimeType == kPlainText) {
    // A shared copy: the text is not duplicated, and is wiped here once the reader is done.
    if (type.id() == QMetaType::QByteArray) return text_.toUtf8();
    return text_;
  }
  return {};
}

}  // namespace kestrove

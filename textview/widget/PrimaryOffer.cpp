/*
 * Offers a range of the document as mime data and reads the bytes only when retrieveData is
 * called. Offer sets the range. TextChanging, called before an edit, either copies a small range
 * into kept_ or withdraws the offer. Detach does the same and then drops the document, so later
 * reads can use only kept_.
 */
#include "textview/widget/PrimaryOffer.h"

#include "textview/model/TextDocument.h"
#include "textview/widget/ViewClipboard.h"

namespace kestrove {

namespace {

const QString kPlainText = QStringLiteral("text/plain");

}  // namespace

PrimaryOffer::PrimaryOffer(const TextDocument& doc, std::function<bool()> allowed)
    : doc_(&doc), allowed_(std::move(allowed)) {}

void PrimaryOffer::Offer(std::int64_t from, std::int64_t to) {
  from_ = from;
  to_ = to;
  kept_.reset();
  // An empty or reversed range is withdrawn at once and offers nothing.
  withdrawn_ = from >= to;
}

bool PrimaryOffer::TextChanging() {
  // If the offer is already withdrawn, already copied or detached, there is nothing to do, and the
  // result only reports whether anything is still offered.
  if (withdrawn_ || kept_ || !doc_) return !withdrawn_;
  if (to_ - from_ <= kKeptLimit && Allowed())
    kept_ = doc_->Slice(from_, to_);
  else
    withdrawn_ = true;
  return !withdrawn_;
}

void PrimaryOffer::Detach() {
  TextChanging();
  doc_ = nullptr;
  allowed_ = nullptr;
}

std::optional<Bytes> PrimaryOffer::Offered() const {
  // `allowed` is asked on every read, so even a copy kept earlier is refused while it says no.
  if (withdrawn_ || !Allowed()) return std::nullopt;
  if (kept_) return kept_;
  if (!doc_) return std::nullopt;
  return doc_->Slice(from_, to_);
}

QStringList PrimaryOffer::formats() const {
  if (withdrawn_ || !Allowed()) return {};
  return {kPlainText, ViewClipboard::BytesFormat(encoding_)};
}

bool PrimaryOffer::hasFormat(const QString& format) const { return formats().contains(format); }

QVariant PrimaryOffer::retrieveData(const QString& format, QMetaType type) const {
  Q_UNUSED(type);
  if (!hasFormat(format)) return {};
  const std::optional<Bytes> bytes = Offered();
  if (!bytes) return {};
  if (format == kPlainText) return ViewClipboard::PlainText(*bytes, encoding_);
  return QByteArray(bytes->data(), qsizetype(bytes->size()));
}

}  // namespace kestrove

#include "forms/SoftBreakIndex.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace kestrove {
namespace {
constexpr int kSoftBreakProperty = QTextFormat::UserProperty + 0x5B;
}

SoftBreakIndex::~SoftBreakIndex() { Detach(); }

const QTextCharFormat& SoftBreakIndex::SoftFormat() {
  static const QTextCharFormat format = [] {
    QTextCharFormat f;
    f.setProperty(kSoftBreakProperty, true);
    return f;
  }();
  return format;
}

const QTextCharFormat& SoftBreakIndex::HardFormat() {
  static const QTextCharFormat format;
  return format;
}

bool SoftBreakIndex::IsSoftBefore(const QTextBlock& block) {
  // A block's own character format is the format of the break in front of it.
  return block.isValid() && block.position() > 0 &&
         block.charFormat().boolProperty(kSoftBreakProperty);
}

void SoftBreakIndex::Detach() {
  QObject::disconnect(connection_);
  doc_ = nullptr;
}

void SoftBreakIndex::Attach(QTextDocument* doc) { Attach(doc, Scan(doc)); }

void SoftBreakIndex::Attach(QTextDocument* doc, std::vector<int> positions) {
  Detach();
  doc_ = doc;
  positions_ = std::move(positions);
  connection_ = QObject::connect(doc, &QTextDocument::contentsChange, doc,
                                 [this](int position, int removed, int added) {
                                   OnContentsChange(position, removed, added);
                                 });
}

qsizetype SoftBreakIndex::CountBefore(int widgetPosition) const {
  return std::lower_bound(positions_.begin(), positions_.end(), widgetPosition) -
         positions_.begin();
}

bool SoftBreakIndex::IsSoftAt(int widgetPosition) const {
  return std::binary_search(positions_.begin(), positions_.end(), widgetPosition);
}

std::vector<int> SoftBreakIndex::Scan(const QTextDocument* doc) {
  std::vector<int> found;
  for (QTextBlock b = doc->begin().next(); b.isValid(); b = b.next())
    if (IsSoftBefore(b)) found.push_back(b.position() - 1);
  return found;
}

void SoftBreakIndex::OnContentsChange(int position, int removed, int added) {
  // The reported range may be wider than the real change (Qt widens it at the document's ends),
  // but removed - added is always the exact change in length: drop what lay in the old range,
  // shift what followed, and look at the breaks of the new range again.
  const auto first = std::lower_bound(positions_.begin(), positions_.end(), position);
  const auto last = std::lower_bound(first, positions_.end(), position + removed);
  const auto at = positions_.erase(first, last);
  const int delta = added - removed;
  for (auto it = at; it != positions_.end(); ++it) *it += delta;

  std::vector<int> fresh;
  const int end = position + added;
  for (QTextBlock b = doc_->findBlock(position).next(); b.isValid() && b.position() - 1 < end;
       b = b.next())
    if (b.position() - 1 >= position && IsSoftBefore(b)) fresh.push_back(b.position() - 1);
  positions_.insert(at, fresh.begin(), fresh.end());
}

}  // namespace kestrove

#pragma once
#include <QFont>
#include <QHash>
#include <QString>
#include <vector>

namespace kestrove {

// The advance of each character and cluster of UTF-8 text in one font, learnt the first time it
// is asked for (from the font or the one the system falls back to) and kept: rows are broken,
// long lines marked and the widest line found by adding these up, never by shaping whole lines.
// Marks and joiners that stand alone take no room; a cluster (a letter with its accents, an emoji
// sequence) is measured whole.
class ClusterWidths {
 public:
  explicit ClusterWidths(const QFont& font);

  qreal Of(char32_t c) {
    if (c < 0x10000 && bmp_[c] >= 0) return bmp_[c];
    return Learn(c);
  }
  qreal Of(const QString& cluster);
  // The room of the box that shows a byte beginning no sequence.
  qreal Box() const { return box_; }

 private:
  qreal Measure(const QString& text) const;
  qreal Learn(char32_t c);

  QFont font_;
  std::vector<float> bmp_;  // -1 until measured
  QHash<char32_t, qreal> astral_;  // single characters past the first plane
  QHash<QString, qreal> others_;
  qreal box_ = 0;
};

}  // namespace kestrove

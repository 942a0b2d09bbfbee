#pragma once
#include <cstdint>
#include <vector>

namespace kestrove {

// Sums of a sequence of counts: changing one count and adding up the first k both take
// logarithmic time, as does finding where a running sum passes a value.
class FenwickTree {
 public:
  // Made from the counts at once, in linear time.
  void Assign(const std::vector<std::int64_t>& counts) {
    tree_.assign(counts.size() + 1, 0);
    for (size_t i = 1; i < tree_.size(); ++i) {
      tree_[i] += counts[i - 1];
      const size_t parent = i + (i & (~i + 1));
      if (parent < tree_.size()) tree_[parent] += tree_[i];
    }
  }
  size_t Size() const { return tree_.size() - 1; }
  void Add(size_t index, std::int64_t delta) {
    for (size_t i = index + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
  }
  // The sum of the first `count` counts.
  std::int64_t Prefix(size_t count) const {
    std::int64_t sum = 0;
    for (size_t i = count; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }
  // The first index whose running sum (its own count included) exceeds `value`, with the sum
  // of the counts before it in *before; Size() when none does. Counts must not be negative.
  size_t Find(std::int64_t value, std::int64_t* before) const {
    size_t pos = 0;
    std::int64_t sum = 0;
    size_t step = 1;
    while (step * 2 < tree_.size()) step *= 2;
    for (; step > 0; step /= 2) {
      if (pos + step < tree_.size() && sum + tree_[pos + step] <= value) {
        pos += step;
        sum += tree_[pos];
      }
    }
    *before = sum;
    return pos;
  }
  size_t Footprint() const { return tree_.capacity() * sizeof(std::int64_t); }

 private:
  std::vector<std::int64_t> tree_{0};  // 1-based
};

}  // namespace kestrove

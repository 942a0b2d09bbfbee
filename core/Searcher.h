#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/CaseFold.h"
#include "core/TextEncoding.h"
#include "core/Utf8Fold.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrove {

namespace searcher_detail {

inline const CaseFold::Table& IdentityTable() {
  static const CaseFold::Table table = [] {
    CaseFold::Table t{};
    for (int b = 0; b < 256; ++b) t[size_t(b)] = (unsigned char)b;
    return t;
  }();
  return table;
}

// KMP failure function: fail[k] is the length of the longest proper border of pattern[0..k].
inline std::vector<size_t> Borders(const std::string& pattern) {
  std::vector<size_t> fail(pattern.size(), 0);
  size_t k = 0;
  for (size_t i = 1; i < pattern.size(); ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = fail[k - 1];
    if (pattern[i] == pattern[k]) ++k;
    fail[i] = k;
  }
  return fail;
}

}  // namespace searcher_detail

// Finds one needle in texts, exactly or ignoring case. The text is never copied or mapped as a
// whole: the needle is mapped once, and text bytes go through the 256-entry table (code page) or
// are folded a character at a time (UTF-8, Utf8Fold.h) only where they are compared. A match
// exactly as typed is a byte match in either encoding. The fast path looks for the needle's first and last byte (in any of their
// case forms) sixteen positions at a time and checks the middle only where both fit. On input
// that keeps that check busy (long runs of one letter) it hands over to Knuth-Morris-Pratt,
// so no search is worse than linear.
class Searcher {
 public:
  static constexpr size_t kNone = std::string_view::npos;

  Searcher(std::string_view needle, bool matchCase,
           TextEncoding encoding = TextEncoding::Windows1253)
      : map_(matchCase || encoding == TextEncoding::Utf8 ? searcher_detail::IdentityTable()
                                                          : CaseFold::Lower()),
        unicode_(!matchCase && encoding == TextEncoding::Utf8) {
    if (unicode_) {
      needle_ = Utf8Fold::FoldText(needle);
    } else {
      needle_.resize(needle.size());
      for (size_t i = 0; i < needle.size(); ++i)
        needle_[i] = char(map_[(unsigned char)needle[i]]);
    }
    reversed_.assign(needle_.rbegin(), needle_.rend());
#if defined(__SSE2__)
    if (needle_.empty()) return;
    if (unicode_)
      simd_ = BuildSet(Utf8Fold::FirstBytes(needle_), first_) &&
              BuildSet(Utf8Fold::LastBytes(needle_), last_);
    else
      simd_ = BuildSet(needle_.front(), first_) && BuildSet(needle_.back(), last_);
#endif
  }

  size_t Length() const { return needle_.size(); }
  // Whether `candidate` is an occurrence of the needle (by the same rule as the searches).
  bool Matches(std::string_view candidate) const {
    return candidate.size() == needle_.size() &&
           MatchesAt(reinterpret_cast<const unsigned char*>(candidate.data()));
  }

  // The lowest i >= from at which the needle occurs, or kNone.
  size_t First(std::string_view text, size_t from) const {
    const size_t n = text.size(), m = needle_.size();
    if (m == 0 || m > n || from > n - m) return kNone;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    size_t i = from;
#if defined(__SSE2__)
    if (!simd_) return KmpFirst(text, from);
    const size_t starts = n - m + 1;  // candidate starts are below this
    size_t work = 0;
    while (i + 16 <= starts) {
      unsigned mask = CandidateMask(t + i, m);
      while (mask) {
        const size_t j = i + size_t(__builtin_ctz(mask));
        if (MiddleMatches(t + j, work)) return j;
        mask &= mask - 1;
      }
      if (work > Budget(i + 16 - from)) return KmpFirst(text, i + 16);
      i += 16;
    }
    for (; i < starts; ++i)
      if (MatchesAt(t + i)) return i;
    return kNone;
#else
    (void)t;
    return KmpFirst(text, i);
#endif
  }

  // The highest i with i + m <= end at which the needle occurs, or kNone.
  size_t Last(std::string_view text, size_t end) const {
    const size_t m = needle_.size();
    end = std::min(end, text.size());
    if (m == 0 || end < m) return kNone;
#if defined(__SSE2__)
    if (!simd_) return KmpLast(text, end);
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const size_t starts = end - m + 1;
    size_t hi = starts, work = 0;
    while (hi >= 16) {
      const size_t base = hi - 16;
      unsigned mask = CandidateMask(t + base, m);
      while (mask) {
        const unsigned bit = 31u - unsigned(__builtin_clz(mask));
        const size_t j = base + bit;
        if (MiddleMatches(t + j, work)) return j;
        mask &= ~(1u << bit);
      }
      if (work > Budget(starts - base)) return KmpLast(text, base + m - 1);
      hi = base;
    }
    while (hi-- > 0)
      if (MatchesAt(t + hi)) return hi;
    return kNone;
#else
    return KmpLast(text, end);
#endif
  }

 private:
  // Middle checks may cost a few bytes per byte scanned before the linear search takes over.
  static size_t Budget(size_t scanned) { return 4 * scanned + 4096; }

  bool MatchesAt(const unsigned char* p) const {
    if (unicode_) return Utf8Fold::FoldsTo(p, needle_);
    for (size_t k = 0; k < needle_.size(); ++k)
      if (map_[p[k]] != (unsigned char)needle_[k]) return false;
    return true;
  }

  // First and last byte already match; compares the rest and counts the bytes looked at.
  bool MiddleMatches(const unsigned char* p, size_t& work) const {
    const size_t m = needle_.size();
    if (unicode_) {
      work += m;
      return Utf8Fold::FoldsTo(p, needle_);
    }
    for (size_t k = 1; k + 1 < m; ++k) {
      ++work;
      if (map_[p[k]] != (unsigned char)needle_[k]) return false;
    }
    ++work;
    return true;
  }

  size_t KmpFirst(std::string_view text, size_t from) const {
    if (fail_.empty()) fail_ = searcher_detail::Borders(needle_);
    const size_t m = needle_.size();
    size_t k = 0;
    if (unicode_) {
      // The needle's bytes against the text folded a character at a time, which keeps its length.
      const auto* t = reinterpret_cast<const unsigned char*>(text.data());
      for (size_t i = from; i < text.size();) {
        unsigned char folded[4];
        const int n = Utf8Fold::FoldAt(t + i, text.size() - i, folded);
        for (int j = 0; j < n; ++j) {
          const char c = char(folded[j]);
          while (k > 0 && needle_[k] != c) k = fail_[k - 1];
          if (needle_[k] == c && ++k == m) return i + size_t(j) + 1 - m;
        }
        i += size_t(n);
      }
      return kNone;
    }
    for (size_t i = from; i < text.size(); ++i) {
      const char c = char(map_[(unsigned char)text[i]]);
      while (k > 0 && needle_[k] != c) k = fail_[k - 1];
      if (needle_[k] == c && ++k == m) return i + 1 - m;
    }
    return kNone;
  }

  // The reversed needle searched in the text read backwards from `end`.
  size_t KmpLast(std::string_view text, size_t end) const {
    if (reversedFail_.empty()) reversedFail_ = searcher_detail::Borders(reversed_);
    const size_t m = reversed_.size();
    size_t k = 0;
    if (unicode_) {
      const auto* t = reinterpret_cast<const unsigned char*>(text.data());
      for (size_t i = std::min(end, text.size()); i > 0;) {
        unsigned char folded[4];
        const int n = Utf8Fold::FoldBefore(t, t + i, folded);
        i -= size_t(n);
        for (int j = n; j-- > 0;) {
          const char c = char(folded[j]);
          while (k > 0 && reversed_[k] != c) k = reversedFail_[k - 1];
          if (reversed_[k] == c && ++k == m) return i + size_t(j);
        }
      }
      return kNone;
    }
    for (size_t i = std::min(end, text.size()); i-- > 0;) {
      const char c = char(map_[(unsigned char)text[i]]);
      while (k > 0 && reversed_[k] != c) k = reversedFail_[k - 1];
      if (reversed_[k] == c && ++k == m) return i;
    }
    return kNone;
  }

#if defined(__SSE2__)
  struct ByteSet {
    __m128i forms[4];
    int count = 0;
  };

  // Every byte that maps to `mapped`; at most four (Σ σ ς is the most there is).
  bool BuildSet(char mapped, ByteSet& set) const {
    for (int b = 0; b < 256; ++b) {
      if (map_[size_t(b)] != (unsigned char)mapped) continue;
      if (set.count == 4) return false;
      set.forms[set.count++] = _mm_set1_epi8(char(b));
    }
    return set.count > 0;
  }

  // The bytes given; at most four.
  static bool BuildSet(const std::vector<unsigned char>& bytes, ByteSet& set) {
    if (bytes.empty() || bytes.size() > 4) return false;
    for (const unsigned char b : bytes) set.forms[set.count++] = _mm_set1_epi8(char(b));
    return true;
  }

  static __m128i Equal(const ByteSet& set, __m128i bytes) {
    __m128i eq = _mm_cmpeq_epi8(bytes, set.forms[0]);
    for (int k = 1; k < set.count; ++k) eq = _mm_or_si128(eq, _mm_cmpeq_epi8(bytes, set.forms[k]));
    return eq;
  }

  // Bit b set: the first byte fits at p + b and the last at p + b + m - 1.
  unsigned CandidateMask(const unsigned char* p, size_t m) const {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + m - 1));
    return unsigned(_mm_movemask_epi8(_mm_and_si128(Equal(first_, a), Equal(last_, z))));
  }

  ByteSet first_, last_;
  bool simd_ = false;
#endif

  const CaseFold::Table& map_;
  bool unicode_;  // UTF-8 ignoring case: the text is folded a character at a time
  std::string needle_, reversed_;
  mutable std::vector<size_t> fail_, reversedFail_;
};

}  // namespace kestrove

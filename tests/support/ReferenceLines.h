#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kestrove {

// Every line start of `text` by a plain scan, to check the line index against: 0 and the
// position after each LF, and after each CR that no LF follows.
inline std::vector<std::int64_t> ReferenceStarts(const std::string& text) {
  std::vector<std::int64_t> starts{0};
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      starts.push_back(std::int64_t(i + 1));
  return starts;
}

}  // namespace kestrove

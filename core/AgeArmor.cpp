#include "core/AgeArmor.h"

#include "core/Base64.h"

namespace kestrove::AgeArmor {
namespace {

constexpr std::size_t kColumns = 64;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t SkipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

// The line that starts at `at`, without its LF or CR LF; false when it has no line end.
bool NextLine(std::string_view text, std::size_t& at, std::string_view& line) {
  const std::size_t end = text.find('\n', at);
  if (end == std::string_view::npos) return false;
  line = text.substr(at, end - at);
  if (line.ends_with('\r')) line.remove_suffix(1);
  at = end + 1;
  return true;
}

// The base64 lines between the armor lines, joined, and where the end line finishes.
bool ReadBody(std::string_view text, std::size_t& at, Bytes& base64) {
  bool shortLineSeen = false;
  for (std::string_view line;;) {
    if (!NextLine(text, at, line)) {
      // The end line may be the last bytes of the file, without a line end of its own.
      if (text.substr(at) != kEndLine) return false;
      line = kEndLine;
      at = text.size();
    }
    if (line == kEndLine) return !base64.empty();
    // Only the last base64 line may be shorter than the others.
    if (shortLineSeen || line.empty() || line.size() > kColumns) return false;
    shortLineSeen = line.size() < kColumns;
    base64.append(line);
  }
}

}  // namespace

bool LooksArmored(std::string_view text) {
  return text.substr(SkipSpace(text, 0)).starts_with(kBeginLine);
}

bool Decode(std::string_view text, Bytes& binary) {
  std::size_t at = SkipSpace(text, 0);
  std::string_view line;
  if (!NextLine(text, at, line) || line != kBeginLine) return false;
  Bytes base64;
  base64.reserve(text.size());
  if (!ReadBody(text, at, base64)) return false;
  if (SkipSpace(text, at) != text.size()) return false;
  return Base64::DecodeCanonical(base64, Base64::Padding::Required, binary);
}

Bytes Encode(std::string_view binary) {
  const Bytes base64 = Base64::Encode(binary, Base64::Padding::Required);
  Bytes text;
  text.reserve(kBeginLine.size() + kEndLine.size() + base64.size() + base64.size() / kColumns + 4);
  text.append(kBeginLine).push_back('\n');
  for (std::size_t at = 0; at < base64.size(); at += kColumns)
    text.append(std::string_view(base64).substr(at, kColumns)).push_back('\n');
  text.append(kEndLine).push_back('\n');
  return text;
}

}  // namespace kestrove::AgeArmor

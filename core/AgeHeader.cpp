#include "core/AgeHeader.h"

#include "core/Base64.h"

namespace kestrove {
namespace {

constexpr std::size_t kColumns = 64;
constexpr std::size_t kMacColumns = 43;  // 32 bytes in unpadded base64
constexpr std::string_view kStanzaMark = "-> ";
constexpr std::string_view kMacMark = "---";

bool IsVisible(char c) { return c >= 0x21 && c <= 0x7E; }

// A cursor over the header that hands out whole lines, without their line feed.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  // False when no line feed is left: a header line always has one.
  bool Next(std::string_view& line) {
    const std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) return false;
    line = text_.substr(at_, end - at_);
    at_ = end + 1;
    return true;
  }
  std::size_t at() const { return at_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

bool ReadArguments(std::string_view line, std::vector<std::string>& arguments) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = line.find(' ', start);
    const std::string_view argument = line.substr(start, space - start);
    if (argument.empty()) return false;  // two spaces in a row, or one at an end
    for (char c : argument)
      if (!IsVisible(c)) return false;
    arguments.emplace_back(argument);
    if (space == std::string_view::npos) return true;
    start = space + 1;
  }
}

bool ReadBody(LineReader& lines, Bytes& body) {
  Bytes text;
  for (std::string_view line;;) {
    if (!lines.Next(line) || line.size() > kColumns) return false;
    text.append(line);
    if (line.size() < kColumns) break;
  }
  return Base64::DecodeCanonical(text, Base64::Padding::None, body);
}

bool ReadStanza(std::string_view argumentLine, LineReader& lines, AgeStanza& stanza) {
  return ReadArguments(argumentLine.substr(kStanzaMark.size()), stanza.arguments) &&
         ReadBody(lines, stanza.body);
}

bool ReadMac(std::string_view line, AgeHeader& header) {
  if (line.size() != kMacMark.size() + 1 + kMacColumns || line[kMacMark.size()] != ' ')
    return false;
  return Base64::DecodeCanonical(line.substr(kMacMark.size() + 1), Base64::Padding::None,
                                 header.mac);
}

AgeHeaderRead ReadVersion(LineReader& lines) {
  std::string_view line;
  if (!lines.Next(line) || !line.starts_with(kAgeMagic)) return AgeHeaderRead::Malformed;
  if (line == kAgeVersionLine) return AgeHeaderRead::Ok;
  const std::string_view version = line.substr(kAgeMagic.size());
  if (version.empty()) return AgeHeaderRead::Malformed;
  for (char c : version)
    if (!IsVisible(c)) return AgeHeaderRead::Malformed;
  return AgeHeaderRead::UnsupportedVersion;
}

bool IsScrypt(const AgeStanza& stanza) { return stanza.arguments.front() == kScryptStanzaType; }

// A scrypt stanza must be the only one: the second stanza ends the header of a password file.
bool BreaksScryptRule(const std::vector<AgeStanza>& stanzas) {
  return stanzas.size() > 1 && (IsScrypt(stanzas.front()) || IsScrypt(stanzas.back()));
}

}  // namespace

AgeHeaderRead ReadAgeHeader(std::string_view file, AgeHeader& header) {
  header = AgeHeader{};
  // A line that ends past the limit is not found: the header is Malformed there.
  LineReader lines(file.substr(0, kMaxAgeHeaderSize));
  if (const AgeHeaderRead version = ReadVersion(lines); version != AgeHeaderRead::Ok)
    return version;
  for (std::string_view line;;) {
    const std::size_t lineStart = lines.at();
    if (!lines.Next(line)) return AgeHeaderRead::Malformed;
    if (line.starts_with(kStanzaMark)) {
      header.stanzas.emplace_back();
      if (!ReadStanza(line, lines, header.stanzas.back()) || BreaksScryptRule(header.stanzas))
        return AgeHeaderRead::Malformed;
    } else if (line.starts_with(kMacMark)) {
      if (header.stanzas.empty() || !ReadMac(line, header)) return AgeHeaderRead::Malformed;
      header.macInputLength = lineStart + kMacMark.size();
      header.length = lines.at();
      return AgeHeaderRead::Ok;
    } else {
      return AgeHeaderRead::Malformed;
    }
  }
}

Bytes AgeHeaderMacInput(const AgeStanza& stanza) {
  Bytes text(kAgeVersionLine);
  text += '\n';
  text += kStanzaMark;
  for (std::size_t i = 0; i < stanza.arguments.size(); ++i) {
    if (i) text += ' ';
    text += stanza.arguments[i];
  }
  text += '\n';
  const Bytes body = Base64::Encode(stanza.body, Base64::Padding::None);
  for (std::size_t at = 0;; at += kColumns) {
    // The last line is the one shorter than 64 columns, empty when the body fills its lines.
    const std::string_view line = std::string_view(body).substr(at, kColumns);
    text += line;
    text += '\n';
    if (line.size() < kColumns) break;
  }
  text += kMacMark;
  return text;
}

}  // namespace kestrove

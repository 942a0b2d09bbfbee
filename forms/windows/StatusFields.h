#pragma once
#include <QString>
#include <cstdint>

namespace kestrove {

class Document;
class TextDocument;

// What the status bar says, worked out from the text and the document without copying either.
namespace StatusFields {

// Columns between tab stops, as the view draws tabs.
inline constexpr std::int64_t kTabColumns = 8;

// The column of `pos` on its line, from 1, counted as the characters are shown: a tab reaches
// the next tab stop. Costs a pass over the line up to `pos`.
std::int64_t CaretColumn(const TextDocument& text, std::int64_t pos);

// The document's line end, as Format > Line Ends shows it: "CR LF", "LF" or "CR" for the break
// Enter writes (the first line's; "CR LF" when the text has none), the note for mixed line ends
// when the text holds more than one kind.
QString LineEndName(const TextDocument& text, int language);

// The document's encoding: "Windows-1253" or "UTF-8".
QString EncodingName(const Document& document);

// The file's format ("Plain text", ".encr", "age", "age, armored") and whether its text is kept
// encrypted: a save of it now writes it encrypted.
QString FormatName(const Document& document, int language);
bool EncryptedNow(const Document& document);

}  // namespace StatusFields
}  // namespace kestrove

#pragma once
#include <QString>

namespace kestrove {

class Document;
class TextDocument;

// What the status bar says, worked out from the text and the document without copying either.
namespace StatusFields {

// The document's line end, as Format > Line Ends shows it: "CR LF", "LF" or "CR" for the break
// Enter writes (the first line's; "CR LF" when the text has none), the note for mixed line ends
// when the text holds more than one kind.
QString LineEndName(const TextDocument& text, int language);
// The same where room is short: "Mixed" for the note.
QString BriefLineEndName(const TextDocument& text, int language);

// The document's encoding: "Windows-1253" or "UTF-8"; where room is short, "CP1253" or "UTF-8".
QString EncodingName(const Document& document);
QString BriefEncodingName(const Document& document);

// The file's format ("Plain text", ".encr", "age", "age, armored") and whether its text is kept
// encrypted: a save of it now writes it encrypted.
QString FormatName(const Document& document, int language);
bool EncryptedNow(const Document& document);

}  // namespace StatusFields
}  // namespace kestrove

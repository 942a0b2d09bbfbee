/*
 * Turns a text's line breaks and a document's encoding and format into the words the status bar
 * shows, with a brief form where room may be short.
 */
#include "forms/windows/StatusFields.h"

#include "core/Document.h"
#include "core/TextRecoding.h"
#include "textview/model/TextDocument.h"
#include "lang/LangText.h"

namespace kestrove::StatusFields {

QString LineEndName(const TextDocument& text, int language) {
  // The mixed note is checked first and overrides the break Enter writes.
  if (text.LineBreaks().Mixed()) return LangText(TextRow::kLineEndsMixed, language);
  switch (text.NewLineBreak()) {
    case LineBreak::Lf:
      return QStringLiteral("LF");
    case LineBreak::Cr:
      return QStringLiteral("CR");
    case LineBreak::CrLf:
      // CR LF leaves the switch to the shared return below.
      break;
  }
  return QStringLiteral("CR LF");
}

QString BriefLineEndName(const TextDocument& text, int language) {
  if (text.LineBreaks().Mixed()) return LangText(TextRow::kLineEndsMixedBrief, language);
  // Only the mixed note has a shorter form; a single kind of break is short already.
  return LineEndName(text, language);
}

QString EncodingName(const Document& document) { return TextRecoding::Name(document.Encoding()); }

QString BriefEncodingName(const Document& document) {
  // The code page's own short name: the number stays whole.
  return document.Encoding() == TextEncoding::Windows1253 ? QStringLiteral("CP1253")
                                                          : EncodingName(document);
}

QString FormatName(const Document& document, int language) {
  switch (document.Format()) {
    case FileFormat::kPlain:
      return LangText(TextRow::kStatusPlainText, language);
    case FileFormat::kEncr:
      return QStringLiteral(".encr");
    case FileFormat::kAge:
      // An armored age file gets the language's words, a binary one the plain "age".
      return document.IsArmored() ? LangText(TextRow::kStatusArmored, language)
                                  : QStringLiteral("age");
  }
  // An empty name measures 0, so the status bar hides the format field.
  return {};
}

bool EncryptedNow(const Document& document) {
  switch (document.Format()) {
    case FileFormat::kPlain:
      return false;
    case FileFormat::kEncr:
      // Without a password an ".encr" file is written as it shows.
      return document.HasPassword();
    case FileFormat::kAge:
      return true;
  }
  return false;
}

}  // namespace kestrove::StatusFields

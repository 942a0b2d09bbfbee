#include "forms/windows/StatusFields.h"

#include "core/Document.h"
#include "core/TextRecoding.h"
#include "textview/model/TextDocument.h"
#include "lang/LangText.h"

namespace kestrove::StatusFields {

std::int64_t CaretColumn(const TextDocument& text, std::int64_t pos) {
  std::int64_t at = text.LineStart(text.LineOf(pos));
  std::int64_t column = 0;
  while (at < pos) {
    const std::string_view run = text.Run(at, pos - at);
    if (run.empty()) break;
    const char* p = run.data();
    const char* end = p + run.size();
    // Between tabs every character is one column; a tab goes on to the next stop.
    while (const void* hit = std::memchr(p, '\t', size_t(end - p))) {
      const char* tab = static_cast<const char*>(hit);
      column += tab - p;
      column = (column / kTabColumns + 1) * kTabColumns;
      p = tab + 1;
    }
    column += end - p;
    at += std::int64_t(run.size());
  }
  return column + 1;
}

QString LineEndName(const TextDocument& text, int language) {
  if (text.LineBreaks().Mixed()) return LangText(TextRow::kLineEndsMixed, language);
  switch (text.NewLineBreak()) {
    case LineBreak::Lf:
      return QStringLiteral("LF");
    case LineBreak::Cr:
      return QStringLiteral("CR");
    case LineBreak::CrLf:
      break;
  }
  return QStringLiteral("CR LF");
}

QString EncodingName(const Document& document) { return TextRecoding::Name(document.Encoding()); }

QString FormatName(const Document& document, int language) {
  switch (document.Format()) {
    case FileFormat::kPlain:
      return LangText(TextRow::kStatusPlainText, language);
    case FileFormat::kEncr:
      return QStringLiteral(".encr");
    case FileFormat::kAge:
      return document.IsArmored() ? LangText(TextRow::kStatusArmored, language)
                                  : QStringLiteral("age");
  }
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

/*
 * Turns typed text and held passwords into the bytes a format uses: UTF-8 for kAge and the
 * Windows1253 code page otherwise, with EncodingOf making that choice for Fits and Convert.
 */
#include "core/PasswordText.h"

#include "core/CodePage.h"
#include "core/TextRecoding.h"

namespace kestrove::PasswordText {

namespace {
TextEncoding EncodingOf(FileFormat format) {
  return IsUtf8(format) ? TextEncoding::Utf8 : TextEncoding::Windows1253;
}
}  // namespace

bool IsUtf8(FileFormat format) { return format == FileFormat::kAge; }

bool Fits(QStringView typed, FileFormat format) {
  std::optional<Bytes> bytes = TextRecoding::Encode(typed, EncodingOf(format));
  if (!bytes) return false;
  // Only whether encoding succeeded matters, so the encoded copy is wiped at once.
  WipeBytes(*bytes);
  return true;
}

Bytes FromTyped(QStringView typed, FileFormat format) {
  if (!IsUtf8(format)) return CodePage::Encode(typed);
  QByteArray utf8 = typed.toUtf8();
  Bytes bytes(utf8.constData(), size_t(utf8.size()));
  // The QByteArray is wiped once its bytes have been copied into the returned Bytes.
  WipeByteArray(utf8);
  return bytes;
}

std::optional<Secret> Convert(const Secret& password, FileFormat from, FileFormat to) {
  std::optional<Bytes> bytes =
      TextRecoding::Recode(password.bytes(), EncodingOf(from), EncodingOf(to));
  if (!bytes) return std::nullopt;
  return Secret(std::move(*bytes));
}

}  // namespace kestrove::PasswordText

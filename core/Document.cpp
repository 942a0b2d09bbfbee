#include "core/Document.h"

#include "core/Cipher.h"
#include "core/PasswordText.h"
#include "core/Paths.h"
#include "core/Utf8Text.h"

namespace kestrove {

void Document::Reset() {
  path_.clear();
  untitled_ = true;
  SetFormat(FileFormat::kPlain);
  decryptionPassword_.Clear();
  shownPassword_.Clear();
  encryptionPassword_.Clear();
  changed_ = false;
  saved_ = false;
}

void Document::Load(const QString& path) {
  Reset();
  path_ = path;
  untitled_ = false;
  SetFormat(FormatOfPath(path));
}

void Document::NameMissingFile(const QString& path) {
  Reset();
  path_ = path;
  SetFormat(FormatOfPath(path));
}

QString Document::Title(const QString& untitledName) const {
  return untitled_ ? untitledName : GetFileName(path_);
}

void Document::SetFormat(FileFormat format, bool armored) {
  format_ = format;
  armored_ = armored;
}

Bytes Document::DecryptShownText(Bytes shown) {
  if (!shownPassword_.empty()) AddKeyStream(shown, shownPassword_.bytes(), shown);
  SubtractKeyStream(shown, decryptionPassword_.bytes(), shown);
  shownPassword_ = decryptionPassword_;
  encoding_ = Utf8Text::Detect(shown);
  return shown;
}

Secret Document::PasswordToWrite(FileFormat format) const {
  if (format == FileFormat::kPlain) return {};
  return encryptionPassword_.empty() ? decryptionPassword_ : encryptionPassword_;
}

bool Document::HoldsTextAsIs(FileFormat format, const Secret& password) {
  return format == FileFormat::kPlain || (format == FileFormat::kEncr && password.empty());
}

Bytes Document::BytesToWrite(Bytes text, FileFormat format, const Secret& password) {
  if (format == FileFormat::kEncr) AddKeyStream(text, password.bytes(), text);
  return text;
}

void Document::Saved(const QString& path, FileFormat format, const Secret& password) {
  // The decryption password is kept in the bytes the new format holds passwords in.
  if (PasswordText::IsUtf8(format) != PasswordText::IsUtf8(format_)) {
    std::optional<Secret> converted = PasswordText::Convert(decryptionPassword_, format_, format);
    if (converted) decryptionPassword_ = *converted;
    else decryptionPassword_.Clear();
  }
  path_ = path;
  untitled_ = false;
  // An age document keeps its form (binary or armored) through Save and Save As.
  SetFormat(format, format == FileFormat::kAge && armored_);
  encryptionPassword_ = password;
  if (format == FileFormat::kPlain) decryptionPassword_.Clear();
  shownPassword_.Clear();
  changed_ = false;
  saved_ = true;
}

}  // namespace kestrove

#include "core/Document.h"

#include "core/Cipher.h"
#include "core/Paths.h"

namespace kestrove {

void Document::Reset() {
  path_.clear();
  untitled_ = true;
  SetFormat(FileFormat::kPlain);
  Bytes().swap(loaded_);
  decryptionPassword_.Clear();
  encryptionPassword_.Clear();
  changed_ = false;
  saved_ = false;
}

void Document::Load(const QString& path, Bytes bytes) {
  Reset();
  path_ = path;
  untitled_ = false;
  SetFormat(FormatOfPath(path));
  if (KeepsLoadedBytes(format_)) loaded_ = std::move(bytes);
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

Bytes Document::DecryptedText() const { return Decrypt(loaded_); }

Bytes Document::Decrypt(Bytes cipher) const {
  SubtractKeyStream(cipher, decryptionPassword_.bytes(), cipher);
  return cipher;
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

void Document::Saved(const QString& path, FileFormat format, const Secret& password,
                     Bytes written) {
  path_ = path;
  untitled_ = false;
  SetFormat(format);
  encryptionPassword_ = password;
  if (format == FileFormat::kPlain) decryptionPassword_.Clear();
  Bytes().swap(loaded_);
  if (KeepsLoadedBytes(format)) loaded_ = std::move(written);
  changed_ = false;
  saved_ = true;
}

}  // namespace kestrove

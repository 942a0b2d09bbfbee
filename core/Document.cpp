/*
 * Keeps one edited file's path, format, encoding flags and three passwords, while the text itself
 * stays in the TextBox. Load, LoadDecrypted and NameMissingFile all start from Reset, so nothing
 * of an earlier document carries over. DecryptShownText relies on shownPassword_ to undo the last
 * in-place decryption before applying a new one. Saved clears that password and sets saved_, which
 * from then on blocks in-place decryption.
 */
#include "core/Document.h"

#include "core/Cipher.h"
#include "core/PasswordText.h"
#include "core/Paths.h"
#include "core/Utf8Text.h"

namespace kestrove {

// encoding_ is deliberately left as it is.
void Document::Reset() {
  path_.clear();
  untitled_ = true;
  SetFormat(FileFormat::kPlain);
  decryptionPassword_.Clear();
  shownPassword_.Clear();
  encryptionPassword_.Clear();
  saved_ = false;
  keyWorkFactor_ = 0;
}

void Document::Load(const QString& path) {
  Reset();
  path_ = path;
  untitled_ = false;
  SetFormat(FormatOfPath(path));
}

// Load sets a format from the name first, and it is then overridden, so any extension ends up as
// age.
void Document::LoadDecrypted(const QString& path, bool armored, const Secret& password,
                             int workFactor) {
  Load(path);
  SetFormat(FileFormat::kAge, armored);
  decryptionPassword_ = password;
  keyWorkFactor_ = workFactor;
}

// Unlike Load, untitled_ stays true from Reset.
void Document::NameMissingFile(const QString& path, const Secret& password) {
  Reset();
  path_ = path;
  SetFormat(FormatOfPath(path));
  decryptionPassword_ = password;
}

QString Document::Title(const QString& untitledName) const {
  return untitled_ ? untitledName : GetFileName(path_);
}

void Document::SetFormat(FileFormat format, bool armored) {
  format_ = format;
  armored_ = armored;
}

void Document::ChooseEncryptionPassword(const Secret& password) {
  if (!password.empty()) encryptionPassword_ = password;
}

// The copies go out and the members are cleared, so HasPassword is false until GivePasswordsBack.
Document::PasswordSet Document::TakePasswords() {
  PasswordSet taken{decryptionPassword_, shownPassword_, encryptionPassword_};
  decryptionPassword_.Clear();
  shownPassword_.Clear();
  encryptionPassword_.Clear();
  return taken;
}

void Document::GivePasswordsBack(const PasswordSet& passwords) {
  decryptionPassword_ = passwords[0];
  shownPassword_ = passwords[1];
  encryptionPassword_ = passwords[2];
}

bool Document::CanDecryptShownText(const TextBox& shown) const {
  return !untitled_ && !saved_ && format_ != FileFormat::kAge && !shown.IsModified();
}

bool Document::DecryptShownText(TextBox& shown, const Secret& password) {
  if (!CanDecryptShownText(shown)) return false;
  Bytes text = shown.Text();
  // Back to the file's bytes first, then decrypted with the new password.
  if (!shownPassword_.empty()) AddKeyStream(text, shownPassword_.bytes(), text);
  SubtractKeyStream(text, password.bytes(), text);
  decryptionPassword_ = password;
  shownPassword_ = password;
  encoding_ = Utf8Text::Detect(text);
  shown.SetText(std::move(text));
  // Filling the view counts as an edit; the text is the file's, decrypted, so it is not one.
  shown.SetModified(false);
  return true;
}

Secret Document::PasswordToWrite(FileFormat format) const {
  if (format == FileFormat::kPlain) return {};
  // With no chosen password, a save re-encrypts with the one the file opened with.
  return encryptionPassword_.empty() ? decryptionPassword_ : encryptionPassword_;
}

bool Document::HoldsTextAsIs(FileFormat format, const Secret& password) {
  // An empty key makes the .encr transform a copy, so such a file equals the plain text.
  return format == FileFormat::kPlain || (format == FileFormat::kEncr && password.empty());
}

Bytes Document::BytesToWrite(Bytes text, FileFormat format, const Secret& password) {
  // Only .encr is transformed here, and every other format returns `text` unchanged.
  if (format == FileFormat::kEncr) AddKeyStream(text, password.bytes(), text);
  return text;
}

void Document::Saved(const QString& path, FileFormat format, const Secret& password) {
  // The decryption password is kept in the bytes the new format holds passwords in.
  if (PasswordText::IsUtf8(format) != PasswordText::IsUtf8(format_)) {
    // A password that cannot be expressed in the new format's byte form is dropped rather than
    // kept in the wrong bytes.
    std::optional<Secret> converted = PasswordText::Convert(decryptionPassword_, format_, format);
    if (converted) decryptionPassword_ = *converted;
    else decryptionPassword_.Clear();
  }
  path_ = path;
  untitled_ = false;
  // An age document keeps its form (binary or armored) through Save and Save As.
  SetFormat(format, format == FileFormat::kAge && armored_);
  encryptionPassword_ = password;
  // Runs after the conversion above, so a plain save ends with no password at all.
  if (format == FileFormat::kPlain) decryptionPassword_.Clear();
  shownPassword_.Clear();
  saved_ = true;
}

}  // namespace kestrove

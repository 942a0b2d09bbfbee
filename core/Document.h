#pragma once
#include <QString>
#include <array>

#include "core/Bytes.h"
#include "core/FileFormat.h"
#include "core/Secret.h"
#include "core/TextEncoding.h"

namespace kestrove {

// One file being edited: which file it is, how its bytes hold the text, its passwords, and
// whether the text differs from that file. The text itself lives in the text view, which holds
// the only copy of the file's bytes: an ".encr" file is shown as read, and decrypting it turns
// the view's text into the plain one, from which the cipher text can always be had back.
class Document {
 public:
  // A document with no file of its own (at start, after New): no path, nothing loaded, no
  // passwords, not changed, not saved.
  void Reset();
  // The file at `path` was just read whole into the view: the document is that file now, as
  // read, not changed, not saved since, without passwords. Its format follows the name.
  void Load(const QString& path);
  // A file named on the command line that is not there: the document stays untitled (Save asks
  // for a name), but the name is kept as the folder and format the user meant.
  void NameMissingFile(const QString& path);

  const QString& Path() const { return path_; }
  // No file of its own yet: Save asks for a name, and the title follows the language. A file
  // that happens to be called "Untitled" is not untitled.
  bool IsUntitled() const { return untitled_; }
  // The file's name, or `untitledName` (the interface language's word) for an untitled one.
  QString Title(const QString& untitledName) const;

  // How the file's bytes hold the text. Load and Save set it from the name; a reader that knows
  // better (a format recognised by its content) may set it after Load.
  FileFormat Format() const { return format_; }
  // Whether the file is in a text-safe armour of its format (meaningful for formats that have
  // one; false for the others).
  bool IsArmored() const { return armored_; }
  void SetFormat(FileFormat format, bool armored = false);

  // How the text's bytes are read as characters. Whoever puts a text read from a file into the
  // view sets it (Utf8Text::Detect); a decryption sets it from the text it gives. Reset and Load
  // leave it as it is.
  TextEncoding Encoding() const { return encoding_; }
  void SetEncoding(TextEncoding encoding) { encoding_ = encoding; }

  // The password to decrypt the file as read with, and the one to encrypt the next save with,
  // in the bytes the document's format holds them in (PasswordText).
  Secret& DecryptionPassword() { return decryptionPassword_; }
  const Secret& DecryptionPassword() const { return decryptionPassword_; }
  Secret& EncryptionPassword() { return encryptionPassword_; }
  const Secret& EncryptionPassword() const { return encryptionPassword_; }
  // The passwords the document holds, the one its shown text was decrypted with included, for
  // a lock that seals them away and gives them back exactly.
  std::array<Secret*, 3> Passwords() {
    return {&decryptionPassword_, &shownPassword_, &encryptionPassword_};
  }
  bool HasPassword() const { return !encryptionPassword_.empty() || !decryptionPassword_.empty(); }

  // `shown`, the view's text of the file as loaded (not edited since), decrypted with the
  // decryption password instead of the one it was last shown with (none right after loading),
  // in place. The cipher is a byte-wise sum, so the file's bytes come back exactly from what the
  // view shows: a wrong password can be followed by the right one, and an empty password gives
  // back the file as read. A wrong password gives a text of the same length, and no error.
  // The document's encoding follows the text decrypted.
  Bytes DecryptShownText(Bytes shown);

  // The password a save in `format` encrypts with: the encryption password, else the
  // decryption one, for an encrypted format; none for a plain one.
  Secret PasswordToWrite(FileFormat format) const;
  // Whether a file in `format`, written with `password`, holds the text's bytes as they are: then
  // the save writes them straight from where they are, without a copy.
  static bool HoldsTextAsIs(FileFormat format, const Secret& password);
  // What a file in `format` holds for `text`, encrypted with `password` (reusing the text's
  // buffer). An empty password leaves the text as it is.
  static Bytes BytesToWrite(Bytes text, FileFormat format, const Secret& password);
  // The file at `path` now holds the text, in `format`, encrypted with `password`. The document
  // is that file, not changed, saved (nothing decrypts from it any more). A file saved in the
  // clear keeps no password, so the next save of it does not ask again; an age file keeps its
  // form (binary or armored).
  void Saved(const QString& path, FileFormat format, const Secret& password);

  // The text differs from the file (or, untitled, was typed).
  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }
  // Saved at least once since it was loaded or made new.
  bool IsSaved() const { return saved_; }

 private:
  QString path_;
  bool untitled_ = true;
  FileFormat format_ = FileFormat::kPlain;
  bool armored_ = false;
  TextEncoding encoding_ = TextEncoding::Windows1253;
  Secret decryptionPassword_;
  // The password the view's text of the file as loaded was last decrypted with.
  Secret shownPassword_;
  Secret encryptionPassword_;
  bool changed_ = false;
  bool saved_ = false;
};

}  // namespace kestrove

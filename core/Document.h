#pragma once
#include <QString>
#include <array>

#include "core/Bytes.h"
#include "core/FileFormat.h"
#include "core/Secret.h"
#include "core/TextEncoding.h"
#include "core/TextBox.h"

namespace kestrove {

// One file being edited: which file it is, how its bytes hold the text, and its passwords. The
// text itself lives in the text view, which holds the only copy of the file's bytes and says
// whether the text differs from the file (its undo clean point): an ".encr" file is shown as
// read, and decrypting it turns the view's text into the plain one, from which the cipher text
// can always be had back.
class Document {
 public:
  // A document with no file of its own (at start, after New): no path, nothing loaded, no
  // passwords, not saved.
  void Reset();
  // The file at `path` was just read whole into the view: the document is that file now, as
  // read, not saved since, without passwords. Its format follows the name.
  void Load(const QString& path);
  // An age file just read and decrypted with `password` into the view: the document is that
  // file, in its form (binary or armored), as Load makes it, holding the password it opened with.
  // `workFactor` is the one scrypt guards that password with in the file.
  void LoadDecrypted(const QString& path, bool armored, const Secret& password,
                     int workFactor = 0);
  // A file named on the command line that is not there: the document stays untitled (Save asks
  // for a name), but the name is kept as the folder and format the user meant, and `password`
  // (the command line's, or none) as the one to save it with.
  void NameMissingFile(const QString& path, const Secret& password = {});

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

  // The password the file as read was decrypted with, and the one the next save encrypts with
  // when the user chose one.
  const Secret& DecryptionPassword() const { return decryptionPassword_; }
  const Secret& EncryptionPassword() const { return encryptionPassword_; }
  bool HasPassword() const { return !encryptionPassword_.empty() || !decryptionPassword_.empty(); }
  // The user chose `password` for the next save; an empty one keeps the one the document has
  // (a document loses its password only by being saved in the clear).
  void ChooseEncryptionPassword(const Secret& password);

  // The passwords the document holds, the one its shown text was decrypted with included, for
  // a lock that seals them away: they leave the document, which then has none, until
  // GivePasswordsBack returns them exactly.
  // In this order: the decryption password, the one the text shown was decrypted with, the
  // encryption password.
  using PasswordSet = std::array<Secret, 3>;
  PasswordSet TakePasswords();
  void GivePasswordsBack(const PasswordSet& passwords);

  // Whether `shown`, the view's text, may be decrypted in place: only while it is the file's
  // bytes as loaded, that is, a file was loaded (an age file excepted: it was decrypted as it
  // was read), not saved since, and the text not edited since (undoing back to the text as
  // loaded counts as not edited).
  bool CanDecryptShownText(const TextBox& shown) const;
  // Decrypts `shown` in place with `password`, which becomes the decryption password; the
  // text stays as the file's (unmodified). False, nothing changed, when CanDecryptShownText
  // refuses. The cipher is a byte-wise sum, so the file's bytes come back exactly from what the
  // view shows: a wrong password can be followed by the right one, and an empty password gives
  // back the file as read. A wrong password gives a text of the same length, and no error.
  // The document's encoding follows the text decrypted.
  bool DecryptShownText(TextBox& shown, const Secret& password);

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
  // is that file, saved (nothing decrypts from it any more). A file saved in the
  // clear keeps no password, so the next save of it does not ask again; an age file keeps its
  // form (binary or armored).
  void Saved(const QString& path, FileFormat format, const Secret& password);

  // log2 of scrypt's N guarding the password of the age file as it was read: guessing the
  // password from the file costs that much. 0 for a document read from anything else.
  int KeyWorkFactor() const { return keyWorkFactor_; }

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
  bool saved_ = false;
  int keyWorkFactor_ = 0;
};

}  // namespace kestrove

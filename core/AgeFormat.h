#pragma once
#include <string_view>

#include "core/Bytes.h"
#include "core/Secret.h"

namespace kestrove {

enum class AgeStatus {
  Ok,
  WrongPassword,  // the file is well formed, but the password does not unwrap its file key
  Damaged,        // not a well-formed age file, or its header or payload fails authentication
  Unsupported,    // a well-formed age file in settings this program does not open: another
                  // version, or a work factor above the limit
  NotForPassword,  // a well-formed age file with no password stanza: it is for a key
};

// The outcome of decrypting an age file. The plaintext is there only when the status is Ok, and
// it is wiped when the result is destroyed: move it out (std::swap with the document's buffer)
// rather than copying it.
struct AgeDecryption {
  AgeStatus status = AgeStatus::Damaged;
  Bytes plaintext;
  bool armored = false;  // the file was ASCII-armored: write it back armored
  int workFactor = 0;    // log2 of scrypt's N, once the header has been read

  AgeDecryption() = default;
  AgeDecryption(AgeDecryption&&) = default;
  AgeDecryption& operator=(AgeDecryption&&) = default;
  ~AgeDecryption() { WipeBytes(plaintext); }
};

// The age file format, version 1, with its passphrase (scrypt) recipient only.
//
// Passwords are the UTF-8 bytes every age program turns a passphrase into, held in a Secret.
// A password held in the code page (an ".encr" document's) is converted by PasswordFromCodePage.
// Decrypt and Encrypt run scrypt, which takes about a second at the default work factor: call
// them off the interface thread. Both are safe to call from several threads at once.
namespace AgeFormat {

inline constexpr int kDefaultWorkFactor = 18;  // what the `age` command picks
inline constexpr int kMaxWorkFactor = 22;      // 4 GiB of scrypt memory; more is refused

// True when `bytes` begin with the binary header's "age-encryption.org/" or, after any white
// space, with the armor's first line. Such a file is an age file whatever its name.
bool LooksLikeAge(std::string_view bytes);

// What the header of an age file, binary or armored, says before any password is asked for:
// Ok when it is a password file this program can try a password on (scrypt is not run), else
// Damaged, Unsupported or NotForPassword as Decrypt would say whatever the password.
AgeStatus Inspect(std::string_view file, int maxWorkFactor = kMaxWorkFactor);

// Decrypts an age file, binary or armored (told apart by content). Nothing of the plaintext is
// returned unless the header MAC and every payload chunk authenticate. A work factor above
// `maxWorkFactor` (itself capped at kMaxWorkFactor) is Unsupported and scrypt is not run; the
// header is checked completely before scrypt runs, so a malformed file costs nothing.
AgeDecryption Decrypt(std::string_view file, const Secret& passwordUtf8,
                      int maxWorkFactor = kMaxWorkFactor);

// Encrypts `plaintext` into `out` (its contents replaced) under a fresh file key, salt and
// payload nonce, ASCII-armored when `armored`. False, with `out` untouched, for an empty
// password or a work factor outside 1..kMaxWorkFactor.
bool Encrypt(std::string_view plaintext, const Secret& passwordUtf8, bool armored, Bytes& out,
             int workFactor = kDefaultWorkFactor);

// log2 of scrypt's N that opening `file` would cost, read from its header without running
// scrypt: 0 when the file is not a well-formed password-protected age file. Work factor 22 takes
// 4 GiB of memory: worth asking the user before it is spent.
int WorkFactorOf(std::string_view file);
inline constexpr int kMuchMemoryWorkFactor = 22;

// The UTF-8 form of a password held in the editor's code page (CodePage.h).
Secret PasswordFromCodePage(const Secret& codePagePassword);

}  // namespace AgeFormat
}  // namespace kestrove

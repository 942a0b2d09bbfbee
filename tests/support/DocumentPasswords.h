#pragma once
#include "core/Bytes.h"
#include "core/Document.h"

// A document holding the passwords a test starts from, whatever flow would have given them
// (a command line's password, a decryption, the password dialog), without running that flow.
// They go in the way a lock hands them back; the password the text was shown decrypted with
// stays as it is.
namespace test_passwords {

inline void Set(kestrove::Document& document, const kestrove::Bytes& password, std::size_t which) {
  kestrove::Document::PasswordSet passwords = document.TakePasswords();
  passwords[which].Assign(password);
  document.GivePasswordsBack(passwords);
}

}  // namespace test_passwords

inline void SetDecryptionPassword(kestrove::Document& document, const kestrove::Bytes& password) {
  test_passwords::Set(document, password, 0);
}

inline void SetEncryptionPassword(kestrove::Document& document, const kestrove::Bytes& password) {
  test_passwords::Set(document, password, 2);
}

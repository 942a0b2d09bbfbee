/*
 * Carries out a parsed decrypt or encrypt. It reads all of IN, picks the age or ".encr" format,
 * gets the passphrase and transforms in memory, writing OUT only at the end. Each failure maps to
 * an exit status, with a message on standard error. Age input is recognised by its content and
 * ".encr" by the file name's extension, and an age file is inspected before a passphrase is asked
 * for. Decrypted output is written with a mask that gives a newly created OUT no group or other
 * permissions.
 */
#include "crypt/CryptCommand.h"

#include <sys/stat.h>

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/AgeFormat.h"
#include "core/Cipher.h"
#include "core/FileFormat.h"
#include "crypt/CryptFiles.h"
#include "crypt/Passphrase.h"
#include "crypt/TestWorkFactor.h"

namespace kestrove {
namespace {

// The editor's rule: the name's extension in any letter case.
bool IsEncrName(const std::string& path) {
  return path != "-" && FormatOfPath(QFile::decodeName(path.c_str())) == FileFormat::kEncr;
}

// A decrypted text is no one else's business: a new OUT is made for its owner alone (0600). An
// OUT that exists keeps its own permissions, as the safe writer keeps them.
bool WritePrivately(const std::string& out, const Bytes& data, std::string& error) {
  // umask() both sets the mask and returns the old one, so it is read by setting 077 and then
  // widened by 077 to keep the old bits. An old 022 gives 077 for the write, and 022 is put back
  // afterwards.
  const mode_t umask = ::umask(077);
  ::umask(umask | 077);
  const bool written = CryptFiles::Write(out, data, error);
  ::umask(umask);
  return written;
}

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "kestrove-crypt: %s\n", message.c_str());
  return status;
}

std::string InName(const CryptArguments& args) {
  return args.in == "-" ? std::string("standard input") : args.in;
}

bool GetPassphrase(const CryptArguments& args, bool confirm, Secret& passphrase,
                   std::string& error) {
  // A descriptor is checked first, then a file. The parser lets only one of them be set, and with
  // neither the passphrase is asked on the terminal, where `confirm` asks twice.
  if (args.passphraseFd >= 0) return Passphrase::FromDescriptor(args.passphraseFd, passphrase, error);
  return args.passphraseFile.empty() ? Passphrase::FromTerminal(confirm, passphrase, error)
                                     : Passphrase::FromFile(args.passphraseFile, passphrase, error);
}

int AgeFailure(const CryptArguments& args, AgeStatus status) {
  switch (status) {
    case AgeStatus::WrongPassword:
      return Fail(kExitWrongPassphrase, "the passphrase is wrong");
    case AgeStatus::Unsupported:
      return Fail(kExitDamaged, InName(args) +
                                    ": this age file uses settings this program does not support "
                                    "(another version, or a work factor above 22)");
    case AgeStatus::NotForPassword:
      return Fail(kExitDamaged, InName(args) +
                                    ": this age file is not protected by a passphrase (it was "
                                    "made for a key)");
    // Any status without its own message is reported as damage, with exit status 3.
    default:
      return Fail(kExitDamaged, InName(args) + ": the file is damaged or is not a complete age file");
  }
}

// The ".encr" cipher with the passphrase in the code page; `add` encrypts.
int TransformEncr(const CryptArguments& args, const Bytes& input, const Secret& passphrase,
                  bool add) {
  Secret key;
  // The passphrase must first become Windows-1253 bytes, and either failure exits with 1 before
  // any output is made.
  switch (Passphrase::ToCodePage(passphrase, key)) {
    case Passphrase::CodePageResult::kOk: break;
    case Passphrase::CodePageResult::kNotUtf8:
      return Fail(kExitUsageOrIo, "the passphrase is not UTF-8 text");
    case Passphrase::CodePageResult::kOutsideCodePage:
      return Fail(kExitUsageOrIo,
                  "the passphrase holds a character that an \".encr\" file cannot use: only "
                  "Greek and English letters, digits and signs (the code page Windows-1253)");
  }
  Bytes output;
  if (add) AddKeyStream(input, key.bytes(), output);
  else SubtractKeyStream(input, key.bytes(), output);
  std::string error;
  const bool written = add ? CryptFiles::Write(args.out, output, error)
                           : WritePrivately(args.out, output, error);
  // The transformed bytes are wiped whether or not the write succeeded.
  WipeBytes(output);
  return written ? kExitDone : Fail(kExitUsageOrIo, error);
}

int Decrypt(const CryptArguments& args, const Bytes& input) {
  const bool age = AgeFormat::LooksLikeAge(input);
  // Content that is not age is still tried as ".encr" when IN's name says so. Otherwise it is
  // refused with status 3 before a passphrase is asked for.
  if (!age && !IsEncrName(args.in))
    return Fail(kExitDamaged, InName(args) + ": not an age file");
  // A file no passphrase opens is said so before one is asked for.
  if (age) {
    if (const AgeStatus kind = AgeFormat::Inspect(input); kind != AgeStatus::Ok)
      return AgeFailure(args, kind);
  }
  Secret passphrase;
  std::string error;
  if (!GetPassphrase(args, false, passphrase, error)) return Fail(kExitUsageOrIo, error);
  if (!age) return TransformEncr(args, input, passphrase, false);
  AgeDecryption result = AgeFormat::Decrypt(input, passphrase);
  if (result.status != AgeStatus::Ok) return AgeFailure(args, result.status);
  return WritePrivately(args.out, result.plaintext, error) ? kExitDone
                                                           : Fail(kExitUsageOrIo, error);
}

int Encrypt(const CryptArguments& args, const Bytes& input) {
  Secret passphrase;
  std::string error;
  int workFactor = 0;
  // The work factor is settled from the test environment variable before the passphrase is asked
  // for, so a bad value fails without prompting.
  if (!EncryptionWorkFactor(std::getenv(kTestWorkFactorVariable), workFactor, error))
    return Fail(kExitUsageOrIo, error);
  if (!GetPassphrase(args, true, passphrase, error)) return Fail(kExitUsageOrIo, error);
  // An empty passphrase is refused for both formats; decrypt has no such check.
  if (passphrase.empty()) return Fail(kExitUsageOrIo, "the passphrase is empty");
  if (IsEncrName(args.out)) return TransformEncr(args, input, passphrase, true);
  Bytes file;
  // Any failure of AgeFormat::Encrypt is reported as scrypt running out of memory.
  if (!AgeFormat::Encrypt(input, passphrase, args.armor, file, workFactor))
    return Fail(kExitUsageOrIo, "not enough memory for scrypt");
  return CryptFiles::Write(args.out, file, error) ? kExitDone : Fail(kExitUsageOrIo, error);
}

}  // namespace

int RunCryptCommand(const CryptArguments& args) {
  const bool encrypt = args.command == CryptArguments::Command::Encrypt;
  // This clash is checked before IN is read, so it is reported without reading any input.
  if (encrypt && args.armor && IsEncrName(args.out))
    return Fail(kExitUsageOrIo, "--armor applies to age files, not to \".encr\" files");
  Bytes input;
  std::string error;
  if (!CryptFiles::Read(args.in, input, error)) return Fail(kExitUsageOrIo, error);
  const int status = encrypt ? Encrypt(args, input) : Decrypt(args, input);
  // The input of encrypt is the plain text, that of an ".encr" decryption nearly as telling; an
  // age file's is nothing without its passphrase and is not worth a pass over it.
  if (encrypt || !AgeFormat::LooksLikeAge(input)) WipeBytes(input);
  return status;
}

}  // namespace kestrove

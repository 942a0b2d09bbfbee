#include "crypt/CryptCommand.h"

#include <cstdio>
#include <string>

#include "core/AgeFormat.h"
#include "core/Cipher.h"
#include "crypt/CryptFiles.h"
#include "crypt/Passphrase.h"

namespace kestrove {
namespace {

bool IsEncrName(const std::string& path) { return path != "-" && path.ends_with(".encr"); }

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "kestrove-crypt: %s\n", message.c_str());
  return status;
}

std::string InName(const CryptArguments& args) {
  return args.in == "-" ? std::string("standard input") : args.in;
}

bool GetPassphrase(const CryptArguments& args, bool confirm, Secret& passphrase,
                   std::string& error) {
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
    default:
      return Fail(kExitDamaged, InName(args) + ": the file is damaged or is not a complete age file");
  }
}

// The ".encr" cipher with the passphrase in the code page; `add` encrypts.
int TransformEncr(const CryptArguments& args, const Bytes& input, const Secret& passphrase,
                  bool add) {
  Secret key;
  if (!Passphrase::ToCodePage(passphrase, key))
    return Fail(kExitUsageOrIo, "the passphrase is not UTF-8 text");
  Bytes output;
  if (add) AddKeyStream(input, key.bytes(), output);
  else SubtractKeyStream(input, key.bytes(), output);
  std::string error;
  const bool written = CryptFiles::Write(args.out, output, error);
  WipeBytes(output);
  return written ? kExitDone : Fail(kExitUsageOrIo, error);
}

int Decrypt(const CryptArguments& args, const Bytes& input) {
  const bool age = AgeFormat::LooksLikeAge(input);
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
  return CryptFiles::Write(args.out, result.plaintext, error) ? kExitDone
                                                              : Fail(kExitUsageOrIo, error);
}

int Encrypt(const CryptArguments& args, const Bytes& input) {
  Secret passphrase;
  std::string error;
  if (!GetPassphrase(args, true, passphrase, error)) return Fail(kExitUsageOrIo, error);
  if (passphrase.empty()) return Fail(kExitUsageOrIo, "the passphrase is empty");
  if (IsEncrName(args.out)) return TransformEncr(args, input, passphrase, true);
  Bytes file;
  if (!AgeFormat::Encrypt(input, passphrase, args.armor, file))
    return Fail(kExitUsageOrIo, "not enough memory for scrypt");
  return CryptFiles::Write(args.out, file, error) ? kExitDone : Fail(kExitUsageOrIo, error);
}

}  // namespace

int RunCryptCommand(const CryptArguments& args) {
  const bool encrypt = args.command == CryptArguments::Command::Encrypt;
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

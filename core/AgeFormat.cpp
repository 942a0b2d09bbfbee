#include "core/AgeFormat.h"

#include <sodium.h>

#include <algorithm>
#include <string>

#include "core/AgeArmor.h"
#include "core/AgeHeader.h"
#include "core/AgeStream.h"
#include "core/Base64.h"
#include "core/CodePage.h"
#include "core/Hkdf.h"
#include "core/Sodium.h"
#include "core/WipedArray.h"

namespace kestrove::AgeFormat {
namespace {

constexpr std::string_view kScryptSaltLabel = "age-encryption.org/v1/scrypt";
constexpr std::size_t kFileKeySize = 16;
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kNonceSize = 16;
constexpr std::size_t kWrappedKeySize = kFileKeySize + crypto_aead_chacha20poly1305_ietf_ABYTES;
constexpr std::size_t kKeySize = 32;
constexpr std::uint32_t kScryptR = 8;
constexpr std::uint32_t kScryptP = 1;

using FileKey = WipedArray<kFileKeySize>;
using Key = WipedArray<kKeySize>;

std::string_view View(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

struct ScryptStanza {
  Bytes salt;
  int workFactor = 0;
  const Bytes* wrappedKey = nullptr;
};

// "^[1-9][0-9]*$": false when the text is not such a number. Its value is only computed for two
// digits at most; longer numbers are certainly above any limit and come back as 100.
bool ReadWorkFactor(const std::string& text, int& value) {
  if (text.empty() || text[0] < '1' || text[0] > '9') return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  value = text.size() > 2 ? 100 : std::stoi(text);
  return true;
}

// The one scrypt stanza a password-protected header holds, checked before any work is spent.
// The header reader has already refused a scrypt stanza among others.
AgeStatus FindScryptStanza(const AgeHeader& header, int maxWorkFactor, ScryptStanza& found) {
  const AgeStanza& scrypt = header.stanzas.front();
  if (header.stanzas.size() != 1 || scrypt.arguments.front() != kScryptStanzaType)
    return AgeStatus::NotForPassword;
  const std::vector<std::string>& args = scrypt.arguments;
  if (args.size() != 3 || !Base64::DecodeCanonical(args[1], Base64::Padding::None, found.salt) ||
      found.salt.size() != kSaltSize || !ReadWorkFactor(args[2], found.workFactor) ||
      scrypt.body.size() != kWrappedKeySize)
    return AgeStatus::Damaged;
  if (found.workFactor > std::min(maxWorkFactor, kMaxWorkFactor)) return AgeStatus::Unsupported;
  found.wrappedKey = &scrypt.body;
  return AgeStatus::Ok;
}

// The header of a binary age file and its scrypt stanza, read and checked, nothing computed.
AgeStatus ReadPasswordHeader(std::string_view binary, int maxWorkFactor, AgeHeader& header,
                             ScryptStanza& stanza) {
  switch (ReadAgeHeader(binary, header)) {
    case AgeHeaderRead::Ok: break;
    case AgeHeaderRead::Malformed: return AgeStatus::Damaged;
    case AgeHeaderRead::UnsupportedVersion: return AgeStatus::Unsupported;
  }
  return FindScryptStanza(header, maxWorkFactor, stanza);
}

// The key that wraps the file key: scrypt over the password with the labelled salt. False when
// scrypt cannot run (its memory could not be had).
bool DeriveWrapKey(const Secret& password, std::string_view salt, int workFactor, Key& key) {
  std::string labelled(kScryptSaltLabel);
  labelled.append(salt);
  static const std::uint8_t empty = 0;
  const auto* pw = password.empty() ? &empty
                                    : reinterpret_cast<const std::uint8_t*>(password.bytes().data());
  return crypto_pwhash_scryptsalsa208sha256_ll(
             pw, password.size(), reinterpret_cast<const std::uint8_t*>(labelled.data()),
             labelled.size(), std::uint64_t(1) << workFactor, kScryptR, kScryptP, key.data(),
             key.size()) == 0;
}

const unsigned char kZeroNonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES] = {};

AgeStatus UnwrapFileKey(const ScryptStanza& stanza, const Secret& password, FileKey& fileKey) {
  Key wrapKey;
  if (!DeriveWrapKey(password, stanza.salt, stanza.workFactor, wrapKey))
    return AgeStatus::Unsupported;
  unsigned long long length = 0;
  const auto* wrapped = reinterpret_cast<const unsigned char*>(stanza.wrappedKey->data());
  if (crypto_aead_chacha20poly1305_ietf_decrypt(fileKey.data(), &length, nullptr, wrapped,
                                                kWrappedKeySize, nullptr, 0, kZeroNonce,
                                                wrapKey.data()) != 0)
    return AgeStatus::WrongPassword;
  return AgeStatus::Ok;
}

void HeaderMac(const FileKey& fileKey, std::string_view macInput, std::uint8_t* mac) {
  Key macKey;
  HkdfSha256(View(fileKey.data(), fileKey.size()), {}, "header", macKey.data(), macKey.size());
  HmacSha256(View(macKey.data(), macKey.size()), macInput, mac);
}

bool HeaderMacMatches(const FileKey& fileKey, std::string_view file, const AgeHeader& header) {
  std::uint8_t mac[crypto_auth_hmacsha256_BYTES];
  HeaderMac(fileKey, file.substr(0, header.macInputLength), mac);
  return crypto_verify_32(mac, reinterpret_cast<const unsigned char*>(header.mac.data())) == 0;
}

void PayloadKey(const FileKey& fileKey, std::string_view nonce, Key& key) {
  HkdfSha256(View(fileKey.data(), fileKey.size()), nonce, "payload", key.data(), key.size());
}

// The header, its stanza and the file key of a binary age file, in that order of checking.
AgeStatus OpenHeader(std::string_view binary, const Secret& password, int maxWorkFactor,
                     AgeHeader& header, FileKey& fileKey, int& workFactor) {
  ScryptStanza stanza;
  const AgeStatus found = ReadPasswordHeader(binary, maxWorkFactor, header, stanza);
  workFactor = stanza.workFactor;
  if (found != AgeStatus::Ok) return found;
  EnsureSodium();
  if (const AgeStatus unwrapped = UnwrapFileKey(stanza, password, fileKey);
      unwrapped != AgeStatus::Ok)
    return unwrapped;
  return HeaderMacMatches(fileKey, binary, header) ? AgeStatus::Ok : AgeStatus::Damaged;
}

AgeStatus DecryptBinary(std::string_view binary, const Secret& password, int maxWorkFactor,
                        AgeDecryption& result) {
  AgeHeader header;
  FileKey fileKey;
  const AgeStatus opened =
      OpenHeader(binary, password, maxWorkFactor, header, fileKey, result.workFactor);
  if (opened != AgeStatus::Ok) return opened;
  const std::string_view payload = binary.substr(header.length);
  if (payload.size() < kNonceSize) return AgeStatus::Damaged;
  Key payloadKey;
  PayloadKey(fileKey, payload.substr(0, kNonceSize), payloadKey);
  return AgeStream::Open(payloadKey.data(), payload.substr(kNonceSize), result.plaintext)
             ? AgeStatus::Ok
             : AgeStatus::Damaged;
}

// The header of a fresh file for `password`, MAC line included.
Bytes WriteHeader(const FileKey& fileKey, const Secret& password, int workFactor) {
  std::uint8_t salt[kSaltSize];
  randombytes_buf(salt, sizeof salt);
  AgeStanza stanza;
  stanza.arguments = {std::string(kScryptStanzaType),
                      Base64::Encode(View(salt, sizeof salt), Base64::Padding::None),
                      std::to_string(workFactor)};
  Key wrapKey;
  // The parameters were checked by the caller; only memory can fail, and then there is no file.
  if (!DeriveWrapKey(password, View(salt, sizeof salt), workFactor, wrapKey)) return {};
  stanza.body.resize(kWrappedKeySize);
  crypto_aead_chacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(stanza.body.data()),
                                            nullptr, fileKey.data(), fileKey.size(), nullptr, 0,
                                            nullptr, kZeroNonce, wrapKey.data());
  Bytes header = AgeHeaderMacInput(stanza);
  std::uint8_t mac[crypto_auth_hmacsha256_BYTES];
  HeaderMac(fileKey, header, mac);
  header += ' ';
  header += Base64::Encode(View(mac, sizeof mac), Base64::Padding::None);
  header += '\n';
  return header;
}

}  // namespace

bool LooksLikeAge(std::string_view bytes) {
  return bytes.starts_with(kAgeMagic) || AgeArmor::LooksArmored(bytes);
}

AgeStatus Inspect(std::string_view file, int maxWorkFactor) {
  Bytes dearmored;
  std::string_view binary = file;
  if (AgeArmor::LooksArmored(file)) {
    if (!AgeArmor::Decode(file, dearmored)) return AgeStatus::Damaged;
    binary = dearmored;
  }
  AgeHeader header;
  ScryptStanza stanza;
  return ReadPasswordHeader(binary, maxWorkFactor, header, stanza);
}

AgeDecryption Decrypt(std::string_view file, const Secret& passwordUtf8, int maxWorkFactor) {
  AgeDecryption result;
  Bytes dearmored;
  std::string_view binary = file;
  if (AgeArmor::LooksArmored(file)) {
    result.armored = true;
    if (!AgeArmor::Decode(file, dearmored)) return result;  // Damaged
    binary = dearmored;
  }
  result.status = DecryptBinary(binary, passwordUtf8, maxWorkFactor, result);
  return result;
}

bool Encrypt(std::string_view plaintext, const Secret& passwordUtf8, bool armored, Bytes& out,
             int workFactor) {
  if (passwordUtf8.empty() || workFactor < 1 || workFactor > kMaxWorkFactor) return false;
  EnsureSodium();
  FileKey fileKey;
  randombytes_buf(fileKey.data(), fileKey.size());
  Bytes file = WriteHeader(fileKey, passwordUtf8, workFactor);
  if (file.empty()) return false;
  std::uint8_t nonce[kNonceSize];
  randombytes_buf(nonce, sizeof nonce);
  file.reserve(file.size() + kNonceSize + AgeStream::SealedSize(plaintext.size()));
  file.append(View(nonce, sizeof nonce));
  Key payloadKey;
  PayloadKey(fileKey, View(nonce, sizeof nonce), payloadKey);
  AgeStream::Seal(payloadKey.data(), plaintext, file);
  out = armored ? AgeArmor::Encode(file) : std::move(file);
  return true;
}

int WorkFactorOf(std::string_view file) {
  Bytes dearmored;
  std::string_view binary = file;
  if (AgeArmor::LooksArmored(file)) {
    if (!AgeArmor::Decode(file, dearmored)) return 0;
    binary = dearmored;
  }
  AgeHeader header;
  if (ReadAgeHeader(binary, header) != AgeHeaderRead::Ok) return 0;
  ScryptStanza stanza;
  // Above the limit the stanza is Unsupported, with its work factor read: the caller asks
  // about cost here, not about support.
  return FindScryptStanza(header, kMaxWorkFactor, stanza) == AgeStatus::Damaged
             ? 0
             : stanza.workFactor;
}

Secret PasswordFromCodePage(const Secret& codePagePassword) {
  // Every character of the code page lies in the Basic Multilingual Plane: at most 3 bytes each.
  // Reserving them all up front means no reallocation leaves a copy behind.
  Bytes utf8;
  utf8.reserve(codePagePassword.size() * 3);
  for (unsigned char byte : codePagePassword.bytes()) {
    const char16_t c = CodePage::ToUnicode(byte);
    if (c < 0x80) {
      utf8 += char(c);
    } else if (c < 0x800) {
      utf8 += char(0xC0 | (c >> 6));
      utf8 += char(0x80 | (c & 0x3F));
    } else {
      utf8 += char(0xE0 | (c >> 12));
      utf8 += char(0x80 | ((c >> 6) & 0x3F));
      utf8 += char(0x80 | (c & 0x3F));
    }
  }
  Secret password(std::move(utf8));
  WipeBytes(utf8);  // a short password moved out of the string's own buffer is still there
  return password;
}

}  // namespace kestrove::AgeFormat

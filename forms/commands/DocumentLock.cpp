#include "forms/commands/DocumentLock.h"

#include <QtGlobal>
#include <cstring>

#include "core/FileFormat.h"

namespace kestrove {

namespace {

// The sealed buffer of the passwords and the search text has number 0; the text's buffers follow.
constexpr std::uint64_t kSecretsIndex = 0;

void PutLength(Bytes& out, std::uint32_t length) {
  out.append(reinterpret_cast<const char*>(&length), sizeof length);
}

std::uint32_t TakeLength(const Bytes& in, std::size_t& at) {
  std::uint32_t length = 0;
  std::memcpy(&length, in.data() + at, sizeof length);
  at += sizeof length;
  return length;
}

// The passwords and the search text in one buffer, sized before it is filled so that it never
// moves (a move would leave a copy behind); the originals are wiped.
Bytes TakeSecrets(Document& document, QString& findText) {
  const auto passwords = document.Passwords();
  std::size_t size = sizeof(std::uint32_t) * (passwords.size() + 1) +
                     std::size_t(findText.size()) * sizeof(char16_t);
  for (const Secret* password : passwords) size += password->size();
  Bytes out;
  out.reserve(size);
  for (Secret* password : passwords) {
    PutLength(out, std::uint32_t(password->size()));
    out.append(password->bytes());
    password->Clear();
  }
  PutLength(out, std::uint32_t(findText.size()));
  out.append(reinterpret_cast<const char*>(findText.utf16()),
             std::size_t(findText.size()) * sizeof(char16_t));
  WipeText(findText);
  return out;
}

void GiveSecretsBack(Bytes& in, Document& document, QString& findText) {
  std::size_t at = 0;
  for (Secret* password : document.Passwords()) {
    const std::uint32_t length = TakeLength(in, at);
    Bytes value(in.data() + at, length);
    password->Assign(value);
    WipeBytes(value);
    at += length;
  }
  const std::uint32_t length = TakeLength(in, at);
  findText = QString(reinterpret_cast<const QChar*>(in.data() + at), qsizetype(length));
  WipeBytes(in);
}

}  // namespace

bool DocumentLock::CanLock(const Document& document) {
  return document.Format() != FileFormat::kPlain && !PasswordOf(document).empty();
}

Secret DocumentLock::PasswordOf(const Document& document) {
  return document.PasswordToWrite(document.Format());
}

void DocumentLock::Lock(const WrapKey& key, Document& document, QString& findText,
                        const TextView::Place& place) {
  if (IsLocked()) return;
  const SealKey sealKey;
  SealText(sealKey);
  secrets_ = TakeSecrets(document, findText);
  secretsTag_ = sealKey.Seal(secrets_.data(), secrets_.capacity(), kSecretsIndex);
  place_ = place;
  wrapped_ = key.Wrap(sealKey, salt_);
}

bool DocumentLock::Unlock(const WrapKey& key, Document& document, QString& findText) {
  if (!IsLocked()) return true;
  const std::optional<SealKey> sealKey = key.Unwrap(*wrapped_);
  if (!sealKey) return false;
  if (!sealKey->Open(secrets_.data(), secrets_.capacity(), kSecretsIndex, secretsTag_) ||
      !OpenText(*sealKey))
    qCritical("A locked document's memory was changed while it was locked");
  GiveSecretsBack(secrets_, document, findText);
  wrapped_.reset();
  textTags_.clear();
  salt_ = WrapKey::NewSalt();
  return true;
}

void DocumentLock::SealText(const SealKey& key) {
  textTags_.clear();
  std::uint64_t index = kSecretsIndex;
  held_.ForEachBuffer([&](char* data, std::size_t size) {
    textTags_.push_back(key.Seal(data, size, ++index));
  });
}

bool DocumentLock::OpenText(const SealKey& key) {
  bool all = true;
  std::uint64_t index = kSecretsIndex;
  std::size_t tag = 0;
  held_.ForEachBuffer([&](char* data, std::size_t size) {
    ++index;
    all = tag < textTags_.size() && key.Open(data, size, index, textTags_[tag++]) && all;
  });
  return all;
}

}  // namespace kestrove

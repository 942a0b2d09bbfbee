#include "forms/commands/DocumentLock.h"

#include <QtGlobal>
#include <cstring>

#include "core/FileFormat.h"

namespace kestrove {

namespace {

// The sealed buffer of the passwords and the typed texts has number 0; the text's buffers follow.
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

// The passwords and the typed texts in one buffer, sized before it is filled so that it never
// moves (a move would leave a copy behind); the originals are wiped.
Bytes TakeSecrets(Document& document, const std::vector<QString*>& texts) {
  // Each copy of a password wipes itself as it goes.
  const Document::PasswordSet passwords = document.TakePasswords();
  std::size_t size = sizeof(std::uint32_t) * (passwords.size() + texts.size());
  for (const Secret& password : passwords) size += password.size();
  for (const QString* text : texts) size += std::size_t(text->size()) * sizeof(char16_t);
  Bytes out;
  out.reserve(size);
  for (const Secret& password : passwords) {
    PutLength(out, std::uint32_t(password.size()));
    out.append(password.bytes());
  }
  for (QString* text : texts) {
    PutLength(out, std::uint32_t(text->size()));
    out.append(reinterpret_cast<const char*>(text->utf16()),
               std::size_t(text->size()) * sizeof(char16_t));
    WipeText(*text);
  }
  return out;
}

void GiveSecretsBack(Bytes& in, Document& document, const std::vector<QString*>& texts) {
  std::size_t at = 0;
  Document::PasswordSet passwords;
  for (Secret& password : passwords) {
    const std::uint32_t length = TakeLength(in, at);
    Bytes value(in.data() + at, length);
    password.Assign(value);
    WipeBytes(value);
    at += length;
  }
  document.GivePasswordsBack(passwords);
  for (QString* text : texts) {
    const std::uint32_t length = TakeLength(in, at);
    *text = QString(reinterpret_cast<const QChar*>(in.data() + at), qsizetype(length));
    at += std::size_t(length) * sizeof(char16_t);
  }
  WipeBytes(in);
}

}  // namespace

bool DocumentLock::CanLock(const Document& document) {
  return document.Format() != FileFormat::kPlain && !PasswordOf(document).empty();
}

Secret DocumentLock::PasswordOf(const Document& document) {
  return document.PasswordToWrite(document.Format());
}

void DocumentLock::Lock(const WrapKey& key, Document& document,
                        const std::vector<QString*>& texts,
                        const TextView::Place& place) {
  if (IsLocked()) return;
  const SealKey sealKey;
  SealText(sealKey);
  secrets_ = TakeSecrets(document, texts);
  secretsTag_ = sealKey.Seal(secrets_.data(), secrets_.capacity(), kSecretsIndex);
  place_ = place;
  wrapped_ = key.Wrap(sealKey, salt_);
}

bool DocumentLock::Unlock(const WrapKey& key, Document& document,
                          const std::vector<QString*>& texts) {
  if (!IsLocked()) return true;
  const std::optional<SealKey> sealKey = key.Unwrap(*wrapped_);
  if (!sealKey) return false;
  if (!sealKey->Open(secrets_.data(), secrets_.capacity(), kSecretsIndex, secretsTag_) ||
      !OpenText(*sealKey))
    qCritical("A locked document's memory was changed while it was locked");
  GiveSecretsBack(secrets_, document, texts);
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

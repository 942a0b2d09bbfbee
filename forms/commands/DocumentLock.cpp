#include "forms/commands/DocumentLock.h"

#include <QtGlobal>
#include <cstring>

#include "core/FileFormat.h"

namespace kestrove {

namespace {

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

void DocumentLock::Seal(Document& document, const std::vector<QString*>& texts,
                        const TextView::Place& place) {
  if (IsLocked()) return;
  SealKey key;  // first: where there is no memory even for it, nothing has been taken yet
  held_.DropLineIndex();
  secrets_ = TakeSecrets(document, texts);
  place_ = place;
  sealKey_.emplace(std::move(key));
  tags_.clear();
  std::uint64_t index = 0;
  for (const auto& [data, size] : SealedBuffers())
    tags_.push_back(sealKey_->Seal(data, size, index++));
}

void DocumentLock::Wrap(const WrapKey& key, int workFactor) {
  if (!sealKey_) return;
  wrapped_ = key.Wrap(*sealKey_, salt_, workFactor);
  sealKey_.reset();
}

DocumentLock::Opening DocumentLock::Reopen(Document& document,
                                           const std::vector<QString*>& texts) {
  if (!sealKey_) return IsLocked() ? Opening::kWrongKey : Opening::kOpened;
  const Opening opened = OpenWith(*sealKey_, document, texts);
  if (opened == Opening::kOpened) sealKey_.reset();
  return opened;
}

DocumentLock::Opening DocumentLock::Unlock(const WrapKey& key, Document& document,
                                           const std::vector<QString*>& texts) {
  if (!wrapped_) return IsLocked() ? Opening::kWrongKey : Opening::kOpened;
  const std::optional<SealKey> sealKey = key.Unwrap(*wrapped_);
  if (!sealKey) return Opening::kWrongKey;
  const Opening opened = OpenWith(*sealKey, document, texts);
  if (opened == Opening::kOpened) wrapped_.reset();
  return opened;
}

std::vector<std::pair<char*, std::size_t>> DocumentLock::SealedBuffers() {
  std::vector<std::pair<char*, std::size_t>> buffers{{secrets_.data(), secrets_.capacity()}};
  held_.ForEachBuffer([&](char* data, std::size_t size) { buffers.emplace_back(data, size); });
  return buffers;
}

DocumentLock::Opening DocumentLock::OpenWith(const SealKey& key, Document& document,
                                             const std::vector<QString*>& texts) {
  // Every buffer is checked before any is opened: opening one that was changed would hand back
  // zeros in its place, and a later save would write them over the file.
  const std::vector<std::pair<char*, std::size_t>> buffers = SealedBuffers();
  bool intact = buffers.size() == tags_.size();
  for (std::size_t i = 0; intact && i < buffers.size(); ++i)
    intact = key.Verify(buffers[i].first, buffers[i].second, i, tags_[i]);
  for (std::size_t i = 0; intact && i < buffers.size(); ++i) {
    if (key.Open(buffers[i].first, buffers[i].second, i, tags_[i])) continue;
    // Changed between the check and now: what was opened is sealed again.
    for (std::size_t j = 0; j < i; ++j) key.Seal(buffers[j].first, buffers[j].second, j);
    intact = false;
  }
  if (!intact) {
    qCritical("A locked document's memory was changed while it was locked; it stays locked");
    return Opening::kDamaged;
  }
  GiveSecretsBack(secrets_, document, texts);
  held_.RebuildLineIndex();
  tags_.clear();
  salt_ = WrapKey::NewSalt();
  return Opening::kOpened;
}

}  // namespace kestrove

#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace kestrove {

// A fresh random key that encrypts buffers where they lie, so that no second copy of what they
// hold is ever made. It lives in guarded memory (kept out of swap and core dumps) and is wiped
// when it goes. Each buffer is sealed under a number of its own and gets a tag that must be
// kept beside it: opening checks the buffer came back as it was sealed.
class SealKey {
 public:
  static constexpr std::size_t kSize = 32;
  static constexpr std::size_t kTagSize = 16;
  using Tag = std::array<std::uint8_t, kTagSize>;

  // A new key from the system's random source.
  SealKey();
  ~SealKey();
  SealKey(SealKey&& other) noexcept;
  SealKey& operator=(SealKey&&) = delete;
  SealKey(const SealKey&) = delete;
  SealKey& operator=(const SealKey&) = delete;

  // Encrypts `size` bytes at `data` in place. `index` must differ for every buffer sealed under
  // this key.
  Tag Seal(void* data, std::size_t size, std::uint64_t index) const;
  // Whether the bytes and the tag are still as Seal left them; reads only.
  bool Verify(const void* data, std::size_t size, std::uint64_t index, const Tag& tag) const;
  // Decrypts in place. Bytes that do not match their tag come back as zeros (libsodium clears
  // what it would hand back), so a buffer that must survive a mismatch is verified first.
  bool Open(void* data, std::size_t size, std::uint64_t index, const Tag& tag) const;

  std::uint8_t* data() { return key_; }
  const std::uint8_t* data() const { return key_; }

 private:
  std::uint8_t* key_ = nullptr;  // sodium_malloc'd
};

}  // namespace kestrove

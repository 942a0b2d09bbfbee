#pragma once
#include <cstddef>
#include <utility>

#include <QByteArray>
#include <QString>

#include "core/Bytes.h"

namespace kestrove {

// Overwrites memory in a way the optimiser may not drop.
void WipeMemory(void* data, std::size_t size);
// Overwrites a string's whole buffer (its capacity, not only its length), then empties it.
void WipeBytes(Bytes& bytes);
// Overwrites a text's characters when this QString is their only holder, then empties it. A
// text shared with another QString is only emptied here: its other holder still uses it.
// True when the characters were overwritten.
bool WipeText(QString& text);
// The same for a byte array.
bool WipeByteArray(QByteArray& bytes);

// Wipes a buffer on every path out of the scope that holds it.
class WipedOnExit {
 public:
  explicit WipedOnExit(Bytes& bytes) : bytes_(bytes) {}
  WipedOnExit(const WipedOnExit&) = delete;
  WipedOnExit& operator=(const WipedOnExit&) = delete;
  ~WipedOnExit() { WipeBytes(bytes_); }

 private:
  Bytes& bytes_;
};

// A password in code-page bytes. Its buffer is wiped whenever the value is replaced and when it
// is destroyed, so a password does not linger in freed memory.
class Secret {
 public:
  Secret() = default;
  explicit Secret(Bytes value) : value_(std::move(value)) {}
  Secret(const Secret& other) : value_(other.value_) {}
  Secret& operator=(const Secret& other) {
    if (this != &other) Assign(other.value_);
    return *this;
  }
  ~Secret() { WipeBytes(value_); }

  void Assign(const Bytes& value) {
    WipeBytes(value_);
    value_ = value;
  }
  void Clear() { WipeBytes(value_); }

  const Bytes& bytes() const { return value_; }
  bool empty() const { return value_.empty(); }
  std::size_t size() const { return value_.size(); }
  bool operator==(const Secret& other) const { return value_ == other.value_; }

 private:
  Bytes value_;
};

}  // namespace kestrove

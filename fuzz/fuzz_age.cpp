// The age format's readers on arbitrary bytes. The first byte picks what is fed the rest:
//   0  a whole file, binary or armored, decrypted with the password "fuzz" (work factors above 4
//      are refused unread, so scrypt stays cheap); what its header alone says must be what the
//      decryption says when the header refuses the file; an armor that reads must be the one
//      spelling the writer gives, up to white space around it and CR LF line ends
//   1  the header reader; a header it accepts with one stanza must be what the writer writes
//   2  the payload reader with a fixed key; a payload it opens must be what sealing gives back
//   3  a round trip: encrypted at work factor 1, binary or armored, it decrypts to itself
#include <sodium.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "core/AgeArmor.h"
#include "core/AgeFormat.h"
#include "core/AgeHeader.h"
#include "core/AgeStream.h"

using namespace kestrove;

namespace {

const Secret kPassword("fuzz");
constexpr int kCheapWorkFactor = 4;
const std::uint8_t kKey[AgeStream::kKeySize] = {42};

// The writer draws its salt, file key and nonce from libsodium's random source. Drawn afresh they
// would steer the run (the armor and header readers branch on their bytes, and libFuzzer learns
// from the values compared), so two runs with the same seed would part ways. Here they come from
// libsodium's seeded generator instead, its stream started over for every input: an input does
// the same every time it runs, in a gate run and when it is replayed.
namespace FixedRandom {

std::uint64_t drawn = 0;

void Fill(void* buffer, std::size_t size) {
  unsigned char seed[randombytes_SEEDBYTES] = {};
  std::memcpy(seed, &drawn, sizeof drawn);
  ++drawn;
  randombytes_buf_deterministic(buffer, size, seed);
}

std::uint32_t Draw() {
  std::uint32_t value;
  Fill(&value, sizeof value);
  return value;
}

const char* Name() { return "fixed for fuzzing"; }

// No stir, uniform or close of its own: libsodium makes do without them.
randombytes_implementation kSource = {Name, Draw, nullptr, nullptr, Fill, nullptr};

}  // namespace FixedRandom

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The armor as the writer would have written it: no white space around, LF line ends.
std::string Normalised(std::string text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out + "\n";
}

void WholeFile(const std::string& file) {
  const AgeDecryption result = AgeFormat::Decrypt(file, kPassword, kCheapWorkFactor);
  FUZZ_CHECK(result.status == AgeStatus::Ok || result.plaintext.empty());
  const AgeStatus inspected = AgeFormat::Inspect(file, kCheapWorkFactor);
  FUZZ_CHECK(inspected == AgeStatus::Ok ? result.status != AgeStatus::NotForPassword
                                        : result.status == inspected);
  // What opening would cost, read ahead of a password, is what the decryption found.
  if (result.status == AgeStatus::Ok || result.status == AgeStatus::WrongPassword)
    FUZZ_CHECK(AgeFormat::WorkFactorOf(file) == result.workFactor);
  Bytes binary;
  if (AgeArmor::LooksArmored(file) && AgeArmor::Decode(file, binary))
    FUZZ_CHECK(AgeArmor::Encode(binary) == Normalised(file));
}

void Header(const std::string& text) {
  AgeHeader header;
  if (ReadAgeHeader(text, header) != AgeHeaderRead::Ok) return;
  FUZZ_CHECK(!header.stanzas.empty() && header.mac.size() == 32);
  FUZZ_CHECK(header.length <= kMaxAgeHeaderSize);
  // A scrypt stanza stands alone.
  for (const AgeStanza& stanza : header.stanzas)
    FUZZ_CHECK(stanza.arguments.front() != kScryptStanzaType || header.stanzas.size() == 1);
  FUZZ_CHECK(header.macInputLength < header.length && header.length <= text.size());
  if (header.stanzas.size() == 1)
    FUZZ_CHECK(AgeHeaderMacInput(header.stanzas[0]) == text.substr(0, header.macInputLength));
}

void Payload(const std::string& sealed) {
  Bytes plaintext;
  if (!AgeStream::Open(kKey, sealed, plaintext)) {
    FUZZ_CHECK(plaintext.empty());
    return;
  }
  Bytes again;
  AgeStream::Seal(kKey, plaintext, again);
  FUZZ_CHECK(again == sealed);
}

void RoundTrip(bool armored, const std::string& plaintext) {
  Bytes file;
  FUZZ_CHECK(AgeFormat::Encrypt(plaintext, kPassword, armored, file, 1));
  FUZZ_CHECK(AgeFormat::LooksLikeAge(file));
  const AgeDecryption result = AgeFormat::Decrypt(file, kPassword, 1);
  FUZZ_CHECK(result.status == AgeStatus::Ok && result.armored == armored);
  FUZZ_CHECK(result.plaintext == plaintext);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  randombytes_set_implementation(&FixedRandom::kSource);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FixedRandom::drawn = 0;
  FuzzInput in(data, size);
  const std::uint8_t mode = in.Byte();
  switch (mode % 4) {
    case 0: WholeFile(in.Rest()); break;
    case 1: Header(in.Rest()); break;
    case 2: Payload(in.Rest()); break;
    case 3: RoundTrip(mode & 4, in.Rest()); break;
  }
  return 0;
}

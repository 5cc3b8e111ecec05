// Flag set.
#include "runtime/progress/FlagSet.h"

#include <algorithm>
#include <cstring>

#include "compat/Log.h"

namespace {
// Packs flags into bytes, read and written singly through Test and Set or handled as a whole
// block. Both single-flag methods check InRange first, which keeps the byte index within 0..89.
bool InRange(int bit) { return bit >= 0 && bit < FlagSet::kFlags; }
}  // namespace

bool FlagSet::IsEmpty() const {
  return std::all_of(std::begin(bytes), std::end(bytes), [](uint8_t b) { return b == 0; });
}

void FlagSet::SetAll() { std::memset(bytes, 0xFF, sizeof bytes); }

void FlagSet::Clear() { std::memset(bytes, 0, sizeof bytes); }

void FlagSet::Copy(const FlagSet& source, FlagSet* destination) {
  if (destination != nullptr) std::memcpy(destination->bytes, source.bytes, sizeof bytes);
}

bool FlagSet::Equals(const FlagSet& other) const { return std::memcmp(bytes, other.bytes, sizeof bytes) == 0; }

// The range test must come first, as it guards the array access. Bit 13 is read from byte 1,
// shifted right by 5.
bool FlagSet::Test(int bit) const { return InRange(bit) && (bytes[bit / 8] >> (bit % 8) & 1u) != 0; }

bool FlagSet::Set(int bit, int on) {
  if (!InRange(bit)) {
    compat::LogLine("flag set: bit %d is outside 0..%d; write refused", bit, kFlags - 1);
    return false;
  }
  auto mask = static_cast<uint8_t>(1u << (bit % 8));
  if (on == 1) {
    bytes[bit / 8] |= mask;
  } else {
    bytes[bit / 8] &= static_cast<uint8_t>(~mask);
  }
  return true;
}

void FlagSet::Merge(MaskTable table) {
  // ORing only adds flags; those already set stay set.
  for (int i = 0; i < kBytes; ++i) bytes[i] |= table[i];
}

void FlagSet::MaskCopy(FlagSet* destination, const FlagSet& source, MaskTable table) {
  if (destination == nullptr) return;
  // Every destination byte is overwritten, so flags outside the mask end up clear even if they
  // were set there before.
  for (int i = 0; i < kBytes; ++i) destination->bytes[i] = source.bytes[i] & table[i];
}

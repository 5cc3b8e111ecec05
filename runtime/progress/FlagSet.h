// FlagSet: 720 flags in 90 bytes (bit n is bit n mod 8 of byte n / 8), the event and progress flags of the save data.
#pragma once

#include <cstdint>
#include <span>

struct FlagSet {
  static constexpr int kBytes = 90;
  static constexpr int kFlags = kBytes * 8;

  // A mask table: 15 rows of 6 bytes, taken in order as the 90 bytes.
  using MaskTable = std::span<const uint8_t, kBytes>;

  bool IsEmpty() const;
  void SetAll();
  void Clear();
  static void Copy(const FlagSet& source, FlagSet* destination);
  bool Equals(const FlagSet& other) const;

  // Bit numbers often come from data: one outside 0..719 reads as clear.
  bool Test(int bit) const;
  // on = 1 sets, anything else clears. A bit outside 0..719 is refused with a
  // log line and nothing changes; returns whether the write was done.
  bool Set(int bit, int on);

  // Every byte ORed with the table's.
  void Merge(MaskTable table);
  // destination = source AND table, byte by byte.
  static void MaskCopy(FlagSet* destination, const FlagSet& source, MaskTable table);

  uint8_t bytes[kBytes] = {};
};

static_assert(sizeof(FlagSet) == 90);

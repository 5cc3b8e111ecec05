// The ranking code: a ten-digit number tying the player's name to this installation, for an outside ranking list.
#pragma once

#include <cstddef>
#include <cstdint>

// Names are cut to this many bytes.
constexpr int kRankingNameBytes = 12;
constexpr int kRankingNodeBytes = 6;
// FormatRankingPassword writes at most this many bytes.
constexpr size_t kRankingPasswordSize = 16;

// The six leading bytes: each a fixed mix of two bytes of the node identifier.
void MixRankingNode(const uint8_t node[kRankingNodeBytes], uint8_t out[kRankingNodeBytes]);
// The IEEE CRC-32 of the mixed node bytes of this installation followed by the
// first `length` bytes of `bytes` (length cut to 12; negative counts as 0).
uint32_t MakeRankingPassword(int length, const uint8_t* bytes);
// MakeRankingPassword of the save block's player name (up to its first zero, at most 12 bytes).
uint32_t GetRankingPassword();
// "%010u" of GetRankingPassword into buffer (16 bytes); false without a buffer.
bool FormatRankingPassword(char* buffer);

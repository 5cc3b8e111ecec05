// The evil-lord world map's neighbour lists ("u_3|r_5"): which directions lead to an open stage, and where a direction leads.
#pragma once

#include <cstdint>

#include "modes/evillord/root/SatanRecords.h"
#include "runtime/save/SatanSaveRecord.h"

namespace satanmap {

// Directions 0 up, 1 right, 2 down, 3 left, tested in that order.
inline constexpr int kDirections = 4;
inline constexpr char kLetters[kDirections] = {'u', 'r', 'd', 'l'};

// Bit d set when a token of the list (cut at "|" and "_") holds direction d's
// letter and the token after it names a stage 0..29 that is open or cleared.
uint32_t OpenDirections(const SATAN_MAPSETTING& row, const SatanSaveRecord& progress);
// The stage number of the last "|" entry holding the letter, read from its
// third character; -1 when no entry holds it or it carries no number.
int32_t Neighbour(const SATAN_MAPSETTING& row, char letter);
// The row index a neighbour number leads to in a table of `count` rows: it
// wraps once by the count; -1 when it lies outside the table even then.
int32_t WrapToRow(int32_t neighbour, int32_t count);

}  // namespace satanmap

// The knight stage table writer.
#include "tools/writers/KnightMapSettingWriter.h"

#include <string>

#include "tools/writers/TextField.h"

namespace hgtools {

// Collects the knight mode's stage rows: Add stores a zeroed row with its number and two texts,
// and the static setters then fill that stored row through the reference Add returned. The next
// Add may invalidate the reference, so finish one stage before adding another.
KNIGHT_MAPSETTING& KnightMapSettingWriter::Add(int32_t stage, std::string_view name, std::string_view mapFile) {
  KNIGHT_MAPSETTING row{};
  row.stage = stage;
  SetText(row.name, name);
  SetText(row.mapFile, mapFile);
  return AddRow(row);
}

void KnightMapSettingWriter::SetScripts(KNIGHT_MAPSETTING& row, std::string_view rtt, std::string_view firstUtt,
                                        std::string_view clearedUtt) {
  SetText(row.rttFile, rtt);
  SetText(row.firstUtt, firstUtt);
  SetText(row.clearedUtt, clearedUtt);
}

void KnightMapSettingWriter::SetRankTimes(KNIGHT_MAPSETTING& row,
                                          const std::array<int32_t, KNIGHT_MAPSETTING::kRankTimes>& seconds) {
  // Times are kept as decimal text, so 90 seconds at index 0 becomes "90" for rank 1.
  for (int rank = 0; rank < KNIGHT_MAPSETTING::kRankTimes; ++rank) {
    SetText(row.rankTimes[rank], std::to_string(seconds[static_cast<size_t>(rank)]));
  }
}

}  // namespace hgtools

// Writes the knight stage table "KnightMapsetting.dat": one KNIGHT_MAPSETTING row per stage with its map, scripts and rank times.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "modes/knight/root/KnightRecords.h"
#include "tools/writers/RecordTableWriter.h"

namespace hgtools {

class KnightMapSettingWriter : public RecordTableWriter<KNIGHT_MAPSETTING> {
 public:
  // A stage with its number, name and map file (under "res/mapdata/kisiMap/");
  // the scripts, description and rank times empty.
  KNIGHT_MAPSETTING& Add(int32_t stage, std::string_view name, std::string_view mapFile);

  // The real-time table and the unreal-time tables before and after a clear.
  static void SetScripts(KNIGHT_MAPSETTING& row, std::string_view rtt, std::string_view firstUtt,
                         std::string_view clearedUtt = {});
  // The rank times as whole seconds, rank 1 first.
  static void SetRankTimes(KNIGHT_MAPSETTING& row, const std::array<int32_t, KNIGHT_MAPSETTING::kRankTimes>& seconds);
};

}  // namespace hgtools

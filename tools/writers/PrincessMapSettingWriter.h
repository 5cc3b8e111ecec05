// Writes the princess stage table "PrincessMapsetting.dat": one PRINCESS_MAPSETTING row per stage with its caption, map, scroll direction, scripts and result thresholds.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "modes/princess/root/PrincessRecords.h"
#include "tools/writers/RecordTableWriter.h"

namespace hgtools {

class PrincessMapSettingWriter : public RecordTableWriter<PRINCESS_MAPSETTING> {
 public:
  // A stage with its number, caption, map file (under "res/mapdata/oujoMap/")
  // and the outward trip's direction; no scripts, no labels, no stage needed
  // before it (every required stage negative), the picture at scale 1.
  PRINCESS_MAPSETTING& Add(int32_t stage, std::string_view caption, std::string_view mapFile,
                           PRINCESS_MAPSETTING::ScrollDirection direction);

  // The outward and return event lists and the stage script (empty for none).
  static void SetScripts(PRINCESS_MAPSETTING& row, std::string_view outward, std::string_view back,
                         std::string_view script);
  // The events before and after the stage (empty for none).
  static void SetEventLabels(PRINCESS_MAPSETTING& row, std::string_view before, std::string_view after);
  // The result's thresholds, loosest first (the result grades by the first
  // one a run misses): seconds, knights lost, score.
  static void SetThresholds(PRINCESS_MAPSETTING& row, const std::array<int32_t, 4>& seconds,
                            const std::array<int32_t, 4>& knightsLost, const std::array<int32_t, 4>& score);
  // One of the eight detail lines of the stage select.
  static void SetDetail(PRINCESS_MAPSETTING& row, int line, std::string_view text);
};

}  // namespace hgtools

// Writes the evil-lord stage table "SatanMapsetting.dat": one SATAN_MAPSETTING row per stage, with its world-map links and open list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "modes/evillord/root/SatanRecords.h"
#include "tools/writers/RecordTableWriter.h"

namespace hgtools {

class SatanMapSettingWriter : public RecordTableWriter<SATAN_MAPSETTING> {
 public:
  // A stage with its number and title; no honour bit, every other field empty.
  SATAN_MAPSETTING& Add(int32_t stage, std::string_view title);

  // The neighbour list from (direction letter, stage) links: {{'r', 1}, {'d', 2}}
  // becomes "r_1|d_2". Throws std::invalid_argument for a letter other than
  // u, r, d or l, and std::length_error when the list does not fit the field.
  static void SetNeighbours(SATAN_MAPSETTING& row, std::initializer_list<std::pair<char, int32_t>> links);
  // The open list, the stages a clear opens in order ("1|2"); the last stage
  // token ends a campaign. Throws std::length_error when it does not fit.
  static void SetOpenList(SATAN_MAPSETTING& row, std::initializer_list<int32_t> stages);
};

}  // namespace hgtools

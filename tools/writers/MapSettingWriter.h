// Writes the stage list "mapsetting.dat": one tagCscvMapSetting record per stage, course or versus map.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/tables/MapSetting.h"

namespace hgtools {

class MapSettingWriter {
 public:
  // A record with its id, name and play number; no following stages, no
  // route flag, every other field empty. The caller fills the rest.
  tagCscvMapSetting& Add(int32_t id, std::string_view name, int32_t number);
  // The start text from "key=value" lines, each ended by "\n".
  static void SetStartText(tagCscvMapSetting& record, std::initializer_list<std::string_view> lines);

  int Count() const { return static_cast<int>(records_.size()); }
  std::vector<uint8_t> Bytes() const;

 private:
  std::vector<tagCscvMapSetting> records_;
};

}  // namespace hgtools

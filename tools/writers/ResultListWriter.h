// Writes the stage result list "DoriResultList.dat": the defaults row first, then one 264-byte tagCscvResultList row per stage.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "modes/dori/DoriResultList.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {

class ResultListWriter {
 public:
  using GradeTimes = std::array<int32_t, tagCscvResultList::kGrades>;

  // A row with its five clear-time limits (ms, best grade first; negative:
  // take the defaults row's); conditions of kind -1 and empty texts take the
  // defaults as well. The first row added is the defaults row (stage id 0
  // by convention). The caller may fill the rest.
  tagCscvResultList& Add(int32_t stageId, const GradeTimes& gradeTimes);
  static void SetGradeTitles(tagCscvResultList& row, const std::array<std::string_view, tagCscvResultList::kGrades>& titles);

  // Extra condition k (0 or 1): its caption, kind and value.
  static void SetCondition(tagCscvResultList& row, int k, std::string_view name, int32_t kind, int32_t value);

  int Count() const { return static_cast<int>(rows_.size()); }
  std::vector<uint8_t> Bytes() const;

 private:
  std::vector<tagCscvResultList> rows_;
};

}  // namespace hgtools

// Writes "Epilogue.dat": tagEpilogueMess rows, the lines a caravan shows for a stage.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "modes/dori/caravan/EpilogueRecord.h"
#include "tools/writers/RecordTableWriter.h"

namespace hgtools {

class EpilogueWriter : public RecordTableWriter<tagEpilogueMess> {
 public:
  // A row of the stage shown when the flag is set (-1: always), with up to
  // eight lines; more throw, and each line is cut to its 71 characters.
  tagEpilogueMess& Add(int32_t stage, int32_t flag, std::initializer_list<std::string_view> lines);
};

}  // namespace hgtools

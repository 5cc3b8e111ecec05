// Writes a stage's field events ("tagCscvFieldEvent" rows): what the layer-0 tiles of the field do.
#pragma once

#include <cstdint>
#include <string_view>

#include "modes/dori/root/DoriRootRecords.h"
#include "tools/writers/RecordTableWriter.h"

namespace hgtools {

class FieldEventWriter : public RecordTableWriter<tagCscvFieldEvent> {
 public:
  // A row of that tile, kind and trigger with text 1 (cut to 95 characters);
  // no flags, parameter 0, no action.
  tagCscvFieldEvent& Add(int32_t tile, int32_t kind, int32_t trigger, std::string_view text1 = {});
};

}  // namespace hgtools

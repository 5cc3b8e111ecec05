// Field event rows.
#include "tools/writers/FieldEventWriter.h"

#include "tools/writers/TextField.h"

namespace hgtools {

// The flags and the action are set to -1 because 0 in a zeroed row would be a number like any
// other; the remaining fields stay zero.
tagCscvFieldEvent& FieldEventWriter::Add(int32_t tile, int32_t kind, int32_t trigger, std::string_view text1) {
  tagCscvFieldEvent row{};
  row.tile = tile;
  row.kind = kind;
  row.requiredFlag = -1;
  row.forbiddenFlag = -1;
  row.setFlag = -1;
  row.clearFlag = -1;
  SetText(row.text1, text1);
  row.action = -1;
  row.trigger = trigger;
  return AddRow(row);
}

}  // namespace hgtools

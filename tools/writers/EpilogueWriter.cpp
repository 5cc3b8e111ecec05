// The epilogue table writer.
#include "tools/writers/EpilogueWriter.h"

#include <stdexcept>

#include "tools/writers/TextField.h"

namespace hgtools {

// The line count is checked before anything is added, so a throw leaves the table unchanged. With
// fewer than eight lines the remaining ones stay empty, as the row starts zeroed.
tagEpilogueMess& EpilogueWriter::Add(int32_t stage, int32_t flag, std::initializer_list<std::string_view> lines) {
  if (lines.size() > static_cast<size_t>(tagEpilogueMess::kLines)) throw std::invalid_argument("an epilogue has 8 lines");
  tagEpilogueMess row{};
  row.stage = stage;
  row.flag = flag;
  int i = 0;
  for (std::string_view line : lines) SetText(row.lines[i++], line);
  return AddRow(row);
}

}  // namespace hgtools

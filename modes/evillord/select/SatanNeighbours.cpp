// Neighbour lists read as outside input: bounded copies of the row's field, stage numbers checked against the progress record.
#include "modes/evillord/select/SatanNeighbours.h"

#include <cstring>

#include "modes/dori/map/WorldMapRoutes.h"
#include "modes/dori/root/FieldTokens.h"
#include "runtime/util/StringUtil.h"

namespace satanmap {

// Turns a map row's neighbour list into open directions, a stage number or a row index. Here
// "u_3|r_5" pairs u with 3 and r with 5; if only stage 3 is open, the result is 1.
uint32_t OpenDirections(const SATAN_MAPSETTING& row, const SatanSaveRecord& progress) {
  const FieldTokens tokens(row.neighbours, "|_");
  uint32_t open = 0;
  for (int t = 0; t + 1 < tokens.Count(); ++t) {
    const char* token = tokens.Token(t);
    const SatanStageProgress* stage = progress.Stage(ParseInt32(tokens.Token(t + 1)));
    if (token == nullptr || stage == nullptr || stage->state == SatanStageProgress::kLocked) continue;
    for (int d = 0; d < kDirections; ++d) {
      if (std::strchr(token, kLetters[d]) != nullptr) open |= 1u << d;
    }
  }
  return open;
}

int32_t Neighbour(const SATAN_MAPSETTING& row, char letter) {
  // The extra zero byte ends the copy even when the field fills its whole array.
  char bounded[sizeof row.neighbours + 1] = {};
  std::memcpy(bounded, row.neighbours, sizeof row.neighbours);
  return worldmap::RouteTarget(bounded, letter);
}

int32_t WrapToRow(int32_t neighbour, int32_t count) {
  if (count <= 0) return -1;
  // 64 bits keep the sum from overflowing. In 30 rows, 31 leads to 1, -1 to 29, and -31 to none.
  const int64_t wrapped = (static_cast<int64_t>(neighbour) + count) % count;
  return wrapped < 0 ? -1 : static_cast<int32_t>(wrapped);
}

}  // namespace satanmap

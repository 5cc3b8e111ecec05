// Fuzzes the field's tile events: a tile map and a field-event table run through the tile events, the encounter setup and the hint on every event tile.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "modes/dori/field/CDoriField.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/util/cMovableNode.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/FieldEventWriter.h"
#include "tools/writers/TextField.h"
#include "tools/writers/TileMapWriter.h"
#include "world/chars/CCharDori.h"
#include "world/map/CMapChip.h"

namespace {

using hgtools::FieldEventWriter;

// Event cells visited per input; more would only repeat the same rows.
constexpr int kMaxCellsRun = 64;

// The input: the map's length (4 bytes, little-endian), the map file, then
// the field-event table payload.
std::vector<uint8_t> Join(const std::vector<uint8_t>& map, const std::vector<uint8_t>& events) {
  // Room for the length prefix, lowest byte first: a map of 300 bytes gives 44, 1, 0, 0.
  std::vector<uint8_t> out(4);
  const auto size = static_cast<uint32_t>(map.size());
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(size >> (8 * i));
  out.insert(out.end(), map.begin(), map.end());
  out.insert(out.end(), events.begin(), events.end());
  return out;
}

// The first seed pairs tile k + 1 with an event row of the same number and of kind k, so one pass
// over the map meets kinds 0 to 14. The second is a single-cell map whose tile 1 is shared by four
// rows with numbers at or past the 32-bit limits.
fuzzseeds::Seeds MakeSeeds() {
  hgtools::TileMapWriter map(6, 4);
  // Fills the six-wide map row by row: k = 7 puts tile 8 at column 1, row 1.
  for (int k = 0; k < 15; ++k) map.Set(0, k % 6, k / 6, static_cast<uint8_t>(k + 1));
  map.Set(1, 2, 1, 255).Set(2, 3, 1, 5).Set(2, 4, 1, 9);
  FieldEventWriter events;
  for (int32_t kind = 0; kind <= 14; ++kind) {
    tagCscvFieldEvent& row = events.Add(kind + 1, kind, kind % 3, "3_2");
    // Read as column and row, "5_3" is the last cell of the 6 by 4 map, while "1_9" lies below its
    // bottom edge.
    hgtools::SetText(row.text2, kind == 11 ? "5_3" : kind == 13 ? "1_9" : "150_10_20/Label");
    row.setFlag = 100 + kind;
    row.clearFlag = kind == 4 ? 720 : -1;
    row.requiredFlag = kind == 9 ? -5 : -1;
  }
  // These two rows repeat the numbers 7 and 11 that the loop has already used, adding a far too
  // large flag and a text that starts with its separator.
  events.Add(7, 7, 1, "item0").setFlag = 100000;
  events.Add(11, 11, 1, "x").text2[0] = '_';
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("every-kind", Join(map.Bytes(), events.Bytes()));
  FieldEventWriter far;
  hgtools::SetText(far.Add(1, 11, 1).text2, "2147483647_-2147483648");
  far.Add(1, 12, 1, "99999999999").parameter = -7;
  far.Add(1, 5, 1, "-2147483648");
  far.Add(1, 6, 1, "2147483647");
  seeds.emplace_back("far-values", Join(hgtools::TileMapWriter(1, 1).Set(0, 0, 0, 1).Bytes(), far.Bytes()));
  return seeds;
}

CDoriZemra* g_root = nullptr;
CDoriField* g_field = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = fuzzroot::MakeRoot();
  g_root->SetQuestFlags(CDoriZemra::kQuestTimerOn, true);
  g_field = new CDoriField();
  // The field is never run through Init here, so the root it works on has to be set by hand.
  g_field->root = g_root;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t mapSize = 0;
  // The cast comes before the shift because a byte would otherwise be promoted to int, and a high
  // byte moved up by 24 could overflow it.
  for (int i = 0; i < 4; ++i) mapSize |= static_cast<uint32_t>(data[i]) << (8 * i);
  // Clamps the stated length to what follows it, so both parts stay inside the input. With 104
  // bytes and a stated length of 1000, the map gets 100 bytes and the event table none.
  mapSize = std::min<uint32_t>(mapSize, static_cast<uint32_t>(size - 4));
  CMapChip* map = g_root->CurrentMap();
  map->Release();
  if (!map->Read(std::span(data + 4, mapSize), "fuzz map")) return 0;
  CCscvTable& events = g_root->tables[CDoriZemra::kFieldEventSlot];
  events.Release();
  // The payload has to be in the table before LoadChecked, which then judges it against the record
  // size and tag.
  fuzzseeds::HoldPayload(events, data + 4 + mapSize, size - 4 - mapSize);
  if (!events.LoadChecked("Fuzz.dat", sizeof(tagCscvFieldEvent), tagCscvFieldEvent::kStructTag)) return 0;
  // The texts ended inside their fields, as the root's loader leaves them.
  for (uint32_t i = 0; i < events.GetNum(); ++i) {
    auto* row = reinterpret_cast<tagCscvFieldEvent*>(events.GetData(i));
    TerminateField(row->text1);
    TerminateField(row->text2);
  }

  CCharDori* hero = g_root->State().ownHero;
  if (hero == nullptr) return 0;
  // Cleared once per input, not per cell, so a flag set by one event can still decide whether a
  // later one runs.
  Global::Existing()->eventFlags->Clear();
  g_field->BuildMinimap();
  int run = 0;
  // Both loops test the count, so the walk stops in the middle of a row too. Cells without an
  // event are skipped and do not count.
  for (int y = 0; y < map->Height() && run < kMaxCellsRun; ++y) {
    for (int x = 0; x < map->Width() && run < kMaxCellsRun; ++x) {
      const int tile = map->GetChip(x, y, 0);
      if (tile < 1) continue;
      ++run;
      cMovableNode* node = hero->GetNode();
      node->SetPos(static_cast<float>(x) * CDoriField::kGrid, static_cast<float>(y) * CDoriField::kGrid);
      node->framesLeft = 0;
      // Each cell starts from the same state, with no last tile, the decision armed again and no
      // battle waiting, so that one event does not hold back the next.
      g_field->lastEventTile[0] = g_field->lastEventTile[1] = -1;
      g_field->decideRearmed = 1;
      g_field->battlePending = 0;
      g_field->RunTileEvents(tile);
      g_field->DrawTileHint();
      // The tile event may have left a battle pending, so this is reset again to let the encounter
      // setup start afresh.
      g_field->battlePending = 0;
      // Uses the node's position as it is now, which the event may have changed from the cell set
      // above.
      g_field->SetupEncounter(node->x, node->y, -1, -1);
      // A warp lands on the map or not at all.
      const float fx = g_root->State().fieldX;
      const float fy = g_root->State().fieldY;
      const float width = static_cast<float>(map->Width()) * CDoriField::kGrid;
      const float height = static_cast<float>(map->Height()) * CDoriField::kGrid;
      // The far edges are exclusive: on a map six cells wide, x may reach up to but not equal six
      // grid steps.
      if (fx < 0.0f || fy < 0.0f || fx >= width || fy >= height) __builtin_trap();
      // Zero lies on any map that has a cell, so a later trap points to the cell just run and not
      // to an old warp.
      g_root->State().fieldX = g_root->State().fieldY = 0.0f;
    }
  }
  return 0;
}

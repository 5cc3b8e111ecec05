// SatanTrigger_Exec: the stage event list's rows of one trigger id - effects, flags, spawns and label reservations.
#include "modes/evillord/events/SatanTrigger.h"

#include <cstdint>
#include <cstring>

#include "modes/dori/root/CEventReserver.h"
#include "modes/dori/root/EventListRecord.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/events/EventTriggerRow.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/util/StringUtil.h"
#include "runtime/util/WholeNumber.h"
#include "world/action/CToviActionEngine.h"

namespace {

// These values are compared with the type field of the event list's rows, so they have to match
// the data.
enum TriggerType : int32_t { kTriggerEffect = 1, kTriggerFlag = 2, kTriggerSpawn = 10, kTriggerReserve = 16 };

constexpr int kTriggerEffectKind = 4;
// Spawn offsets are multiplied by 32 unless text 1 is "VEC": an offset of 2 is 64 units, or just 2
// with "VEC".
constexpr float kTileScale = 32.0f;
// Reserved labels wait on the battle-local flags from 100 up.
constexpr int64_t kReserveFlagBase = 100;
// A spawned unit stays unseen until its fade-in.
constexpr uint32_t kUnseen = 0x00FFFFFFu;

// The whole text must match, case included. Both must be terminated, which SatanTrigger_Exec sees
// to before it hands a row on.
bool TriggerTextIs(const char* text, const char* word) { return std::strcmp(text, word) == 0; }

// Works in two ways. "Target" puts one unit from the unit table at the row's own coordinates and
// ignores the count and the firing position; other rows spawn count units at an offset from (x,
// y).
void TriggerSpawn(CSatanBattle* battle, const tagCscvEventList& row, float x, float y) {
  if (battle == nullptr) return;
  // A value of 0 or less means one unit.
  const int count = row.value[3] > 0.0f ? Whole(row.value[3]) : 1;
  const int32_t unitId = Whole(row.value[2]);
  if (TriggerTextIs(row.text1, "Target")) {
    if (unitId >= CSatanBattle::kFirstUnspawnableUnit || battle->unitTable == nullptr || battle->engine == nullptr)
      return;
    UnitRecord* unit = battle->unitTable->FindUnit(unitId);
    if (unit == nullptr) return;
    // A record without hit points is given 1 before the engine spawns from it. The write goes
    // through the pointer into the record that FindUnit returned.
    if (unit->maxHp <= 0) unit->maxHp = 1;
    battle->engine->SpawnAt(unit, ParseInt32(row.text2), row.value[0], row.value[1]);
    return;
  }
  const float scale = TriggerTextIs(row.text1, "VEC") ? 1.0f : kTileScale;
  for (int n = 0; n < count; ++n) {
    // With x 100 and an offset of 2 the unit stands at 100 + 32 * 2 = 164. The units of one row
    // are all spawned at the same spot.
    ActionActor* spawned = battle->SpawnCounted(unitId, x + scale * row.value[0], y + scale * row.value[1]);
    // No actor to be had: neither are the rest.
    if (spawned == nullptr) return;
    if (spawned->drawable != nullptr) spawned->drawable->packet.SetColour(kUnseen);
  }
}

void TriggerReserve(CSatanBattle* battle, const tagCscvEventList& row) {
  if (battle == nullptr || battle->reserver == nullptr) return;
  // Ids from data: the reserver refuses an index outside its 32 and a flag outside the set.
  const int64_t id = row.id;
  // Id 5 reserves index 4 on flag 105. The sums are made in 64 bits and then clamped, so an id at
  // either end of the 32-bit range cannot overflow.
  battle->reserver->Reserve(ClampToInt32(id - 1), ClampToInt32(id + kReserveFlagBase), row.text1);
}

}  // namespace

void SatanTrigger_Exec(CSatanZemra* root, CSatanBattle* battle, int32_t triggerId, ActionActor* actor, float x,
                       float y) {
  if (root == nullptr || root->tables == nullptr) return;
  const CCscvTable& table = root->tables[CSatanZemra::kEventListTable];
  // The rows are copied out byte for byte below, so a table with another record size is not read
  // at all.
  if (table.GetRecordSize() != sizeof(tagCscvEventList)) return;
  const uint32_t rows = table.GetNum();
  for (uint32_t i = 0; i < rows; ++i) {
    tagCscvEventList row;
    // Works on a copy, so that ending the texts below does not write into the table.
    std::memcpy(&row, table.GetData(i), sizeof row);
    if (row.id != triggerId) continue;
    row.text1[sizeof row.text1 - 1] = '\0';
    row.text2[sizeof row.text2 - 1] = '\0';
    // The view's texts point into the local row, so they are good only until this pass of the loop
    // ends.
    const EventTriggerRow view{.id = row.id,
                               .type = row.type,
                               .value = {row.value[0], row.value[1], row.value[2], row.value[3]},
                               .text1 = row.text1,
                               .text2 = row.text2};
    // The loop goes on after a match: several rows may share a trigger id, and they run in table
    // order.
    switch (row.type) {
      case kTriggerEffect: EventTrigger_Effect(view, actor, kTriggerEffectKind); break;
      case kTriggerFlag: EventTrigger_Flag(view, actor); break;
      case kTriggerSpawn: TriggerSpawn(battle, row, x, y); break;
      case kTriggerReserve: TriggerReserve(battle, row); break;
      default: break;  // other types do nothing here
    }
  }
}

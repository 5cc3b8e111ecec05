// KnightTrigger_Exec and the area labels: the knight event list's rows of one trigger id (effects, flags, spawns, label reservations).
#include <cstring>

#include "compat/Log.h"
#include "modes/dori/root/CEventReserver.h"
#include "modes/evillord/events/EventTriggerRow.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/events/KnightEvent.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/units/KnightActorCallbacks.h"
#include "runtime/util/StringUtil.h"
#include "runtime/util/WholeNumber.h"
#include "world/action/CToviActionEngine.h"

namespace knighttrigger {

// Trigger effects show in the battle's draw group: in the group rows were
// once spawned in (4) the knight battle would never draw them.
constexpr int kEffectGroup = 6;
constexpr float kTileScale = 32.0f;
constexpr int32_t kFlashBeside = 4;
constexpr int32_t kFirstAreaId = 256;

// A row copied out of the table with its texts ended inside their fields.
struct OwnedRow {
  KNIGHT_EVENTLIST row{};
  EventTriggerRow view;

  explicit OwnedRow(const uint8_t* data) {
    std::memcpy(&row, data, sizeof row);
    row.text1[sizeof row.text1 - 1] = '\0';
    row.text2[sizeof row.text2 - 1] = '\0';
    view = {.id = row.id,
            .type = row.type,
            .value = {row.value[0], row.value[1], row.value[2], row.value[3]},
            .text1 = row.text1,
            .text2 = row.text2};
  }
};

// The event list, or null when its rows are not the knight's.
const CCscvTable* EventList(const CKnightZemra* root) {
  if (root == nullptr || root->tables == nullptr) return nullptr;
  const CCscvTable& table = root->tables[CKnightZemra::kEventListTable];
  if (table.GetNum() == 0 || table.GetRecordSize() != KNIGHT_EVENTLIST::kRecordSize) return nullptr;
  return &table;
}

void Spawn(CKnightBattle* battle, const KNIGHT_EVENTLIST& row, float x, float y) {
  if (battle == nullptr) return;
  const int32_t unitId = Whole(row.value[2]);
  if (unitId >= knightunitid::kFirstUnplaceable) return;
  if (std::strcmp(row.text1, "Target") == 0) {
    CToviActionEngine* engine = battle->engine.get();
    if (engine == nullptr) return;
    const int32_t anchorId = ParseInt32(row.text2);
    // Only the actors there before the row count as anchors: a unit spawned
    // beside its own kind would otherwise fill the engine.
    const uint32_t spawnedBefore = engine->SpawnCount();
    for (int slot = 0; slot < CToviActionEngine::kMaxActors; ++slot) {
      const ActionActor& anchor = engine->Actor(slot);
      if (anchor.active == 0 || anchor.serial >= spawnedBefore || anchor.unit == nullptr ||
          anchor.unit->id != anchorId || anchor.positionNode == nullptr)
        continue;
      KnightBattle_SpawnUnit(battle, unitId, anchor.positionNode->x + row.value[0],
                             anchor.positionNode->y + row.value[1], anchor.lift, kFlashBeside);
    }
    return;
  }
  const int count = row.value[3] > 0.0f ? Whole(row.value[3]) : 1;
  const float scale = std::strcmp(row.text1, "VEC") == 0 ? 1.0f : kTileScale;
  for (int n = 0; n < count; ++n) {
    // No actor to be had (no record, a full engine): neither are the rest.
    if (KnightBattle_SpawnUnit(battle, unitId, x + scale * row.value[0], y + scale * row.value[1], 0.0f, 0) == nullptr)
      return;
  }
}

// A label longer than a reservation holds is cut; said once per battle's rows.
void Reserve(CKnightBattle* battle, const KNIGHT_EVENTLIST& row) {
  if (battle == nullptr || battle->reserver == nullptr) return;
  static bool s_toldCut = false;
  if (std::strlen(row.text1) >= CEventReserver::kLabelSize && !s_toldCut) {
    compat::LogLine("[EVENT] the label \"%s\" of trigger %d is longer than %d characters; it is cut", row.text1, row.id,
                    CEventReserver::kLabelSize - 1);
    s_toldCut = true;
  }
  // The reserver refuses (and logs) an index outside its 32 and a flag outside the set.
  battle->reserver->Reserve(row.id, row.id, row.text1);
}

}  // namespace knighttrigger

void KnightTrigger_Exec(CKnightZemra* root, CKnightBattle* battle, int32_t triggerId, ActionActor* actor, float x,
                        float y) {
  const CCscvTable* table = knighttrigger::EventList(root);
  if (table == nullptr) return;
  const uint32_t rows = table->GetNum();
  for (uint32_t i = 0; i < rows; ++i) {
    const uint8_t* data = table->GetData(i);
    if (data == nullptr) continue;
    int32_t id = 0;
    std::memcpy(&id, data, sizeof id);
    if (id != triggerId) continue;
    const knighttrigger::OwnedRow owned(data);
    switch (owned.row.type) {
      case KNIGHT_EVENTLIST::kEffect: EventTrigger_Effect(owned.view, actor, knighttrigger::kEffectGroup); break;
      case KNIGHT_EVENTLIST::kFlag: EventTrigger_Flag(owned.view, actor); break;
      case KNIGHT_EVENTLIST::kSpawn: knighttrigger::Spawn(battle, owned.row, x, y); break;
      case KNIGHT_EVENTLIST::kReserve: knighttrigger::Reserve(battle, owned.row); break;
      default: break;  // other types do nothing
    }
  }
}

void KnightEvent_ReserveAreaLabels(CKnightZemra* root, CKnightBattle* battle) {
  const CCscvTable* table = knighttrigger::EventList(root);
  if (table == nullptr) return;
  for (uint32_t i = 0, rows = table->GetNum(); i < rows; ++i) {
    const uint8_t* data = table->GetData(i);
    if (data == nullptr) continue;
    const knighttrigger::OwnedRow owned(data);
    if (owned.row.id >= knighttrigger::kFirstAreaId || owned.row.type != KNIGHT_EVENTLIST::kReserve) continue;
    knighttrigger::Reserve(battle, owned.row);
  }
}

// The quest root's event actions: the stage's event list run by id, each row doing one piece of the stage's bookkeeping.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "compat/Log.h"
#include "modes/dori/DoriItemKinds.h"
#include "modes/dori/DoriScreen.h"
#include "modes/dori/DoriText.h"
#include "modes/dori/ObtainDoriItem.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/CEventReserver.h"
#include "runtime/Global.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/WholeNumber.h"
#include "runtime/util/cMovableNode.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CharRecords.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

namespace {

constexpr int kFirstSharedFlag = 100;  // flags below are shared with the other players online
// The effect's place: authored for the 480 x 270 layout, each half scaled on its own.
using dori::kLayoutScale;
constexpr float kAuthoredHalfX = 480.0f;
constexpr float kAuthoredHalfY = 270.0f;
constexpr float kScreenHalfX = 960.0f;
constexpr float kScreenHalfY = 540.0f;
constexpr int kEffectCameraFlag = 1;
constexpr int kEffectLayer = 4;
constexpr int kEventEffectGroup = 0;
// The buffs take the first nine status names; "HP" is the action program's alone.
constexpr int kBuffStatuses = 9;
constexpr const char* kEternalBuff = "ETERNITY";
constexpr int32_t kEternalKey = -1;
constexpr const char* kDeadTile = "Dead";
using dori::kFullWidthBlank;
constexpr int32_t kFlagItemKind = 0;
using dori::kKeyItemKind;
// The step's directions: up, right, down, left.
constexpr int kStepX[] = {0, 1, 0, -1};
constexpr int kStepY[] = {-1, 0, 1, 0};

using dori::Label;

bool InField() { return scenes::LayerHolds(2, kDoriFieldSceneId); }

bool IsHandKind(int32_t kind) { return kind == 1 || kind == 9 || kind == 10; }

// One authored coordinate on the screen: each half of the layout maps onto its half of the screen.
float ScreenCoordinate(float authored, float authoredHalf, float screenHalf) {
  return authored >= authoredHalf ? screenHalf + (authored - authoredHalf) / kLayoutScale : authored / kLayoutScale;
}

// A flag number from data, or -1 (with a log line) when the flag set has no such flag.
int FlagFromData(int32_t flag) {
  if (flag < FlagSet::kFlags) return flag;
  compat::LogLine("event action: flag %d is outside 0..%d; ignored", static_cast<int>(flag), FlagSet::kFlags - 1);
  return -1;
}

}  // namespace

bool CDoriZemra::RunEventActions(int32_t id) { return RunActionsOf(&tables[kEventListSlot], id); }

// The characters hand in their own action table; only an event list is read
// as one, any other table leaves the stage's event list to answer.
void CDoriZemra::RunEventById(CCscvTable* table, int32_t id) {
  const bool eventList = table != nullptr && table->GetRecordSize() == tagCscvEventList::kRecordSize;
  RunActionsOf(eventList ? table : &tables[kEventListSlot], id);
}

bool CDoriZemra::RunActionsOf(CCscvTable* list, int32_t id) {
  if (list == nullptr || list->GetRecordSize() != tagCscvEventList::kRecordSize) return false;
  bool found = false;
  // An action may change the table under the loop (a label, a flag hook);
  // each row is copied, and a vanished row ends the loop.
  for (uint32_t i = 0; i < list->GetNum(); ++i) {
    const uint8_t* bytes = list->GetData(i);
    if (bytes == nullptr) break;
    tagCscvEventList row;
    std::memcpy(&row, bytes, sizeof row);
    if (row.id != id) continue;
    found = true;
    row.text1[tagCscvEventList::kTextSize - 1] = '\0';
    row.text2[tagCscvEventList::kTextSize - 1] = '\0';
    RunEventAction(row);
  }
  return found;
}

void CDoriZemra::RunEventAction(const tagCscvEventList& row) {
  CCharDori* hero = state_.ownHero;
  switch (row.type) {
    case tagCscvEventList::kMessage:
      AddMessage(Label(row.text1), 1);
      AddMessage(Label(row.text2), 0);
      return;
    case tagCscvEventList::kEffect: ActionEffect(row); return;
    case tagCscvEventList::kFlags: ActionFlags(row); return;
    case tagCscvEventList::kItems: ActionItems(row); return;
    case tagCscvEventList::kGold:
      if (hero != nullptr) hero->AddGold(Whole(row.value[0]));
      return;
    case tagCscvEventList::kTile: ActionTile(row, true); return;
    case tagCscvEventList::kShownTile: ActionTile(row, false); return;
    case tagCscvEventList::kCurrentMap: {
      // The maps are 0 to 3; any other number leaves the current map.
      const int map = Whole(row.value[0]);
      if (map >= 0 && map < kMapCount) state_.currentMap = map;
      return;
    }
    case tagCscvEventList::kHp: ActionHp(row); return;
    case tagCscvEventList::kLabel:
      if (row.text1[0] != '\0') StartEventLabel(row.text1);
      return;
    case tagCscvEventList::kBuff: ActionBuff(row); return;
    case tagCscvEventList::kStep: ActionStep(row); return;
    case tagCscvEventList::kRide: ActionRide(row); return;
    case tagCscvEventList::kReserve:
      if (eventReserver != nullptr) eventReserver->Reserve(Whole(row.value[0]), Whole(row.value[1]), row.text1);
      return;
    case tagCscvEventList::kMinimap:
      if (InField()) RefreshMinimap();
      return;
    default:  // tagCscvEventList::kNothing and types past the last
      return;
  }
}

void CDoriZemra::ActionEffect(const tagCscvEventList& row) {
  char copy[tagCscvEventList::kTextSize];
  char work[tagCscvEventList::kTextSize];
  CTextSplitter splitter;
  splitter.SetTextBuf(copy, row.text1, work, sizeof copy, sizeof work);
  const int tokens = splitter.Split("_");
  auto number = [&](int n) { return n < tokens ? std::strtof(splitter.GetToken(n), nullptr) : 0.0f; };
  const float x = ScreenCoordinate(number(0), kAuthoredHalfX, kScreenHalfX);
  const float y = ScreenCoordinate(number(1), kAuthoredHalfY, kScreenHalfY);
  const float height = 2.0f * number(2);
  EffectEntry(kEffectCameraFlag, kEffectLayer, x, y, height, Whole(row.value[2]), kEventEffectGroup, row.value[1],
              row.value[2]);
}

void CDoriZemra::ActionFlags(const tagCscvEventList& row) {
  Global* global = Global::Existing();
  FlagSet* flags = global != nullptr ? global->eventFlags : nullptr;
  const int32_t toSet = Whole(row.value[0]);
  const int32_t toClear = Whole(row.value[1]);
  if (toSet >= 0) {
    if (const int flag = FlagFromData(toSet); flag >= 0) {
      OnEventFlagSet(flag);
      if (flags != nullptr) flags->Set(flag, 1);
      if (state_.online && flag < kFirstSharedFlag) SendFlagControl(flag, true);
    }
  }
  if (toClear >= 0) {
    if (const int flag = FlagFromData(toClear); flag >= 0) {
      if (flags != nullptr) flags->Set(flag, 0);
      if (state_.online && flag < kFirstSharedFlag) SendFlagControl(flag, false);
    }
  }
}

void CDoriZemra::ActionItems(const tagCscvEventList& row) {
  CCscvTable* items = &tables[kItemSlot];
  const int32_t given = Whole(row.value[0]);
  const int32_t taken = Whole(row.value[1]);
  // The gain rule checks the index against the table and the flag set itself.
  if (given >= 0) ObtainDoriItem(nullptr, items, given, state_.ownHero);
  if (taken < 0) return;
  const DoriItemRow* item = ItemRowOf(items, taken);
  if (item == nullptr) {
    compat::LogLine("event action: no item %d to take", static_cast<int>(taken));
    return;
  }
  if (item->kind == kFlagItemKind || item->kind == kKeyItemKind) {
    Global* global = Global::Existing();
    const int flag = FlagFromData(kItemObtainedFlagBase + taken);
    if (flag >= 0 && global != nullptr && global->eventFlags != nullptr) global->eventFlags->Set(flag, 0);
  } else if (IsHandKind(item->kind) && state_.ownHero != nullptr) {
    const DoriItemRow* held = state_.ownHero->GetHeldItem(0);
    if (held != nullptr && held->id == item->id) state_.ownHero->TakeHeldItem(0);
  }
}

void CDoriZemra::ActionTile(const tagCscvEventList& row, bool working) {
  const int x = Whole(row.value[0]);
  const int y = Whole(row.value[1]);
  const int layer = Whole(row.value[2]);
  const auto value = static_cast<uint8_t>(Whole(row.value[3]));
  // The map refuses a missing map, a layer past the sixth and cells outside it.
  if (CMapChip* map = CurrentMap(); map != nullptr) {
    if (working) map->SetWorkingChip(x, y, layer, value);
    map->SetShownChip(x, y, layer, value);
  }
  if (!InField()) return;
  if (CCharDori* hero = state_.ownHero; hero != nullptr) {
    const Vec2 at = hero->GetPos();
    if (Whole(at.x) / kTileSize == x && Whole(at.y) / kTileSize == y) {
      if (std::strcmp(row.text1, kDeadTile) == 0) state_.questState = kQuestDeath;
      AddMessage(Label(row.text2), 0);
      AddMessage("", 0);
    }
  }
  RefreshMinimap();
}

void CDoriZemra::ActionHp(const tagCscvEventList& row) {
  CCharDori* hero = state_.ownHero;
  if (hero == nullptr) return;
  const int32_t maxHp = hero->GetMaxHp();
  int32_t n = Whole(row.value[0]);
  // "%" heals a share of the maximum: 50 at 130 is 65.
  if (row.text1[0] == '%') n = Whole(static_cast<float>(maxHp) / 100.0f * static_cast<float>(n));
  int32_t* hp = hero->GetHpPtr();
  *hp = static_cast<int32_t>(std::clamp<int64_t>(int64_t{*hp} + n, 0, std::max(maxHp, 0)));
}

void CDoriZemra::ActionBuff(const tagCscvEventList& row) {
  if (state_.ownHero == nullptr) return;
  int status = FindStatKeyword(row.text1);
  if (status < 0 || status >= kBuffStatuses) status = 0;
  const bool eternal = row.text1[0] == '\0' || std::strcmp(row.text1, kEternalBuff) == 0;
  state_.ownHero->AddBuff(status, eternal ? kEternalKey : Whole(row.value[1]), Whole(row.value[0]));
}

void CDoriZemra::ActionStep(const tagCscvEventList& row) {
  CCharDori* hero = state_.ownHero;
  if (!InField() || hero == nullptr || hero->IsMoving()) return;
  if (row.text1[0] != '\0') {
    AddMessage(Label(row.text1), 0);
    AddMessage(kFullWidthBlank, 0);
  }
  const int direction = Whole(row.value[0]);
  if (direction < 0 || direction > 3) {
    hero->SetDirection(kFacingDown);
    return;
  }
  hero->SetDirection(direction);
  const float dx = static_cast<float>(kStepX[direction] * kTileSize);
  const float dy = static_cast<float>(kStepY[direction] * kTileSize);
  // The step must not roll an encounter on arrival.
  if (encounterCountdown <= 0) ++encounterCountdown;
  hero->CheckRideAhead(dx, dy);
  if (cMovableNode* node = hero->GetNode(); node != nullptr) node->MoveBy(dx, dy, kStepFrames);
  HoldFieldInput();
}

void CDoriZemra::ActionRide(const tagCscvEventList& row) {
  CCharDori* hero = state_.ownHero;
  if (hero == nullptr) return;
  // Only a ride of that name can be boarded, whatever else shares the name.
  const DoriItemRow* ride = ItemNamed(&tables[kItemSlot], row.text1, sizeof row.text1, kItemKindRide);
  if (ride == nullptr) return;
  hero->BoardRide(ride, Whole(row.value[0]), Whole(row.value[1]), Whole(row.value[2]) != 0);
}

// The quest root's characters: the player heroes by slot, the heroes of members who join, and the companions.
#include <cstdio>

#include "modes/dori/DoriLayers.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/VersusResultRows.h"
#include "modes/dori/root/VersusSession.h"
#include "runtime/scene/SceneRequests.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CharRecords.h"

namespace {

// Companions join battles as characters of this kind, drawn under this flag.
constexpr int32_t kCompanionKind = 2;
constexpr uint32_t kCompanionFlags = 0x10000;

const DoriItemRow* FindItemById(const CCscvTable& items, int32_t id) {
  if (items.GetRecordSize() != sizeof(DoriItemRow)) return nullptr;
  for (uint32_t i = 0; i < items.GetNum(); ++i) {
    const auto* row = reinterpret_cast<const DoriItemRow*>(items.GetData(i));
    if (row->id == id) return row;
  }
  return nullptr;
}

const OBJECT_TBL* FindObjectById(const CCscvTable& objects, int32_t id) {
  if (id == -1) return nullptr;
  int32_t count = 0;
  const OBJECT_TBL* rows = ObjectRows(&objects, &count);
  for (int32_t i = 0; i < count; ++i) {
    if (rows[i].id == id) return &rows[i];
  }
  return nullptr;
}

}  // namespace

CCharDori* CDoriZemra::CreateDori(const char* name, int slot) {
  if (slot < 0 || slot >= kPlayerSlots || playerHeroes[slot] != nullptr) {
    LogLine(ruk::kTrace, "ID[ %d ]", slot);
    return nullptr;
  }
  // The counting heap answers null when it has no room (and logs it).
  // The drawer's owner number is the slot times four.
  CCharDori* hero = new CCharDoriPlayer(&tables[kItemSlot], slot * 4);
  if (hero == nullptr) return nullptr;
  playerHeroes[slot] = hero;
  hero->SetName(name);
  return hero;
}

CCharDori* CDoriZemra::addNewDori(const char* memberName, int playerNumber) {
  LogLine(ruk::kTrace, "addNewDori(%p,%d)", static_cast<const void*>(memberName), playerNumber);
  int slot = 0;
  while (slot < kPlayerSlots && playerHeroes[slot] != nullptr) ++slot;
  if (slot == kPlayerSlots) return nullptr;
  // A member's name is a fixed 16-byte field: it need not end inside it.
  char name[kSavedNameSize + 1] = {};
  if (memberName != nullptr) std::snprintf(name, sizeof name, "%.*s", kSavedNameSize, memberName);
  CCharDori* hero = CreateDori(name, slot);
  if (hero == nullptr) return nullptr;
  hero->drawOrder = state_.ownHero != nullptr ? state_.ownHero->drawOrder : 0;
  hero->playerIndex = playerNumber;
  hero->shown = 0;
  return hero;
}

void CDoriZemra::removeDori(CCharDori* hero) {
  LogLine(ruk::kTrace, "removeDori(%p)", static_cast<void*>(hero));
  // The own hero and the kept one are this machine's, never a member's.
  if (hero == nullptr || hero == state_.ownHero || hero == savedHero) return;
  for (CCharDori*& held : playerHeroes) {
    if (held != hero) continue;
    VersusSession& session = CurrentVersusSession();
    for (int slot = 0; slot < VersusSession::kSlots; ++slot) {
      if (session.SlotHero(slot) == hero) session.SetSlotHero(slot, nullptr);
    }
    // The sub-scene lets go of the hero before it is deleted, and so does a
    // scripted battle fought over the field.
    const int sub = SubSceneId();
    CSeqSkeleton* scene = scenes::SceneOn(dori::kSubSceneLayer, sub);
    for (int layer : {dori::kSubSceneLayer, dori::kOverlayLayer}) {
      for (int id : {kDoriDungeonSceneId, kDoriBattleSceneId}) {
        if (!scenes::LayerHolds(layer, id)) continue;
        if (auto* battle = dynamic_cast<CDoriBattle*>(scenes::SceneOn(layer, id))) battle->RemoveActorOf(hero);
      }
    }
    if (sub == kOnlineClearSceneId || sub == kOnlineErrorSceneId) {
      if (auto* holder = dynamic_cast<VersusResultRowsHolder*>(scene)) RemovePlayerSlot(holder->ResultRows(), hero);
    }
    held = nullptr;
    delete hero;
    return;
  }
}

// The player number of the hero in the local slot; a local record that holds
// no hero (the own hero lives here, not in the record) stands for its slot.
// 0 offline and while this machine holds no slot.
int32_t CDoriZemra::GetMyPlayerNumber() const {
  const VersusSession& session = CurrentVersusSession();
  const int slot = session.LocalSlot();
  if (slot < 0 || slot >= VersusSession::kSlots) return 0;
  const CCharDori* hero = session.SlotHero(slot);
  if (hero == nullptr) return slot;
  return hero->playerIndex >= 0 && hero->playerIndex < kPlayerSlots ? hero->playerIndex : 0;
}

CCharFriend* CDoriZemra::GetFriendChar(int i) {
  return i >= 0 && i < companionCount ? &companions[static_cast<size_t>(i)] : nullptr;
}

void CDoriZemra::CreateCompanions() {
  companions.reset();
  companionCount = 0;
  const CCscvTable& list = tables[kFriendSlot];
  if (list.GetRecordSize() != sizeof(tagFriendTbl) || list.GetNum() == 0) return;
  companionCount = static_cast<int32_t>(list.GetNum());
  companions = std::make_unique<CCharFriend[]>(list.GetNum());
  for (int32_t i = 0; i < companionCount; ++i) {
    const auto* row = reinterpret_cast<const tagFriendTbl*>(list.GetData(static_cast<uint32_t>(i)));
    // A companion whose item or character is missing stays as constructed.
    const DoriItemRow* item = FindItemById(tables[kItemSlot], row->item);
    const OBJECT_TBL* object = item != nullptr ? FindObjectById(tables[kObjectSlot], item->look) : nullptr;
    if (object != nullptr) {
      companions[static_cast<size_t>(i)].Init(kCompanionKind, kCompanionFlags, object, &tables[kActionPatternSlot]);
    }
  }
}

// Test doubles of the hero mode's ports: a battle that records what the action programs ask of it, a quest root
// installed as layer 1's scene, and a hero that records buffs and heals.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"
#include "world/chars/CGeneralChar.h"
#include "world/chars/DoriPorts.h"

namespace charstest {

// Loads a table (an item table, an action table...) from a payload held in
// the table's own list under that file name.
inline bool LoadOwnTable(CCscvTable& table, const char* fileName, const std::vector<uint8_t>& payload) {
  const std::string name(fileName);
  hgtools::ContainerWriter list;
  list.Add(name.substr(0, name.rfind('.')), "", payload);
  table.Storage().Assign(list.Bytes());
  return table.Load(fileName);
}

// An item table of bag items (kind 1) with those names, by index.
inline bool LoadItemTable(CCscvTable& table, std::initializer_list<const char*> names) {
  hgtools::TableWriter rows(sizeof(DoriItemRow));
  for (const char* name : names) {
    DoriItemRow row{};
    hgtools::SetText(row.name, name);
    row.kind = 1;
    rows.AddRecord(row);
  }
  return LoadOwnTable(table, "DoriItemTbl.dat", rows.Bytes());
}

// A battle of one player object and 128 extra slots. Monster entries are
// only keys here: an entry pointer points at the stored key.
class FakeBattle : public DoriBattlePort {
 public:
  struct Created {
    int slot;  // index of the extra slot, -1 for another object
    int side;
    int32_t key;
  };
  struct Knock {
    DoriBattleObject* object;
    float strength;
    float angle;
  };

  FakeBattle() {
    player.inUse = true;
    player.status[kStatSide] = 1;
  }

  // Makes FindEntry answer for that key.
  void AddEntry(int32_t key) { keys_.push_back(key); }
  // The character each created object gets (none by default).
  std::function<CCharacterSkeleton*(int32_t key)> makeCharacter;

  DoriBattleObject* PlayerObject() override { return &player; }
  DoriBattleObject* ExtraObject(int i) override { return i >= 0 && i < kExtraObjects ? &extras[i] : nullptr; }
  DoriBattleObject* GetFreeObject() override {
    for (DoriBattleObject& object : extras) {
      if (!object.inUse) return &object;
    }
    return nullptr;
  }
  const DoriMonsterEntry* FindEntry(int32_t key) override {
    for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) {
      if (*it == key) return reinterpret_cast<const DoriMonsterEntry*>(&*it);
    }
    return nullptr;
  }
  void CreateObject(DoriBattleObject* slot, int side, const DoriMonsterEntry* entry) override {
    const int32_t key = *reinterpret_cast<const int32_t*>(entry);
    *slot = DoriBattleObject{};
    slot->inUse = true;
    slot->status[kStatSide] = side;
    if (makeCharacter) slot->character = makeCharacter(key);
    created.push_back({IndexOf(slot), side, key});
  }
  void PlaceActor(DoriBattleObject* object) override { placed.push_back(object); }
  void KnockBack(DoriBattleObject* object, float strength, float angle) override {
    knocks.push_back({object, strength, angle});
  }

  int IndexOf(const DoriBattleObject* object) const {
    for (int i = 0; i < kExtraObjects; ++i) {
      if (&extras[i] == object) return i;
    }
    return -1;
  }
  // An extra object in use on that side at (x, y).
  DoriBattleObject& Extra(int i, int side, float x, float y) {
    extras[i] = DoriBattleObject{};
    extras[i].inUse = true;
    extras[i].status[kStatSide] = side;
    extras[i].x = x;
    extras[i].y = y;
    return extras[i];
  }

  DoriBattleObject player;
  std::array<DoriBattleObject, kExtraObjects> extras{};
  std::vector<Created> created;
  std::vector<DoriBattleObject*> placed;
  std::vector<Knock> knocks;

 private:
  std::vector<int32_t> keys_;
};

// The hero mode's root as a scene: it records messages, events, flags and
// item gains. Install it with QuestRootStage.
class FakeQuestRoot : public CSeqSkeleton, public DoriQuestRoot {
 public:
  struct Message {
    std::string text;
    int kind;
    bool operator==(const Message&) const = default;
  };

  DoriRootState& State() override { return state; }
  void AddMessage(const char* text, int kind) override { messages.push_back({text, kind}); }
  void ClearMessageWindow() override { ++clears; }
  bool RunEventActions(int32_t id) override {
    eventActions.push_back(id);
    return true;
  }
  void RunEventById(CCscvTable*, int32_t id) override { eventsById.push_back(id); }
  void SendFlagControl(int flag, bool on) override { flagsSent.emplace_back(flag, on); }
  void RefreshStatusDisplay() override { ++refreshes; }
  bool EventsBusy() override { return busy; }
  bool IsOwnHero(const CCharacterSkeleton* character) override {
    return character != nullptr && character == ownHeroCharacter;
  }
  int ObtainItem(int32_t*, CCscvTable*, int itemIndex, CCharDori*) override {
    obtained.push_back(itemIndex);
    return obtainResult;
  }

  DoriRootState state;
  const CCharacterSkeleton* ownHeroCharacter = nullptr;
  int obtainResult = 1;
  bool busy = false;
  std::vector<Message> messages;
  std::vector<int32_t> eventActions;
  std::vector<int32_t> eventsById;
  std::vector<std::pair<int, bool>> flagsSent;
  std::vector<int> obtained;
  int clears = 0;
  int refreshes = 0;
};

// Puts the fake root into layer 1 of the game state's scene layers (made when
// missing) as the scene of that id: the hero mode's root scene by default.
// The layer owns the root from then on.
inline FakeQuestRoot* InstallQuestRoot(Global& global, int sceneId = kDoriRootSceneId) {
  if (global.seqManager == nullptr) global.seqManager = new CSeqManagerMeta();
  auto* root = new FakeQuestRoot();
  CSeqManager& layer = global.seqManager->Layer(1);
  delete layer.scene;
  layer.scene = root;
  layer.currentSceneId = sceneId;
  return root;
}

// For tests that need no more of the game state: the root installed in a
// fresh game state, which goes with the stage.
class QuestRootStage {
 public:
  explicit QuestRootStage(int sceneId = kDoriRootSceneId) : root(InstallQuestRoot(*Global::GetInstance(), sceneId)) {}
  ~QuestRootStage() { Global::DeleteInstance(); }
  QuestRootStage(const QuestRootStage&) = delete;
  QuestRootStage& operator=(const QuestRootStage&) = delete;

  FakeQuestRoot* root;
};

// A hero as the action programs see it: a character that takes buffs and heals.
class FakeBuffHero : public CGeneralChar, public DoriBuffTarget {
 public:
  struct Buff {
    int stat;
    int duration;
    int amount;
    bool operator==(const Buff&) const = default;
  };
  void AddBuff(int stat, int duration, int amount) override { buffs.push_back({stat, duration, amount}); }
  void Heal(int amount) override { heals.push_back(amount); }

  std::vector<Buff> buffs;
  std::vector<int> heals;
};

}  // namespace charstest

// What the characters ask of the hero mode: its root scene and its battle, seen through narrow interfaces so the world layer does not depend on the mode.
#pragma once

#include <cstdint>

class CCharacterSkeleton;
class CCharDori;
class CCscvTable;
class CGameTimer;
class CMapChip;
class CTileFlash;
class CUnrealTimeTable;
struct DoriMonsterEntry;

// The root scene's scene id; the characters find the root as layer 1's scene
// while that layer runs this id.
constexpr int kDoriRootSceneId = 15;
// Sub-scenes of the mode that the characters look for in layers 2 and 3.
constexpr int kDoriFieldSceneId = 32;
constexpr int kDoriDungeonSceneId = 34;
constexpr int kDoriBattleSceneId = 35;

// Whether scene layer `layer` currently runs the scene `sceneId`.
bool DoriLayerRuns(int layer, int sceneId);

// A battle participant as the action programs see it.
struct DoriBattleObject {
  bool inUse = false;
  int32_t state = 0;  // 0 and 1 active, 2 defeated, 3 removed
  CCharacterSkeleton* character = nullptr;
  int32_t status[12] = {};  // [0] HP, [7] attribute bits, [8] side
  float x = 0.0f;
  float y = 0.0f;
  uint32_t flags = 0;  // bit 0 alternate movement speed, bit 1 periodic damage
};

constexpr uint32_t kBattleFlagAltSpeed = 0x1;
constexpr uint32_t kBattleFlagPeriodicDamage = 0x2;

// The hero battle as its objects' action programs drive it.
class DoriBattlePort {
 public:
  static constexpr int kExtraObjects = 128;

  virtual ~DoriBattlePort() = default;
  virtual DoriBattleObject* PlayerObject() = 0;
  // Extra object i (0 to 127), in use or not; null outside that range.
  virtual DoriBattleObject* ExtraObject(int i) = 0;
  virtual DoriBattleObject* GetFreeObject() = 0;
  // The last monster entry whose key equals key, or null.
  virtual const DoriMonsterEntry* FindEntry(int32_t key) = 0;
  // Makes a battle object of that side from a monster entry in the slot.
  virtual void CreateObject(DoriBattleObject* slot, int side, const DoriMonsterEntry* entry) = 0;
  // Puts a new actor at its start position.
  virtual void PlaceActor(DoriBattleObject* object) = 0;
  virtual void KnockBack(DoriBattleObject* object, float strength, float angleRadians) = 0;
};

// A character whose status the action programs can raise for a while or heal
// (the heroes); the proximity action finds it by dynamic_cast.
class DoriBuffTarget {
 public:
  virtual ~DoriBuffTarget() = default;
  // stat: a status keyword index 0-8 (MAXHP ... KIND); duration in frames.
  virtual void AddBuff(int stat, int duration, int amount) = 0;
  virtual void Heal(int amount) = 0;
};

// The hero mode's status and equipment window, owned by the hero while open.
class DoriStatusWindowPort {
 public:
  virtual ~DoriStatusWindowPort() = default;
  virtual void Open(CCharDori* hero, int argument, CCscvTable* itemTable) = 0;
  // Releases its sprites and its button guide; the hero then deletes it.
  virtual void Close() = 0;
};

using DoriStatusWindowFactory = DoriStatusWindowPort* (*)();
// Installed by the hero mode; without one the hero opens no window.
void SetDoriStatusWindowFactory(DoriStatusWindowFactory factory);
DoriStatusWindowPort* MakeDoriStatusWindow();

// The fields of the hero mode's root that the characters read and write.
struct DoriRootState {
  CCscvTable* itemTable = nullptr;
  CGameTimer* questTimer = nullptr;
  CCharDori* ownHero = nullptr;
  bool online = false;
  CTileFlash* tileFlash = nullptr;
  CMapChip* maps[4] = {};
  int currentMap = 0;
  int levelMark = 0;
  uint8_t hud = 0;
  uint8_t control = 0;
  int32_t questState = 0;
  float fieldX = 0.0f;  // the hero's field position kept while another scene runs
  float fieldY = 0.0f;
  uint8_t blockBoarding = 0;
  uint8_t boardingByte = 0;  // cleared with the skip counter when boarding is allowed
  CUnrealTimeTable* events[2] = {};
  // Frames of the event-skip hint; every label start and boarding clears it.
  int32_t skipCounter = 0;
  int32_t playerNumber = 0;
};

// The hero mode's root scene (scene 15 on layer 1) as the characters use it.
class DoriQuestRoot {
 public:
  virtual ~DoriQuestRoot() = default;

  // The root while layer 1 runs scene 15, else null.
  static DoriQuestRoot* Find();

  virtual DoriRootState& State() = 0;
  CMapChip* CurrentMap();

  // Appends a line to the quest's message log; kinds 1 and 10 also show it.
  virtual void AddMessage(const char* text, int kind) = 0;
  virtual void ClearMessageWindow() = 0;
  // Runs the event actions of the id; whether any action had it.
  virtual bool RunEventActions(int32_t id) = 0;
  virtual void RunEventById(CCscvTable* table, int32_t id) = 0;
  virtual void SendFlagControl(int flag, bool on) = 0;
  virtual void RefreshStatusDisplay() = 0;
  // Whether either stage event table is busy.
  virtual bool EventsBusy() = 0;
  // Whether the character is this player's own hero (State().ownHero).
  virtual bool IsOwnHero(const CCharacterSkeleton* character) = 0;
  // The item gain of the hero mode: 0-6 as the shop and the pick-ups report it.
  virtual int ObtainItem(int32_t* gold, CCscvTable* itemRows, int itemIndex, CCharDori* hero) = 0;

  // Clears the skip counter and starts the label in both stage event tables,
  // skipping a missing one; the root starts it as its own event script does.
  virtual void StartLabel(const char* name);
  // A character took the action pattern: its pictures and the items its
  // chests give are made ready once. A null table is the root's object table.
  virtual void PreloadActionPattern(CCscvTable* /*objects*/, int32_t /*id*/) {}
};

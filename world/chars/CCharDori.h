// CCharDori: the player character of every mode, with its status, levels, equipment, pocket, gold, mount, drawing and network command queue.
#pragma once

#include <cstdint>

#include "foundation/Core.h"
#include "runtime/util/Geometry.h"
#include "world/chars/CGeneralChar.h"
#include "world/chars/CharRecords.h"
#include "world/chars/DoriPorts.h"

class CCscvTable;
class CDrawDori;
class CRideObject;
class DoriStatusWindowPort;
struct FlagSet;
struct StageRecord;
struct tagCscvBallance;

// Equipment parts in index order.
enum DoriPartIndex : int {
  kPartHead = 0,
  kPartBody = 1,
  kPartFoot = 2,
  kPartRightHand = 3,
  kPartLeftHand = 4,
  kPartRide = 5,
  kPartCount = 6,
  kWornParts = 5,  // the parts that carry status (the ride's come from the mount)
};

// The seven status values an item, a part and a modifier carry, in block order.
constexpr int kDoriStatValues = 7;  // MAXHP, ATK, DEF, WEIGHT, SPEED, HIT, DODGE

// One equipped item: a copy of its row's values.
struct DoriPart {
  int32_t item = -1;  // -1: the empty ride
  char name[64] = {};
  int32_t look = 0;
  int32_t status[kDoriStatValues] = {};
  int32_t attribute = 0;  // an attribute bit number
  int32_t reserved[4] = {};
  int32_t value = 0;  // the item value: a ride's tile mask, equipment's effect id
};

// A temporary status modifier.
struct DoriBuff {
  static constexpr int kAmounts = 9;  // the seven values, ATTRIBUTE (a bit number, 0 none) and KIND
  int32_t active = 0;
  int32_t duration = 0;  // frames left; -1 never ends
  int32_t amounts[kAmounts] = {};
};

// One command received from a peer; its words are the online battle's to read.
struct DoriNetCommand {
  int32_t words[7] = {};
};
static_assert(sizeof(DoriNetCommand) == 28);

// The comparison of an item with the equipped one, as the menus show it.
struct DoriCompareResult {
  int32_t diff = 0;                      // the single difference the menu writes out
  int32_t diffs[kDoriStatValues] = {};  // new - equipped, MAXHP ... DODGE
  uint32_t flags = 0;
  int32_t itemId = 0;
  uint8_t highlight = 0;
};

// Flag bits of a comparison: higher, lower and equal per stat, the classic
// look's speed classes and the new item's attribute.
namespace DoriCompare {
constexpr uint32_t kAtkUp = 0x1, kAtkDown = 0x2, kAtkSame = 0x4;
constexpr uint32_t kDefUp = 0x8, kDefDown = 0x10, kDefSame = 0x20;
constexpr uint32_t kSpeedUp = 0x40, kSpeedDown = 0x80, kSpeedSame = 0x100;
constexpr uint32_t kHitUp = 0x200, kHitDown = 0x400, kHitSame = 0x800;
constexpr uint32_t kDodgeUp = 0x1000, kDodgeDown = 0x2000, kDodgeSame = 0x4000;
constexpr uint32_t kWeightUp = 0x20000, kWeightDown = 0x8000, kWeightSame = 0x10000;
constexpr uint32_t kMaxHpUp = 0x1000000, kMaxHpDown = 0x2000000, kMaxHpSame = 0x4000000;
constexpr uint32_t kClassFast = 0x8000, kClassMiddle = 0x10000, kClassSlow = 0x20000;
constexpr uint32_t kAttributeFirst = 0x40000;  // shifted left by the attribute number 0-5
}  // namespace DoriCompare

// Where the status window draws the hero's figure.
struct DoriFigurePos {
  float x = 0.0f;
  float y = 0.0f;
  int32_t depth = 0;
};

// What the hero mode keeps for a battle the hero takes part in.
struct DoriBattleEntry {
  int32_t battleId = 0;
  uint8_t kind = 0;
  int16_t monsterTeam = 0;
  uint8_t participants = 0;  // one bit per player
};

// The achievement unlock the Steam layer installs; without one nothing unlocks.
using DoriAchievementHook = void (*)(int achievementId);

class CCharDori : public CGeneralChar, public ruk::Core, public DoriBuffTarget {
 public:
  enum Kind : int32_t { kHero = 0, kEvilLord = 1, kPrincess = 2, kKnight = 3 };

  static constexpr int kOwnedListSize = 64;
  // The balance table's row of the speed limits.
  static constexpr int kRowSpeedLimits = 31;
  static constexpr int kPocketSize = 3;
  static constexpr int kBuffCount = 8;
  static constexpr int32_t kGoldMax = 99999;
  static constexpr int32_t kStatMax = 999;
  static constexpr uint32_t kDefaultPassMask = 0x51FC;
  static constexpr int32_t kFieldSceneId = 32;
  static constexpr int kNetQueueCapacity = 64;
  static constexpr int32_t kNoDefaultItem = -1;
  // The default item of parts 0-4 (head, body, foot, right hand, left hand).
  static constexpr int32_t kDefaultItems[kWornParts] = {127, 159, 191, 95, 223};
  // The item whose equipping unlocks an achievement, and that achievement.
  static constexpr int32_t kAchievementItem = 234;
  static constexpr int kAchievementId = 16;
  // The name of the empty ride part.
  static constexpr const char* kNoItemName = "なし";

  // kinds 1-3 come through the mode subclasses; kind 0 without a table is a
  // hero shown outside play.
  CCharDori(CCscvTable* itemTable, int32_t kind);
  ~CCharDori() override;  // 72

  // The two bases both name these; the character's own are meant.
  using CCharacterSkeleton::SetName;
  using CCharacterSkeleton::GetName;

  // Overrides of the skeleton, in slot order.
  void Update() override;                                          // 4
  void Place() override;                                           // 5
  void DrawShadowAtGround(float groundY) override;                 // 7
  void DrawShadowHere() override;                                  // 8
  void SetExp(int32_t total) override;                             // 25
  // Experience through the hero's own cap (the skeleton's adds without one).
  int32_t AddExp(int32_t n) override;                              // 27
  void AddGold(int32_t n) override;                                // 30
  int32_t GetMaxHp() override;                                     // 31
  void SetDirection(int32_t direction) override;                   // 44
  int32_t GetRideId() override;                                    // 60
  int32_t GetCategory() override;                                  // 64
  bool OnHit(int32_t* hpCounter, int32_t kind, int32_t large) override;  // 73
  int32_t GetEquipItem(int part) override;                         // 75
  const DoriItemRow* GetPocketItem(int index) override;            // 76

  // Added operations, slots 93 to 151.
  virtual void DrawStatusFigure(const DoriFigurePos& position);                         // 93
  virtual void EquipFromList();                                                         // 94
  virtual void UpdateRide();                                                            // 95
  virtual int32_t GetExpForLevel(int32_t n);                                            // 96
  virtual void AnimateSpecial();                                                        // 97
  virtual void EquipBest(const FlagSet* owned, int part, int key, int secondKey);       // 98
  virtual void Setup(int32_t id);                                                       // 99
  virtual void ResetForNewGame();                                                       // 100
  virtual void UpdateExpGauge();                                                        // 101
  virtual void SetActionTable(CCscvTable* table);                                       // 102
  virtual void BoardRide(const DoriItemRow* row, int32_t tileX, int32_t tileY, bool board);  // 103
  virtual void PrintDebugStatus();                                                      // 104
  virtual void AddExpCapped(int32_t n);                                                 // 105
  virtual bool EquipItem(int32_t item);                                                 // 106
  virtual bool SetEquip(int part, int32_t item);                                        // 107
  virtual const DoriItemRow* SetEquipByName(int part, const char* name);                // 108
  virtual void CalcStatus();                                                            // 109
  virtual void UpdateSpeedClass();                                                      // 110
  virtual void SetLevel(int32_t n);                                                     // 111
  virtual bool IsLargeRide();                                                           // 112
  virtual DoriPart* GetPart(int part);                                                  // 113
  virtual CDrawDori* GetDrawDori();                                                     // 114
  virtual void SetStageFlag(bool on);                                                   // 115
  virtual bool GetStageFlag();                                                          // 116
  virtual float GetMoveA();                                                             // 117
  virtual float GetMoveB();                                                             // 118
  virtual float GetWalkSpeed();                                                         // 119
  virtual int32_t GetMarkOffsetX();                                                     // 120
  virtual int32_t GetMarkOffsetY();                                                     // 121
  virtual CCscvTable* GetItemTable();                                                   // 122
  virtual float GetRideHeight();                                                        // 123
  virtual void CompareEquip(const DoriItemRow* row, DoriCompareResult* result);         // 124
  virtual void CompareEquipSummary(const DoriItemRow* row, DoriCompareResult* result);  // 125
  virtual void ShowStatChange(float x, float y, int32_t depth, const DoriCompareResult* result,
                              float lineStep);                                          // 126
  virtual void SetPocketItem(int index, const DoriItemRow* row);                        // 127
  virtual const DoriItemRow* SetPocketItemByName(int index, const char* name);          // 128
  virtual const DoriItemRow* SetPocketItemByIndex(int index, int32_t item);             // 129
  virtual void InsertPocketItem(int index, const DoriItemRow* row);                     // 130
  virtual const DoriItemRow* InsertPocketItemByName(int index, const char* name);       // 131
  virtual const DoriItemRow* InsertPocketItemByIndex(int index, int32_t item);          // 132
  virtual const DoriItemRow* TakePocketItem(int index);                                 // 133
  virtual int32_t GetTableSlot();                                                       // 134
  virtual void SetTableSlot(int32_t value);                                             // 135
  virtual void UpdateField();                                                           // 136
  virtual void PlaceField();                                                            // 137
  virtual void UpdateBattle();                                                          // 138
  virtual void PlaceBattle();                                                           // 139
  virtual void UpdateMenu();                                                            // 140
  virtual void PlaceMenu();                                                             // 141
  virtual int32_t* GetBaseStatus();                                                     // 142
  void Heal(int32_t n) override;                                                        // 143
  void AddBuff(int stat, int32_t duration, int32_t amount) override;                    // 144
  virtual void StartRobbedEvent();                                                      // 145
  virtual DoriBuff* GetBuffRecord();                                                    // 146
  virtual void StoreEquipment(StageRecord* record);                                     // 147
  virtual bool RestoreEquipment(StageRecord* record, bool force, bool best);            // 148
  virtual int32_t GetPortrait(Vec2* out, int player);                                   // 149
  virtual void ApplyEquipLook();                                                        // 150
  virtual void UpdateDrawDori();                                                        // 151

  // --- Operations outside the slot table ---
  // Levels k more: growth added, status recomputed.
  void LevelUp(int32_t k);
  // CalcStatus, then the quest root's status display.
  void RefreshStatus();
  void ClearBuffs();
  // One frame of the modifiers' durations (frozen while the quest timer stops).
  void TickBuffs();
  // The owned-item lists of parts 0-4; returns the number of items listed.
  int BuildOwnedLists();
  const DoriItemRow* GetOwnedItem(int part, int position) const;
  int GetOwnedCount(int part) const;
  int GetRideState();
  bool CheckRidePassable(int32_t tileKind, int32_t* outDismount, float dx, float dy);
  bool CheckRideTile(float dx, float dy);
  // The ride check on the collision tile (dx, dy) away, with no dismount
  // request: a move the script makes lands a mount that cannot go there.
  void CheckRideAhead(float dx, float dy);
  void GetOff(bool placeRide);
  void OpenStatusWindow(int32_t argument);
  void CloseStatusWindow();
  // 0, or -1 when the queue is full (the record is dropped).
  int PushNetCommand(const DoriNetCommand& command);
  // False with a zeroed record when the queue is empty.
  bool PopNetCommand(DoriNetCommand* out);
  int NetCommandCount() const { return netCount; }
  // Row i of the hero's item table, or null (no table, outside it).
  const DoriItemRow* ItemRow(int32_t item) const;
  const DoriItemRow* FindItemRow(const char* name) const;
  int32_t Kind() const { return kind; }

  static void SetAchievementHook(DoriAchievementHook hook);

  // --- The names the hero mode uses for the same operations ---
  DoriPart* GetEquipRecord(int part) { return GetPart(part); }
  int32_t GetEquipEffect(int part) { return GetEquipItem(part); }
  void StoreStageEquipment(StageRecord* record) { StoreEquipment(record); }
  bool RollbackEquipment(StageRecord* record, bool force, bool choose) {
    return RestoreEquipment(record, force, choose);
  }
  void CompareShopItem(const DoriItemRow* row, DoriCompareResult* view) { CompareEquipSummary(row, view); }
  void UpdateLevelUp() { UpdateExpGauge(); }
  void SetExpForLevel(int32_t n) { SetLevel(n); }
  int32_t* GetPartRecord() { return GetBaseStatus(); }
  const DoriItemRow* GetHeldItem(int i) { return GetPocketItem(i); }
  void SetHeldItem(int i, const DoriItemRow* row) { SetPocketItem(i, row); }
  const DoriItemRow* SetHeldItemByIndex(int i, int32_t item) { return SetPocketItemByIndex(i, item); }
  const DoriItemRow* SetHeldItemByName(int i, const char* name) { return SetPocketItemByName(i, name); }
  const DoriItemRow* TakeHeldItem(int i) { return TakePocketItem(i); }
  void StepAnimation() { UpdateField(); }
  void StepWalkAnimation() { UpdateBattle(); }
  void StepTownAnimation() { UpdateMenu(); }
  float GetMoveSpeed() { return GetMoveA(); }
  float GetStepFrames() { return GetMoveB(); }
  int32_t GetSpriteOffset() { return GetMarkOffsetX(); }
  int32_t GetHalfWidth() { return GetMarkOffsetY(); }
  int32_t GetMountKind() { return GetRideId(); }
  bool ContinueDash(int32_t* hp, int32_t mountKind, int32_t fieldFlag) { return OnHit(hp, mountKind, fieldFlag); }
  void Draw() { Place(); }
  void StartLowTimeEvent() { StartRobbedEvent(); }
  // The figure the hero shows (motionState: 0 field, 2 battle, 3 town); a
  // change starts its animation from the first frame.
  // The hero balance value of row, column 1-4 (0 outside the table or without a game state).
  static float Balance(int row, int column);
  static constexpr int32_t kMotionField = 0;
  static constexpr int32_t kMotionBattle = 2;
  static constexpr int32_t kMotionTown = 3;
  void SetAnimationMode(int32_t mode);
  // Makes the drawer compose the worn parts again at the next part update.
  void RefreshDraw();
  void SetTrump(bool on) { trump = on ? 1 : 0; }
  bool HasTrump() const { return trump != 0; }
  bool IgnoresSlowTiles() const { return ignoreSlowTiles != 0; }

  // --- Fields ---
  int32_t selectedPart = 0;
  int32_t listCursor[kPartCount] = {};
  CCscvTable* itemTable = nullptr;
  CDrawDori* drawDori = nullptr;  // owned
  int32_t kind = kHero;
  DoriStatusWindowPort* statusWindow = nullptr;  // owned while open
  uint8_t savedHud = 0;
  int32_t base[kStatCount] = {};  // unit values; [9]-[11] the pocket as item + 1
  int32_t growth[kDoriStatValues] = {};
  DoriBuff buffs[kBuffCount] = {};
  float expShown = 0.0f;
  int32_t expLevelStart = 0;
  int32_t equipWeight = 0;
  bool listAllItems = false;
  int32_t expBase = 0;
  int32_t expStep = 0;
  int32_t expMax = 0;
  bool largeRide = false;
  bool stageFlag = false;
  float moveA = 0.0f;
  float moveB = 0.0f;
  float frameSize = 16.0f;
  DoriPart parts[kPartCount] = {};
  int32_t tableValue = -1;
  int32_t ownedItems[kPartCount][kOwnedListSize] = {};  // item indices
  int32_t ownedCount[kPartCount] = {};
  bool riding = false;
  CRideObject* ride = nullptr;  // owned
  uint32_t passMask = kDefaultPassMask;
  int32_t sceneId = kFieldSceneId;
  int32_t drawOrder = 0;  // the own player's number: that figure is lifted
  int32_t maxHp = 50;
  int32_t category = 1;
  int32_t hitFlash = 0;   // the dash marker
  bool debugStatus = false;
  int32_t playerIndex = 0;
  int32_t fieldTileX = 0;  // also the network tile position in versus play
  int32_t fieldTileY = 0;
  uint8_t fieldStateByte = 0;
  uint16_t fieldStateCounter = 0;
  uint8_t fieldStateFlag = 0;
  int32_t drawSlot = -1;  // the figure texture id; -1 draws through the drawer
  int32_t motionState = 0;  // 2 the battle figure, 3 the town figure
  int32_t ownerNumber = 0;
  // Kept for the hero mode, which alone gives them meaning.
  float rideRate = 1.0f / 120.0f;
  int32_t walkTick = 0;
  uint8_t shown = 0;
  uint8_t present = 0;
  uint8_t hostile = 0;
  uint8_t inBattle = 0;
  int32_t townArea = 0;  // the town a versus player walks in, as it reports it
  int16_t safetyCount = 0;
  uint8_t blink = 0;
  DoriBattleEntry battle;
  int32_t lastBattleId = 0;
  int32_t role = 0;
  uint8_t sideFlag = 0;
  int32_t netMode = 0;  // 2 while in battle
  float netMotion[2] = {};
  uint8_t trump = 0;
  uint8_t ignoreSlowTiles = 0;

 protected:
  // The player form's constructor: kind 0 with its drawer's owner number.
  CCharDori(CCscvTable* itemTable, int32_t kind, int32_t ownerNumber);

  // The level-up banner: message, sound, label and the two effects with their values.
  void AnnounceLevelUp(int32_t oldLevel, int32_t newLevel, int32_t firstValue, int32_t secondValue);
  // Levels from exp after the shown value completed one; returns the old level.
  int32_t CatchUpLevels();
  // The shared level-up check; the mode characters pass 0 for the effect values.
  void RunExpGauge(bool heroValues);
  // The animation step, the look, the mount and the drawer's frame.
  void StepFrames(bool moving, bool special);
  void StepFrameCounters();
  // The drawer's moving pose: a moving node, or always on the large mount.
  bool MovingPose();
  void PlaceThroughDrawer(float x, float y, bool shadow);
  // The composed figure as one sprite: the field picture from the figure
  // texture (drawSlot), the battle picture from the drawer's battle picture.
  void PlaceFigure(float x, float y, bool battlePicture);
  void SetEquipLookFacing(int32_t direction);
  void SetEmptyRide();
  // Dismounts on the spot: ride part emptied, status recomputed.
  void LeaveMount();
  // Base status, growth and the EXP curve from the hero balance table.
  void LoadBaseStatus();
  void LoadGrowth();
  void LoadExpCurve();
  // The EXP the current level needs to the next one.
  int32_t LevelNeed() const;
  // The level exp reaches (1 to 99).
  int32_t LevelForExp();
  int32_t ItemCount() const;
  // The row index of an item name, or -1.
  int32_t FindItemIndex(const char* name) const;
  // The index of a row in this hero's table, or -1.
  int32_t ItemIndexOf(const DoriItemRow* row) const;
  // The item worn in the part of the row's kind, from the quest's item table.
  const DoriItemRow* WornRowFor(const DoriItemRow* row) const;
  static void CompareSingle(const DoriItemRow* row, const DoriItemRow* worn, DoriCompareResult* result);

  // --- Shared by the mode characters ---
  // The walk frame: one step every 5 calls through frames 0-3, in both looks.
  void StepModeWalkFrame();
  // Installs the action set of the first set flag of firstFlag, firstFlag - 1,
  // ... (five flags) as firstId, firstId - 1, ...; none set gives the last id.
  // The quest root then runs the event of that id.
  void AttachModeActions(CCscvTable* table, int firstFlag, int32_t firstId);
  // The evil lord's and the princess's sheets have no repeat poses facing down or left.
  bool LacksRepeatPose() const { return direction == 2 || direction == 3; }
  // The princess and the knight keep what they wear: an item is taken without a change.
  static bool TakeWithoutChange(int32_t item) { return item >= 0; }
  // The portrait: a named cell of the body sheet and the look's source point.
  int32_t ModePortrait(Vec2* out, const char* sheetName, Vec2 classicPoint, Vec2 newPoint);

 private:
  void Construct(int32_t ownerNumber);
  void StorePocket(int index, int32_t item);

  DoriNetCommand netQueue[kNetQueueCapacity] = {};
  int netHead = 0;
  int netCount = 0;
};

// The hero of a player in the quest and in versus play: kind 0, drawn under
// owner number player index x 4.
class CCharDoriPlayer final : public CCharDori {
 public:
  CCharDoriPlayer(CCscvTable* itemTable, int32_t ownerNumber) : CCharDori(itemTable, kHero, ownerNumber) {}
};

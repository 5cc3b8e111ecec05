// CPrincessKnightSet: the princess's escort of knights, their formation rings, relief batches, charisma gauge, strikes and yells.
#pragma once

#include <cstdint>

#include "modes/princess/sets/PrincessObjectPool.h"
#include "modes/princess/sprites/PrincessSprite.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"
#include "runtime/util/WholeNumber.h"

class CDrawMgr;
class PrincessMapView;

// The lists a knight can be on.
enum KnightList : int32_t { kKnightFree = 0, kKnightArriving = 1, kKnightFallen = 2, kKnightInFormation = 3 };

struct PrincessKnight {
  PrincessSprite sprite;  // animFrame is the walking phase, animInterval its counter
  PrincessKnight* prev = nullptr;
  PrincessKnight* next = nullptr;
  Vec2 slotDirection{1.0f, 0.0f};
  Vec2 slotRadii;             // along x and along y from the princess
  float hopSpeed = 0.0f;      // upward speed of a hop
  float spin = 0.0f;          // a fallen knight's turn, radians
  Vec2 fling;                 // a fallen knight's flight
  float inertia = 0.0f;       // the part of the way to the slot not covered per frame
  uint32_t sweepMask = 0;     // the princess's, for the map sweep
  const char* yellText = nullptr;
  uint16_t yellFrames = 0;
  uint8_t yellStyle = 0;      // 0 normal balloon, 1 martyr balloon
  int32_t state = kKnightFree;
};

// A relief batch on its way up the stage.
struct KnightRelief {
  uint8_t count = 0;
  float progress = 0.0f;  // distance covered
  float ratio = 0.0f;     // progress over the stage's scroll length
};

// An enemy as the knights see it. The enemy set fills one from its record,
// hands it to HitByEnemy or StrikeNearest and takes back the hit points and
// strike count; owner is the enemy set's own record, passed back untouched.
struct PrincessKnightFoe {
  Vec2 position;
  float height = 0.0f;
  RectF box;                 // relative to the position
  int32_t hitPoints = 0;
  int32_t strikeCount = 0;   // knights it can still strike down
  int32_t effectUnit = 0;    // made where a knight falls; 0 or less none
  int32_t inactive = 0;      // non-zero: takes no part
  void* owner = nullptr;
};

// The enemy set's sighting report: size class 1-4 (0 none) and the four
// direction markers.
struct PrincessSighting {
  int32_t sizeClass = 0;
  bool west = false;
  bool east = false;
  bool north = false;
  bool south = false;
};

// What the knights ask of the princess, the map, the gate, the enemy set, the
// effects and the battle. The defaults stand for a battle with none of them:
// a princess at the origin who is never free, scripts never done, no gate, no
// enemies, no timer pressure; the map is the registered map view when one is.
class PrincessKnightLinks {
 public:
  virtual ~PrincessKnightLinks() = default;

  // ---- the princess ----
  virtual Vec2 PrincessPosition() const { return {}; }
  virtual float PrincessHeight() const { return 0.0f; }
  // Her hit box in world pixels.
  virtual RectF PrincessHitBox() const { return {}; }
  virtual uint32_t PrincessSweepMask() const { return 0; }
  // Not auto-moving and none of her locks set.
  virtual bool PrincessFree() const { return false; }
  virtual bool PrincessControllable() const { return false; }
  virtual bool PrincessInCharismaMode() const { return false; }
  // Her charisma counter back to its start value.
  virtual void ResetPrincessCounter() {}

  // ---- the control set and the feature ----
  virtual bool ScriptsDone() const { return false; }
  virtual bool FeatureMoving() const { return false; }

  // ---- the stage and the map ----
  // 0 toward +x, 1 toward -x, 2 toward +y, 3 toward -y; the root's stage row by default.
  virtual int StageDirection() const;
  virtual const PrincessMapView* MapView() const;
  virtual Vec2 CameraCentre() const;
  // How far the scroll carried the princess this frame.
  virtual Vec2 ScrollStep() const;
  // The scroll's start (left, top) and end (right, bottom).
  virtual RectF ScrollRange() const { return {}; }
  // The map's remaining scroll distance.
  virtual int32_t RemainingScroll() const { return INT32_MAX; }
  // True when the box (relative to the position) is blocked by the map's tiles.
  virtual bool SweepBlocked(const Vec2& position, const RectF& box, uint32_t mask) const {
    (void)position, (void)box, (void)mask;
    return false;
  }
  // A move shortened by the gate.
  virtual Vec2 ClampByGate(const Vec2& position, const Vec2& move) const {
    (void)position;
    return move;
  }
  virtual uint32_t TerrainBitAt(float x, float y) const;

  // ---- the battle ----
  virtual int32_t TerrainFreeCount() const { return 0; }
  virtual int32_t GainBonusCount() const { return 0; }
  // The quest timer's remaining milliseconds.
  virtual int32_t RemainingMs() const { return INT32_MAX; }
  virtual PrincessSighting Sighting() const { return {}; }

  // ---- the enemy set and the effects ----
  virtual void PushPrincessAway(const PrincessKnightFoe& foe) { (void)foe; }
  // An effect of the unit placed at the point.
  virtual void MakeEffect(int32_t unitId, const Vec2& at) { (void)unitId, (void)at; }
  virtual void Emit(int type, int layer, const Vec2& at, float z, float value1, float value2);
  virtual void PlaySound(int number);

  // ---- data and save ----
  // The named balance row over the defaults; false when it is missing.
  virtual bool ReadBalance(const char* name, float* values, int count) const;
  virtual const char* YellText(int32_t row) const;
  // The row of the name in the mode's string table, -1 when missing.
  virtual int32_t FindYellRow(const char* name) const;
  virtual bool HardMode() const;
  virtual int32_t KnightSupply() const;
  virtual bool EventFlag(int n) const;
  virtual void StepAnime(PrincessSprite& sprite) const;
};

class CPrincessKnightSet {
 public:
  static constexpr int kKnights = 128;
  static constexpr int kMaxFormation = 100;
  static constexpr int kMartyrLines = 98;
  static constexpr int kReliefs = 32;
  static constexpr int32_t kTexture = 18;
  static constexpr int32_t kBalloonTexture = 19;
  static constexpr int kCharismaSound = 39;
  static constexpr int kYellTextSlot = 1;
  static constexpr float kHalfViewX = 240.0f;
  static constexpr float kHalfViewY = 135.0f;

  enum YellRow : int {
    kYellMartyr, kYellImmortal, kYellCharisma, kYellNormal, kYellDamage, kYellEnemyS, kYellEnemyM, kYellEnemyL,
    kYellEnemyX, kYellCrisis10, kYellCrisis5, kYellCrisis1, kYellSightN, kYellSightS, kYellSightE, kYellSightW,
    kYellHurryUp, kYellDesert, kYellSwamp, kYellShoal, kYellCloud, kYellRelief, kYellRows
  };
  static const char* const kYellRowNames[kYellRows];
  // The terrains the princess complains about, mildest shoes first.
  enum TerrainYell : int { kTerrainDesert = 0, kTerrainSwamp = 1, kTerrainShoal = 2, kTerrainCloud = 3 };

  struct Params {
    float shoes[8] = {1.0f, 0.7f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f};
    float knight[8] = {2.5f, 0.0f, 0.0f, 2.7f, 10.0f, 15.0f, 5.5f, 1.3f};
    float inert[8] = {0.0f, 0.3f, 0.55f, 0.75f, 0.85f, 0.9f, 0.0f, 0.0f};
    float slow[8] = {0.8f, 0.85f, 0.9f, 0.95f, 0.0f, 0.0f, 0.0f, 0.0f};
    float supply[8] = {0.0f, 50.0f, 30.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float charisma[8] = {30.0f, 50.0f, 90.5f, 0.8f, 1000.5f, 22.5f, 20.0f, 1.2f};
    float yell[8] = {60.0f, 65.0f, 0.015f, 0.6f, 0.0f, 10.0f, 500.0f, 0.0f};
    float WalkSpeed() const { return knight[0]; }
    float HalfBox() const { return knight[3]; }
    // The whole numbers among the rows' values, kept inside int range.
    int32_t Damage(bool immortal) const { return Whole(immortal ? knight[5] : knight[4]); }
    int32_t BatchSize() const { return Whole(supply[2]); }
    int32_t YellFrames() const { return Whole(yell[0]); }
  };

  // Every record free in storage order, nothing else held; registered in the root when one runs.
  explicit CPrincessKnightSet(PrincessKnightLinks* links = nullptr);
  virtual ~CPrincessKnightSet();
  CPrincessKnightSet(const CPrincessKnightSet&) = delete;
  CPrincessKnightSet& operator=(const CPrincessKnightSet&) = delete;

  void SetLinks(PrincessKnightLinks* links);
  PrincessKnightLinks& Links() const { return *links_; }

  // The stage's parameters, the pool from the save record and the first knights, in formation at once.
  void LoadParam();
  // n knights off the free list (formation capped at 100); at once they stand
  // in formation, else they march in from behind. The number hired.
  int Hire(int n, bool atOnce);
  void Update();
  void Draw(DrawPacket* packet, CDrawMgr* manager);
  void DrawDebugBoxes(DrawPacket* packet, CDrawMgr* manager, float height);

  // ---- formation ----
  void ArrangeFormation(bool snap);
  void SetSlot(int slot, const Vec2& direction, const Vec2& radii, float inertia, bool snap);
  void SetSlotOffset(int slot, float x, float y, float inertia, bool snap);
  // Fills the slots left by knights gone from the formation, then re-arranges.
  void CloseRanks(int oldCount);
  Vec2 SlotPoint(const PrincessKnight& knight) const;

  // ---- strikes and charisma ----
  void AddCharisma(float value);
  // True when the enemy touched a knight or the princess; updates its hit
  // points and strike count.
  bool HitByEnemy(PrincessKnightFoe& foe);
  // Fells the count nearest outer knights; gives count back.
  int32_t StrikeNearest(const PrincessKnightFoe& foe, int32_t count, int32_t effectUnit);
  void StrikeArea(const Vec2& point, float radius);
  void ResetCharisma();

  // ---- yells ----
  void YellTerrain(int kind);
  // A random formation knight shows the row's text; nothing for a missing row or an empty formation.
  void Yell(int32_t row, uint8_t style);
  void ShuffleMartyrLines(int32_t firstRow);
  // The top of the martyr deck, -1 when it is empty.
  int32_t PopMartyrLine();
  int32_t MartyrLinesLeft() const { return martyrCount_; }
  bool RollYell() const;

  float GetTerrainSpeed(uint32_t terrainBit) const;

  // ---- read by others ----
  int32_t FormationCount() const { return lists_[kKnightInFormation].count; }
  const PrincessList<PrincessKnight>& List(KnightList list) const { return lists_[list]; }
  PrincessKnight* SlotKnight(int slot) const { return slot >= 0 && slot < kKnights ? slots_[slot] : nullptr; }
  const PrincessKnight& Record(int i) const { return knights_[i]; }
  int32_t ReliefCount() const { return reliefCount_; }
  const KnightRelief& Relief(int i) const { return reliefs_[i]; }
  void ClearRelief() { reliefCount_ = 0; }
  const Params& Param() const { return params_; }
  int32_t YellRowIndex(int row) const { return yellRows_[row]; }
  const RectF& FormationBox() const { return formationBox_; }
  // The step byte the princess's drawing bobs by: slot 0's, 0 when empty.
  uint8_t LeadStep() const { return slots_[0] != nullptr ? slots_[0]->sprite.animFrame : 0; }

  int16_t shoesLevel = 0;
  int32_t knightPool = 0;
  int32_t joinedCount = 0;
  int32_t lostCount = 0;
  int32_t reliefThreshold = 0;
  float charismaGauge = 0.0f;
  bool immortal = false;

 private:
  void MoveTo(PrincessKnight* knight, KnightList list);
  void PlaceBehind(PrincessKnight* knight);
  void Join(PrincessKnight* knight);
  // Runs the step on every knight of the list; those that report true go
  // into collected_, the others take an animation step. How many were collected.
  int Collect(KnightList list, bool (CPrincessKnightSet::*step)(PrincessKnight*));
  bool UpdateArriving(PrincessKnight* knight);
  void UpdateInFormation(PrincessKnight* knight);
  bool UpdateFallen(PrincessKnight* knight);
  void Fall(PrincessKnight* knight, const Vec2& attacker, int32_t effectUnit);
  void StrikeDown(PrincessKnight* knight, const Vec2& attacker);
  void Hop(PrincessKnight* knight) const;
  void EmitDust(PrincessKnight* knight);
  void CountDownYell(PrincessKnight* knight) const;
  void SetOwnYell(PrincessKnight* knight, int32_t row, uint8_t style) const;
  void DrawYell(const PrincessKnight& knight, DrawPacket* packet, CDrawMgr* manager);
  RectF KnightBox(const PrincessKnight& knight) const;
  bool AtLiberty() const;
  void DispatchRelief();
  void MoveReliefs();
  void DrainCharisma();
  void MoodYell();
  void SightingYells();
  bool Vertical() const;
  void SpreadRing(int first, int limit, int count, const Vec2& start, const Vec2& radii, float inertia, bool snap);

  PrincessKnightLinks* links_;
  Params params_;
  PrincessKnight knights_[kKnights];
  PrincessList<PrincessKnight> lists_[4];
  PrincessKnight* slots_[kKnights] = {};
  PrincessKnight* collected_[kKnights] = {};  // this frame's arrivals or departures
  PrincessKnight* nearest_[kKnights] = {};    // StrikeNearest's sort
  int16_t martyrDeck_[kMartyrLines] = {};
  int32_t martyrCount_ = 0;
  KnightRelief reliefs_[kReliefs];
  int32_t reliefCount_ = 0;
  int32_t yellRows_[kYellRows] = {};
  RectF formationBox_;
  float dust_ = 1.0f;
};

// CPrincessGate: the castle gate at the start end of a princess stage - its open/closed state and door animation, the gate object whose touch ends the stage, the wall beside its doorway and an ambient effect spawner.
#pragma once

#include <cstdint>

#include "runtime/util/Geometry.h"

class CDrawMgr;
class CPrincessTreasureSet;
struct DrawPacket;
struct PrincessTreasure;
struct SpriteObject;

// What the gate asks of the stage, the map, the princess and the sets. The
// defaults read the running root (its current stage and its registry) and the
// registered map view; without them the stage has no direction, no margin and
// no size, and the princess is not there.
class PrincessGateLinks {
 public:
  virtual ~PrincessGateLinks() = default;
  // The stage's scroll direction: 0 right, 1 left, 2 down, 3 up.
  virtual int ScrollDirection() const;
  // The depth of the zone at the start end, pixels.
  virtual float FinishMargin() const;
  // The map's size in pixels.
  virtual Vec2 MapSize() const;
  virtual RectF ViewRect() const;
  virtual bool HasPrincess() const;
  virtual bool PrincessControllable() const;
  // The princess's finish demo, started by touching the gate object.
  virtual void StartFinish() {}
  // The gate object: a treasure of the unit at the point (null when none could be made).
  virtual PrincessTreasure* SpawnGateObject(int32_t unitId, const Vec2& at);
  virtual void SpawnAmbient(int32_t unitId, const Vec2& at);
  virtual void PlaySound(const char* name);
};

class CPrincessGate {
 public:
  static constexpr int32_t kGateUnitId = 1;
  static constexpr int32_t kAmbientUnitId = 263;
  static constexpr const char* kOpenSound = "SE_OUJOGATE_OPEN";
  static constexpr const char* kCloseSound = "SE_OUJOGATE_CLOSE";
  // The doorway in the wall: rows on horizontal stages, columns on vertical ones.
  static constexpr float kDoorwayTop = 90.0f;
  static constexpr float kDoorwayBottom = 180.0f;
  static constexpr float kDoorwayLeft = 194.0f;
  static constexpr float kDoorwayRight = 286.0f;

  // Registered in the root when one runs.
  explicit CPrincessGate(PrincessGateLinks* links = nullptr);
  virtual ~CPrincessGate();
  CPrincessGate(const CPrincessGate&) = delete;
  CPrincessGate& operator=(const CPrincessGate&) = delete;

  void SetLinks(PrincessGateLinks* links);
  PrincessGateLinks& Links() const { return *links_; }

  // Stage start: closed, the door shut, the spawner off, the speeds from
  // "Gate", and the gate object placed at the stage's start end.
  void Init();
  void Update();
  // Opening or closing plays the gate's sound; setting the state it has is silent.
  void SetClosed(bool closed);
  // On switches the spawner on or resumes it, an interval above 0 replacing
  // its interval; off suspends a running one.
  void SetSpawner(bool on, int16_t interval);
  // Shortens the move of a box (offsets about the position) so that it stays
  // out of the wall beside the doorway; true when the move changed.
  bool Block(const RectF& box, const Vec2& position, Vec2* move) const;
  // The gate object's box reaches every edge of the view at least.
  void GrowToView();
  // The frame and the door for the gate object.
  bool Draw(CDrawMgr* manager, const SpriteObject& object, DrawPacket* packet) const;

  float Openness() const { return openness_; }
  bool Closed() const { return closed_ != 0; }
  bool SpawnerOn() const { return spawnerOn_ != 0; }
  bool SpawnerSuspended() const { return spawnerSuspended_ != 0; }
  int16_t SpawnerInterval() const { return spawnerInterval_; }
  PrincessTreasure* GateObject() const { return gateObject_; }

  // The gate object's callbacks; they find the gate through the root.
  static bool DrawGateObject(CDrawMgr* manager, SpriteObject* sprite, DrawPacket* packet, DrawPacket* shadow);
  static bool TouchGateObject(CPrincessTreasureSet* set, PrincessTreasure* treasure);

 private:
  void SpawnAmbientInView();

  float openness_ = 0.0f;
  float openingSpeed_ = 0.05f;
  float closingSpeed_ = 0.05f;
  int16_t spawnerInterval_ = 0;
  int16_t spawnerCountdown_ = 0;
  uint8_t spawnerOn_ = 0;
  uint8_t spawnerSuspended_ = 0;
  uint8_t closed_ = 1;
  PrincessTreasure* gateObject_ = nullptr;
  PrincessGateLinks* links_;
};

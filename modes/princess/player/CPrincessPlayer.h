// CPrincessPlayer: the princess of a princess battle - her steering, the camera's scroll drive, the goddess purchase, the four-way arrow volley and the departure, finish, time-up and defeat demos.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "modes/princess/sprites/CPrincessAutoControl.h"
#include "modes/princess/sprites/PrincessSprite.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"

class CDrawMgr;
class CPrincessPlayer;
struct PrincessEffect;

// What the princess asks of the battle and of the objects around her. The
// defaults stand for a battle with none of them: no knights (nobody yells,
// every terrain walks at full speed), no gate at the origin that is closed and
// blocks nothing, no goddess, no arrow set (nothing is fired), no gold and no
// clock, and a map with no extent whose camera never moves.
class PrincessPlayerLinks {
 public:
  virtual ~PrincessPlayerLinks() = default;

  // ---- the map (its view, direction and trip come from the registered map view) ----
  // The limits of the camera centre: min x, min y, max x, max y.
  virtual RectF CentreLimits() const { return {}; }
  virtual bool EventScroll() const { return false; }
  // Where the scroll wants the camera; with jump the eased position is put
  // there at once as well.
  virtual void SetScrollTarget(const Vec2& target, bool jump) {
    (void)target;
    (void)jump;
  }
  // The camera glides to the point on its own (event target, event-scroll on).
  virtual void GlideTo(const Vec2& target) { (void)target; }
  // The eased position has reached the target it heads for.
  virtual bool ScrollArrived() const { return true; }
  virtual void UpdateScroll() {}
  // The distance left on the trip, in pixels.
  virtual int32_t RemainingDistance() const { return INT32_MAX; }

  // ---- the knights ----
  virtual bool KnightsYell() const { return false; }
  // The march's speed factor on the terrain bit.
  virtual float TerrainSpeedFactor(uint32_t terrainBit) const {
    (void)terrainBit;
    return 1.0f;
  }
  // A knight may call out about the heavy ground.
  virtual void TerrainCallOut(uint32_t terrainBit) { (void)terrainBit; }
  virtual int32_t KnightCount() const { return 0; }
  // The first knight of the formation shows its second animation frame.
  virtual bool LeadKnightAltFrame() const { return false; }

  // ---- the gate ----
  virtual Vec2 GatePosition() const { return {}; }
  virtual bool GateOpen() const { return false; }
  virtual void SetGateOpen(bool open) { (void)open; }
  // Shortens the move at the gate's walls; true on contact.
  virtual bool GateBlock(const Vec2& position, const RectF& box, Vec2* move) {
    (void)position;
    (void)box;
    (void)move;
    return false;
  }
  // The gate's entry box widened out to the view's edges.
  virtual void GrowGateToView() {}

  // ---- the goddess and the enemies ----
  virtual void SetGoddessPresent(bool present) { (void)present; }
  virtual void GoddessReact() {}
  // Enemies overlapping her box defeat knights.
  virtual void TouchPrincessBox(const Vec2& position, const RectF& box) {
    (void)position;
    (void)box;
  }

  // ---- the arrow set ----
  virtual float ArrowAccumulator() const { return 0.0f; }
  virtual void SetArrowAccumulator(float value) { (void)value; }
  // Frames between arrows; 0 or less never fires.
  virtual float ArrowInterval() const { return 1.0f; }
  virtual void ChargeArrows(float amount) { (void)amount; }
  // The rotation counter after counting it on by one.
  virtual int32_t NextArrowRotation() { return 0; }
  virtual float ArrowSpeed() const { return 0.0f; }
  virtual void SpawnArrow(const Vec2& at, const Vec2& velocity) {
    (void)at;
    (void)velocity;
  }
  virtual void PlayShotSound() {}

  // ---- the battle ----
  virtual bool WinRequested() const { return false; }
  virtual void RequestWin() {}
  // The battle's cool-down n (1, 3 or 4) is running.
  virtual bool CoolDownRunning(int n) const {
    (void)n;
    return false;
  }
  virtual int32_t Gold() const { return 0; }
  virtual void SetGold(int32_t gold) { (void)gold; }
  // The remaining time as shown, rounded to 10 ms.
  virtual int32_t ShownRemainingMs() const { return 0; }
  virtual void SetRemainingMs(int32_t ms) { (void)ms; }
  // The offering added to the game's capped save counter.
  virtual void AddOffering(int32_t gold) { (void)gold; }
  virtual void StopMusic() {}
  virtual void PlaySound(int number) { (void)number; }
  virtual void PlaySoundNamed(const char* name) { (void)name; }
  // The C library's generator unless a test seeds its own.
  virtual int Random() { return std::rand(); }
};

class CPrincessPlayer {
 public:
  // The fire bits of the control set, first match wins in this order.
  static constexpr uint32_t kFireRight = 0x40, kFireDown = 0x20, kFireLeft = 0x10, kFireUp = 0x80;
  static constexpr int32_t kUnitId = 0;
  static constexpr int32_t kPauseMarkerUnitId = 285;
  static constexpr int32_t kTexture = 18;
  static constexpr int32_t kTimerStartMs = 30000;  // the clock counts once the shown time is below
  static constexpr int kGoalFlag = 198;
  static constexpr float kFallEnd = 8.0f;
  static constexpr float kFinishWalkSpeed = 3.5f;
  static constexpr int kMaxArrowsPerFrame = 256;
  static constexpr int kSoundDeparture = 27, kSoundYell = 23, kSoundKnightLost = 32;

  // Everything cleared, facing (1, 0); registered in the root while it lives.
  explicit CPrincessPlayer(PrincessPlayerLinks* links = nullptr);
  virtual ~CPrincessPlayer();
  CPrincessPlayer(const CPrincessPlayer&) = delete;
  CPrincessPlayer& operator=(const CPrincessPlayer&) = delete;

  void SetLinks(PrincessPlayerLinks* links);
  PrincessPlayerLinks& Links() const { return *links_; }

  // Stage start: the tuning rows, her sprite at the gate, the departure demo
  // and its walk-out, the scroll trip of the map's direction.
  void Init();
  // One frame of the battle.
  void Update();

  // No automatic walk left, no demo running, and the control set idle.
  bool IsControllable() const;
  // No automatic walk left and no demo running.
  bool IsFree() const;
  // After the clock ran out, every frame; true when the battle must end.
  bool TimeUpStep();
  // The gate's entry test: on the return trip through the open gate the finish demo starts.
  void StartFinish();
  // She falls: the knights are all gone.
  void StartFall() { defeated = true; }
  // A walk to the target at the speed; her velocity becomes its step.
  void WalkTo(const Vec2& target, float speed);
  // She stops for the rest of the stage: no walk, no speed, no scroll.
  void Stop();

  void WalkStep();
  void Move();
  void DriveScroll(float factor);
  void DepartureStep();
  void FinishStep();
  void FallStep();
  void Shoot();

  Vec2 Position() const { return {sprite.x, sprite.y}; }
  // Her hit box's centre in world pixels.
  Vec2 BoxCentre() const;
  // The edge of the view the trip leaves behind: 0 right, 1 left, 2 bottom, 3 top.
  int TrailingEdge() const;
  static bool Draw(CDrawMgr* manager, SpriteObject* sprite, DrawPacket* packet, DrawPacket* shadow);

  // ---- state, read by the battle and its objects ----
  PrincessSprite sprite;
  CPrincessAutoControl walk;
  Vec2 direction{1.0f, 0.0f};
  float speed = 0.0f;
  Vec2 velocity;
  float maxSpeed = 2.8f, maxSpeedYelling = 4.4f;
  float acceleration = 1.0f, accelerationYelling = 1.5f;
  float frictionFactor = 0.7f, frictionStep = 0.1f;
  bool departureDemo = false, finishDemo = false, defeated = false, timeUp = false;
  int16_t endCounter = 0;
  float fallSpeed = 0.0f;
  float scrollValues[7] = {15.5f, 10.5f, 1.0f, 0.05f, 0.015f, 0.05f, 1.0f};
  float scrollSpeed = 0.0f, scrollTargetSpeed = 0.0f, scrollOffset = 0.0f, tripLength = 0.0f;
  float trailingMargin = 64.0f;
  float widestSpread = 0.0f, narrowestSpread = 0.0f, spreadStep = 0.0f, spreadNow = 0.0f;  // radians
  int32_t shootingPauseLength = 60;
  int32_t shootingPauseLeft = 0;  // set to the length by the knights
  float fallProgress = 0.0f;
  Vec2 walkOut{450.0f, 400.0f};
  float fireAngle = 0.0f;
  Vec2 scrollOrigin;
  Vec2 scrollAxis;
  Vec2 scrollStep;  // how far the scroll moved this frame
  bool timerStarted = false;
  bool scrollStopped = false;  // set by the event commands
  bool yelling = false;
  int8_t soundAlternation = 0;
  uint8_t departureStep = 0, finishStep = 0;
  int16_t demoCounter = 0;
  int32_t lastKnightCount = 0;
  float yellCycle = 7.5f, yellPhase = 0.0f;
  float hopSpeed = 0.0f;
  float pushStrength = 33.3f;
  int32_t goddessWait = 0, goddessWaitLength = 0, timeBonus = 1000, offering = 10;
  int32_t departureWaits[3] = {30, 30, 150};
  int32_t returnWait = 150;
  int32_t gateCloseWait = 50, endWait = 100;
  PrincessEffect* pauseMarker = nullptr;
  bool atGoddess = false, ableToBuy = false;

 private:
  void ReadTuning();
  void Yell();
  // The speed factor of the ground under her, with its goddess tests.
  float GroundFactor();
  void Buy();
  void Collide();
  void SetGate(bool open);
  // The pause marker while it is still the record spawned for it.
  bool PauseMarkerHeld();
  void KeepPauseMarker();

  PrincessPlayerLinks* links_;
};

// ---- what the control set, the map and the scripts plug in ----
// The princess is on an automatic walk (the control set's idle peer).
bool PrincessPlayerAutoMoving(const CPrincessPlayer& player);
// The registry's princess may be steered this frame (the map's idle test).
bool PrincessPlayerSteerable();
// The script commands' player actor over the registry's princess; false (and
// nothing done) when there is none.
bool PrincessScriptPlayerPosition(Vec2* position);
bool PrincessScriptPlayerWalkTo(const Vec2& target, float speed);
bool PrincessScriptPlayerStop();

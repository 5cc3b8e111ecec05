// The princess's steering, scroll drive, goddess purchase, volley and demos.
#include "modes/princess/player/CPrincessPlayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/geometry/PrincessGeometry.h"
#include "modes/princess/hud/PrincessBalance.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessRecords.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/util/WholeNumber.h"

namespace {
constexpr float kPlayerPi = std::numbers::pi_v<float>;
constexpr float kPlayerDegree = kPlayerPi / 180.0f;
constexpr float kPlayerStartOffset = 200.0f;  // behind the gate, off the trip's side
constexpr float kPlayerHalfViewX = 240.0f;
constexpr float kPlayerHalfViewY = 135.0f;
constexpr float kPlayerArrowLift = 24.0f;
constexpr float kPlayerMarkerLift = 40.0f;
constexpr float kPlayerFallStep = 0.05f;
constexpr float kPlayerFadeDrop = 24.0f;
constexpr uint32_t kPlayerFadeColour = 0x50FFFFFFu;
constexpr int32_t kPlayerFadeFrames = 50;
constexpr float kPlayerFadeScale = 1.5f;
constexpr float kPlayerYellStep = 4.0f;
constexpr float kPlayerHopStart = 0.1f, kPlayerHopSpeed = 5.0f, kPlayerHopGravity = 0.5f;
constexpr float kPlayerFinishSideX = 50.0f, kPlayerFinishSideY = 40.0f;
constexpr float kPlayerBeyondGate = 200.0f;
constexpr float kPlayerSpriteLift = 10.0f;
constexpr int kPlayerRandomRange = 16384, kPlayerRandomHalf = 8192;
// The drawn box the view keeps her inside.
constexpr float kPlayerDrawnW = 32.0f, kPlayerDrawnH = 32.0f;
constexpr float kPlayerDrawnX = -16.0f, kPlayerDrawnY = -30.0f;
constexpr float kPlayerMountSize = 48.0f;
constexpr float kPlayerMountX = -24.0f, kPlayerMountY = -36.0f;
// Both tables are indexed by TrailingEdge(), so entry 1 is the outward trip of a stage that
// scrolls right. Draw adds 48 to the u value for the alternate frame: entry 1 then reads from
// (144, 176) instead of (96, 176).
constexpr float kPlayerMountU[4] = {96.0f, 96.0f, 0.0f, 0.0f};
constexpr float kPlayerMountV[4] = {128.0f, 176.0f, 176.0f, 128.0f};
constexpr const char* kPlayerGateOpenSound = "SE_OUJOGATE_OPEN";
constexpr const char* kPlayerGateCloseSound = "SE_OUJOGATE_CLOSE";
constexpr const char* kPlayerFinishSound = "SE_OUJO_FINISH";

// One shared fallback stands in for a null links pointer. The constructor and SetLinks both fall
// back to it, which is why the methods below call through links_ without a null test.
PrincessPlayerLinks& PlayerNoLinks() {
  static PrincessPlayerLinks none;
  return none;
}

PrincessRegistry* PlayerRegistry() {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  return root != nullptr ? &root->registry : nullptr;
}

CPrincessPlayer* RegisteredPlayer() {
  PrincessRegistry* registry = PlayerRegistry();
  return registry != nullptr ? registry->player : nullptr;
}

// The action on the registry's princess; false when there is none.
template <class Action>
bool WithRegisteredPlayer(Action action) {
  CPrincessPlayer* player = RegisteredPlayer();
  if (player == nullptr) return false;
  action(*player);
  return true;
}

bool PlayerFreeCheck(const CPrincessPlayer& player) { return player.IsFree(); }

float PlayerLength(const Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The unit vector, or zero at rest.
Vec2 PlayerUnit(const Vec2& v) {
  const float length = PlayerLength(v);
  return length > 0.0f ? Vec2{v.x / length, v.y / length} : Vec2{};
}

// A frame count from the balance table, kept inside int range.
int32_t PlayerFrames(float value) { return Whole(value); }

// The ground the march slows on, and the ground that makes a knight call out.
bool PlayerSlowGround(uint32_t bit) {
  using namespace princessterrain;
  return bit == kGrass || bit == kDesert || bit == kSwamp || bit == kBeach || bit == kSnow;
}
// Grass slows the march silently; the other slow grounds also make GroundFactor request a
// call-out.
bool PlayerCallOutGround(uint32_t bit) { return bit != princessterrain::kGrass && PlayerSlowGround(bit); }

uint32_t PlayerTerrainAt(const Vec2& point) {
  return princessgeometry::TerrainBit(GetPrincessMapView(), point.x, point.y);
}

// The 16-bit frame counters stop at their top instead of wrapping round.
int16_t PlayerCountUp(int16_t* counter) {
  // The result is compared with waits from the balance table, so a wait must be no more than 32767
  // to be reached.
  if (*counter < INT16_MAX) ++*counter;
  return *counter;
}

// Height weighs most, then y, then x: 10 pixels down count as much as 1 pixel of height, and 1
// pixel down as much as 100 pixels to the right.
float PlayerDepth(float x, float y, float height) { return height + y * 0.1f + x * 0.001f; }
}  // namespace

CPrincessPlayer::CPrincessPlayer(PrincessPlayerLinks* links) : links_(links != nullptr ? links : &PlayerNoLinks()) {
  EnterPrincessRegistry(&PrincessRegistry::player, this);
  // The current set of checks is read, one entry replaced and the whole set written back, so
  // checks installed by others survive.
  PrincessControlChecks checks = GetPrincessControlChecks();
  checks.playerFree = &PlayerFreeCheck;
  SetPrincessControlChecks(checks);
}

CPrincessPlayer::~CPrincessPlayer() {
  LeavePrincessRegistry(&PrincessRegistry::player, this);
}

void CPrincessPlayer::SetLinks(PrincessPlayerLinks* links) { links_ = links != nullptr ? links : &PlayerNoLinks(); }

void CPrincessPlayer::ReadTuning() {
  // The position in each array decides which field a row's value goes to, so the order here must
  // stay in step with the table rows.
  float mine[8] = {2.8f, 4.4f, 1.0f, 1.5f, 0.7f, 0.1f, 450.0f, 400.0f};
  princessbalance::Read("MyChara", mine, 8);
  maxSpeed = mine[0];
  maxSpeedYelling = mine[1];
  acceleration = mine[2];
  accelerationYelling = mine[3];
  frictionFactor = mine[4];
  frictionStep = mine[5];
  walkOut = {mine[6], mine[7]};

  float push[1] = {33.3f};
  princessbalance::Read("MyChara2", push, 1);
  pushStrength = push[0];

  float goddess[3] = {0.0f, 1000.0f, 10.0f};
  princessbalance::Read("Goddess", goddess, 3);
  goddessWaitLength = PlayerFrames(goddess[0]);
  timeBonus = PlayerFrames(goddess[1]);
  offering = PlayerFrames(goddess[2]);

  float arrow[4] = {45.0f, 15.0f, 90.0f, 60.0f};
  princessbalance::Read("Arrow", arrow, 4);
  // The table gives degrees and the code works in radians. With the values above, the spread goes
  // from 45 to 15 degrees in 90 frames, so spreadStep is minus a third of a degree per held frame.
  widestSpread = arrow[0] * kPlayerDegree;
  narrowestSpread = arrow[1] * kPlayerDegree;
  // A row asking for fewer than one frame to narrow narrows in the first held frame.
  spreadStep = arrow[2] >= 1.0f ? (narrowestSpread - widestSpread) / arrow[2] : narrowestSpread - widestSpread;
  shootingPauseLength = PlayerFrames(arrow[3]);

  float scroll[8] = {15.5f, 10.5f, 1.0f, 0.05f, 0.015f, 0.05f, 1.0f, 64.0f};
  princessbalance::Read("Scroll", scroll, 8);
  // DriveScroll and Move use these by index: 0 and 1 are the base speeds with and without yelling,
  // 2 the base near the trailing edge, 3 and 4 the acceleration with and without yelling, 5 the
  // braking step, 6 the factor applied when knights are lost. The eighth value goes to
  // trailingMargin instead.
  std::copy(scroll, scroll + 7, scrollValues);
  trailingMargin = scroll[7];

  float departure[3] = {30.0f, 30.0f, 150.0f};
  princessbalance::Read("DepartureDemo", departure, 3);
  for (int i = 0; i < 3; ++i) departureWaits[i] = PlayerFrames(departure[i]);
  float returnee[1] = {150.0f};
  princessbalance::Read("ReturneeDemo", returnee, 1);
  returnWait = PlayerFrames(returnee[0]);
  float timeUpRow[2] = {50.0f, 100.0f};
  princessbalance::Read("TimeUpDemo", timeUpRow, 2);
  gateCloseWait = PlayerFrames(timeUpRow[0]);
  endWait = PlayerFrames(timeUpRow[1]);
  float cycle[1] = {7.5f};
  princessbalance::Read("EfxCycle", cycle, 1);
  yellCycle = cycle[0];
}

void CPrincessPlayer::Init() {
  speed = 0.0f;
  velocity = {};
  departureDemo = finishDemo = defeated = timeUp = false;
  endCounter = demoCounter = 0;
  fallSpeed = fallProgress = 0.0f;
  scrollSpeed = scrollTargetSpeed = scrollOffset = tripLength = 0.0f;
  scrollOrigin = scrollAxis = scrollStep = {};
  shootingPauseLeft = 0;
  timerStarted = scrollStopped = yelling = false;
  soundAlternation = 0;
  departureStep = finishStep = 0;
  lastKnightCount = 0;
  hopSpeed = 0.0f;
  goddessWait = 0;
  atGoddess = ableToBuy = false;
  walk.Stop();
  // Must run before the lines below: the spread starts from widestSpread, and the opening walk
  // needs walkOut and maxSpeed.
  ReadTuning();
  spreadNow = widestSpread;
  yellPhase = 0.0f;

  SetupPrincessSpriteById(&sprite, kUnitId);
  const Vec2 gate = links_->GatePosition();
  sprite.x = gate.x;
  sprite.y = gate.y;
  departureDemo = true;

  const PrincessMapView* map = GetPrincessMapView();
  const int scrollDirection = map != nullptr ? map->ScrollDirection() : 0;
  const RectF limits = links_->CentreLimits();
  Vec2 target = Position();
  // Each case starts her 200 pixels outside the gate and puts scrollOrigin at the end of the
  // camera limits where the trip begins. In case 0, a gate at x 300 starts her at 100, and a
  // walkOut.x of 450 takes her to 550. scrollOffset later runs from 0 to tripLength along
  // scrollAxis.
  switch (scrollDirection) {
    case 0:
      sprite.x -= kPlayerStartOffset;
      direction = {1.0f, 0.0f};
      scrollOrigin = {limits.left, limits.top};
      scrollAxis = {1.0f, 0.0f};
      tripLength = limits.right - limits.left;
      target = {sprite.x + walkOut.x, sprite.y};
      break;
    case 1:
      sprite.x += kPlayerStartOffset;
      direction = {-1.0f, 0.0f};
      scrollOrigin = {limits.right, limits.top};
      scrollAxis = {-1.0f, 0.0f};
      tripLength = limits.right - limits.left;
      target = {sprite.x - walkOut.x, sprite.y};
      break;
    case 2:
      sprite.y -= kPlayerStartOffset;
      direction = {0.0f, 1.0f};
      scrollOrigin = {limits.right, limits.top};
      scrollAxis = {0.0f, 1.0f};
      tripLength = limits.bottom - limits.top;
      target = {sprite.x, sprite.y + walkOut.y};
      break;
    case 3:
      sprite.y += kPlayerStartOffset;
      direction = {0.0f, -1.0f};
      scrollOrigin = {limits.right, limits.bottom};
      scrollAxis = {0.0f, -1.0f};
      tripLength = limits.bottom - limits.top;
      target = {sprite.x, sprite.y - walkOut.y};
      break;
    default:
      break;  // an unknown direction leaves her at the gate with no trip
  }
  sprite.facing = direction;
  // The walk is only prepared here. Update tests departureDemo before the walk, so no step is
  // taken until DepartureStep has opened the gate and waited.
  WalkTo(target, maxSpeed);

  const PrincessSaveRecord* save = GetPrincessSave();
  const int look = save != nullptr ? save->progress : 0;
  sprite.textureId = kTexture;
  sprite.animKind = kAnimWalk4;
  // Each look lies 64 pixels further along the sheet: progress 0 reads from x 32, progress 1 from
  // 96, progress 2 from 160.
  sprite.src = {32.0f + 64.0f * static_cast<float>(look), 0.0f, 32.0f, 32.0f};
  sprite.offset = {kPlayerDrawnX, kPlayerDrawnY};
  sprite.drawCallback = &CPrincessPlayer::Draw;

  links_->SetScrollTarget(scrollOrigin, !links_->EventScroll());
  links_->PlaySound(kSoundDeparture);
}

void CPrincessPlayer::Update() {
  // The order is a priority: defeat overrides the demos, the demos override a walk, and steering
  // comes last. One branch runs per frame, so a scripted walk neither collides with the gate nor
  // drives the scroll.
  if (defeated) {
    FallStep();
  } else if (departureDemo) {
    DepartureStep();
  } else if (finishDemo) {
    FinishStep();
  } else if (walk.IsMoving()) {
    WalkStep();
  } else if (!links_->WinRequested() && IsControllable()) {
    Move();
  }
  // Runs after the branch above, so the camera eases towards the scroll target set in this same
  // frame.
  links_->UpdateScroll();
  StepPrincessAnime(&sprite);

  // No arrow leaves before the clock runs.
  if (!timerStarted) {
    // The frame that notices the clock running still returns, so shooting can begin on the
    // following frame at the earliest.
    if (links_->ShownRemainingMs() < kTimerStartMs) timerStarted = true;
    return;
  }
  if (!IsControllable()) return;
  Shoot();
  KeepPauseMarker();
}

bool CPrincessPlayer::IsFree() const {
  // This is the test handed to the control checks in the constructor, and it leaves the control
  // set's own state out. IsControllable adds that the set must exist and be idle.
  return !walk.IsMoving() && !departureDemo && !finishDemo && !defeated && !timeUp;
}

bool CPrincessPlayer::IsControllable() const {
  if (!IsFree()) return false;
  const PrincessRegistry* registry = PlayerRegistry();
  return registry != nullptr && registry->controlSet != nullptr && registry->controlSet->IsIdle();
}

void CPrincessPlayer::WalkTo(const Vec2& target, float walkSpeed) {
  walk.Start(target, Position(), walkSpeed);
  velocity = walk.StepVector();
}

void CPrincessPlayer::WalkStep() {
  Vec2 position = Position();
  walk.Step(&position);
  sprite.x = position.x;
  sprite.y = position.y;
}

void CPrincessPlayer::Stop() {
  walk.Stop();
  speed = 0.0f;
  velocity = {};
  // Makes DriveScroll hold the scroll where it is; in this file only Init clears it again. The
  // stick can still move her afterwards, because Move rebuilds the velocity from it.
  scrollStopped = true;
}

Vec2 CPrincessPlayer::BoxCentre() const {
  return {sprite.x + (sprite.box.left + sprite.box.right) * 0.5f, sprite.y + (sprite.box.top + sprite.box.bottom) * 0.5f};
}

int CPrincessPlayer::TrailingEdge() const {
  const PrincessMapView* map = GetPrincessMapView();
  const bool reversed = map != nullptr && map->OnReturnTrip();
  const int scrollDirection = map != nullptr ? map->ScrollDirection() : 0;
  // Directions come in pairs that differ in the lowest bit (0 right, 1 left, 2 down, 3 up), so the
  // XOR with 1 gives the opposite side. A stage scrolling right has its left edge trailing on the
  // way out (1) and its right edge on the way back (0).
  return (reversed ? 0 : 1) ^ scrollDirection;
}

void CPrincessPlayer::Yell() {
  if (!links_->KnightsYell()) {
    yelling = false;
    yellPhase = 0.0f;
    return;
  }
  if (!yelling) {
    links_->PlaySound(kSoundYell);
    yelling = true;
    return;
  }
  // The frame that starts the yell returns above, so the phase first moves one frame later. With a
  // cycle of 7.5 it runs 0, 4, 0.5, 4.5, 1: the remainder is carried over rather than dropped.
  yellPhase += kPlayerYellStep;
  if (yellPhase > yellCycle) yellPhase -= yellCycle;
}

float CPrincessPlayer::GroundFactor() {
  const uint32_t bit = PlayerTerrainAt(BoxCentre());
  // Besides returning the factor, this refreshes both goddess flags, so Move has to call it before
  // SetGoddessPresent and Buy. Clearing them first ensures that leaving the goddess's ground ends
  // the purchase.
  atGoddess = ableToBuy = false;
  if (PlayerSlowGround(bit)) {
    if (PlayerCallOutGround(bit)) links_->TerrainCallOut(bit);
    return links_->TerrainSpeedFactor(bit);
  }
  if (bit == princessterrain::kGoddess && links_->Gold() >= offering) {
    atGoddess = true;
    // Buying is allowed only if the bonus still fits under the starting time: with a bonus of
    // 1000, at least 1000 ms must already have run off.
    ableToBuy = links_->ShownRemainingMs() <= kTimerStartMs - timeBonus;
  }
  return 1.0f;
}

void CPrincessPlayer::Buy() {
  if (!ableToBuy) {
    goddessWait = 0;
    return;
  }
  // The count includes the current frame: a wait of 3 buys on the third frame in a row, and a wait
  // of 0 or 1 buys on every frame she is able to. GroundFactor has checked the gold earlier in the
  // same frame, so the price is covered.
  if (++goddessWait < goddessWaitLength) return;
  goddessWait = 0;
  links_->SetGold(links_->Gold() - offering);
  links_->SetRemainingMs(links_->ShownRemainingMs() + timeBonus);
  links_->GoddessReact();
  links_->AddOffering(offering);
}

void CPrincessPlayer::Move() {
  Yell();
  // Friction takes a share and then a fixed step: 2.8 with factor 0.7 and step 0.1 becomes 1.86.
  // The floor at 0 keeps a slow glide from turning into backward motion.
  speed = std::max(0.0f, speed * frictionFactor - frictionStep);
  const PrincessRegistry* registry = PlayerRegistry();
  const Vec2 stick = registry != nullptr && registry->controlSet != nullptr ? registry->controlSet->stick : Vec2{};
  const float push = yelling ? accelerationYelling : acceleration;
  velocity = {direction.x * speed + stick.x * push, direction.y * speed + stick.y * push};
  speed = PlayerLength(velocity);
  const float top = yelling ? maxSpeedYelling : maxSpeed;
  // Speed above the limit is eased down rather than cut, so the end of a yell does not brake her
  // abruptly. With a top of 2.8, a speed of 3.8 becomes 2.8 + 0.7 - 0.1 = 3.4, while 2.86 lands
  // slightly below the top at 2.742.
  if (speed > top) speed = top + (speed - top) * frictionFactor - frictionStep;
  direction = PlayerUnit(velocity);
  velocity = {direction.x * speed, direction.y * speed};

  float factor = GroundFactor();
  // While this cool-down runs, slow ground costs her no speed and she hops over it instead. A new
  // hop starts only once she is back on the ground.
  if (links_->CoolDownRunning(3) && factor < 1.0f) {
    factor = 1.0f;
    if (sprite.height <= 0.0f) {
      sprite.height = kPlayerHopStart;
      hopSpeed = kPlayerHopSpeed;
    }
  }
  // The hop starts at a height just above 0 because this test is what keeps it going. From 0.1
  // with speed 5 and gravity 0.5 she peaks at 22.6 and lands on the 20th frame; a hop already
  // begun finishes even if the cool-down ends.
  if (sprite.height > 0.0f) {
    hopSpeed -= kPlayerHopGravity;
    sprite.height += hopSpeed;
    if (sprite.height <= 0.0f) sprite.height = 0.0f;
  }
  // Only the velocity is scaled. The speed field keeps its full value, so without a contact in
  // Collide she is back to full pace as soon as she leaves slow ground.
  velocity = {velocity.x * factor, velocity.y * factor};
  links_->SetGoddessPresent(atGoddess);
  Buy();

  const int32_t knights = links_->KnightCount();
  // A loss multiplies the scroll speed by the table's factor, where 1 changes nothing. Init sets
  // the last count to 0, so the first steered frame cannot report a loss.
  if (knights < lastKnightCount) {
    scrollSpeed *= scrollValues[6];
    links_->PlaySound(kSoundKnightLost);
  }
  lastKnightCount = knights;

  // Must come before Collide, which adds this frame's scrollStep to her move.
  DriveScroll(factor);
  Collide();

  const PrincessMapView* map = GetPrincessMapView();
  if (map != nullptr && map->OnReturnTrip() && links_->RemainingDistance() < 1) links_->GrowGateToView();
}

void CPrincessPlayer::Collide() {
  // The scroll step is added to her own velocity so that she is carried along with the view;
  // without it she would drift towards the trailing edge whenever the stick is idle.
  Vec2 move{velocity.x + scrollStep.x, velocity.y + scrollStep.y};
  const Vec2 position = Position();
  const bool contact = links_->GateBlock(position, sprite.box, &move);
  links_->TouchPrincessBox(position, sprite.box);
  if (contact) {
    if (velocity.x != move.x) velocity.x = 0.0f;
    if (velocity.y != move.y) velocity.y = 0.0f;
    speed = PlayerLength(velocity);
    direction = PlayerUnit(velocity);
  }
  Vec2 moved{position.x + move.x, position.y + move.y};
  // The view limit uses the 32 by 32 drawn box, whereas the gate test above uses the sprite's
  // collision box.
  princessgeometry::ClampBoxToView({kPlayerDrawnX, kPlayerDrawnY}, &moved, GetPrincessMapView(),
                                   {kPlayerDrawnW, kPlayerDrawnH}, 0.0f);
  sprite.x = moved.x;
  sprite.y = moved.y;
}

void CPrincessPlayer::DriveScroll(float factor) {
  if (scrollStopped) {
    scrollSpeed = scrollTargetSpeed = 0.0f;
    scrollStep = {};
  } else {
    const PrincessMapView* map = GetPrincessMapView();
    const Vec2 camera = map != nullptr ? map->CameraCentre() : Vec2{};
    bool near = false;
    switch (TrailingEdge()) {
      // Close to the trailing edge the base speed switches to scrollValues[2], so the view can
      // ease off before it catches her. With the camera at x 1000 and a margin of 64, the left
      // edge counts as near from x 824 downwards.
      case 0: near = sprite.x >= camera.x + kPlayerHalfViewX - trailingMargin; break;
      case 1: near = sprite.x <= camera.x - kPlayerHalfViewX + trailingMargin; break;
      case 2: near = sprite.y >= camera.y + kPlayerHalfViewY - trailingMargin; break;
      case 3: near = sprite.y <= camera.y - kPlayerHalfViewY + trailingMargin; break;
      default: break;
    }
    const float base = near ? scrollValues[2] : (yelling ? scrollValues[0] : scrollValues[1]);
    // The ground factor enters here directly and, when Move calls, again through the argument. On
    // ground with factor 0.5, a base of 10.5 gives 2.625 while marching, but 5.25 in the finish
    // demo, which passes 1.
    scrollTargetSpeed = links_->TerrainSpeedFactor(PlayerTerrainAt(BoxCentre())) * factor * base;
    const float push = yelling ? scrollValues[3] : scrollValues[4];
    scrollSpeed += push;
    // Above the target the push is taken back and the braking step applied, without dropping below
    // the target. With push 0.015 and brake 0.05, a speed of 2 aiming at 1 becomes 1.95, while
    // 0.995 is set to exactly 1.
    if (scrollSpeed > scrollTargetSpeed) {
      scrollSpeed -= push + scrollValues[5];
      if (scrollSpeed < scrollTargetSpeed) scrollSpeed = scrollTargetSpeed;
    }
    const float before = scrollOffset;
    // The offset stays between 0 and tripLength: it grows on the way out and shrinks on the way
    // back. Reaching either end clears the speed, so after the turn the scroll builds up from
    // rest.
    if (map != nullptr && map->OnReturnTrip()) {
      scrollOffset -= scrollSpeed;
      if (scrollOffset < 0.0f) {
        scrollOffset = 0.0f;
        scrollSpeed = 0.0f;
      }
    } else {
      scrollOffset += scrollSpeed;
      if (scrollOffset > tripLength) {
        scrollOffset = tripLength;
        scrollSpeed = 0.0f;
      }
    }
    // Uses the distance actually covered, not the speed. At offset 995 of 1000 with speed 10 this
    // gives 5, so she is not carried further than the view moved.
    const float moved = scrollOffset - before;
    scrollStep = {scrollAxis.x * moved, scrollAxis.y * moved};
  }
  const Vec2 target{scrollOrigin.x + scrollAxis.x * scrollOffset, scrollOrigin.y + scrollAxis.y * scrollOffset};
  links_->SetScrollTarget(target, !links_->EventScroll());
}

void CPrincessPlayer::SetGate(bool open) {
  // The sound belongs to a change of state, so asking for the state the gate already has stays
  // silent.
  if (links_->GateOpen() == open) {
    links_->SetGateOpen(open);
    return;
  }
  links_->SetGateOpen(open);
  links_->PlaySoundNamed(open ? kPlayerGateOpenSound : kPlayerGateCloseSound);
}

// Every wait is reached by counting up to it, so a wait of 0 or less ends its
// step on the first frame instead of never.
void CPrincessPlayer::DepartureStep() {
  switch (departureStep) {
    case 0:
      if (PlayerCountUp(&demoCounter) >= departureWaits[0]) {
        demoCounter = 0;
        SetGate(true);
        departureStep = 1;
      }
      break;
    case 1:
      if (PlayerCountUp(&demoCounter) >= departureWaits[1]) {
        demoCounter = 0;
        departureStep = 2;
      }
      break;
    default:
      // The counter was cleared on entering this step and stands still during the walk, so the
      // third wait is measured from her arrival.
      if (walk.IsMoving()) {
        WalkStep();
      } else if (PlayerCountUp(&demoCounter) >= departureWaits[2]) {
        departureDemo = false;
      }
      break;
  }
}

void CPrincessPlayer::FinishStep() {
  // Counts from the start of the demo, walks included. If the walks take longer than returnWait,
  // the win is requested on the first frame after the gate closes.
  PlayerCountUp(&demoCounter);
  const Vec2 gate = links_->GatePosition();
  const PrincessMapView* map = GetPrincessMapView();
  const int scrollDirection = map != nullptr ? map->ScrollDirection() : 0;
  switch (finishStep) {
    case 0: {
      links_->StopMusic();
      links_->PlaySoundNamed(kPlayerFinishSound);
      const CPrincessZemra* root = CPrincessZemra::GetCurrent();
      const float margin =
          root != nullptr && root->currentStage != nullptr ? static_cast<float>(root->currentStage->finishMargin) : 0.0f;
      const float width = map != nullptr ? static_cast<float>(map->WidthInTiles() * princessgeometry::kTileSize) : 0.0f;
      const float height =
          map != nullptr ? static_cast<float>(map->HeightInTiles() * princessgeometry::kTileSize) : 0.0f;
      Vec2 target = Position();
      // She lines up with the gate on the cross axis, while min and max keep her from stepping
      // back into the map if she is already nearer the edge. In case 0 with a margin of 0, x 400
      // walks to 50 but x 30 stays at 30.
      switch (scrollDirection) {
        case 0: target = {std::min(sprite.x, margin + kPlayerFinishSideX), gate.y}; break;
        case 1: target = {std::max(sprite.x, width - margin - kPlayerFinishSideX), gate.y}; break;
        case 2: target = {gate.x, std::min(sprite.y, margin + kPlayerFinishSideY)}; break;
        case 3: target = {gate.x, std::max(sprite.y, height - margin - kPlayerFinishSideY)}; break;
        default: break;
      }
      WalkTo(target, kFinishWalkSpeed);
      finishStep = 1;
      break;
    }
    case 1:
      WalkStep();
      // Tested after the step, so the walk through the gate is set up in the same frame as the
      // arrival. The gate closes only when she is 200 pixels beyond it.
      if (!walk.IsMoving()) {
        Vec2 target = Position();
        switch (scrollDirection) {
          case 0: target.x = gate.x - kPlayerBeyondGate; break;
          case 1: target.x = gate.x + kPlayerBeyondGate; break;
          case 2: target.y = gate.y - kPlayerBeyondGate; break;
          case 3: target.y = gate.y + kPlayerBeyondGate; break;
          default: break;
        }
        WalkTo(target, kFinishWalkSpeed);
        finishStep = 2;
      }
      break;
    case 2:
      WalkStep();
      if (!walk.IsMoving()) {
        SetGate(false);
        finishStep = 3;
      }
      break;
    default:
      // The demo stays in this step, so the request is repeated on every later frame until
      // something outside ends it.
      if (demoCounter >= returnWait) links_->RequestWin();
      break;
  }
  DriveScroll(1.0f);
}

bool CPrincessPlayer::TimeUpStep() {
  // The first call only sets things up and sends the camera back to the end where the trip began,
  // leaving the cross axis alone. Later calls wait for the gate to close and then for endWait;
  // true means the whole sequence is over.
  if (!timeUp) {
    links_->StopMusic();
    timeUp = true;
    SetPrincessFlag(kGoalFlag, true);
    const PrincessMapView* map = GetPrincessMapView();
    const Vec2 camera = map != nullptr ? map->CameraCentre() : Vec2{};
    const RectF limits = links_->CentreLimits();
    Vec2 target = camera;
    switch (map != nullptr ? map->ScrollDirection() : 0) {
      case 0: target.x = limits.left; break;
      case 1: target.x = limits.right; break;
      case 2: target.y = limits.top; break;
      case 3: target.y = limits.bottom; break;
      default: break;
    }
    links_->GlideTo(target);
    endCounter = 0;
    return false;
  }
  if (links_->GateOpen()) {
    // The counter moves only once the scroll has arrived, because the test stops at the first
    // false. It is cleared after closing, since endWait uses the same counter; a gate that was
    // already shut goes straight to that wait.
    if (links_->ScrollArrived() && PlayerCountUp(&endCounter) >= gateCloseWait) {
      SetGate(false);
      endCounter = 0;
    }
    return false;
  }
  return PlayerCountUp(&endCounter) >= endWait;
}

void CPrincessPlayer::StartFinish() {
  const PrincessMapView* map = GetPrincessMapView();
  // The finish needs the return trip and an open gate; otherwise the call changes nothing. An
  // accepted call always starts from step 0, even if the demo is already running.
  if (map == nullptr || !map->OnReturnTrip() || !links_->GateOpen()) return;
  finishDemo = true;
  finishStep = 0;
  demoCounter = 0;
  SetPrincessFlag(kGoalFlag, true);
}

void CPrincessPlayer::FallStep() {
  if (fallProgress >= kFallEnd) {
    PlayerCountUp(&endCounter);
    return;
  }
  // The speed grows by 0.05 a frame, so the fall accelerates: progress is 0.05 after one frame and
  // 2.75 after ten. On the frame that reaches kFallEnd the effect is spawned once; from then on
  // only endCounter advances.
  fallSpeed += kPlayerFallStep;
  fallProgress += fallSpeed;
  if (fallProgress < kFallEnd) return;
  fallProgress = kFallEnd;
  const PrincessRegistry* registry = PlayerRegistry();
  if (registry != nullptr && registry->effects != nullptr) {
    registry->effects->SpawnFading({sprite.x, sprite.y + kPlayerFadeDrop}, kPlayerFadeColour, kPlayerFadeFrames,
                                   kPlayerFadeScale);
  }
}

void CPrincessPlayer::Shoot() {
  PrincessRegistry* registry = PlayerRegistry();
  if (shootingPauseLeft > 0) {
    --shootingPauseLeft;
    // Tried on every paused frame, so a marker that could not be made, or whose animation ended
    // and was let go by KeepPauseMarker, is replaced while the pause lasts.
    if (pauseMarker == nullptr && registry != nullptr && registry->effects != nullptr) {
      pauseMarker = registry->effects->SpawnById(kPauseMarkerUnitId, Position());
    }
    return;
  }
  if (pauseMarker != nullptr) {
    if (PauseMarkerHeld()) pauseMarker->flags |= PrincessSprite::kEnded;
    pauseMarker = nullptr;
  }

  CPrincessCtrlSet* control = registry != nullptr ? registry->controlSet : nullptr;
  const uint32_t held = control != nullptr ? control->held : 0u;
  static constexpr struct {
    uint32_t bit;
    float angle;
  } kPlayerFireOrder[4] = {
      {kFireRight, 0.0f}, {kFireDown, kPlayerPi / 2.0f}, {kFireLeft, kPlayerPi}, {kFireUp, -kPlayerPi / 2.0f}};
  uint32_t fireBit = 0;
  // With several buttons held the first in the table wins: right, down, left, then up.
  for (const auto& fire : kPlayerFireOrder) {
    if ((held & fire.bit) == 0) continue;
    fireBit = fire.bit;
    fireAngle = fire.angle;
    break;
  }
  if (fireBit == 0) {
    // A full interval is stored while nothing is held, so the next press fires at once instead of
    // waiting for a charge.
    links_->SetArrowAccumulator(links_->ArrowInterval());
    soundAlternation = 0;
    spreadNow = widestSpread;
    return;
  }
  // A fire bit was found, so held was not 0 and control cannot be null here. Only the bit in use
  // is cleared below; presses of the other directions are left in place.
  const bool fresh = (control->pressed & fireBit) != 0;
  control->pressed &= ~fireBit;

  const bool rapid = links_->CoolDownRunning(4);
  if (rapid) {
    // The double modulo keeps the index between 0 and 3 for negative rotations too: -1 gives 3,
    // which is up.
    const int32_t turn = ((links_->NextArrowRotation() % 4) + 4) % 4;
    fireAngle = kPlayerFireOrder[turn].angle;
    spreadNow = widestSpread;
  } else if (fresh) {
    spreadNow = widestSpread;
  } else {
    spreadNow += spreadStep;
    // The table may also ask for a spread that widens, so the end value is a lower or an upper
    // limit depending on the order of the two.
    const bool narrowing = narrowestSpread <= widestSpread;
    if (narrowing ? spreadNow < narrowestSpread : spreadNow > narrowestSpread) spreadNow = narrowestSpread;
  }

  const float interval = links_->ArrowInterval();
  // An interval of 0 or less would never use up the accumulator, so it fires nothing.
  if (interval > 0.0f) {
    float accumulator = links_->ArrowAccumulator();
    const Vec2 aim = princessgeometry::DirFromAngle(fireAngle);
    // Each arrow pays one interval and the rest is kept: 25 stored at an interval of 10 gives two
    // arrows and leaves 5. What the per-frame cap holds back stays stored as well.
    for (int n = 0; n < kMaxArrowsPerFrame && accumulator >= interval; ++n) {
      accumulator -= interval;
      links_->SetArrowAccumulator(accumulator);
      // A fresh press shoots exactly along the aim. Otherwise a non-negative random number maps to
      // the range from -1 up to just below 1, so the spread reaches to both sides: 12288 gives
      // 0.5, half the current spread.
      const float offset =
          fresh ? 0.0f : static_cast<float>(links_->Random() % kPlayerRandomRange - kPlayerRandomHalf) / kPlayerRandomHalf;
      Vec2 heading = aim;
      princessgeometry::RotateVec(&heading, spreadNow * offset);
      sprite.facing = aim;
      const float arrowSpeed = links_->ArrowSpeed();
      links_->SpawnArrow({sprite.x, sprite.y - (sprite.height + kPlayerArrowLift)},
                         {heading.x * arrowSpeed, heading.y * arrowSpeed});
      // The shot sound plays for every second arrow. Releasing fire resets the alternation, so the
      // first arrow of a new burst is heard.
      if (soundAlternation <= 0) {
        ++soundAlternation;
        links_->PlayShotSound();
      } else {
        --soundAlternation;
      }
    }
  }
  // Charging comes after the shots, so it counts from the next frame and a new press starts with
  // the single stored arrow.
  links_->ChargeArrows(rapid ? 4.0f : 1.0f);
}

// A marker whose own animation ended went back to the pool: it is let go,
// never moved or ended, since the record may be another effect's by now.
bool CPrincessPlayer::PauseMarkerHeld() {
  if (pauseMarker == nullptr) return false;
  if (pauseMarker->list == CPrincessEffectSet::kActiveList && (pauseMarker->flags & PrincessSprite::kEnded) == 0) {
    return true;
  }
  pauseMarker = nullptr;
  return false;
}

void CPrincessPlayer::KeepPauseMarker() {
  if (!PauseMarkerHeld()) return;
  pauseMarker->x = sprite.x;
  pauseMarker->y = sprite.y;
  pauseMarker->height = sprite.height + kPlayerMarkerLift;
}

bool CPrincessPlayer::Draw(CDrawMgr* manager, SpriteObject* base, DrawPacket* packet, DrawPacket* shadow) {
  (void)shadow;
  if (manager == nullptr || base == nullptr || packet == nullptr) return false;
  auto* sprite = static_cast<PrincessSprite*>(base);
  const CPrincessPlayer* player = RegisteredPlayer();
  bool entered = false;
  // The mount is drawn only for the registered princess's own sprite; any other sprite using this
  // callback gets just its own packet.
  if (player != nullptr && &player->sprite == sprite) {
    const int corner = player->TrailingEdge() & 3;
    const float u = kPlayerMountU[corner] + (player->links_->LeadKnightAltFrame() ? kPlayerMountSize : 0.0f);
    DrawPacket mount;
    // Copied before the packet is filled in for the princess, so the two can differ in texture
    // area, size and height.
    DrawPacket::Copy(&mount, packet);
    mount.textureId = kTexture;
    mount.srcU = u;
    mount.srcV = kPlayerMountV[corner];
    mount.srcW = mount.srcH = mount.width = mount.height = kPlayerMountSize;
    mount.offsetX = kPlayerMountX;
    mount.offsetY = kPlayerMountY;
    mount.scaleX = mount.scaleY = 1.0f;
    mount.rotation = 0.0f;
    DrawPacket::SetGroundPos(&mount, sprite->x, sprite->y, 0.0f, sprite->height, 0.0f);
    mount.depth = PlayerDepth(sprite->x, sprite->y, sprite->height);
    entered = manager->EntryPacket(&mount);
  }
  SpriteObject::SetPacketRect(packet, sprite);
  packet->scaleX = packet->scaleY = sprite->scale;
  packet->rotation = 0.0f;
  // The lift seats her above the mount and, through PlayerDepth, also gives her packet a depth 10
  // greater than the mount's.
  const float height = sprite->height + kPlayerSpriteLift;
  DrawPacket::SetGroundPos(packet, sprite->x, sprite->y, 0.0f, height, sprite->z);
  packet->depth = PlayerDepth(sprite->x, sprite->y, height);
  // EntryPacket stands first so that her packet is entered even when the mount already was; the
  // result is true if either was accepted.
  return manager->EntryPacket(packet) || entered;
}

bool PrincessPlayerAutoMoving(const CPrincessPlayer& player) { return player.walk.IsMoving(); }

bool PrincessPlayerSteerable() {
  const CPrincessPlayer* player = RegisteredPlayer();
  // Fits the map's PrincessIdleTest signature and answers false while no princess is registered.
  return player != nullptr && player->IsControllable();
}

bool PrincessScriptPlayerPosition(Vec2* position) {
  return WithRegisteredPlayer([position](CPrincessPlayer& player) {
    // A null pointer is allowed: the result then only tells whether a princess is registered.
    if (position != nullptr) *position = player.Position();
  });
}

bool PrincessScriptPlayerWalkTo(const Vec2& target, float speed) {
  return WithRegisteredPlayer([&](CPrincessPlayer& player) { player.WalkTo(target, speed); });
}

bool PrincessScriptPlayerStop() {
  return WithRegisteredPlayer([](CPrincessPlayer& player) { player.Stop(); });
}

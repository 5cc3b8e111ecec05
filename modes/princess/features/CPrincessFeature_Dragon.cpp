// The dragon fight: the flights in and away, the sweeper's passes, the final dragon's appearances, its attack patterns and its smoke.
#include "modes/princess/features/CPrincessFeature_Dragon.h"

#include <cmath>
#include <numbers>

#include "compat/win32/Random.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitFields.h"

using princessfeature::kHalfHeight;
using princessfeature::kHalfWidth;

namespace {

constexpr float kDragonEntryGap = 50.0f;    // beyond the screen edge where the flight starts
constexpr float kDragonSweepGap = 16.0f;    // beyond the side where a pass starts
constexpr float kDragonSweepRun = 640.0f;   // beyond the side where a pass ends
constexpr float kDragonSweepGain = 0.1f;
constexpr float kDragonAcross = 0.01220703125f;  // a roll of 16384 spans 200 pixels
constexpr float kDragonAwaySpeed = 10.0f;
constexpr float kDragonCentreHeight = 120.0f;   // where the reward falls
constexpr float kDragonRewardHeight = 50.0f;
constexpr float kDragonRewardFall = 0.1f;
constexpr float kDragonSourceWidth = 256.0f;
constexpr float kDragonGrowth = 0.05f;
constexpr float kDragonFade = 0.02f;
constexpr float kDragonCell = 64.0f;
constexpr float kDragonPivot = 16.0f;
constexpr float kDragonDepth = 500.0f;
constexpr float kDragonBreathSpread = 0.000024414063f;  // a roll spans about 0.4 rad
constexpr float kDragonBreathLift = 16.0f;
// Radians in a hundredth of a degree: 9000 gives pi / 2.
constexpr float kDragonHundredths = std::numbers::pi_v<float> / 18000.0f;
// The boxes lie behind the sprite's position, on the side it came from: to its right when flying
// left, to its left when flying right. SweepPass must swap them whenever the direction changes.
constexpr RectF kDragonBoxLeftward{16.0f, -56.0f, 450.0f, 4.0f};
constexpr RectF kDragonBoxRightward{-450.0f, -56.0f, -16.0f, 4.0f};

// The turns use the unit's turn step and the sweeps its sweep step. On and Back are the same angle
// in opposite senses.
enum class DragonTurn : uint8_t { kHold, kTurnOn, kTurnBack, kSweepOn, kSweepBack };
// Names which of the frame counts read from the unit a step lasts. It is chosen apart from the
// turn, so a turn may run for the waiting time.
enum class DragonLength : uint8_t { kWait, kTurn, kSweep };
struct DragonStep {
  DragonTurn turn;
  DragonLength length;
  bool breathing;
};
struct DragonPattern {
  float startY;  // 0 keeps the heading the appearance left
  std::array<DragonStep, 3> steps;
  int32_t breathUnit;
};

constexpr DragonStep kDragonSilent(DragonTurn t) { return {t, DragonLength::kWait, false}; }
constexpr DragonStep kDragonSweep(DragonTurn t) { return {t, DragonLength::kSweep, true}; }

// The order is tied to PatternPlace: 0 and 1 turn on the spot at the centre, 2 and 3 start in the
// upper corners and head down, 4 and 5 start in the lower corners and head up. In the first two
// the silent turn lasts waitFrames and the breathing turn back lasts turnFrames, so the two need
// not cancel out.
constexpr std::array<DragonPattern, CPrincessFeature_Dragon::kPatterns> kDragonPatterns{{
    {0.0f, {kDragonSilent(DragonTurn::kTurnOn), kDragonSilent(DragonTurn::kHold), {DragonTurn::kTurnBack, DragonLength::kTurn, true}}, 347},
    {0.0f, {kDragonSilent(DragonTurn::kTurnBack), kDragonSilent(DragonTurn::kHold), {DragonTurn::kTurnOn, DragonLength::kTurn, true}}, 347},
    {1.0f, {kDragonSilent(DragonTurn::kHold), kDragonSweep(DragonTurn::kSweepBack), kDragonSweep(DragonTurn::kSweepOn)}, 348},
    {1.0f, {kDragonSilent(DragonTurn::kHold), kDragonSweep(DragonTurn::kSweepOn), kDragonSweep(DragonTurn::kSweepBack)}, 348},
    {-1.0f, {kDragonSilent(DragonTurn::kHold), kDragonSweep(DragonTurn::kSweepOn), kDragonSweep(DragonTurn::kSweepBack)}, 349},
    {-1.0f, {kDragonSilent(DragonTurn::kHold), kDragonSweep(DragonTurn::kSweepBack), kDragonSweep(DragonTurn::kSweepOn)}, 349},
}};

constexpr std::array<int32_t, 16> kDragonRolls{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 2, 3, 4, 5};

// A turn of hundredths of a degree spread over the frames; frames below 1
// count as one, so a bad unit row turns at once rather than dividing by 0.
Vec2 DragonStepOf(int32_t hundredths, int32_t frames) {
  // 9000 hundredths over 30 frames is 300 a frame, or 3 degrees. The result is the cosine and sine
  // that Turn takes, so no angle has to be worked out again during the fight.
  const float angle = static_cast<float>(hundredths) / static_cast<float>(frames > 0 ? frames : 1) * kDragonHundredths;
  return {std::cos(angle), std::sin(angle)};
}

}  // namespace

CPrincessFeature_Dragon::CPrincessFeature_Dragon(bool variantFight, PrincessFeatureLinks* links)
    : CPrincessOwnedFeature(links), dragonUnit(variantFight ? kVariantDragonUnit : kDragonUnit), variant(variantFight) {
  links_->SetupSprite(dragonUnit, &sprite);
  sprite.src.width = kDragonSourceWidth;
  sprite.flags |= PrincessSprite::kRotate;
  sprite.direction = {1.0f, 0.0f};
  sprite.facing = {1.0f, 0.0f};
}

int32_t CPrincessFeature_Dragon::PatternOfRoll(int roll) {
  // The mask keeps the index within the 16 entries for any roll, negative ones included.
  return kDragonRolls[static_cast<size_t>(roll & 15)];
}

// Signs only, with y growing downward, so {-1, -1} is the upper left. PhaseStep scales them to
// pixels.
Vec2 CPrincessFeature_Dragon::PatternPlace(int32_t pattern) {
  switch (pattern) {
    case 2: return {-1.0f, -1.0f};
    case 3: return {1.0f, -1.0f};
    case 4: return {-1.0f, 1.0f};
    case 5: return {1.0f, 1.0f};
    default: return {};
  }
}

void CPrincessFeature_Dragon::Update() {
  // While the dragon flies the states stand still. They go on only when the flight has ended and
  // control is idle, so a script can chain several MoveTo calls without the fight starting between
  // them.
  if (flying) {
    Vec2 at{sprite.x, sprite.y};
    flight.Step(&at);
    sprite.x = at.x;
    sprite.y = at.y;
    links_->StepAnime(&sprite);
    if (flight.IsMoving() || !links_->ControlIdle()) return;
    flying = false;
  }
  StepState();
}

void CPrincessFeature_Dragon::StepState() {
  const Vec2 centre = links_->CameraCentre();
  switch (state) {
    case kWaiting:
      if (!requested) break;
      state = kArrived;
      links_->StopGate();
      if (variant) {
        sprite.x = centre.x + kHalfWidth + kDragonEntryGap;
        sprite.y = centre.y;
        sprite.facingCode = PrincessSprite::kFaceLeft;
        sprite.facing = {-1.0f, 0.0f};
        sprite.direction = {1.0f, 0.0f};
      } else {
        sprite.x = centre.x;
        sprite.y = centre.y - kHalfHeight - kDragonEntryGap;
        sprite.facingCode = PrincessSprite::kFaceDown;
        sprite.facing = {0.0f, 1.0f};
        sprite.direction = {0.0f, 1.0f};
      }
      // The dragon is parked beyond the screen edge with no flight under way. MoveTo brings it in,
      // and works only because flying is set here.
      flight.Stop();
      flying = true;
      links_->PlayBossMusic();
      break;
    case kArrived:
      MakeSweeper();
      state = kSweeping;
      break;
    case kSweeping:
      // SweeperGone clears boss when the sweeper leaves play. If no sweeper could be made, boss
      // was never set and the fight moves on in the same way.
      if (boss != nullptr) break;
      if (variant) {
        MakeFinal();
        state = kFinalFight;
      } else {
        FlyAway();
      }
      break;
    case kFlyingAway: {
      if (flight.IsMoving()) break;
      const UnitRecord* unit = links_->FindUnit(dragonUnit);
      // An unknown unit or a drop id of 0 leaves no reward.
      const int32_t reward = unit != nullptr ? UnitInt(*unit, princessunit::kExtraDropId) : 0;
      if (reward > 0) links_->MakeTreasure(reward, {centre.x, kDragonCentreHeight}, kDragonRewardHeight, kDragonRewardFall);
      state = kFinished;
      break;
    }
    case kFinalFight:
      // ExitStep clears boss on the first frame of the exit, so the stage music may return while
      // the dragon is still sinking in its smoke.
      if (boss == nullptr) state = kFinalGone;
      break;
    case kFinalGone:
      state = kFinished;
      links_->PlayStageMusic();
      break;
    default: break;
  }
}

void CPrincessFeature_Dragon::FlyAway() {
  const Vec2 centre = links_->CameraCentre();
  // The flight starts just below the screen and ends 640 above it, so the dragon crosses the whole
  // view from bottom to top.
  sprite.x = centre.x;
  sprite.y = centre.y + kHalfHeight + kDragonSweepGap;
  flight.Start({centre.x, centre.y - kHalfHeight - kDragonSweepRun}, {sprite.x, sprite.y}, kDragonAwaySpeed);
  sprite.facingCode = PrincessSprite::kFaceUp;
  sprite.facing = {0.0f, -1.0f};
  sprite.direction = {0.0f, -1.0f};
  flying = true;
  state = kFlyingAway;
}

void CPrincessFeature_Dragon::Draw(CDrawMgr* manager, DrawPacket* packet, DrawPacket* shadow) {
  if (!flying) return;
  // The picture faces left; flying rightward it is turned upside down by the
  // rotation, so it is mirrored back.
  if (sprite.facing.x > 0.0f) {
    // The flag stays in the sprite from one frame to the next, so the other branch has to clear
    // it.
    sprite.flags |= SpriteObject::kMirrorY;
  } else {
    sprite.flags &= static_cast<uint8_t>(~SpriteObject::kMirrorY);
  }
  SpriteObject::Draw(shadow, manager, &sprite, packet);
}

void CPrincessFeature_Dragon::MoveTo(const Vec2& position, float speed) {
  if (flying) flight.Start(position, {sprite.x, sprite.y}, speed);
}

Vec2 CPrincessFeature_Dragon::GetPosition() const { return flying ? Vec2{sprite.x, sprite.y} : Vec2{}; }

float CPrincessFeature_Dragon::RandomAcross() const {
  // Gives -100 up to just under 100 pixels.
  return static_cast<float>(compat::rand() % 16384 - 8192) * kDragonAcross;
}

// ---- the sweeper ----

void CPrincessFeature_Dragon::MakeSweeper() {
  // The enemy takes over from the flying sprite, which Draw no longer shows once flying is off.
  // Its x is then moved beyond the right side, ready for a first pass leftward.
  PrincessFeatureEnemy* sweeper = links_->SpawnFromSprite(dragonUnit, sprite);
  if (sweeper == nullptr || sweeper->sprite == nullptr) return;
  sweeper->status |= princessfeature::kStatusOwned;
  sweeper->rangeFactor = -1.0f;
  // Cast to the base class first: a void pointer must be turned back into the very type it was
  // made from, and the callbacks are shared with other features through that base.
  sweeper->owner = static_cast<void*>(static_cast<CPrincessFeature*>(this));
  sweeper->callback = &SweeperCallback;
  sweeper->sweepSpeed = 0.0f;
  sweeper->sweepDirection = -1;
  sweeper->sprite->flags |= PrincessSprite::kRotate;
  sweeper->sprite->x = links_->CameraCentre().x + kHalfWidth + kDragonSweepGap;
  sweeper->sprite->box = kDragonBoxLeftward;
  boss = sweeper;
}

bool CPrincessFeature_Dragon::SweeperCallback(PrincessFeatureEnemy* enemy, int message) {
  return Answer<CPrincessFeature_Dragon, &CPrincessFeature_Dragon::SweeperGone, &CPrincessFeature_Dragon::SweepPass>(
      enemy, message);
}

bool CPrincessFeature_Dragon::SweeperGone(PrincessFeatureEnemy* sweeper) {
  if (boss == sweeper) boss = nullptr;
  return true;  // freed on the first frame of its exit
}

bool CPrincessFeature_Dragon::SweepPass(PrincessFeatureEnemy& sweeper) {
  PrincessSprite& body = *sweeper.sprite;
  const Vec2 scroll = links_->ScrollStep();
  const Vec2 centre = links_->CameraCentre();
  // The scroll is added apart from the sweep speed, so a pass looks the same on screen whether or
  // not the stage is moving.
  body.x += scroll.x;
  body.y += scroll.y;
  // Each pass starts from rest and gains 0.1 a frame: after 100 frames the speed is 10 and about
  // 505 pixels are covered.
  sweeper.sweepSpeed += kDragonSweepGain;
  body.facing.x = static_cast<float>(sweeper.sweepDirection);
  bool turned = false;
  if (sweeper.sweepDirection < 1) {
    body.x -= sweeper.sweepSpeed;
    // The head runs 640 past the side because the box trails up to 450 behind it, so the tail is
    // 190 beyond the edge before the turn. The dragon then comes back from that same side,
    // starting 16 outside it.
    if (body.x <= centre.x - kHalfWidth - kDragonSweepRun) {
      sweeper.sweepDirection = 1;
      body.x = centre.x - kHalfWidth - kDragonSweepGap;
      body.box = kDragonBoxRightward;
      turned = true;
    }
  } else {
    body.x += sweeper.sweepSpeed;
    if (body.x >= centre.x + kHalfWidth + kDragonSweepRun) {
      sweeper.sweepDirection = -1;
      body.x = centre.x + kHalfWidth + kDragonSweepGap;
      body.box = kDragonBoxLeftward;
      turned = true;
    }
  }
  if (turned) {
    body.facing.x = static_cast<float>(sweeper.sweepDirection);
    sweeper.sweepSpeed = 0.0f;
    body.y = centre.y + RandomAcross();
    // It falls only between two passes, out of sight.
    if (links_->HitPoints(sweeper) < 1 && links_->CheckDefeat(sweeper, false)) return true;
  }
  princessfeature::HitWhileInView(sweeper, *links_);
  return false;
}

// ---- the final dragon ----

void CPrincessFeature_Dragon::MakeFinal() {
  PrincessFeatureEnemy* dragon = links_->SpawnEnemy(kFinalUnit, kFinalPlace);
  if (dragon == nullptr || dragon->sprite == nullptr) return;
  princessfeature::SetPosition(*dragon, kFinalPlace);
  dragon->status |= princessfeature::kStatusOwned;
  dragon->sprite->flags |= PrincessSprite::kRotate;
  dragon->rangeFactor = 0.3f;
  // The first appearance skips the roll: it rises at kFinalPlace and uses pattern 0.
  dragon->phase = kAppear;
  dragon->size = 0.0f;
  dragon->wait = 0;
  dragon->pattern = 0;
  dragon->owner = static_cast<void*>(static_cast<CPrincessFeature*>(this));
  dragon->callback = &FinalCallback;
  dragon->leap = {};
  boss = dragon;
  // The unit's parameters give the waiting frames, the turn's frames and angle, then the sweep's
  // frames and angle. The angles are in hundredths of a degree for the whole movement.
  waitFrames = dragon->params[0];
  turnFrames = dragon->params[1];
  sweepFrames = dragon->params[3];
  turnStep = DragonStepOf(dragon->params[2], turnFrames);
  sweepStep = DragonStepOf(dragon->params[4], sweepFrames);
  // Negating the sine reverses the turn.
  sweepStepBack = {sweepStep.x, -sweepStep.y};
}

bool CPrincessFeature_Dragon::FinalCallback(PrincessFeatureEnemy* enemy, int message) {
  auto* self = LiveOwner<CPrincessFeature_Dragon>(enemy);
  if (self == nullptr) return Orphaned(enemy, message);
  switch (message) {
    // The dragon is held out of play until the stage has no scrolling left.
    case princessfeature::kMayEnter: return self->links_->RemainingScroll() <= 0.0f;
    case princessfeature::kExitFrame: return self->ExitStep(*enemy);
    case princessfeature::kBehave: return self->PhaseStep(*enemy);
    default: return true;
  }
}

bool CPrincessFeature_Dragon::ExitStep(PrincessFeatureEnemy& dragon) {
  if (!exitSeen) {
    // Marks the first exit frame, when boss is let go so that StepState can move on. The remaining
    // calls only smoke and shrink, about 50 frames from full size.
    exitSeen = true;
    if (boss == &dragon) boss = nullptr;
  }
  Smoke(dragon);
  dragon.size -= kDragonFade;
  if (dragon.size <= 0.0f) return true;
  ShowSize(dragon, false);
  return false;
}

void CPrincessFeature_Dragon::ShowSize(PrincessFeatureEnemy& dragon, bool comesForward) {
  // The height and the offset always add up to 16, so the foot stays put while the top rises: size
  // 0.5 shows 32 pixels at offset -16, size 1 shows 64 at -48.
  dragon.visibleHeight = dragon.size * kDragonCell;
  dragon.pivotY = kDragonPivot - dragon.size * kDragonCell;
  dragon.sprite->src.height = dragon.visibleHeight;
  dragon.sprite->offset.y = dragon.pivotY;
  if (!comesForward) return;
  dragon.depthBias = dragon.size * kDragonDepth;
  dragon.sprite->z = dragon.depthBias;
}

// The phases run appear, attack, vanish, hidden and round again. The dragon can be hit and beaten
// only while attacking.
bool CPrincessFeature_Dragon::PhaseStep(PrincessFeatureEnemy& dragon) {
  const Vec2 centre = links_->CameraCentre();
  bool leaves = false;
  switch (dragon.phase) {
    case kAppear:
      Smoke(dragon);
      // It keeps facing the princess as it rises. Patterns 0 and 1 begin from this last heading,
      // while the others replace it.
      dragon.heading = princessfeature::UnitToward(princessfeature::PositionOf(dragon), links_->PrincessPosition());
      dragon.sprite->facing = dragon.heading;
      // Full size is reached after about 20 frames.
      dragon.size += kDragonGrowth;
      if (dragon.size >= 1.0f) {
        dragon.size = 1.0f;
        dragon.phase = kAttack;
        dragon.patternStep = 0;
        dragon.stepCounter = 0;
      }
      break;
    case kVanish:
      Smoke(dragon);
      dragon.size -= kDragonGrowth;
      if (dragon.size <= 0.0f) {
        dragon.size = 0.0f;
        dragon.phase = kHidden;
        dragon.wait = kHiddenFrames;
        // Moved far to the right of the view for as long as it is hidden.
        princessfeature::SetPosition(dragon, {centre.x + 10000.0f, centre.y});
      }
      break;
    case kHidden:
      if (dragon.wait > 0) {
        --dragon.wait;
        break;
      }
      dragon.phase = kAppear;
      dragon.pattern = PatternOfRoll(compat::rand() % 16);
      {
        const Vec2 place = PatternPlace(dragon.pattern);
        // Pattern 3, for instance, puts it 180 right of the centre and 100 above it.
        princessfeature::SetPosition(dragon, {centre.x + 180.0f * place.x, centre.y + 100.0f * place.y});
      }
      break;
    case kAttack:
      princessfeature::HitWhileInView(dragon, *links_);
      // Tested after this frame's hits and before the pattern moves on, so a beaten dragon takes
      // no further step and breathes no more.
      if (links_->HitPoints(dragon) <= 0 && links_->CheckDefeat(dragon, true)) {
        leaves = true;
      } else if (PatternFrame(dragon)) {
        dragon.phase = kVanish;
        links_->DropArrowTarget(dragon);
      }
      break;
    default: break;
  }
  // Called after the switch so that a size changed in this frame is shown in the same frame.
  ShowSize(dragon, true);
  return leaves;
}

bool CPrincessFeature_Dragon::PatternFrame(PrincessFeatureEnemy& dragon) {
  const DragonPattern& pattern = kDragonPatterns[static_cast<size_t>(dragon.pattern) % kDragonPatterns.size()];
  if (dragon.patternStep < 0 || dragon.patternStep >= static_cast<int32_t>(pattern.steps.size())) return true;
  // Done on the first frame of the first step alone. Repeating it would undo the turning.
  if (dragon.patternStep == 0 && dragon.stepCounter == 0 && pattern.startY != 0.0f) dragon.heading = {0.0f, pattern.startY};
  const DragonStep& step = pattern.steps[static_cast<size_t>(dragon.patternStep)];
  switch (step.turn) {
    case DragonTurn::kHold: dragon.turnStep = {1.0f, 0.0f}; break;
    case DragonTurn::kTurnOn: dragon.turnStep = turnStep; break;
    case DragonTurn::kTurnBack: dragon.turnStep = {turnStep.x, -turnStep.y}; break;
    case DragonTurn::kSweepOn: dragon.turnStep = sweepStep; break;
    case DragonTurn::kSweepBack: dragon.turnStep = sweepStepBack; break;
  }
  // The turn step and the size share their storage in the dragon's record.
  dragon.size = dragon.turnStep.x;
  dragon.heading = princessfeature::Turn(dragon.heading, dragon.turnStep);
  dragon.sprite->facing = dragon.heading;
  if (step.breathing) Breathe(dragon, pattern.breathUnit);
  const int32_t length = step.length == DragonLength::kWait   ? waitFrames
                         : step.length == DragonLength::kTurn ? turnFrames
                                                              : sweepFrames;
  // The count is raised before the test, so a step lasts exactly its length, and a length of 0 or
  // less still lasts one frame.
  if (++dragon.stepCounter < length) return false;
  dragon.stepCounter = 0;
  return ++dragon.patternStep >= static_cast<int32_t>(pattern.steps.size());
}

// Called once for each breathing frame, so a step of 40 frames tries for 40 flames. One that
// cannot be made is skipped, and the feature keeps no hold on those it made.
void CPrincessFeature_Dragon::Breathe(const PrincessFeatureEnemy& dragon, int32_t unitId) {
  const Vec2 mouth{dragon.sprite->x, dragon.sprite->y - kDragonBreathLift};
  PrincessFeatureEnemy* flame = links_->SpawnEnemy(unitId, mouth);
  if (flame == nullptr) return;
  // Up to 0.2 rad, about 11 degrees, to either side of the dragon's heading.
  const float spread = static_cast<float>(compat::rand() % 16384 - 8192) * kDragonBreathSpread;
  flame->heading = princessfeature::Turn(dragon.heading, {std::cos(spread), std::sin(spread)});
}

void CPrincessFeature_Dragon::Smoke(const PrincessFeatureEnemy& dragon) {
  const float r = static_cast<float>(compat::rand() % 16384);
  // The roll is spread from -35 to 35 pixels about the dragon. The height follows visibleHeight,
  // so the smoke moves with the size that ShowSize last set.
  links_->Tint({dragon.sprite->x + r * 70.0f / 16383.0f - 35.0f, dragon.sprite->y + dragon.visibleHeight}, kSmokeColour,
               kSmokeCount, kSmokeScale);
}

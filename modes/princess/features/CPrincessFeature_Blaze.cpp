// The jointed monster: its building, the head's chase, the arms' swing and follow, the flame curtains, the dismissal and the gate opened at the end.
#include "modes/princess/features/CPrincessFeature_Blaze.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kBlazeTopBand = 30.0f;      // below the screen top where the head is drawn down
constexpr float kBlazeChase = 0.015f;
constexpr float kBlazeSettle = 0.01f;
constexpr float kBlazeSwingRate = 0.1f;
constexpr float kBlazeLiftLimit = 10.0f;
constexpr float kBlazeFollowRate = 0.05f;
constexpr float kBlazeFlameStepX = 30.0f;
constexpr float kBlazeFlameStepY = 15.0f;
constexpr float kBlazeFlameCurl = 0.07f;
constexpr float kBlazeFlameFling = 8.8f;
constexpr uint8_t kBlazeHeadLifted = 0x08;  // the head's status bit that stills the arms' swing
constexpr uint8_t kBlazePartFlags =
    princessfeature::kStatusOwned | princessfeature::kStatusUnfrozen | princessfeature::kStatusPart;

// The heading must be of unit length, or the joints would stretch or shrink.
Vec2 BlazeAlong(const Vec2& from, const Vec2& heading, float length) {
  return {from.x + heading.x * length, from.y + heading.y * length};
}
}  // namespace

using princessfeature::kHalfHeight;
using princessfeature::PositionOf;
using princessfeature::SetPosition;

CPrincessFeature_Blaze::CPrincessFeature_Blaze(PrincessFeatureLinks* links) : CPrincessOwnedFeature(links) {}

// Nothing here moves the state from kAppeared to kFighting: HeadFrame does that on the head's
// first frame in play. Until then an empty pieces list means a failed build and not a beaten
// monster.
void CPrincessFeature_Blaze::Update() {
  switch (state) {
    case kWaiting:
      if (!requested) break;
      state = kAppeared;
      Build();
      break;
    case kAppeared:
      // A head the enemy set could not give is tried again.
      if (head == nullptr && pieces.Empty()) Build();
      break;
    case kFighting:
      // A flame erases itself from pieces only once it is off screen, so the gate waits for the
      // last of the curtain as well as for the body.
      if (pieces.Empty()) state = kAllGone;
      break;
    case kAllGone: Finish(); break;
    default: break;
  }
}

void CPrincessFeature_Blaze::Finish() {
  // Set first, so the next Update falls to the default case and the music and gate are handled
  // once.
  state = kFinished;
  if (links_->GateClosed()) {
    links_->PlaySoundByName(kGateSound);
    links_->OpenGate();
  }
  links_->PlayStageMusic();
}

void CPrincessFeature_Blaze::MoveTo(const Vec2& position, float speed) {
  // Without a head the order is dropped and IsMoving answers false, so a caller waiting for the
  // walk to end is not held up.
  if (head != nullptr) head->autoControl.Start(position, PositionOf(*head), speed);
}

bool CPrincessFeature_Blaze::IsMoving() const { return head != nullptr && head->autoControl.IsMoving(); }

void CPrincessFeature_Blaze::Build() {
  const Vec2 centre = links_->CameraCentre();
  head = MakeOwned(kHeadUnit, {centre.x + requestPos.x, centre.y + requestPos.y}, &HeadCallback);
  // The state stays kAppeared here, which is what lets Update try again on its next call.
  if (head == nullptr) return;
  // Without any of the arrows' upgrades the princess could never beat it.
  const uint8_t undefeatable = links_->ArrowLevel() <= 0 ? princessfeature::kStatusUndefeatable : 0;
  head->status |= princessfeature::kStatusPart | undefeatable;
  head->rangeFactor = 0.3f;
  armEnd = {};
  links_->PlayBossMusic();

  // The newest part of each arm, which the next link is joined to. Null means the arm has ended,
  // either for want of a shoulder or of a link.
  std::array<PrincessFeatureEnemy*, 2> last{};
  for (int arm = 0; arm < 2; ++arm) {
    const float side = arm == 0 ? -1.0f : 1.0f;
    PrincessFeatureEnemy* shoulder = MakePart(kShoulderUnit, &ShoulderCallback, undefeatable);
    if (shoulder == nullptr) continue;
    // Two fields are borrowed for the shoulder: verticalSpeed holds its side, -1 left or 1 right,
    // and landed holds the eased swing angle. ShoulderFrame reads them back in that sense.
    shoulder->verticalSpeed = side;
    shoulder->landed = 0.0f;
    shoulder->heading = {side, 0.0f};
    // ShoulderFrame measures the head's rise against this, so it must start at the head's real
    // place or the first frame would throw the arm.
    shoulder->lastHeadPosition = PositionOf(*head);
    SetPosition(*shoulder, BlazeAlong(PositionOf(*head), shoulder->heading, shoulder->linkLength));
    last[static_cast<size_t>(arm)] = shoulder;
  }
  for (int n = 0; n < kLinksPerArm; ++n) {
    for (size_t arm = 0; arm < 2; ++arm) {
      PrincessFeatureEnemy* before = last[arm];
      if (before == nullptr) continue;
      PrincessFeatureEnemy* link = MakePart(kLinkUnit, &LinkCallback, undefeatable);
      last[arm] = link;  // a link that cannot be made ends its arm
      if (link == nullptr) continue;
      link->followed = before;
      link->heading = before->heading;
      SetPosition(*link, BlazeAlong(PositionOf(*before), link->heading, link->linkLength));
      // Moved outward with each link made, so a shortened arm still hangs its curtain from its
      // real end. An arm with no links leaves this null and gets no curtain.
      armEnd[arm] = link;
    }
  }
}

// Needs a live head, since the part is first placed on it. The caller then moves the part out to
// its joint.
PrincessFeatureEnemy* CPrincessFeature_Blaze::MakePart(int32_t unitId, PrincessFeatureCallback callback,
                                                       uint8_t undefeatable) {
  PrincessFeatureEnemy* part = MakeOwned(unitId, PositionOf(*head), callback);
  if (part != nullptr) part->status |= kBlazePartFlags | undefeatable;
  return part;
}

void CPrincessFeature_Blaze::SetActive(bool on) {
  // Turning off changes nothing but this flag. The flames read it in FlameCallback and leave by
  // themselves.
  active = on;
  if (!on) return;
  for (size_t arm = 0; arm < 2; ++arm) {
    if (armEnd[arm] != nullptr) HangCurtain(*armEnd[arm], arm == 0 ? -1.0f : 1.0f);
  }
}

void CPrincessFeature_Blaze::HangCurtain(const PrincessFeatureEnemy& end, float side) {
  // It hangs down and curls outward.
  const Vec2 curl{std::cos(kBlazeFlameCurl), side * std::sin(kBlazeFlameCurl)};
  Vec2 direction{0.0f, 1.0f};
  Vec2 at = PositionOf(end);
  // The first flame lies 15 straight below the arm's end. The direction turns 0.07 rad after each
  // one, so the 25th is placed after 24 turns, 1.68 rad, just past level. The sideways step is
  // twice the downward one, which widens the curl.
  for (int i = 1; i <= kFlamesPerCurtain; ++i) {
    at.x += kBlazeFlameStepX * direction.x;
    at.y += kBlazeFlameStepY * direction.y;
    direction = princessfeature::Turn(direction, curl);
    PrincessFeatureEnemy* flame = MakeOwned(kFlameUnit, at, &FlameCallback);
    if (flame == nullptr) return;
    flame->status |= kBlazePartFlags;
    // The first flame is held back for 2 entry checks and the 25th for 50.
    flame->countdown = 2 * i;  // the curtain unrolls from the arm
  }
}

// Erasing the part is what takes down the rest of its arm: the link after it no longer finds its
// followed part in pieces and leaves in turn. Clearing head sends off both arms and the flames.
// Both arm ends are dropped, whichever part went, so SetActive cannot reach one that has left.
bool CPrincessFeature_Blaze::PartGone(PrincessFeatureEnemy* part) {
  pieces.Erase(part);
  armEnd = {};
  if (part == head) head = nullptr;
  return true;
}

void CPrincessFeature_Blaze::HitUnbeaten(PrincessFeatureEnemy& part) {
  if (links_->IsOffScreen(part)) return;
  links_->HitByArrows(part);
  links_->DropArrowTarget(part);
  // Refilled after the arrows have struck, so damage never adds up from one frame to the next.
  links_->SetHitPoints(part, kUnbeatenPoints);
  if (!links_->ControlIdle()) return;
  links_->TouchEscort(part);
  links_->StepKnockBack(part);
}

// Her y is set so that her box top meets the part's lower edge. With that edge at 120 and a box
// top of -16, a princess at 110 reaches up to 94 and is moved to 136. Only heights are compared,
// so a part bars the way across the whole width.
void CPrincessFeature_Blaze::Push(const PrincessFeatureEnemy& part) {
  const float lower = part.sprite->y + part.sprite->box.bottom;
  const float herTop = links_->PrincessBox().top;
  if (lower > links_->PrincessPosition().y + herTop) links_->SetPrincessY(lower - herTop);
}

bool CPrincessFeature_Blaze::HeadCallback(PrincessFeatureEnemy* enemy, int message) {
  return Answer<CPrincessFeature_Blaze, &CPrincessFeature_Blaze::PartGone, &CPrincessFeature_Blaze::HeadFrame>(enemy,
                                                                                                            message);
}

bool CPrincessFeature_Blaze::HeadFrame(PrincessFeatureEnemy& part) {
  if (dismissed) return true;
  if (state == kAppeared) {
    // Kept as the speed that Chase settles back to after the head has been drawn down.
    part.speedSnapshot = part.baseSpeed;
    state = kFighting;
    return false;
  }
  return state == kFighting ? Chase(part) : true;
}

bool CPrincessFeature_Blaze::Chase(PrincessFeatureEnemy& part) {
  const Vec2 centre = links_->CameraCentre();
  // Above the band the speed follows the distance to the princess: 200 pixels gives 3 a frame,
  // plus the scroll so that the camera does not outrun it. Below the band the last speed remains
  // and closes 1% of its gap to the snapshot each frame.
  if (part.sprite->y < centre.y - kHalfHeight + kBlazeTopBand) {
    part.baseSpeed = (links_->PrincessPosition().y - part.sprite->y) * kBlazeChase + links_->ScrollStep().y;
  }
  part.baseSpeed += (part.speedSnapshot - part.baseSpeed) * kBlazeSettle;
  HitUnbeaten(part);
  links_->StepPursuit(part);
  Push(part);
  return false;
}

bool CPrincessFeature_Blaze::ShoulderCallback(PrincessFeatureEnemy* enemy, int message) {
  return Answer<CPrincessFeature_Blaze, &CPrincessFeature_Blaze::PartGone, &CPrincessFeature_Blaze::ShoulderFrame>(
      enemy, message);
}

bool CPrincessFeature_Blaze::ShoulderFrame(PrincessFeatureEnemy& part) {
  if (head == nullptr || dismissed) return true;
  const PrincessFeatureEnemy& h = *head;
  float& swing = part.landed;
  const float side = part.verticalSpeed;
  // The swing closes a tenth of its gap to the script's angle each frame: toward 1.0 it goes 0.1,
  // 0.19, 0.271.
  swing += (flameAngle - swing) * kBlazeSwingRate;
  const Vec2 headAt = PositionOf(h);
  const float rise = headAt.y - part.lastHeadPosition.y;
  // The limit of 10 pixels keeps the lift within a quarter turn: 10 * pi / 20 is pi / 2, and a
  // head that moved 4 pixels gives 36 degrees.
  const float lift = (h.status & kBlazeHeadLifted) != 0 ? 0.0f : std::min(std::fabs(rise), kBlazeLiftLimit);
  part.lastHeadPosition = headAt;
  // The arms swing up as the head drops and down as it climbs.
  float angle = lift * std::numbers::pi_v<float> / 20.0f - swing;
  // The heading below is multiplied by the side, which would send the two arms opposite ways up
  // and down. Negating the right arm's angle makes them mirror each other.
  if (side > 0.0f) angle = -angle;
  if (rise < 0.0f) angle = -angle;
  part.heading = {side * std::cos(angle), side * std::sin(angle)};
  SetPosition(part, BlazeAlong(headAt, part.heading, part.linkLength));
  HitUnbeaten(part);
  Push(part);
  return false;
}

bool CPrincessFeature_Blaze::LinkCallback(PrincessFeatureEnemy* enemy, int message) {
  return Answer<CPrincessFeature_Blaze, &CPrincessFeature_Blaze::PartGone, &CPrincessFeature_Blaze::LinkFrame>(enemy,
                                                                                                            message);
}

bool CPrincessFeature_Blaze::LinkFrame(PrincessFeatureEnemy& part) {
  // A link whose part before it has gone goes too.
  if (head == nullptr || dismissed || !pieces.Contains(part.followed)) return true;
  // The followed pointer may be used only after the Contains test above, as that part may already
  // have left play.
  const PrincessFeatureEnemy& before = *part.followed;
  const Vec2 u = princessfeature::UnitToward(PositionOf(before), PositionOf(part));
  const Vec2& h = before.heading;
  // The signed angle from the link's present direction to the heading of the part before it. At a
  // right angle it is pi / 2, and 5% of that, about 0.08 rad, is turned this frame. The lag grows
  // from joint to joint, so the arm trails like a whip.
  float a = std::atan2(u.x * h.y - u.y * h.x, h.x * u.x + h.y * u.y);
  // The angle -pi is folded to pi, so a link pointing straight back turns the same way whichever
  // sign the zero had.
  if (a <= -std::numbers::pi_v<float>) a += 2.0f * std::numbers::pi_v<float>;
  const float turn = a * kBlazeFollowRate;
  part.heading = princessfeature::Turn(part.heading, {std::cos(turn), std::sin(turn)});
  SetPosition(part, BlazeAlong(PositionOf(before), part.heading, part.linkLength));
  HitUnbeaten(part);
  Push(part);
  return false;
}

// A flame waits out its countdown, hangs still, then flies off. Returning true from kBehave ends
// the hanging, and kExitFrame then moves it by the velocity stored in knockBack, 8.8 pixels a
// call.
bool CPrincessFeature_Blaze::FlameCallback(PrincessFeatureEnemy* enemy, int message) {
  auto* self = LiveOwner<CPrincessFeature_Blaze>(enemy);
  if (self == nullptr) return Orphaned(enemy, message);
  switch (message) {
    case princessfeature::kMayEnter:
      if (enemy->countdown <= 0) return true;
      --enemy->countdown;
      return false;
    case princessfeature::kBehave:
      if (self->head != nullptr && self->active && !self->dismissed) return false;  // it hangs where it was placed
      // Taken down or dismissed: it flies outward from the screen's centre.
      enemy->knockBack = princessfeature::UnitToward(self->links_->CameraCentre(), PositionOf(*enemy));
      enemy->knockBack = {enemy->knockBack.x * kBlazeFlameFling, enemy->knockBack.y * kBlazeFlameFling};
      return true;
    case princessfeature::kExitFrame:
      enemy->sprite->x += enemy->knockBack.x;
      enemy->sprite->y += enemy->knockBack.y;
      if (!self->links_->IsOffScreen(*enemy)) return false;
      // Done at the very end of the flight, since Update takes an empty pieces list for the end of
      // the fight.
      self->pieces.Erase(enemy);
      return true;
    default: return true;
  }
}

// CPrincessGoddess: her arrival, hover and departure, the offerings' flight to her, and her drawing with the halo.
#include "modes/princess/goddess/CPrincessGoddess.h"

#include "modes/princess/geometry/PrincessGeometry.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/SpriteObject.h"
#include "runtime/services/ServiceWrappers.h"

namespace {

// Moves a figure through three states (away, present, leaving) and flies pooled offerings from the
// princess to her. Update runs the state's step first and MoveOfferings after it, so the offerings
// chase the position she has in the same frame. A record is in lists_[0] while free and in
// lists_[1] while flying: React takes one out of the pool, and Release puts it back. The presence
// request and the flying count together decide when she may leave. Draw changes none of this
// except the offerings' z, which it derives from her depth.
constexpr float kGoddessHalfViewWidth = 240.0f;
constexpr float kGoddessHalfViewHeight = 135.0f;
constexpr float kGoddessSideMargin = 50.0f;
constexpr float kGoddessHoverEase = 0.1f;
constexpr float kGoddessOfferingEase = 0.2f;
constexpr float kGoddessCatchSquared = 225.0f;  // 15 pixels
constexpr float kGoddessLeaveAcceleration = 0.9f;
constexpr float kGoddessSortStep = 0.0002f;
constexpr uint8_t kGoddessLayer = 3;
constexpr uint32_t kGoddessHaloColour = 0x00FFFFFFu;

// Built on first use and shared by each goddess that has no links of her own, so links_ is never
// null.
PrincessGoddessLinks& DefaultGoddessLinks() {
  static PrincessGoddessLinks links;
  return links;
}

}  // namespace

// ---- the links' defaults ----

Vec2 PrincessGoddessLinks::ScrollStep() const {
  const PrincessMapView* map = GetPrincessMapView();
  return map != nullptr ? map->ScrollStep() : Vec2{};
}

Vec2 PrincessGoddessLinks::CameraCentre() const {
  const PrincessMapView* map = GetPrincessMapView();
  return map != nullptr ? map->CameraCentre() : Vec2{};
}

int PrincessGoddessLinks::ScrollDirection() const {
  const PrincessMapView* map = GetPrincessMapView();
  return map != nullptr ? map->ScrollDirection() : 0;
}

void PrincessGoddessLinks::PlaySound(int number) { PlaySE(number); }

// ---- the goddess ----

CPrincessGoddess::CPrincessGoddess(PrincessGoddessLinks* links)
    : links_(links != nullptr ? links : &DefaultGoddessLinks()) {
  SetupPrincessSprite(&head_, nullptr, true);
  for (PrincessOffering& offering : records_) {
    offering = PrincessOffering{};
    SetupPrincessSprite(&offering, nullptr, true);
    // All records start in the free list, and nothing is allocated later.
    lists_[0].Append(&offering);
  }
  EnterPrincessRegistry(&PrincessRegistry::goddess, this);
}

CPrincessGoddess::~CPrincessGoddess() {
  LeavePrincessRegistry(&PrincessRegistry::goddess, this);
}

void CPrincessGoddess::SetLinks(PrincessGoddessLinks* links) {
  links_ = links != nullptr ? links : &DefaultGoddessLinks();
}

// The loop ends because Release takes the oldest record out of lists_[1] each time.
void CPrincessGoddess::Reset() {
  SetupPrincessSpriteById(&head_, kHeadUnitId);
  state_ = kAway;
  presenceRequest = 0;
  while (lists_[1].oldest != nullptr) Release(lists_[1].oldest);
}

void CPrincessGoddess::Release(PrincessOffering* offering) {
  // A record has one prev/next pair, so it must leave one list before it joins the other.
  lists_[1].Unlink(offering);
  offering->list = 0;
  lists_[0].Append(offering);
}

void CPrincessGoddess::React() {
  PrincessOffering* offering = lists_[0].oldest;
  // With no free record the purchase shows nothing and plays no sound.
  if (offering == nullptr) return;
  links_->PlaySound(kOfferingSound);
  lists_[0].Unlink(offering);
  SetupPrincessSpriteById(offering, kOfferingUnitId);
  offering->prev = nullptr;
  offering->next = nullptr;
  const Vec2 princess = links_->PrincessPosition();
  offering->x = princess.x;
  offering->y = princess.y;
  // Starts at height 0 at the princess; the easing in MoveOfferings makes it rise to the goddess.
  offering->height = 0.0f;
  offering->list = 1;
  lists_[1].Append(offering);
}

bool CPrincessGoddess::Horizontal() const {
  const int direction = links_->ScrollDirection();
  return direction == 0 || direction == 1;
}

void CPrincessGoddess::Enter() {
  state_ = kPresent;
  const Vec2 princess = links_->PrincessPosition();
  const Vec2 camera = links_->CameraCentre();
  head_.height = kHoverHeight;
  // Just outside the view on her side; from below she rises the hover height further out.
  if (Horizontal()) {
    head_.x = princess.x;
    // With the camera at y 500, a princess at 450 brings her in at 365, one at 550 at 735. Equal
    // heights take the lower side.
    head_.y = camera.y > princess.y ? camera.y - kGoddessHalfViewHeight
                                    : camera.y + kGoddessHalfViewHeight + kHoverHeight;
  } else {
    head_.y = princess.y;
    head_.x = princess.x < camera.x ? camera.x - kGoddessHalfViewWidth - kGoddessSideMargin
                                    : camera.x + kGoddessHalfViewWidth + kGoddessSideMargin;
  }
}

void CPrincessGoddess::Hover() {
  const Vec2 step = links_->ScrollStep();
  const Vec2 princess = links_->PrincessPosition();
  // The scroll is added first, so easing closes only the gap that is left. From x 0 with a step of
  // 2 and the princess at 102, she goes to 2 and then to 12.
  head_.x += step.x;
  head_.y += step.y;
  head_.x += (princess.x - head_.x) * kGoddessHoverEase;
  head_.y += (princess.y - head_.y) * kGoddessHoverEase;
  head_.height = kHoverHeight;
}

void CPrincessGoddess::StartLeaving() {
  state_ = kLeaving;
  const Vec2 princess = links_->PrincessPosition();
  const Vec2 camera = links_->CameraCentre();
  if (Horizontal()) {
    // Chosen once and kept, so the princess's later moves don't bend the flight. It is the side
    // Enter would pick for the same positions.
    leaveDirection_ = camera.y > princess.y ? Vec2{0.0f, -1.0f} : Vec2{0.0f, 1.0f};
  } else {
    leaveDirection_ = camera.x > princess.x ? Vec2{-1.0f, 0.0f} : Vec2{1.0f, 0.0f};
  }
  leaveSpeed_ = 0.0f;
}

void CPrincessGoddess::Leave() {
  // Speed grows before the move: 0.9 pixels in the first frame, 1.8 in the second, 2.7 in the
  // third.
  leaveSpeed_ += kGoddessLeaveAcceleration;
  head_.x += leaveDirection_.x * leaveSpeed_;
  head_.y += leaveDirection_.y * leaveSpeed_;
  head_.height = kHoverHeight;
  if (princessgeometry::IsSpriteFarOffScreen(head_)) state_ = kAway;
}

void CPrincessGoddess::MoveOfferings() {
  const Vec2 step = links_->ScrollStep();
  PrincessOffering* next = nullptr;
  for (PrincessOffering* o = lists_[1].oldest; o != nullptr; o = next) {
    // Read before the move because Release relinks the record into the free list, which would lead
    // the loop astray.
    next = o->next;
    o->x += step.x;
    o->y += step.y;
    o->x += (head_.x - o->x) * kGoddessOfferingEase;
    o->y += (head_.y - o->y) * kGoddessOfferingEase;
    o->height += (head_.height - o->height) * kGoddessOfferingEase;
    // Measured after the move, height included. With her still and no scroll, a gap of 100 is 16.8
    // after eight updates and 13.4 after nine, so the ninth catches it.
    const float dx = head_.x - o->x;
    const float dy = head_.y - o->y;
    const float dh = head_.height - o->height;
    if (dx * dx + dy * dy + dh * dh < kGoddessCatchSquared) Release(o);
  }
}

void CPrincessGoddess::Update() {
  switch (state_) {
    case kAway:
      if (presenceRequest != 0) Enter();
      break;
    case kPresent:
      // Offerings still in flight hold her here even when the request has gone, so that they can
      // reach her.
      if (presenceRequest != 0 || lists_[1].count > 0) Hover();
      else StartLeaving();
      break;
    case kLeaving:
      // A new request turns her round where she is, without Enter's jump to the view's edge; Hover
      // takes over on the next update.
      if (presenceRequest != 0) state_ = kPresent;
      else Leave();
      break;
  }
  MoveOfferings();
}

void CPrincessGoddess::Draw(DrawPacket* packet, CDrawMgr* manager, DrawPacket* shadow) {
  if (state_ == kAway || packet == nullptr || manager == nullptr) return;
  // The packet is the caller's template. Layer, blend and the four colours are put back at the
  // end; the other fields keep what the drawing left in them.
  const uint8_t layer = packet->layer;
  const uint8_t blend = packet->blend;
  uint32_t colours[4];
  for (int i = 0; i < 4; ++i) colours[i] = packet->colour[i];
  packet->layer = kGoddessLayer;
  SpriteObject::Draw(shadow, manager, &head_, packet);
  // Just behind her whatever its height: the height difference cancels in the depth.
  for (PrincessOffering* o = lists_[1].oldest; o != nullptr; o = o->next) {
    // For her height 100 and z 0, an offering at height 40 gets z 299999. Times the sort step that
    // is 59.9998, and with its own height 99.9998, just below her 100.
    o->z = (head_.height - o->height) / kGoddessSortStep + head_.z - 1.0f;
    SpriteObject::Draw(nullptr, manager, o, packet);
  }
  packet->textureId = kHaloTexture;
  packet->SetSrc({128.0f, 0.0f, 64.0f, 64.0f});
  packet->SetDest({-32.0f, 0.0f, 64.0f, 64.0f});
  packet->scaleX = packet->scaleY = 1.0f;
  packet->rotation = 0.0f;
  packet->SetColour(kGoddessHaloColour);
  SpriteObject::SetPacketPos(&head_, packet);
  // Written after SetPacketPos so that this value stands. The z less 2 puts the halo one sort step
  // behind the offerings' less 1.
  packet->depth = static_cast<float>(head_.height + head_.y * 0.1 + (head_.z - 2.0f) * kGoddessSortStep +
                                     head_.x * 0.001);
  packet->blend = DrawPacket::kBlendOne;
  manager->EntryPacket(packet);
  packet->layer = layer;
  packet->blend = blend;
  for (int i = 0; i < 4; ++i) packet->colour[i] = colours[i];
}

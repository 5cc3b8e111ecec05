// CPrincessGate: the gate's door animation, its object and doorway wall per scroll direction, the ambient spawner and the drawing of frame and door.
#include "modes/princess/gate/CPrincessGate.h"

#include "compat/win32/Random.h"
#include "modes/princess/geometry/PrincessGeometry.h"
#include "modes/princess/hud/PrincessBalance.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/SpriteObject.h"
#include "runtime/services/ServiceWrappers.h"

namespace {

// Keeps a gate at the map edge where the scroll begins and reaches the rest of the stage through
// PrincessGateLinks, which reads the running root unless a caller supplies other links. Init
// resets the state and spawns the treasure object, whose callbacks come back to the gate through
// the root's registry. Update moves openness_ toward the end that closed_ names and runs the
// ambient countdown; Draw turns openness_ into one of four door pictures. Block works from
// geometry alone, so the wall is the same whether the door is open or shut.
constexpr float kGateAheadShare = 0.7f;  // the spawner's share of the view ahead of the trip
constexpr int kGateRandomSteps = 16384;
constexpr float kGateScale = 2.0f;
constexpr float kGateFrameDepth = -1.0f;
constexpr uint8_t kGateGroundLayer = 1;
constexpr uint8_t kGateSpriteLayer = 2;
constexpr float kGateDoorOnGround = 0.8f;  // from here the open door lies flat on the ground

// One shared instance, built on first use, so a gate given no links still has a valid pointer to
// call through.
PrincessGateLinks& DefaultGateLinks() {
  static PrincessGateLinks links;
  return links;
}

// A source rectangle and the drawn offset of one picture.
struct GatePicture {
  TexRect source;
  // Where the picture's top left lies relative to the object's point: {-16, -72} is minus half of
  // 32 by 144, which centres that frame on the point.
  Vec2 offset;
};

// Per scroll direction 0 to 3.
constexpr GatePicture kGateFrames[4] = {
    {{32, 64, 32, 144}, {-16, -72}},
    {{0, 64, 32, 144}, {-16, -72}},
    {{0, 32, 240, 32}, {-120, -16}},
    {{0, 0, 240, 32}, {-120, -16}},
};

// Per openness band (below 0.2, 0.5, 0.8, then open) and scroll direction.
constexpr GatePicture kGateDoors[4][4] = {
    {{{176, 112, 32, 64}, {-16, -40}},
     {{144, 112, 32, 64}, {-16, -40}},
     {{64, 144, 80, 32}, {-40, -16}},
     {{64, 112, 80, 32}, {-40, -16}}},
    {{{220, 112, 8, 64}, {12, -40}},
     {{220, 112, 8, 64}, {-20, -40}},
     {{64, 180, 80, 8}, {-40, 12}},
     {{64, 180, 80, 8}, {-40, -20}}},
    {{{144, 112, 32, 64}, {16, -40}},
     {{176, 112, 32, 64}, {-48, -40}},
     {{64, 112, 80, 32}, {-40, 16}},
     {{64, 144, 80, 32}, {-40, -48}}},
    {{{208, 64, 48, 48}, {16, -24}},
     {{160, 64, 48, 48}, {-64, -24}},
     {{112, 64, 48, 48}, {-24, 16}},
     {{64, 64, 48, 48}, {-24, -64}}},
};

// Gives the row of kGateDoors. The comparisons are strict, so a boundary value belongs to the
// wider band: 0.5 gives row 2 and 0.8 gives row 3.
int GateDoorBand(float openness) {
  if (openness < 0.2f) return 0;
  if (openness < 0.5f) return 1;
  return openness < kGateDoorOnGround ? 2 : 3;
}

// The destination takes the source's own width and height; any enlargement is left to the packet's
// scale.
void SetGatePicture(DrawPacket* packet, const GatePicture& picture) {
  packet->SetSrc(picture.source);
  packet->SetDest({picture.offset.x, picture.offset.y, picture.source.width, picture.source.height});
}

// The remainder runs from 0 to 16383 and is divided by 16383, so both 0 and 1 can come out.
float GateRandomShare() {
  return static_cast<float>(compat::rand() % kGateRandomSteps) / static_cast<float>(kGateRandomSteps - 1);
}

// Null when no root runs or no gate is registered, so both callbacks test it before use.
CPrincessGate* RunningGate() {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  return root != nullptr ? root->registry.gate : nullptr;
}

}  // namespace

// ---- the links' defaults ----

int PrincessGateLinks::ScrollDirection() const {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  // Block and Draw refuse -1, and the switches in Init and SpawnAmbientInView fall to their
  // default case.
  return root != nullptr && root->currentStage != nullptr ? root->currentStage->scrollDirection : -1;
}

float PrincessGateLinks::FinishMargin() const {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  return root != nullptr && root->currentStage != nullptr ? static_cast<float>(root->currentStage->finishMargin)
                                                          : 0.0f;
}

Vec2 PrincessGateLinks::MapSize() const {
  const PrincessMapView* map = GetPrincessMapView();
  if (map == nullptr) return {};
  return {static_cast<float>(map->WidthInTiles() * princessgeometry::kTileSize),
          static_cast<float>(map->HeightInTiles() * princessgeometry::kTileSize)};
}

RectF PrincessGateLinks::ViewRect() const {
  const PrincessMapView* map = GetPrincessMapView();
  return map != nullptr ? map->ViewRect() : RectF{};
}

bool PrincessGateLinks::HasPrincess() const {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  return root != nullptr && root->registry.player != nullptr;
}

bool PrincessGateLinks::PrincessControllable() const {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  return root != nullptr && IsPrincessControllable(root->registry);
}

PrincessTreasure* PrincessGateLinks::SpawnGateObject(int32_t unitId, const Vec2& at) {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  // Init accepts the null and carries on without a gate object.
  if (root == nullptr || root->registry.treasures == nullptr) return nullptr;
  return root->registry.treasures->MakeAt(at, unitId, 0.0f, 0.0f);
}

void PrincessGateLinks::SpawnAmbient(int32_t unitId, const Vec2& at) {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root != nullptr && root->registry.effects != nullptr) root->registry.effects->SpawnById(unitId, at);
}

void PrincessGateLinks::PlaySound(const char* name) { PlaySEByName(name); }

// ---- the gate ----

CPrincessGate::CPrincessGate(PrincessGateLinks* links) : links_(links != nullptr ? links : &DefaultGateLinks()) {
  // The static callbacks receive no gate pointer; this entry is how RunningGate finds the
  // instance.
  EnterPrincessRegistry(&PrincessRegistry::gate, this);
}

CPrincessGate::~CPrincessGate() {
  LeavePrincessRegistry(&PrincessRegistry::gate, this);
}

// The links are borrowed and not deleted here, so they must outlive their use by the gate. Null
// goes back to the shared defaults.
void CPrincessGate::SetLinks(PrincessGateLinks* links) {
  links_ = links != nullptr ? links : &DefaultGateLinks();
}

void CPrincessGate::Init() {
  openness_ = 0.0f;
  spawnerInterval_ = 0;
  spawnerCountdown_ = 0;
  spawnerOn_ = 0;
  spawnerSuspended_ = 0;
  closed_ = 1;
  // Openness gained or lost per update, as handed to Read. At 0.05 a full opening takes about 20
  // updates.
  float speeds[2] = {0.05f, 0.05f};
  princessbalance::Read("Gate", speeds, 2);
  openingSpeed_ = speeds[0];
  closingSpeed_ = speeds[1];

  const Vec2 size = links_->MapSize();
  Vec2 at;
  UnitBox box;
  // The point is the middle of the start edge; the box reaches 500 pixels out past the map and 128
  // into it. For direction 0 on a map 480 high the point is (0, 240) and the box covers x -500 to
  // 128 and y 192 to 288.
  switch (links_->ScrollDirection()) {
    case 0: at = {0.0f, size.y / 2.0f}, box = {-500.0f, -48.0f, 128.0f, 48.0f}; break;
    case 1: at = {size.x, size.y / 2.0f}, box = {-128.0f, -48.0f, 500.0f, 48.0f}; break;
    case 2: at = {size.x / 2.0f, 0.0f}, box = {-48.0f, -500.0f, 48.0f, 128.0f}; break;
    case 3: at = {size.x / 2.0f, size.y}, box = {-48.0f, -128.0f, 48.0f, 500.0f}; break;
    default: break;
  }
  gateObject_ = links_->SpawnGateObject(kGateUnitId, at);
  // Without an object the door state, the spawner and Block still work, but nothing is drawn or
  // touched.
  if (gateObject_ == nullptr) return;
  gateObject_->sprite.x = at.x;
  gateObject_->sprite.y = at.y;
  gateObject_->box = box;
  gateObject_->sprite.drawCallback = &DrawGateObject;
  gateObject_->onTake = &TouchGateObject;
}

void CPrincessGate::Update() {
  // Openness moves from wherever it stands, so a gate reversed halfway turns back from there
  // without a jump, and the clamps keep it within 0 to 1 for any step size.
  if (closed_ != 0) {
    openness_ -= closingSpeed_;
    if (openness_ < 0.0f) openness_ = 0.0f;
  } else {
    openness_ += openingSpeed_;
    if (openness_ > 1.0f) openness_ = 1.0f;
  }
  // Returning before the countdown freezes it, so a resumed spawner goes on with the updates it
  // had left.
  if (spawnerOn_ == 0 || spawnerSuspended_ != 0) return;
  // A princess who is there but not controllable holds the spawner; with no princess at all it
  // keeps running.
  if (links_->HasPrincess() && !links_->PrincessControllable()) return;
  // The update that reaches 0 does not spawn yet, so the period is the interval plus one: with 3
  // there is a spawn, three updates of counting, then the next spawn. An interval of 0 spawns on
  // each active update, and the first spawn after Init has no delay.
  if (spawnerCountdown_ > 0) {
    --spawnerCountdown_;
    return;
  }
  spawnerCountdown_ = spawnerInterval_;
  SpawnAmbientInView();
}

void CPrincessGate::SpawnAmbientInView() {
  const RectF view = links_->ViewRect();
  const float width = view.right - view.left;
  const float height = view.bottom - view.top;
  const float r1 = GateRandomShare();
  const float r2 = GateRandomShare();
  Vec2 at;
  // Points are spread over the 70 percent of the view nearest its leading edge, and over its full
  // extent the other way. For direction 0 and a view from x 0 to 480, x falls between 480 and 144.
  switch (links_->ScrollDirection()) {
    case 0: at = {view.right - kGateAheadShare * width * r1, view.top + height * r2}; break;
    case 1: at = {view.left + kGateAheadShare * width * r1, view.top + height * r2}; break;
    case 2: at = {view.left + width * r1, view.bottom - kGateAheadShare * height * r2}; break;
    case 3: at = {view.left + width * r1, view.top + kGateAheadShare * height * r2}; break;
    default: break;
  }
  links_->SpawnAmbient(kAmbientUnitId, at);
}

void CPrincessGate::SetClosed(bool closed) {
  // Must run before closed_ is overwritten, since the old state decides whether there is a change
  // to sound.
  if (closed && closed_ == 0) links_->PlaySound(kCloseSound);
  else if (!closed && closed_ != 0) links_->PlaySound(kOpenSound);
  closed_ = closed ? 1 : 0;
}

void CPrincessGate::SetSpawner(bool on, int16_t interval) {
  if (on) {
    // The first call starts the spawner and later ones lift a suspension. Only Init sets
    // spawnerOn_ back to 0, and it clears the suspension too, so a fresh start is not held.
    if (spawnerOn_ == 0) spawnerOn_ = 1;
    else spawnerSuspended_ = 0;
    // A countdown already running is not touched; the new interval counts from the next spawn.
    if (interval > 0) spawnerInterval_ = interval;
  } else if (spawnerOn_ != 0) {
    // spawnerOn_ stays 1, so SpawnerOn() is still true while suspended.
    spawnerSuspended_ = 1;
  }
}

bool CPrincessGate::Block(const RectF& box, const Vec2& position, Vec2* move) const {
  if (move == nullptr) return false;
  const int direction = links_->ScrollDirection();
  if (direction < 0 || direction > 3) return false;
  // Worked in the stage's own frame: "along" runs from the start edge into the
  // stage, "across" along that edge, so the four directions share one rule.
  const bool horizontal = direction < 2;
  // Directions 1 and 3 start at the map's far edge, so distances are measured back from there and
  // the push changes sign at the end.
  const bool mirrored = direction == 1 || direction == 3;
  const Vec2 size = links_->MapSize();
  const float edge = horizontal ? size.x : size.y;
  const float margin = links_->FinishMargin();
  // The test is made where the move would end, and the corrections are added to the move, not to
  // the position.
  const Vec2 n{position.x + move->x, position.y + move->y};
  const float lowAlong = horizontal ? n.x + box.left : n.y + box.top;
  const float highAlong = horizontal ? n.x + box.right : n.y + box.bottom;
  // For direction 1 on a map 1000 wide with margin 32, a box whose right side would end at 990 has
  // nearEdge 10. Outside the doorway it gets along = 22, turned into -22, which puts that side at
  // 968, just on the margin.
  const float nearEdge = mirrored ? edge - highAlong : lowAlong;
  const float farEdge = mirrored ? edge - lowAlong : highAlong;
  const float acrossLow = horizontal ? n.y + box.top : n.x + box.left;
  const float acrossHigh = horizontal ? n.y + box.bottom : n.x + box.right;
  // The doorway is given in fixed map pixels and does not move with the map's size.
  const float doorLow = horizontal ? kDoorwayTop : kDoorwayLeft;
  const float doorHigh = horizontal ? kDoorwayBottom : kDoorwayRight;
  if (nearEdge > margin) return false;
  float along = 0.0f;
  float across = 0.0f;
  // A box wholly inside the zone is already in the passage, so it is pushed sideways back into the
  // doorway: a top at 84 gives +6 to reach 90. A box only partly inside is pushed back out into
  // the stage instead.
  const bool wholly = farEdge <= margin;
  if (acrossLow < doorLow) {
    if (wholly) across = doorLow - acrossLow;
    else along = margin - nearEdge;
  } else if (acrossHigh > doorHigh) {
    if (wholly) across = doorHigh - acrossHigh;
    else along = margin - nearEdge;
  } else {
    return false;
  }
  if (mirrored) along = -along;
  // Turns the stage's frame back into x and y; the references write straight into the caller's
  // move.
  float& alongMove = horizontal ? move->x : move->y;
  float& acrossMove = horizontal ? move->y : move->x;
  alongMove += along;
  acrossMove += across;
  // A box that just meets the margin line passes the early test but gets a push of 0, and so
  // counts as not blocked.
  return along != 0.0f || across != 0.0f;
}

void CPrincessGate::GrowToView() {
  if (gateObject_ == nullptr) return;
  const RectF view = links_->ViewRect();
  const float x = gateObject_->sprite.x;
  const float y = gateObject_->sprite.y;
  // Box edges are offsets from the sprite's point, hence the subtraction. Edges only move outward:
  // with the sprite at x 0 and the view ending at 480, a right edge of 128 becomes 480 and stays
  // there when the view moves on.
  UnitBox& box = gateObject_->box;
  if (view.left < x + box.left) box.left = view.left - x;
  if (view.top < y + box.top) box.top = view.top - y;
  if (view.right > x + box.right) box.right = view.right - x;
  if (view.bottom > y + box.bottom) box.bottom = view.bottom - y;
}

bool CPrincessGate::Draw(CDrawMgr* manager, const SpriteObject& object, DrawPacket* packet) const {
  if (manager == nullptr || packet == nullptr) return false;
  const int direction = links_->ScrollDirection();
  if (direction < 0 || direction > 3) return false;
  // The packet belongs to the caller. Only its layer is put back at the end; position, scale,
  // depth and picture keep the values set here.
  const uint8_t layer = packet->layer;
  packet->layer = kGateGroundLayer;
  packet->textureId = object.textureId;
  packet->x = object.x;
  packet->y = object.y;
  packet->depth = kGateFrameDepth;
  packet->scaleX = packet->scaleY = kGateScale;
  packet->rotation = 0.0f;
  SetGatePicture(packet, kGateFrames[direction]);
  bool entered = manager->EntryPacket(packet);
  const int band = GateDoorBand(openness_);
  // Uses the same limit as the last door band, so the flat door picture and the ground layer
  // change on the same frame.
  packet->layer = openness_ < kGateDoorOnGround ? kGateSpriteLayer : kGateGroundLayer;
  SetGatePicture(packet, kGateDoors[band][direction]);
  // EntryPacket stands first so that the door is entered even when the frame already was; the
  // other order would skip it.
  entered = manager->EntryPacket(packet) || entered;
  packet->layer = layer;
  return entered;
}

bool CPrincessGate::DrawGateObject(CDrawMgr* manager, SpriteObject* sprite, DrawPacket* packet, DrawPacket* shadow) {
  (void)shadow;
  const CPrincessGate* gate = RunningGate();
  return gate != nullptr && sprite != nullptr && gate->Draw(manager, *sprite, packet);
}

bool CPrincessGate::TouchGateObject(CPrincessTreasureSet* set, PrincessTreasure* treasure) {
  (void)set;
  (void)treasure;
  // StartFinish does nothing in the base links, so a touch has an effect only with links that
  // override it.
  if (CPrincessGate* gate = RunningGate()) gate->links_->StartFinish();
  return false;  // the gate stays
}

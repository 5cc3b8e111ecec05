// The princess effect pool: spawning, the per-frame walk with its freeze rules, and the fading, picture, power-up and meteor records.
#include "modes/princess/sets/CPrincessEffectSet.h"

#include <algorithm>
#include <cmath>

#include "compat/win32/Random.h"
#include "modes/princess/geometry/PrincessGeometry.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/effect/EffectPool.h"
#include "world/unit/CUnitTblReader.h"

namespace {

// Keeps a fixed pool of records that pass between a free and an active list, so spawning fails
// with null when the pool is empty. A spawn resets a free record, fills it and makes it active;
// Update then steps the mover and the record's own callback, or plain animation without one.
// Records that report themselves finished are gathered during the walk and freed after it. The
// draw callbacks borrow packets shared with other sprites, so they put back the settings they
// change for their neighbours.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// Both the starting height and the divisor that turns the height left into a share of the way.
// With the gravity below, a meteor lands on its 63rd update.
constexpr int32_t kMeteorFlight = 100;
constexpr float kMeteorGravity = 0.05f;
constexpr float kMeteorSideOffset = 390.0f;
constexpr float kMeteorTopOffset = 285.0f;
constexpr int kMeteorSound = 43;
constexpr int32_t kMeteorDamage = 100;
constexpr float kMeteorRadius = 20.0f;
constexpr int kMeteorBlastType = 37;
// Reached after 20 updates at a rise of 3.
constexpr float kSparkleTopHeight = 60.0f;
constexpr float kSparkleRise = 3.0f;
constexpr float kSparklePull = 0.2f;
// Pictures this wide in their texture or more are drawn as two halves.
constexpr float kPictureSplitWidth = 128.0f;

// Null when there is no root, no unit table or no such unit; the callers differ in what they do
// with that.
const UnitRecord* EffectUnitById(int32_t unitId) {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr || root->unitTable == nullptr) return nullptr;
  return root->unitTable->FindUnit(unitId);
}

bool FadeOutEffect(CPrincessEffectSet*, PrincessEffect* e) {
  // Ends a record without a usable life at once, before the division below could meet a zero.
  if (e->life < 1) return true;
  // The alpha is worked out before the age rises, so the first update shows it in full: a life of
  // 4 and a base of 200 give 200, 150, 100 and 50, and the fourth update ends the record.
  const auto alpha = static_cast<uint32_t>(
      std::clamp(std::trunc(static_cast<float>(e->life - e->age) / static_cast<float>(e->life) * e->baseAlpha), 0.0f,
                 255.0f));
  e->colour = (e->colour & 0x00FFFFFFu) | (alpha << 24);
  ++e->age;
  return e->age >= e->life;
}

bool DrawTintedEffect(CDrawMgr* manager, SpriteObject* base, DrawPacket* packet, DrawPacket*) {
  if (manager == nullptr || packet == nullptr || base == nullptr) return false;
  auto* e = static_cast<PrincessEffect*>(base);
  // The packet serves the sprites drawn after this one too, so its four corner colours are kept
  // and put back.
  uint32_t saved[4];
  std::copy(std::begin(packet->colour), std::end(packet->colour), saved);
  packet->SetColour(e->colour);
  const bool entered = EntryPrincessSprite(manager, *e, packet);
  std::copy(std::begin(saved), std::end(saved), packet->colour);
  return entered;
}

// Blends the four bytes separately. The frame count must be at least 1, which the caller's test
// ensures.
uint32_t BlendPictureChannels(uint32_t from, uint32_t to, int32_t counter, int32_t frames) {
  uint32_t colour = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int32_t a = static_cast<int32_t>((from >> shift) & 0xFFu);
    const int32_t b = static_cast<int32_t>((to >> shift) & 0xFFu);
    // Signed, so a channel can fall as well as rise, and the division drops the fraction: one step
    // of four goes from 0 to 63 towards 255, and from 255 to 192 towards 0.
    const int32_t c = a + (b - a) * counter / frames;
    colour |= static_cast<uint32_t>(c & 0xFF) << shift;
  }
  return colour;
}

bool UpdatePictureEffect(CPrincessEffectSet*, PrincessEffect* e) {
  StepPrincessAnime(e);
  if (e->fadeFrames >= 1) {
    // Counted before blending, so the first update already moves the colour. A fade of 4 blends
    // three times, then sets the target exactly.
    ++e->fadeCounter;
    if (e->fadeCounter < e->fadeFrames) {
      e->colour = BlendPictureChannels(e->fadeStart, e->fadeTarget, e->fadeCounter, e->fadeFrames);
    } else {
      e->colour = e->fadeTarget;
      e->fadeCounter = 0;
      e->fadeFrames = 0;
    }
  } else {
    // Outside a fade the target overrides the colour, so a lasting colour change has to go through
    // fadeTarget.
    e->colour = e->fadeTarget;
  }
  return (e->flags & PrincessSprite::kEnded) != 0;
}

bool DrawPictureEffect(CDrawMgr* manager, SpriteObject* base, DrawPacket* packet, DrawPacket*) {
  if (manager == nullptr || packet == nullptr || base == nullptr) return false;
  auto* e = static_cast<PrincessEffect*>(base);
  // This callback places the picture itself, so it has to test the visibility itself.
  if (e->visible == 0) return false;
  const uint8_t savedKind = packet->kind;
  const float savedScaleX = packet->scaleX;
  const float savedScaleY = packet->scaleY;
  uint32_t savedColours[4];
  std::copy(std::begin(packet->colour), std::end(packet->colour), savedColours);

  packet->kind = DrawPacket::kScreenSpriteCopy;
  packet->SetColour(e->colour);
  SpriteObject::SetPacketRect(packet, e);
  // The 0.5 undoes the doubling in SetPictureSource: a source 64 wide shown at 96 has scale 3, and
  // 64 * 3 * 0.5 is 96 again. It follows SetPacketRect so that these sizes are the ones that hold.
  packet->width = e->src.width * e->pictureScaleX * 0.5f;
  packet->height = e->src.height * e->pictureScaleY * 0.5f;
  packet->scaleX = packet->scaleY = e->scale;
  packet->rotation = 0.0f;
  packet->x = e->x;
  packet->y = e->y;
  packet->depth = e->z;
  bool entered = false;
  if (packet->srcW >= kPictureSplitWidth) {
    // Wide pictures go as two halves, left first.
    packet->width *= 0.5f;
    // A source 256 wide shown at 200 becomes two pieces of 128 drawn 100 wide, the second moved on
    // by both amounts.
    packet->srcW *= 0.5f;
    entered = manager->EntryPacket(packet);
    packet->offsetX += packet->width;
    packet->srcU += packet->srcW;
    // The entry stands before the test, so the right half is entered even if the left one was
    // refused.
    entered = manager->EntryPacket(packet) && entered;
  } else {
    if ((e->flags & PrincessSprite::kOutline) != 0) EntryPacketOutline(manager, packet);
    entered = manager->EntryPacket(packet);
  }
  packet->kind = savedKind & 7u;
  packet->scaleX = savedScaleX;
  packet->scaleY = savedScaleY;
  std::copy(std::begin(savedColours), std::end(savedColours), packet->colour);
  return entered;
}

bool FlyPowerUpToPlayer(CPrincessEffectSet* set, PrincessEffect* e) {
  e->height = std::min(e->height + kSparkleRise, kSparkleTopHeight);
  const PrincessEffectWorld* world = set->World();
  if (world != nullptr && world->HasPlayer()) {
    const Vec2 target = world->PlayerPosition();
    // Closes a fifth of the distance an update, following a moving player: 100 away becomes 80,
    // then 64.
    e->x += (target.x - e->x) * kSparklePull;
    e->y += (target.y - e->y) * kSparklePull;
  }
  StepPrincessAnime(e);
  // A life the data left at 0 or below ends the sparkle without counting down past it.
  if (e->life > 0 && (world == nullptr || !world->InScriptedSequence())) --e->life;
  return e->life < 1;
}

bool FlyMeteorEffect(CPrincessEffectSet* set, PrincessEffect* e) {
  if (const PrincessMapView* map = GetPrincessMapView()) {
    // The mark is shifted with the map's scrolling, so it stays on the same piece of ground until
    // the impact.
    const Vec2 step = map->ScrollStep();
    e->x += step.x;
    e->y += step.y;
  }
  e->fallSpeed += kMeteorGravity;
  // The speed grows before it is taken off, so the first update already lowers the rock by 0.05.
  e->remainingFlight -= e->fallSpeed;
  const float left = e->remainingFlight / static_cast<float>(kMeteorFlight);
  // The share is squared: with half the height left, a quarter of the way from the start to the
  // mark remains. A start at -190 and a mark at 200 put the rock at 102.5.
  e->flight = {e->x + left * left * (e->start.x - e->x), e->y + left * left * (e->start.y - e->y)};
  if (e->remainingFlight > 0.0f) return false;
  e->remainingFlight = 0.0f;
  PlaySE(kMeteorSound);
  const Vec2 impact{e->x, e->y};
  // Without a world the meteor still sounds, blasts and ends, but hits nobody.
  if (PrincessEffectWorld* world = set->World()) {
    world->DamageEnemiesAround(impact, kMeteorDamage, kMeteorRadius);
    world->StrikeKnightsAround(impact, kMeteorRadius);
  }
  EffectEntry(1, 3, impact.x, impact.y, 0.0f, kMeteorBlastType, 0, 0.0f, 0.1f);
  return true;
}

// Draws two things for one record: the mark on the ground on layer 1 and the rock on layer 2. A
// missing rock unit leaves the mark alone.
bool DrawMeteorEffect(CDrawMgr* manager, SpriteObject* base, DrawPacket* packet, DrawPacket* shadow) {
  if (manager == nullptr || base == nullptr) return false;
  auto* e = static_cast<PrincessEffect*>(base);
  bool entered = false;
  if (packet != nullptr) {
    const uint8_t savedLayer = packet->layer;
    packet->layer = 1;
    entered = EntryPrincessSprite(manager, *e, packet);
    packet->layer = savedLayer;
  }
  // Built afresh for each draw on the stack, so the rock takes no pool record and keeps no
  // animation state of its own between frames.
  PrincessSprite rock;
  if (SetupPrincessSpriteById(&rock, CPrincessEffectSet::kMeteorUnitId) == nullptr) return entered;
  rock.x = e->flight.x;
  rock.y = e->flight.y;
  // The remaining flight doubles as the height, so the rock comes down to 0 just as its ground
  // point reaches the mark.
  rock.height = e->remainingFlight;
  rock.drawCallback = nullptr;
  rock.visible = 1;
  const uint8_t savedPacketLayer = packet != nullptr ? packet->layer : 0;
  const uint8_t savedShadowLayer = shadow != nullptr ? shadow->layer : 0;
  if (packet != nullptr) packet->layer = 2;
  if (shadow != nullptr) shadow->layer = 2;
  // The draw call has to stand first: after the || it would be skipped whenever the mark had been
  // entered.
  entered = SpriteObject::Draw(shadow, manager, &rock, packet) || entered;
  if (packet != nullptr) packet->layer = savedPacketLayer;
  if (shadow != nullptr) shadow->layer = savedShadowLayer;
  return entered;
}

}  // namespace

// Clears what a record's last use left behind, callbacks and freeze exemption included. The mover
// is not reset here; Activate stops it.
void InitEffectRecord(PrincessEffect* effect, int32_t layer) {
  if (effect == nullptr) return;
  SetupPrincessSprite(effect, nullptr, true);
  effect->update = nullptr;
  effect->runsWhileFrozen = false;
  effect->layer = layer;
  effect->pictureScaleX = effect->pictureScaleY = 0.0f;
  effect->colour = effect->fadeStart = effect->fadeTarget = 0;
  effect->fadeFrames = effect->fadeCounter = 0;
  effect->baseAlpha = 0.0f;
  effect->life = effect->age = effect->powerKind = 0;
  effect->flight = effect->start = {};
  effect->remainingFlight = effect->fallSpeed = 0.0f;
}

int32_t InitEffectFromUnit(const UnitRecord* unit, PrincessEffect* effect) {
  InitEffectRecord(effect, 2);
  if (effect == nullptr) return 2;
  SetupPrincessSprite(effect, unit, false);
  // Category 1 goes to layer 0, 2 to layer 1 and 4 to layer 3; other categories, and a missing
  // unit, stay on 2.
  int32_t layer = 2;
  if (unit != nullptr) {
    switch (unit->category) {
      case 1: layer = 0; break;
      case 2: layer = 1; break;
      case 4: layer = 3; break;
      default: break;
    }
  }
  effect->layer = layer;
  return layer;
}

// Copies the sprite part alone, so an effect's own fields survive. The top three flag bits stay
// the destination's: 0xA3 receiving 0x45 becomes 0xA5.
void CopyPrincessSprite(PrincessSprite* destination, const PrincessSprite& source) {
  if (destination == nullptr || destination == &source) return;
  const uint8_t ownerBits = destination->flags & 0xE0u;
  *destination = source;
  destination->flags = static_cast<uint8_t>((source.flags & 0x1Fu) | ownerBits);
}

void SetPictureSource(PrincessEffect* picture, int32_t texture, const TexRect& source, const TexRect& shown) {
  if (picture == nullptr) return;
  picture->textureId = texture;
  picture->src = source;
  // Written as a negated test so that a size that is not a number also ends here. A source under
  // one texel gets scale 0 instead of a division by a tiny size or zero.
  if (!(source.width >= 1.0f && source.height >= 1.0f)) {
    picture->pictureScaleX = picture->pictureScaleY = 0.0f;
    return;
  }
  picture->pictureScaleX = shown.width * 2.0f / source.width;
  picture->pictureScaleY = shown.height * 2.0f / source.height;
}

void StartPictureFade(PrincessEffect* picture, uint32_t target, int32_t frames) {
  if (picture == nullptr) return;
  // Starts from the colour shown now, so a fade begun in the middle of another goes on without a
  // jump.
  picture->fadeStart = picture->colour;
  picture->fadeTarget = target;
  picture->fadeCounter = 0;
  // Zero or fewer frames mean no fade: the next update takes the target at once.
  picture->fadeFrames = frames > 0 ? frames : 0;
}

CPrincessEffectSet::CPrincessEffectSet() {
  for (PrincessEffect& effect : records_) lists_[kFreeList].Append(&effect);
  // One frame's removals fit without growing; more grow the list by a pool's worth.
  removals_.reserve(kRecords);
  EnterPrincessRegistry(&PrincessRegistry::effects, this);
}

CPrincessEffectSet::~CPrincessEffectSet() {
  LeavePrincessRegistry(&PrincessRegistry::effects, this);
}

// Just looks at the record; it stays on the free list until Activate moves it. Two calls without
// an Activate between them give the same record, and an empty pool gives null.
PrincessEffect* CPrincessEffectSet::TakeFree() { return lists_[kFreeList].oldest; }

void CPrincessEffectSet::Activate(PrincessEffect* effect) {
  // A record freed in the middle of a walk must not carry the walk into its next life.
  effect->mover.Stop();
  MovePrincessObject(lists_, effect, kActiveList);
}

// Exempt effects, and a pool without a world, run on. In a scripted sequence just the effects with
// a moving mover run, whatever the player's state; otherwise a held player stops them.
bool CPrincessEffectSet::MayUpdate(const PrincessEffect& effect) const {
  if (effect.runsWhileFrozen || world_ == nullptr) return true;
  if (world_->InScriptedSequence()) return effect.mover.IsMoving();
  return !(world_->HasPlayer() && world_->PlayerHeld());
}

void CPrincessEffectSet::Update() {
  removals_.clear();
  for (PrincessEffect* e = lists_[kActiveList].oldest; e != nullptr; e = e->next) {
    if (!MayUpdate(*e)) continue;
    if (e->mover.IsMoving()) {
      Vec2 position{e->x, e->y};
      // The mover goes first, so the callback works from this frame's position.
      e->mover.Step(&position);
      e->x = position.x;
      e->y = position.y;
    }
    bool finished = false;
    if (e->update != nullptr) {
      finished = e->update(this, e);
    } else {
      // Effects without a callback, such as those from Spawn and SpawnUnit, live as long as their
      // animation.
      StepPrincessAnime(e);
      finished = (e->flags & PrincessSprite::kEnded) != 0;
    }
    if (finished) {
      if (removals_.size() == removals_.capacity()) removals_.reserve(removals_.capacity() + kRecords);
      // Noted rather than moved now: changing lists here would alter the next link that the walk
      // is about to follow.
      removals_.push_back(e);
    }
  }
  ReleaseToFree();
}

void CPrincessEffectSet::ReleaseToFree() {
  // Goes from the last record that finished to the first.
  for (auto it = removals_.rbegin(); it != removals_.rend(); ++it) MovePrincessObject(lists_, *it, kFreeList);
  removals_.clear();
}

void CPrincessEffectSet::Draw(CDrawMgr* manager, DrawPacket* packet, DrawPacket* shadow) {
  for (PrincessEffect* e = lists_[kActiveList].oldest; e != nullptr; e = e->next) {
    const uint8_t savedLayer = packet != nullptr ? packet->layer : 0;
    // The layer is set for one effect and put back after it, so the caller's packet leaves the
    // loop as it came. The mask keeps the value within four bits.
    if (packet != nullptr) packet->layer = static_cast<uint8_t>(e->layer & 0xF);
    SpriteObject::Draw(shadow, manager, e, packet);
    if (packet != nullptr) packet->layer = savedLayer;
  }
}

PrincessEffect* CPrincessEffectSet::Spawn(const PrincessSprite& sprite, int32_t layer) {
  PrincessEffect* e = TakeFree();
  if (e == nullptr) return nullptr;
  // The reset comes before the copy; the other way round it would wipe the sprite just copied in.
  InitEffectRecord(e, layer);
  CopyPrincessSprite(e, sprite);
  Activate(e);
  return e;
}

PrincessEffect* CPrincessEffectSet::SpawnSprite(const TexRect& source, const Vec2& position, int32_t texture,
                                                int32_t layer) {
  PrincessSprite sprite;
  SetupPrincessSprite(&sprite, nullptr, true);
  sprite.visible = 1;
  sprite.src = source;
  sprite.x = position.x;
  sprite.y = position.y;
  sprite.textureId = texture;
  return Spawn(sprite, layer);
}

PrincessEffect* CPrincessEffectSet::SpawnUnit(const UnitRecord* unit) {
  PrincessEffect* e = TakeFree();
  if (e == nullptr) return nullptr;
  InitEffectFromUnit(unit, e);
  Activate(e);
  return e;
}

// An unknown id is not refused: SpawnUnit gets null and still uses up a record, on layer 2.
PrincessEffect* CPrincessEffectSet::SpawnById(int32_t unitId) { return SpawnUnit(EffectUnitById(unitId)); }

PrincessEffect* CPrincessEffectSet::SpawnById(int32_t unitId, const Vec2& position) {
  PrincessEffect* e = SpawnById(unitId);
  if (e != nullptr) {
    e->x = position.x;
    e->y = position.y;
  }
  return e;
}

PrincessEffect* CPrincessEffectSet::SpawnFading(const Vec2& position, uint32_t colour, int32_t life, float scale) {
  PrincessEffect* e = SpawnById(kFadingUnitId, position);
  if (e == nullptr) return nullptr;
  e->colour = colour;
  e->scale = scale;
  // The colour's own alpha is where the fade starts, so 0x80FFFFFF fades from 128. It is kept
  // apart because FadeOutEffect overwrites the alpha in the colour.
  e->baseAlpha = static_cast<float>(colour >> 24);
  e->life = life;
  e->age = 0;
  e->drawCallback = &DrawTintedEffect;
  e->update = &FadeOutEffect;
  // Keeps the fade running through scripted sequences and while the player is held.
  e->runsWhileFrozen = true;
  return e;
}

PrincessEffect* CPrincessEffectSet::SpawnPicture(const Vec2& position, const TexRect& source, int32_t texture,
                                                 const TexRect& shown) {
  PrincessEffect* e = TakeFree();
  if (e == nullptr) return nullptr;
  InitEffectRecord(e, kPictureLayer);
  e->visible = 1;
  e->x = position.x;
  e->y = position.y;
  // The shown rectangle is split: its corner becomes the offset here, and its size goes into the
  // picture scales below.
  e->offset = {shown.x, shown.y};
  SetPictureSource(e, texture, source, shown);
  // The target has to be white as well, since the first update copies it into the colour; at its
  // reset value of 0 the picture would vanish.
  e->colour = e->fadeStart = e->fadeTarget = kOpaqueWhite;
  e->drawCallback = &DrawPictureEffect;
  e->update = &UpdatePictureEffect;
  e->runsWhileFrozen = true;
  Activate(e);
  return e;
}

PrincessEffect* CPrincessEffectSet::SpawnPowerUp(int32_t unitId, const Vec2& pickUp) {
  const UnitRecord* unit = EffectUnitById(unitId);
  // Unlike SpawnById, an unknown unit ends here, as its level and kind are needed below.
  if (unit == nullptr) return nullptr;
  const int32_t level = unit->actorParams.stat1;
  const int32_t kind = unit->kind;
  // Raises a power and does not lower one: level 2 picked up at level 3 changes nothing. It comes
  // before the effect is spawned, so the power counts even when the pool is empty.
  if (world_ != nullptr && kind >= 0 && kind <= 3 && world_->PowerLevel(kind) < level) {
    world_->SetPowerLevel(kind, level);
  }
  PrincessEffect* e = SpawnUnit(unit);
  if (e == nullptr) return nullptr;
  e->layer = 2;
  e->x = pickUp.x;
  e->y = pickUp.y;
  e->update = &FlyPowerUpToPlayer;
  e->runsWhileFrozen = true;
  // The level is also the countdown FlyPowerUpToPlayer uses, and scripted sequences hold it still.
  e->life = level;
  e->powerKind = kind;
  return e;
}

PrincessEffect* CPrincessEffectSet::SpawnMeteor(const Vec2& impact) {
  PrincessEffect* e = SpawnById(kMeteorMarkUnitId, impact);
  if (e == nullptr) return nullptr;
  e->drawCallback = &DrawMeteorEffect;
  e->update = &FlyMeteorEffect;
  Vec2 start;
  if (const PrincessMapView* map = GetPrincessMapView()) {
    const Vec2 centre = map->CameraCentre();
    // Maps 0 to 16383 onto -100 to 100, a random shift across the direction the rock comes from.
    const float across = static_cast<float>(compat::rand() % 16384) * (200.0f / 16383.0f) - 100.0f;
    // Directions 0 and 1 start the rock 390 left or right of the camera's centre, 2 and 3 start it
    // 285 above or below, which is outside the 480 by 270 view.
    switch (map->ScrollDirection()) {
      case 0: start = {centre.x - kMeteorSideOffset, centre.y + across}; break;
      case 1: start = {centre.x + kMeteorSideOffset, centre.y + across}; break;
      case 2: start = {centre.x + across, centre.y - kMeteorTopOffset}; break;
      case 3: start = {centre.x + across, centre.y + kMeteorTopOffset}; break;
      default: break;
    }
  }
  e->start = start;
  // Set here as well, so a draw before the first update finds the rock at its start.
  e->flight = start;
  e->remainingFlight = static_cast<float>(kMeteorFlight);
  e->fallSpeed = 0.0f;
  return e;
}

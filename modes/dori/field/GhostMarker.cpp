// The ghost marker: reading the loaded run by play time, the cross-fade between tiles, the dungeon motion and drawing.
#include "modes/dori/field/GhostMarker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "compat/d3d9/Texture.h"
#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriLayers.h"
#include "modes/dori/battle/CDoriDungeon.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/GhostRaceServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"
#include "world/draw/CDrawDori.h"

namespace {

using dori::kSubSceneLayer;
using dori::kOverlayLayer;
// The field's walk picture steps every 11 frames, the dungeon's run every 6.
constexpr int32_t kFieldFrameHold = 10;
constexpr int32_t kDungeonFrameHold = 5;
// The picture index counts 0, 1, 2, 3 and back to 0 while in the dungeon. StepDungeonMotion and
// StepDungeonFrames both wrap with this count, and they share frameCounter and animationFrame with
// the field's walk.
constexpr int32_t kDungeonFrames = 4;
// The picture leaves the dungeon 2 pixels a frame until it is 64 pixels out.
constexpr int32_t kLeaveStep = 2;
// The leaving motion ends when the offset passes this value: from 0, 32 steps of 2 reach -64
// exactly, and the 33rd is clamped and switches dungeonMode to 1.
constexpr int32_t kLeftOut = -64;
constexpr int32_t kBounceScale = 4;
constexpr int32_t kBounceSpeed = -4;
constexpr uint32_t kSilhouette = 0x010101u;
constexpr uint32_t kOpaqueSilhouette = 0xFF010101u;
using dori::kWhite;
constexpr float kGhostMarkerDepth = 100.0f;
constexpr float kGhostFigureY = 442.0f;
constexpr float kFigureBaseX = 128.0f;
constexpr float kImageSize = 128.0f;
constexpr float kMissingImageSize = 256.0f;
// The recorded player's plate in the dungeon.
constexpr float kPlateX = 96.0f;
constexpr float kPlateY = 422.0f;
constexpr float kPlateWidth = 320.0f;
constexpr float kPlateHeight = 180.0f;
constexpr float kPlateSourceWidth = 1280.0f;
constexpr float kPlateSourceHeight = 344.0f;
constexpr int kLooksPerTexture = 4;
constexpr int kLookCellStep = 64;

// Only the low 8 bits of alpha are kept, so callers must stay within 0 to 255. Full field opacity,
// 159, gives 0x9F010101.
uint32_t WithAlpha(uint32_t rgb, int32_t alpha) { return (static_cast<uint32_t>(alpha & 0xFF) << 24) | rgb; }

// The dungeon on layer 2 while its fight runs; null otherwise.
const CDoriDungeon* RunningDungeon() {
  // The layer can still hold the dungeon scene after its fight is decided, so both the scene and
  // its result are tested.
  if (!scenes::LayerHolds(kSubSceneLayer, kDoriDungeonSceneId)) return nullptr;
  const CSeqManagerMeta* layers = scenes::Layers();
  if (layers == nullptr) return nullptr;
  const auto* dungeon = dynamic_cast<const CDoriDungeon*>(layers->SceneOf(kSubSceneLayer));
  return dungeon != nullptr && dungeon->Result() == CDoriBattle::kUndecided ? dungeon : nullptr;
}

}  // namespace

GhostMarker::GhostMarker() : sprite(CreateDrawTex(kSpriteGroup, kSpriteOwner)) {}

// The sprite goes with the root's drawables (its owner id).
GhostMarker::~GhostMarker() = default;

void GhostMarker::SetDungeonImages(const int32_t* ids, int32_t n) {
  // The ids are copied, so the caller's array need not outlive this call. The old list goes first,
  // which means a null or empty argument leaves the marker without a list.
  FreeDungeonImages();
  if (ids == nullptr || n <= 0) return;
  dungeonImages = std::make_unique<int32_t[]>(static_cast<size_t>(n));
  std::copy_n(ids, n, dungeonImages.get());
  dungeonImageCount = n;
}

// Only the array is dropped and dungeonImageCount keeps its value, so a reader must test the
// pointer before trusting the count, as DrawDungeon does.
void GhostMarker::FreeDungeonImages() { dungeonImages.reset(); }

bool GhostMarker::ReadSample(int32_t t, Tile* tile) {
  int column = 0;
  int row = 0;
  int direction = 0;
  // On failure the tile is left untouched, so Update keeps the last good newestTile when the run
  // has no sample for t.
  if (!GhostRaceSample(t, &column, &row, &direction)) return false;
  *tile = Tile{column, row, direction};
  return true;
}

void GhostMarker::Restart() {
  // enabled must be set before this call. A marker that is not enabled is put in a state where
  // nothing is sampled, counted down or drawn on the field.
  if (enabled == 0) {
    finished = 1;
    present = 0;
    ready = 0;
    dungeonMode = 1;
    return;
  }
  frameCounter = animationFrame = imageIndex = 0;
  finished = 0;
  inDungeon = 0;
  shownTile = Tile{};
  present = ReadSample(0, &shownTile) ? 1 : 0;
  // Both tiles start equal so that StepField does not begin a cross-fade before the recorded
  // player has moved.
  newestTile = shownTile;
  lastTime = 0;
  alpha = kFullAlpha;
  crossFade = 0;
  FreeDungeonImages();
  dungeonMode = 1;
  // The first finish kind wins, and the second is looked up only when the first is absent.
  // GetCountdown relies on finishTime being set by one of these or by the default.
  if (!FindGhostRaceEvent(kFinishedEvent, &finishTime) && !FindGhostRaceEvent(kLastFinishEvent, &finishTime)) {
    finishTime = kDefaultFinishMs;
  }
  ready = 1;
}

void GhostMarker::Update(int32_t t) {
  // Sampling stops for good once finished is set, until the next Restart. The sample is read even
  // when the time has not moved, but the animation below is not stepped then, so a halted play
  // clock freezes the ghost.
  present = finished == 0 && ReadSample(t, &newestTile) ? 1 : 0;
  if (t == lastTime) return;
  // This must come before the test of present: after the finish present is 0, yet the ghost still
  // has to run out of the dungeon.
  StepDungeonMotion();
  if (present == 0 || sprite == nullptr) {
    lastTime = t;
    return;
  }
  if (scenes::LayerHolds(kSubSceneLayer, kDoriFieldSceneId)) {
    StepField();
  } else if (scenes::LayerHolds(kSubSceneLayer, kDoriDungeonSceneId)) {
    StepDungeonFrames();
  }
  lastTime = t;
}

void GhostMarker::StepDungeonMotion() {
  if (dungeonMode == 0) {
    // The run picture is stepped here while leaving because Update returns before
    // StepDungeonFrames once present is 0.
    if (++frameCounter > kDungeonFrameHold) {
      frameCounter = 0;
      animationFrame = (animationFrame + 1) % kDungeonFrames;
    }
    dungeonOffset -= kLeaveStep;
    if (dungeonOffset < kLeftOut) {
      dungeonOffset = kLeftOut;
      dungeonMode = 1;
    }
  } else if (dungeonMode == 1 && finished == 0 && present != 0) {
    // The offset swings between 4 and -36. From 4 with speed -4 it goes to -12, -24, -32, -36,
    // rests one step at -36 while the speed is 0, then climbs by 4 a step until it is above 0 and
    // is thrown back again.
    dungeonOffset += kBounceScale * dungeonSpeed;
    dungeonSpeed = std::min(dungeonSpeed + 1, 1);
    if (dungeonOffset > 0) dungeonSpeed = kBounceSpeed;
  }
}

void GhostMarker::StepField() {
  // Only the position is compared, so a turn on the spot starts no fade. A fade already under way
  // is not restarted by a further move.
  if (crossFade == 0 && (newestTile.x != shownTile.x || newestTile.y != shownTile.y)) crossFade = 1;
  if (crossFade != 0) {
    // A fade lasts 11 steps: alpha falls from 159 by 15 to 9 after ten, and the eleventh gives -6,
    // which ends it and restores full opacity.
    alpha -= kFadeStep;
    if (alpha <= 0) {
      // The newest tile may have moved on during the fade, so the marker settles on the latest one
      // rather than the one that started the fade.
      shownTile = newestTile;
      alpha = kFullAlpha;
      crossFade = 0;
    }
  }
  if (++frameCounter > kFieldFrameHold) {
    frameCounter = 0;
    animationFrame ^= 1;
  }
}

void GhostMarker::StepDungeonFrames() {
  if (++frameCounter <= kDungeonFrameHold) return;
  frameCounter = 0;
  animationFrame = (animationFrame + 1) % kDungeonFrames;
  // With a count of 0 the index returns to 0 at each step, so it does not run away while there is
  // no list.
  if (++imageIndex >= dungeonImageCount) imageIndex = 0;
}

int32_t GhostMarker::PollEvent(int32_t t) {
  if (running == 0) return 0;
  int kind = 0;
  // Kinds the marker does not act on are still returned to the caller unchanged.
  if (!GhostRaceEventDue(t, &kind) || kind == 0) return 0;
  if (kind == kFinishedEvent || kind == kLastFinishEvent) {
    // A finish inside the dungeon starts the leaving motion with mode 0. Elsewhere mode 1 together
    // with finished hides the ghost at once.
    if (scenes::LayerHolds(kSubSceneLayer, kDoriDungeonSceneId)) {
      dungeonOffset = 0;
      dungeonSpeed = 1;
      dungeonMode = 0;
    } else {
      dungeonMode = 1;
    }
    finished = 1;
  } else if (kind == kDungeonEvent) {
    // The mode is not set here: Restart left it at 1, so the bounce starts from offset 0 at the
    // next step of the play time.
    dungeonOffset = 0;
    dungeonSpeed = 1;
    inDungeon = 1;
  }
  return kind;
}

int32_t GhostMarker::GetCountdown(int32_t t) const {
  // Adding 999 before dividing rounds up: with a finish at 120000, t of 118500 gives 2499 / 1000 =
  // 2, t of 119999 gives 1, and t of 120000 gives 0.
  if (present == 0 || finished != 0 || running == 0) return 0;
  // Wide: a finish time near the top of int must not wrap when rounded up;
  // past the finish it reads 0, never a negative count.
  return static_cast<int32_t>(std::max<int64_t>(0, (static_cast<int64_t>(finishTime) - t + 999) / 1000));
}

void GhostMarker::Draw(CCharDori* ownHero) const {
  if (running == 0) return;
  if (scenes::LayerHolds(kSubSceneLayer, kDoriFieldSceneId)) {
    // The field may stay on its layer beneath a dungeon or battle on the overlay layer, and the
    // ghost must not show through then.
    if (scenes::LayerHolds(kOverlayLayer, kDoriDungeonSceneId) || scenes::LayerHolds(kOverlayLayer, kDoriBattleSceneId)) {
      return;
    }
    if (present != 0 && finished == 0) DrawField(ownHero);
  } else if (RunningDungeon() != nullptr) {
    if (inDungeon == 0) return;
    // In mode 1 the ghost needs a live sample. Mode 0 passes although finished is set, which lets
    // the leaving motion be seen to its end.
    if (dungeonMode == 1 && (present == 0 || finished != 0)) return;
    DrawDungeon(ownHero);
  }
}

void GhostMarker::DrawFieldFigure(CCharDori* ownHero, const Tile& tile, int32_t figureAlpha) const {
  CDrawDori* drawer = ownHero != nullptr ? ownHero->GetDrawDori() : nullptr;
  if (drawer == nullptr || sprite == nullptr) return;
  // Colour and kind are set on the shared sprite before each draw, since the dungeon figure uses
  // the same sprite with another colour.
  sprite->packet.SetColour(WithAlpha(kSilhouette, figureAlpha));
  sprite->packet.kind = DrawPacket::kDrawTexSprite;
  drawer->DrawToSprite(sprite, static_cast<float>(tile.x * kTilePixels), static_cast<float>(tile.y * kTilePixels), 1.0f,
                       tile.direction, animationFrame, false);
}

void GhostMarker::DrawField(CCharDori* ownHero) const {
  DrawFieldFigure(ownHero, shownTile, alpha);
  // The two opacities add up to 159: after one step the old tile has 144 and the new one 15, after
  // ten steps 9 and 150.
  if (crossFade != 0) DrawFieldFigure(ownHero, newestTile, kFullAlpha - alpha);
}

void GhostMarker::DrawDungeon(CCharDori* ownHero) const {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics != nullptr && lookIndex >= 0) {
    char name[16];
    // Look 6 gives cell name "128" (6 % 4 = 2, times 64) in slot 33 (32 + 6 / 4). A negative look
    // draws no plate.
    std::snprintf(name, sizeof name, "%d", (lookIndex % kLooksPerTexture) * kLookCellStep);
    const int32_t plate = graphics->GetCatId(kPlateBaseSlot + lookIndex / kLooksPerTexture, name);
    DrawSprite(0, plate, kPlateX, kPlateY, kGhostMarkerDepth, 0.0f, 0.0f, kPlateWidth, kPlateHeight, 0.0f, 0.0f,
               kPlateSourceWidth, kPlateSourceHeight, kWhite, DrawPacket::kScreenSpriteCopy);
  }
  CDrawDori* drawer = ownHero != nullptr ? ownHero->GetDrawDori() : nullptr;
  if (drawer != nullptr && sprite != nullptr) {
    sprite->packet.SetColour(kOpaqueSilhouette);
    sprite->packet.kind = DrawPacket::kDrawTexSprite;
    // The offset is subtracted here but added for the boss picture below, so the two close in and
    // part again: at -36 the figure stands at 164 and the picture at 220. While leaving, the
    // figure runs right from 128 to 192.
    drawer->DrawToSprite(sprite, kFigureBaseX - static_cast<float>(dungeonOffset), kGhostFigureY, 1.0f, 0,
                         animationFrame, true);
  }
  if (dungeonImages == nullptr || dungeonImageCount <= 0) return;
  // The index is not reset when a new list is set, so it is clamped in case the new list is
  // shorter.
  const int32_t texture = dungeonImages[std::clamp(imageIndex, 0, dungeonImageCount - 1)];
  float sourceWidth = kMissingImageSize;
  float sourceHeight = kMissingImageSize;
  const compat::d3d9::Texture* loaded = graphics != nullptr && texture >= 0 ? graphics->GetTexture(texture) : nullptr;
  if (loaded != nullptr) {
    sourceWidth = static_cast<float>(loaded->Desc().width);
    sourceHeight = static_cast<float>(loaded->Desc().height);
  }
  if (dungeonMode == 0) {
    // The picture stands still and fades as the figure leaves: offset 0 gives 255, -32 gives 127
    // and -64 gives 0. The offset stays within 64 of zero in this mode, which keeps the result in
    // byte range.
    const int32_t fade = (64 - std::abs(dungeonOffset)) * 255 / 64;
    DrawSprite(0, texture, 192.0f, kGhostFigureY, kGhostMarkerDepth, 0.0f, 0.0f, kImageSize, kImageSize, 0.0f, 0.0f,
               sourceWidth, sourceHeight, WithAlpha(kSilhouette, fade), DrawPacket::kScreenSpriteCopy);
  } else {
    DrawSprite(0, texture, static_cast<float>(dungeonOffset) + 256.0f, kGhostFigureY, kGhostMarkerDepth, 0.0f, 0.0f,
               kImageSize, kImageSize, 0.0f, 0.0f, sourceWidth, sourceHeight, kOpaqueSilhouette,
               DrawPacket::kScreenSpriteCopy);
  }
}

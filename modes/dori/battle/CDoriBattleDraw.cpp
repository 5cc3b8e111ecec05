// The battle's drawing: the sky band, the ground of the terrain, the actors with their shadows and the root's HUD.
#include <cstdio>

#include "compat/Log.h"
#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriScreen.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/SkyBand.h"
#include "modes/dori/root/TimeColor.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharacterSkeleton.h"

namespace {

using dori::kBlack;
constexpr int kSkyDrawGroup = 1;
constexpr int kGroundDrawGroup = 2;
constexpr float kBandTop = 632.0f;
constexpr float kBandHeight = 93.333336f;
constexpr int kBandLayer = 2;
constexpr int kBackLayer = 0;
using dori::kScreenWidth;
using dori::kScreenHeight;

// Gives null while no Global exists, so each caller tests the result before using it.
CDrawMgr* DrawManager() {
  Global* global = Global::Existing();
  return global != nullptr ? global->drawMgr : nullptr;
}

}  // namespace

void CDoriBattle::Backdrop::Release() {
  // Every drawable of the owner goes, so none is left behind by a battle
  // that built its background twice.
  if (ground != nullptr || sky[0] != nullptr || sky[1] != nullptr) {
    // Release goes by owner id rather than by pointer, so one call takes the ground and the sky
    // together.
    if (CDrawMgr* manager = DrawManager()) manager->ReleaseDrawTex(kBackgroundOwnerId);
  }
  // The pointers are cleared even when no manager was found, so later draws skip them instead of
  // using stale drawables.
  ground = nullptr;
  sky[0] = sky[1] = nullptr;
}

int32_t CDoriBattle::ShownRemainMs() const { return root_ != nullptr ? root_->QuestTimer().GetRemain() : 0; }

// The quotient picks the texture slot and the remainder picks the picture's name inside it. With 4
// terrains per texture and a name step of 2, terrain 6 gives the base slot plus 1 and the name "4"
// (6 % 4 = 2, times 2). A negative terrain, a count of zero or less, or a slot outside the ground
// range returns the default cell, and callers read a negative slot as no picture.
CDoriBattle::GroundCell CDoriBattle::GroundCellOf(int terrain, int nameStep) const {
  GroundCell cell;
  if (terrain < 0 || terrainsPerTexture_ <= 0) return cell;
  const int slot = groundBaseSlot_ + terrain / terrainsPerTexture_;
  if (slot < kFirstGroundSlot || slot > kLastGroundSlot) return cell;
  cell.slot = slot;
  std::snprintf(cell.name, sizeof cell.name, "%d", terrain % terrainsPerTexture_ * nameStep);
  return cell;
}

int CDoriBattle::Draw() {
  DrawFrame(false, true);
  return 0;
}

// everyShadow draws shadows even on the shadowless terrain. runningOrder gives the actors rising
// depth biases in list order; without it their biases are left as they are.
void CDoriBattle::DrawFrame(bool everyShadow, bool runningOrder) {
  if (root_ == nullptr) return;
  const int32_t remain = ShownRemainMs();
  const uint32_t strong = GetTimeColor(remain, kTimeColorStrong);
  const uint32_t pale = GetTimeColor(remain, kTimeColorPale);

  DrawSky();
  if (CDrawTex* ground = backdrop_.ground) {
    ground->packet.SetColour(strong);
    ground->DrawTile();
  }
  DrawRect(kBandLayer, 0.0f, kBandTop, kScreenWidth, kBandHeight, 1.0f, DrawPacket::kDrawTexSprite, kBlack);

  const bool shadows = everyShadow || terrain_ != ShadowlessTerrain();
  int order = 0;
  for (BattleActor& actor : objects_) {
    CCharacterSkeleton* character = actor.character;
    // Skipped entries do not advance the order: with entries 0 and 2 in use and 1 empty, the
    // biases are 0 and 1.
    if (!actor.inUse || character == nullptr) continue;
    character->SetColor(DebugTint(actor, pale));
    if (runningOrder) character->SetDepthBias(order++);
    character->Place();
    if (shadows) character->DrawShadowAtGround(tuning_.groundLine);
  }

  DrawRect(kBackLayer, 0.0f, 0.0f, kScreenWidth, kScreenHeight, 0.0f, DrawPacket::kScreenSprite, kBlack);
  root_->DrawHud();
}

// One drawable is drawn repeatedly, each copy a tile width to the right of the last. A firstX of
// -100 puts the copies at -100, then -100 plus one width, then -100 plus two.
void CDoriBattle::DrawSky() {
  CDrawTex* sky = backdrop_.sky[0];
  if (root_ == nullptr || sky == nullptr) return;
  const int32_t remain = ShownRemainMs();
  const sky::Band band = sky::BandAt(remain, sky::PeriodMs(), kSkyTileWidth, kSkyTileWidth, kSkyCoverWidth);
  sky->packet.SetColour(GetTimeColor(remain, kTimeColorStrong));
  for (int i = 0; i < band.tiles; ++i) {
    sky->DrawAt(band.firstX + static_cast<float>(i) * kSkyTileWidth, 0.0f, 0.0f);
  }
}

CDoriBattle::GroundCell CDoriBattle::RequestedGround() const {
  const GroundCell cell = GroundCellOf(terrain_, groundNameStep_);
  if (cell.slot < 0) {
    compat::LogLine("battle: terrain %d names no ground picture in texture slots %d..%d; no ground drawn", terrain_,
                    kFirstGroundSlot, kLastGroundSlot);
  }
  return cell;
}

// The previous ground is given back first, because loadedGroundId_ can remember only one.
void CDoriBattle::LoadGround() {
  ReleaseGround();
  const GroundCell cell = RequestedGround();
  if (cell.slot < 0) return;
  // Without an event label loadedGroundId_ stays 0, so ReleaseGround has nothing to give back for
  // this path.
  if (label_[0] == '\0') {
    BuildOnlyCat(cell.slot, cell.name);
    return;
  }
  // A battle an event started keeps the other grounds built and gives its own back at exit.
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  const int index = graphics->BuildCatByName(cell.slot, cell.name);
  // A negative index means nothing was built, and the id stays 0.
  if (index >= 0) loadedGroundId_ = MakeSubTextureId(cell.slot, index);
}

void CDoriBattle::ReleaseGround() {
  const int32_t id = loadedGroundId_;
  // Clearing the id before the release makes a second call do nothing.
  loadedGroundId_ = 0;
  if ((id & kSubTextureBit) == 0) return;
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    // The bits below kSubTextureBit hold the slot and the upper 16 hold the index. The unsigned
    // cast keeps a high index from being shifted in as a negative number.
    graphics->ReleaseCatAt(id & (kSubTextureBit - 1), static_cast<int>(static_cast<uint32_t>(id) >> 16));
  }
}

// The old backdrop must go before anything is created: new drawables share its owner id and would
// be released with it.
void CDoriBattle::BuildBackground(int terrain) {
  backdrop_.Release();
  CDrawMgr* manager = DrawManager();
  if (manager == nullptr) return;
  const GroundCell cell = GroundCellOf(terrain, groundNameStep_);
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  const int32_t texture =
      cell.slot >= 0 && graphics != nullptr ? graphics->GetCatId(cell.slot, cell.name) : kNoTexture;
  // The ground drawable is requested even when no picture was found, with kNoTexture in its place.
  backdrop_.ground = manager->CreateDrawTexEx(kGroundDrawGroup, kBackgroundOwnerId, texture);
  if (CDrawTex* ground = backdrop_.ground) {
    const GroundPlace& place = groundPlace_;
    ground->packet.x = place.x;
    ground->packet.y = place.y;
    ground->SetDestRect(0.0f, 0.0f, place.width, place.height);
    ground->SetSrcRect(0.0f, 0.0f, place.sourceWidth, place.sourceHeight);
  }
  BuildSky();
}

void CDoriBattle::BuildSky() {
  // Reset ahead of the early return, so a sky that cannot be built does not keep the previous
  // picture.
  skyPicture_ = sky::Picture{};
  CDrawMgr* manager = DrawManager();
  if (root_ == nullptr || manager == nullptr) return;
  // A name the slot lacks gives its first sub-image.
  skyPicture_ = sky::PictureOf(*root_);
  // The loop variable is a reference to the pointer, so each new drawable is stored in backdrop_.
  for (CDrawTex*& sky : backdrop_.sky) {
    sky = manager->CreateDrawTexEx(kSkyDrawGroup, kBackgroundOwnerId, skyPicture_.textureId);
    if (sky == nullptr) continue;
    sky->SetDestRect(0.0f, 0.0f, kSkyTileWidth, kSkyTileHeight);
    sky->SetSrcRect(0.0f, 0.0f, kSkyTileWidth, kSkyTileHeight);
  }
}

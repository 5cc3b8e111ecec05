// The title host: pack loading, the scrolling title map with its clouds and flyer, and the sprites the title menus borrow.
#include "frontend/CTitleControl.h"

#include <algorithm>
#include <cstdio>

#include "compat/d3d9/D3D9Types.h"
#include "compat/win32/Random.h"
#include "frontend/DoriZemraLoadData.h"
#include "frontend/TexListPatches.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/Colours.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/data/DataContext.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/load/CToviInitializerASync.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/OperateExpl.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

namespace {

constexpr int kDrawGroup = 4;
// An index into the global texture lists; it has nothing to do with kNoGameMode, which happens to
// share its value.
constexpr int kTitleTexList = 6;
constexpr int kCommonTexList = 0;
constexpr int kNoGameMode = 6;

constexpr float kTitleScreenWidth = CWin32Graphics::kScreenWidth;
constexpr float kMapTile = 64.0f;
// The camera looks 768 pixels deep into the tilted map.
constexpr float kMapView = 768.0f;
constexpr int kLoadFadeFrames = 10;

// The renderer's perspective for the title map: factor A is its tilt amount,
// factor B its tilt scale; both 1 leave the picture flat.
constexpr float kIdleTilt = 1.0f;
constexpr float kFlightTiltA = 1.45f;
constexpr float kFlightTiltB = 0.29f;
constexpr float kBuiltTiltB = 0.15f;

// The cloud strip: sub-texture 0 of the sheet in the classic look, the
// "cloud" sub-texture in the standard one.
constexpr float kClassicCloudWidth = 960.0f;
constexpr float kClassicCloudHeight = 320.0f;
constexpr float kStandardCloudHeight = 408.0f;
// Pixels per drawn frame. A classic strip 960 wide takes about 3600 draws to come round. The
// classic look subtracts this negative speed and so drifts right, the standard look adds it and
// drifts left.
constexpr float kCloudSpeed = -0.26666668f;
// Bounds the tiling loop even if the strip's width were 0 and x stopped advancing.
constexpr int kMaxCloudTiles = 5;
constexpr float kCloudDepth = -200.0f;
constexpr float kBandDepth = -190.0f;
constexpr float kClassicBandY = 296.0f;

constexpr float kSpriteDepth = -180.0f;
constexpr float kLogoLift = 96.0f;
constexpr float kLogoMinWidth = 1024.0f;
constexpr int kLogoMaxDoublings = 4;
constexpr float kBottomLineY = 652.0f;

constexpr float kFrameHeight = 64.0f;
constexpr float kFrameCap = 48.0f;
// The narrowest middle piece; with both caps a classic frame is at least 440 + 96 = 536 wide.
constexpr float kFrameMinMiddle = 440.0f;
constexpr float kSelectedLift = 10.0f;
constexpr float kStandardFrameWidth = 640.0f;
constexpr float kStandardFrameHeight = 512.0f;

constexpr float kInfoWidth = 614.4f;
constexpr float kInfoHeight = 504.0f;
constexpr float kInfoShortening = 120.0f;
// Anchors the box by its right edge at 1209.6, which puts its left edge at 595.2.
constexpr float kInfoX = 1209.6f - kInfoWidth;
// Centres the full-height box on a 720-line screen, so its top is at 360 - 252 = 108. The
// shortened box keeps this top and ends higher.
constexpr float kInfoY = 360.0f - kInfoHeight / 2.0f;
constexpr float kInfoAlpha = 159.0f;

constexpr float kFlyerSize = 64.0f;
constexpr float kFlyerDepth = -10.0f;
constexpr int kFlyerTrailPeriod = 16;
constexpr int kFlyerTrailEffect = 15;
constexpr int kFlyerTrailLayer = 4;
constexpr float kFlyerTrailAhead = 96.0f;

// Puts the sub-texture index in the upper 16 bits of the sheet's id: index 2 adds 0x20000, and
// index 0 gives the sheet id itself.
int32_t SheetTexture(int index) { return CTitleControl::kSheetTexture | (index << 16); }

// May be null, so the helpers and methods here test it before use.
CWin32Graphics* Renderer() { return CWin32Graphics::Instance(); }

void SetTilt(float a, float b) {
  if (CWin32Graphics* graphics = Renderer()) {
    graphics->SetTiltAmount(a);
    graphics->SetTiltScale(b);
  }
}

void SetTiltB(float b) {
  if (CWin32Graphics* graphics = Renderer()) graphics->SetTiltScale(b);
}

// A texture's surface size, or none.
bool TextureSize(int32_t id, float* width, float* height) {
  compat::d3d9::SurfaceDesc desc{};
  // On failure the outputs keep what the caller put there. The logo relies on this for its zero
  // size.
  if (!GetTextureDesc(id, &desc)) return false;
  *width = static_cast<float>(desc.width);
  *height = static_cast<float>(desc.height);
  return true;
}

// Sets texture, size and source area only; the position is given later, when the sprite is drawn.
void SetSprite(CDrawTex* sprite, int32_t texture, float width, float height, float u, float v, float sourceWidth,
               float sourceHeight) {
  sprite->packet.textureId = texture;
  sprite->SetDestRect(0.0f, 0.0f, width, height);
  sprite->SetSrcRect(u, v, sourceWidth, sourceHeight);
}

// Resets both rectangles before drawing, so one drawable can serve for all pieces of a frame. It
// leaves the last piece's rectangles behind.
void DrawPiece(CDrawTex* sprite, float x, float y, float z, float width, float height, float u, float v,
               float sourceWidth, float sourceHeight) {
  sprite->SetDestRect(0.0f, 0.0f, width, height);
  sprite->SetSrcRect(u, v, sourceWidth, sourceHeight);
  sprite->DrawAt(x, y, z);
}

// The frame row's classic pieces: left cap, stretched middle, right cap.
struct FramePieces {
  // Source columns in the sheet. The normal set runs 0 to 48, 48 to 266 and from 266 on, the
  // middle being 218 wide; the selected set is the same layout moved right by 512.
  float leftU, middleU, rightU;
};
constexpr FramePieces kFrameNormal = {0.0f, 48.0f, 266.0f};
constexpr FramePieces kFrameSelected = {512.0f, 560.0f, 778.0f};
constexpr float kFrameV = 448.0f;
constexpr float kFrameMiddleSource = 218.0f;

}  // namespace

CTitleControl::CTitleControl() {
  Global::GetInstance()->SetLargeLayout();
  EffectClearAll();
}

// The sprites belong to the draw pool and are given back by owner tag, not deleted one by one. The
// renderer's tilt and camera outlive this object, so both are reset for whichever scene draws
// next.
CTitleControl::~CTitleControl() {
  ReleaseDrawTex(kDrawOwner);
  titleMap_.reset();
  loader_.reset();
  StopBGM();
  EffectClearAll();
  SetTilt(kIdleTilt, kIdleTilt);
  // The map's scroll is no one else's camera.
  if (CWin32Graphics* graphics = Renderer()) graphics->SetCameraOffset(0.0f, 0.0f);
}

int CTitleControl::Init(int requestInt, const char*) {
  // A nonzero request names the sub-scene to start under the host and also starts the title music.
  if (requestInt != 0) {
    PlayBGM("BGM_TITLE");
    subScene_ = requestInt;
  } else {
    // The boot sequence plays its own sounds; the title starts the music.
    subScene_ = 5;
  }
  Global* global = Global::GetInstance();
  global->netPlay = 0;
  SetGuideBackdropDark(false);
  global->SetGameMode(kNoGameMode);
  return 0;
}

int CTitleControl::Exit() { return 0; }

// Walks through loading to running, falling through where a step needs no wait, so the update that
// sees the last pack arrive can also try to finish the load. The running state is entered in the
// same update that starts the sub-scene.
int CTitleControl::Update() {
  switch (state_) {
    case kStartLoad:
      StartLoad();
      state_ = kLoading;
      [[fallthrough]];
    case kLoading:
      // A result above zero means work is still pending, and the same state polls again on the
      // next update.
      if (loader_->Process(1, 4) > 0) return 0;
      state_ = kFinishLoad;
      [[fallthrough]];
    case kFinishLoad:
      // The sub-scene starts on the next frame.
      if (FinishLoad()) state_ = kStartSubScene;
      return 0;
    case kStartSubScene:
      StartSubScene();
      state_ = kRunning;
      [[fallthrough]];
    case kRunning:
      UpdateFlyingObject();
      return 0;
    default:
      return 0;
  }
}

// Queues the packs and both texture lists. The fade from black starts here as well, and FinishLoad
// will not complete until it has ended.
void CTitleControl::StartLoad() {
  scenes::FadeFromBlack(kLoadFadeFrames);
  loader_ = std::make_unique<CToviInitializerASync>();
  // A language outside the six leaves the two language packs unset.
  if (const char* language = DataLanguageSuffix()) {
    char path[64];
    std::snprintf(path, sizeof path, "res\\texture\\TitleTex\\Lan_%s.bin", language);
    loader_->SetPackName(path, 0);
    std::snprintf(path, sizeof path, "res\\texture\\commonTex\\Lan_%s.bin", language);
    loader_->SetPackName(path, 1);
  }
  loader_->SetPackName("res\\texture\\commonTex\\commonTex.bin", 2);
  loader_->SetPackName("res\\texture\\commonTex\\mapchips.bin", 3);

  Global* global = Global::GetInstance();
  // The entry is patched before its list is queued, so the loader works from the patched list.
  PatchSkyEntry(global->texLists[kTitleTexList]);
  // One pass over a list queues its file and its packed textures alike.
  CToviInitializer::EntryTexList(global->texLists[kTitleTexList], *loader_);
  CToviInitializer::EntryTexList(global->texLists[kCommonTexList], *loader_);
  loader_->ResetCount();
}

// Returns false while the fade runs and has changed nothing by then, so Update can call it again
// until it succeeds.
bool CTitleControl::FinishLoad() {
  if (CPostSeq::FadeRunning()) return false;
  // Comes before BuildTitleMap, which looks up the cloud by name in this same slot.
  BuildAllCats(kSheetSlot);
  // Loading is over for good: the states that use the loader are not entered again.
  loader_.reset();
  // The title packs have replaced whatever mode was resident.
  g_loadedMode = kLoadedNone;
  return true;
}

// Builds the map and the sprites before requesting the sub-scene, because the menus draw with
// them. Without layers the map is built but no scene is requested.
void CTitleControl::StartSubScene() {
  BuildTitleMap();
  CSeqManagerMeta* layers = scenes::Layers();
  if (layers == nullptr) return;
  scenes::RequestSubScene(subScene_);
  // Adds the update bit and leaves the layer's other bits as they are.
  layers->Layer(2).enableBits |= kSeqUpdate;
  layers->Layer(3).enableBits |= kSeqUpdate;
}

// The owner tag given here is what lets a single ReleaseDrawTex call return all of the host's
// sprites.
CDrawTex* CTitleControl::NewDrawable() {
  CDrawTex* sprite = CreateDrawTex(kDrawGroup, kDrawOwner);
  if (sprite != nullptr) sprite->packet.kind = DrawPacket::kScreenSprite;
  return sprite;
}

// How far the camera can travel, in pixels: a map 100 tiles high gives 6400 - 768 = 5632. It is 0
// without a map or at 12 tiles, and negative below that, so Draw tests it before scrolling.
float CTitleControl::ScrollSpan() const {
  return titleMap_ != nullptr ? static_cast<float>(titleMap_->Height()) * kMapTile - kMapView : 0.0f;
}

void CTitleControl::BuildTitleMap() {
  titleMap_ = std::make_unique<CMapChip>();
  char path[CMapChip::kPathSize];
  std::snprintf(path, sizeof path, "res/mapdata/yushaMap/%s", "Title_map.smp");
  titleMap_->Load(path, 64, 64, CMapChip::kHero, CMapChip::kCommonGroundSheet, CMapChip::kCommonObjectSheet);
  scrollX_ = 0.0f;
  // Starts at the far end of the map, since the negative scroll speed moves the camera towards 0.
  scrollY_ = ScrollSpan();

  const bool classic = LookFlag();
  // A sprite the draw pool cannot give stays null; its drawing is skipped.
  ReleaseDrawTex(kDrawOwner);
  cloud_ = NewDrawable();
  logo_ = NewDrawable();
  bottomLine_ = NewDrawable();
  frame_ = NewDrawable();
  infoBox_ = NewDrawable();
  cloudBand_ = NewDrawable();
  flyer_ = NewDrawable();

  if (cloud_ != nullptr) {
    int32_t texture = kSheetTexture;
    float width = kClassicCloudWidth;
    float height = kClassicCloudHeight;
    if (!classic) {
      CWin32Graphics* graphics = Renderer();
      texture = graphics != nullptr ? graphics->GetCatId(kSheetSlot, "cloud") : kSheetTexture;
      float textureHeight = 0.0f;
      // Only the width is taken from the texture; the strip's height is fixed, and the measured
      // height is dropped.
      if (TextureSize(texture, &width, &textureHeight)) {
        height = kStandardCloudHeight;
      } else {
        width = kClassicCloudWidth;
      }
    }
    SetSprite(cloud_, texture, width, height, 0.0f, 0.0f, width, height);
    // The classic strip moves right, so it starts one width to the left and leaves no gap at the
    // screen's left edge.
    cloudX_ = classic ? -width : 0.0f;
  }
  if (logo_ != nullptr) {
    float width = 0.0f;
    float height = 0.0f;
    TextureSize(kLogoSlot, &width, &height);
    float shownWidth = width;
    float shownHeight = height;
    // Doubles a small logo until it is at least 1024 wide, four times at most: 256 becomes 512,
    // then 1024. An unreadable texture leaves the width 0 and skips the loop. The source area
    // keeps the unscaled size.
    for (int i = 0; i < kLogoMaxDoublings && shownWidth > 0.0f && shownWidth < kLogoMinWidth; ++i) {
      shownWidth *= 2.0f;
      shownHeight *= 2.0f;
    }
    SetSprite(logo_, kLogoSlot, shownWidth, shownHeight, 0.0f, 0.0f, width, height);
  }
  if (bottomLine_ != nullptr) {
    if (classic) {
      SetSprite(bottomLine_, kSheetTexture, 360.0f, 32.0f, 0.0f, 322.0f, 360.0f, 32.0f);
    } else {
      SetSprite(bottomLine_, kSheetTexture, 512.0f, 32.0f, 0.0f, 0.0f, 512.0f, 32.0f);
    }
  }
  // Only the texture is set; DrawPiece supplies the rectangles for each piece.
  if (frame_ != nullptr) frame_->packet.textureId = kSheetTexture;
  if (infoBox_ != nullptr) {
    // Without a texture the box is a plain coloured quad, so its source area is empty.
    SetSprite(infoBox_, DrawPacket::kNoTexture, kInfoWidth, kInfoHeight, 0.0f, 0.0f, 0.0f, 0.0f);
    infoBox_->packet.SetColour(colour::kBlack);
    infoBox_->packet.scaleX = infoBox_->packet.scaleY = 1.0f;
    infoBox_->packet.blend = DrawPacket::kBlendAlpha;
  }
  if (cloudBand_ != nullptr) {
    DrawPacket& band = cloudBand_->packet;
    SetSprite(cloudBand_, DrawPacket::kNoTexture, kTitleScreenWidth, classic ? 128.0f : 192.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    const uint32_t top = classic ? 0xFFFFFFFFu : 0xFFE5E5E5u;
    const uint32_t bottom = classic ? 0x01FFFFFFu : 0x01E5E5E5u;
    // The first two corners get the strong colour and the last two the same colour with alpha 1,
    // so the band fades out from one edge to the other.
    band.colour[0] = band.colour[1] = top;
    band.colour[2] = band.colour[3] = bottom;
    band.blend = classic ? DrawPacket::kBlendAdd : DrawPacket::kBlendAlpha;
  }
  if (flyer_ != nullptr) {
    SetSprite(flyer_, kSheetTexture, kFlyerSize, kFlyerSize, 0.0f, classic ? 354.0f : 32.0f, 32.0f, 32.0f);
    flyer_->packet.scaleX = flyer_->packet.scaleY = 1.0f;
    // The sprite stays hidden until UpdateFlyingObject starts a flight.
    flyer_->packet.enabled = 0;
  }

  flyerCountdown_ = compat::rand() % 300 + 300;
  SetTiltB(kBuiltTiltB);
  // Map and clouds stay hidden until a scene that borrows the host turns them on.
  mapShown = false;
  cloudsShown = false;
  cloudSpeed_ = kCloudSpeed;
  // Pixels per drawn frame; over a span of 5632 one loop takes 352 draws.
  scrollSpeed_ = -16.0f;
}

bool CTitleControl::FlyerVisible() const { return flyer_ != nullptr && flyer_->packet.enabled != 0; }

// Runs one flight at a time: a visible flyer moves and returns early, so the countdown to the next
// flight only runs once it has gone.
void CTitleControl::UpdateFlyingObject() {
  SetTilt(kFlightTiltA, kFlightTiltB);
  if (flyer_ == nullptr) return;
  DrawPacket& flyer = flyer_->packet;
  // Nothing flies over a hidden map or over the hero's loading picture.
  if (!mapShown || scenes::LayerHolds(2, DoriZemraLoadData::kSceneId)) {
    flyer.enabled = 0;
    // Two rather than one: the decrement below leaves 1, which still waits, so nothing starts
    // while the map is hidden. The first update with the map shown reaches 0 and starts a flight
    // at once.
    flyerCountdown_ = 2;
  }
  if (flyer.enabled != 0) {
    flyer.x += flyerSpeedX_;
    flyer.y -= flyerSpeedY_;
    // Adds a trail effect on every sixteenth frame, offset from the flyer by 96 pixels in x and 1
    // in depth.
    if (frameCount % kFlyerTrailPeriod == 0) {
      EffectEntry(0, kFlyerTrailLayer, flyer.x + kFlyerTrailAhead, flyer.y, flyer.depth + 1.0f, kFlyerTrailEffect, 0,
                  0.0f, 0.0f);
    }
    // A flight ends above the top edge. It does get there, because the upward speed is at least 1
    // * 0.7 * 2 = 1.4 pixels per update.
    if (flyer.y + kFlyerSize < 0.0f) flyer.enabled = 0;
    return;
  }
  if (--flyerCountdown_ >= 1) return;
  // A new flight from below the screen, scaled 0.7 to 1.6, up and to the right.
  const int offset = compat::rand() % 128 - 64;
  // The remainder 0 to 9 less 3 gives -3 to 6, hence 0.7 to 1.6. The same factor scales speed and
  // starting position, so a larger flyer is also faster for the same random draw.
  const float d = 1.0f + static_cast<float>(compat::rand() % 10 - 3) / 10.0f;
  flyerSpeedX_ = static_cast<float>(compat::rand() % 3 + 1) * d * 2.0f;
  flyerSpeedY_ = d * static_cast<float>(compat::rand() % 3 + 1) * 2.0f;
  flyer.scaleX = flyer.scaleY = d;
  flyer.x = d * static_cast<float>(offset) * 2.0f;
  flyer.y = 64.0f * d + 544.0f;
  flyer.depth = kFlyerDepth;
  flyer.enabled = 1;
  // The next wait is 180 to 479 updates, counted from the end of this flight.
  flyerCountdown_ = compat::rand() % 300 + 180;
}

int CTitleControl::Draw() {
  if (mapShown && titleMap_ != nullptr) {
    // A map no taller than the view has nothing to scroll over.
    const float span = ScrollSpan();
    if (span > 0.0f) {
      // The scroll advances in Draw, so it stands still while the map is hidden.
      scrollY_ += scrollSpeed_;
      // Wrapping adds the span instead of jumping to its end, which keeps the overshoot: with a
      // span of 5632, -8 becomes 5624.
      if (scrollY_ < 0.0f) {
        scrollY_ += span;
      } else if (scrollY_ > span) {
        scrollY_ -= span;
      }
    }
    // The camera is set before the map is drawn, even when the map is too short to scroll.
    if (CWin32Graphics* graphics = Renderer()) graphics->SetCameraOffset(scrollX_, scrollY_);
    titleMap_->Draw(0xFFFFFFFFu, 1);
    if (FlyerVisible()) flyer_->Draw();
  }
  DrawClouds();
  return 0;
}

// Moves the strip and tiles it across the screen. Resetting by one whole width does not show,
// because the neighbouring tile has the same picture.
void CTitleControl::DrawClouds() {
  if (!cloudsShown || cloud_ == nullptr) return;
  const float width = cloud_->packet.width;
  if (LookFlag()) {
    cloudX_ -= cloudSpeed_;
    if (cloudX_ >= 0.0f) cloudX_ = -width;
  } else {
    cloudX_ += cloudSpeed_;
    if (cloudX_ <= -width) cloudX_ = 0.0f;
  }
  float x = cloudX_;
  // Starts at or left of the screen's edge and stops at the first tile that would begin beyond the
  // right edge.
  for (int tile = 0; tile < kMaxCloudTiles && x < kTitleScreenWidth; ++tile, x += width) {
    cloud_->DrawAt(x, 0.0f, kCloudDepth);
  }
  if (cloudBand_ != nullptr) {
    // The classic band begins 24 pixels above the lower edge of the 320-high strip; the standard
    // one begins exactly at the strip's lower edge.
    cloudBand_->DrawAt(0.0f, LookFlag() ? kClassicBandY : cloud_->packet.height, kBandDepth);
  }
}

int CTitleControl::PostDraw() {
  // Behind the next frame's picture: the quad list has been drawn already.
  AddColorQuad(false, colour::kBlack, 0.0f, 0.0f, kTitleScreenWidth, 720.0f, true);
  return 0;
}

void CTitleControl::DrawLogo() {
  if (logo_ == nullptr) return;
  const DrawPacket& logo = logo_->packet;
  // Centred across, and 96 pixels above the middle: a logo 400 high has its top at 360 - 200 - 96
  // = 64.
  logo_->DrawAt((kTitleScreenWidth - logo.width) / 2.0f, 360.0f - logo.height / 2.0f - kLogoLift, kSpriteDepth);
}

void CTitleControl::DrawBottomLine() {
  if (bottomLine_ == nullptr) return;
  bottomLine_->DrawAt((kTitleScreenWidth - bottomLine_->packet.width) / 2.0f, kBottomLineY, kSpriteDepth);
}

// The result depends on the look: the classic frame returns its total width, the standard one its
// current left edge. The standard frame also ignores middleWidth.
float CTitleControl::DrawMenuFrame(float x, float y, float z, float t, float middleWidth, bool selected) {
  if (LookFlag()) return DrawFrameClassic(x, y, z, t, middleWidth, selected);
  return DrawFrameStandard(x, y, z, t, selected);
}

float CTitleControl::DrawMenuFrameDefault(float x, float y, float z, float t, bool selected) {
  return DrawMenuFrame(x, y, z, t, kFrameMinMiddle, selected);
}

float CTitleControl::DrawFrameClassic(float x, float y, float z, float t, float middleWidth, bool selected) {
  middleWidth = std::max(middleWidth, kFrameMinMiddle);
  if (frame_ != nullptr) {
    const float height = kFrameHeight * t;
    // The row opens from its centre line: at t = 0.25 it is 16 high and starts 24 below y.
    const float top = y + (kFrameHeight - height) / 2.0f;
    frame_->packet.textureId = kSheetTexture;
    auto draw = [&](const FramePieces& pieces, float depth) {
      DrawPiece(frame_, x, top, depth, kFrameCap, height, pieces.leftU, kFrameV, kFrameCap, kFrameHeight);
      DrawPiece(frame_, x + kFrameCap, top, depth, middleWidth, height, pieces.middleU, kFrameV, kFrameMiddleSource,
                kFrameHeight);
      DrawPiece(frame_, x + kFrameCap + middleWidth, top, depth, kFrameCap, height, pieces.rightU, kFrameV, kFrameCap,
                kFrameHeight);
    };
    draw(kFrameNormal, z);
    // The selected pieces are drawn in addition to the normal ones, 10 further along in depth.
    if (selected) draw(kFrameSelected, z + kSelectedLift);
  }
  // Uses the widened middle: a label 300 wide still gives 440 + 96 = 536.
  return middleWidth + 2.0f * kFrameCap;
}

float CTitleControl::DrawFrameStandard(float x, float y, float z, float t, bool selected) {
  // The frame flies in from the left, shrinking to its size as it opens.
  const float u = (1.0f - t) * (1.0f - t);
  // At t = 0.5, u is 0.25, so the frame is 768 by 672, stands 576 left of x and 64 above y. At t =
  // 1 it rests at x and y with 640 by 512.
  const float width = kStandardFrameWidth + kStandardFrameHeight * u;
  const float height = kStandardFrameHeight + kStandardFrameWidth * u;
  const float left = x - (1.0f - t) * width * 1.5f;
  if (frame_ != nullptr) {
    frame_->packet.textureId = SheetTexture(selected ? 2 : 1);
    DrawPiece(frame_, left, y - kStandardFrameWidth * u * 0.4f, z, width, height, 0.0f, 0.0f, kStandardFrameWidth,
              kStandardFrameHeight);
  }
  return left;
}

void CTitleControl::DrawInfoBoxSized(Vec3* textPos, float t, float height) {
  // The text position is filled in before the sprite is tested, so callers can place their text
  // even without a box.
  if (textPos != nullptr) *textPos = Vec3{kInfoX, kInfoY, 0.0f};
  if (infoBox_ == nullptr) return;
  DrawPacket& box = infoBox_->packet;
  // Clamping keeps the alpha within 0 to 159 before it is shifted into the top byte; t = 0.5 gives
  // 79. The colour bits stay 0, which is black.
  const auto alpha = static_cast<uint32_t>(std::clamp(t, 0.0f, 1.0f) * kInfoAlpha);
  box.SetColour(alpha << 24);
  box.height = height;
  infoBox_->DrawAt(kInfoX, kInfoY, 0.0f);
  // Puts the full height back, so a shortened draw does not change the packet for later calls.
  box.height = kInfoHeight;
}

// The shortened box is 504 - 120 = 384 high.
void CTitleControl::DrawInfoBox(Vec3* textPos, float t) { DrawInfoBoxSized(textPos, t, kInfoHeight - kInfoShortening); }

void CTitleControl::DrawInfoBoxFull(Vec3* textPos, float t) { DrawInfoBoxSized(textPos, t, kInfoHeight); }

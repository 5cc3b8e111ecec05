// The boot's full-screen pages: the page machine and the two pictures.
#include "frontend/CScreenFill.h"

#include <cstdio>

#include "compat/steam/SteamApi.h"
#include "platform/config/CWin32Config.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "platform/input/CWin32Input.h"
#include "runtime/GameContext.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"

namespace {

// Page times are seconds multiplied by this rate, so they last equally long at any frame rate. The
// fades use a fixed number of frames instead.
int FrameRate() { return CurrentGameContext().frameRate; }

}  // namespace

CScreenFill::~CScreenFill() {
  // This also runs for the controller page, which shows another slot; that slot is not released
  // here.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->ReleaseSlotTextures(kPictureSlot);
}

int CScreenFill::Init(int, const char*) {
  duration = FrameRate() * 4;
  // The derived page fills pageName here, so this has to come before LoadSlot reads it.
  SetPageName();
  // A picture that cannot be loaded leaves the slot empty: the page still
  // runs its time and fades, with nothing drawn.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    graphics->LoadSlot(pageName, kPictureSlot);
    // The count test keeps BuildCatAt from being asked for entry 0 of an empty slot.
    if (GetCatCount(kPictureSlot) > 0) graphics->BuildCatAt(kPictureSlot, 0);
  }
  StartShowing();
  return 0;
}

void CScreenFill::StartShowing() {
  scenes::FadeFromBlack(kFadeFrames);
  state = kWaitFadeIn;
}

int CScreenFill::Update() {
  switch (state) {
    case kWaitFadeIn:
      // Neither the time nor the skip keys count until the fade-in has ended.
      if (CPostSeq::FadeRunning()) return 0;
      state = kShowing;
      count = 0;
      [[fallthrough]];
    case kShowing:
      ++count;
      // The count is raised first, so the frame that ends the fade-in is already the first one
      // shown. With a duration of 240, the fade-out starts on the 240th.
      if (count < GetDuration() && !CanSkip()) return 0;
      scenes::FadeToBlack(kFadeFrames);
      state = kFadingOut;
      return 0;
    case kFadingOut:
    default:
      // Once the fade is over this returns 1 on every call; the owner is expected to drop the page
      // then.
      return CPostSeq::FadeRunning() ? 0 : 1;
  }
}

int32_t CScreenFill::PictureTexture() const { return MakeSubTextureId(kPictureSlot, 0); }

int CScreenFill::Draw() {
  compat::d3d9::SurfaceDesc desc;
  const int32_t texture = PictureTexture();
  // A missing texture is not an error: the page goes on without a picture.
  if (!GetTextureDesc(texture, &desc)) return 0;
  const auto width = static_cast<float>(desc.width);
  const auto height = static_cast<float>(desc.height);
  AddTexturedQuad(texture, (CWin32Graphics::kScreenWidth - width) / 2, (CWin32Graphics::kScreenHeight - height) / 2,
                  width, height, 0.0f, 0.0f, width, height);
  return 0;
}

bool CScreenFill::CanSkip() {
  CWin32Input& input = CWin32Input::Instance();
  return input.AnyKey() || input.AnyPad();
}

const char* CControllerSplash::PackPath(int language) {
  static constexpr const char* kPacks[] = {
      "res\\texture\\commonTex\\splash_e.bin", "res\\texture\\commonTex\\splash_j.bin",
      "res\\texture\\commonTex\\splash_f.bin", "res\\texture\\commonTex\\splash_g.bin",
      "res\\texture\\commonTex\\splash_i.bin", "res\\texture\\commonTex\\splash_s.bin"};
  // The language is an index into the list above, so the order of the paths matters. Index 0 and
  // everything out of range share the first entry.
  return language >= 1 && language <= 5 ? kPacks[language] : kPacks[0];
}

void CControllerSplash::SetPageName() { std::snprintf(pageName, sizeof pageName, "%s", PackPath(ConfigLanguage())); }

// At 60 frames per second this is 30 frames. The count comes first, so input is not even looked at
// before then, and a key still held from earlier skips the page only after that time.
bool CControllerSplash::CanSkip() { return count >= FrameRate() / 2 && CScreenFill::CanSkip(); }

int CControllerTexture::Init(int, const char*) {
  // Only whether the stats can be read matters (before they have been
  // received they cannot): the first boots show the controls for longer.
  int32_t plays = 0;
  compat::steam::ISteamUserStats* stats = compat::steam::SteamUserStats();
  const bool read = stats != nullptr && stats->GetStat("TotalPlayNum", &plays);
  // At 60 frames per second this gives 300 or 600 frames. The number of plays is not used.
  duration = (read ? 5 : 10) * FrameRate();
  // Nothing is loaded here, so the controller slot must have been filled before the page opens.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->BuildCatAt(kControllerSlot, 0);
  StartShowing();
  return 0;
}

// At 60 frames per second the page cannot be skipped before its 180th frame.
bool CControllerTexture::CanSkip() { return count >= FrameRate() * 3 && CScreenFill::CanSkip(); }

int32_t CControllerTexture::PictureTexture() const { return MakeSubTextureId(kControllerSlot, 0); }

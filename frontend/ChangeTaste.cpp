// The look switch: every resident texture reloaded in the other look, one main texture a frame; the look stored.
#include "frontend/ChangeTaste.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "compat/steam/SteamApi.h"
#include "frontend/DoriZemraLoadData.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/load/CToviInitializerASync.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/tables/TextureService.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/system/LoadingScreen.h"

namespace {

// Flips the look flag, then reloads textures slot by slot behind the loading picture. Init counts
// the jobs and flips the flag; Update then steps through the fade, the pack load, the reload and
// the fade out. ReloadTextures finishes the sub-texture walk over the slots before the main
// textures begin, and both walks share slot_ and done_. The destructor settles which look stays
// and stores it.
constexpr int kStartMenu = 7;
// The loading picture, the fade and the system UI sheets the running screens
// draw with throughout the switch.
constexpr int kKeptSlots[] = {79, 80, 81, 82, 92, 98, 100, 101};
constexpr const char* kMapChipPack = "res\\texture\\commonTex\\mapchips.bin";
// File names are matched without regard to case, so one prefix serves every
// language's title pack.
constexpr const char* kTitleLanguagePackPrefix = "res\\texture\\TitleTex\\Lan_";

// The order matters: the destructor takes a state below kFadeOut as an unfinished reload and flips
// the look back.
enum State : int32_t {
  kFadeIn = 0,
  kStartPacks = 1,
  kLoadPacks = 2,
  kReload = 3,
  kFadeOut = 4,
  kLeave = 5,
};
enum Phase : uint8_t { kPackPhase = 0, kTexturePhase = 1 };

void StoreLookStat() {
  compat::steam::ISteamUserStats* stats = compat::steam::SteamUserStats();
  if (stats == nullptr) return;
  stats->SetStat(ChangeTaste::kStatName, LookFlag() ? 1 : 0);
  stats->StoreStats();
}

// Init counts jobs with this test and the next one, and the walks pick their slots with the same
// two, so done_ is measured against the same set as total_.
bool HasSubTextures(const CWin32Graphics& graphics, int slot) { return !graphics.Slot(slot).entries.empty(); }

bool HasMainTexture(const CWin32Graphics& graphics, int slot) { return graphics.GetTexture(slot) != nullptr; }

}  // namespace

bool ChangeTaste::IsKeptSlot(int slot) {
  return std::find(std::begin(kKeptSlots), std::end(kKeptSlots), slot) != std::end(kKeptSlots);
}

ChangeTaste::ChangeTaste() = default;

ChangeTaste::~ChangeTaste() {
  // Left before the textures were all in the new look: the old look stays.
  if (toggled_ && state_ < kFadeOut) SetLookFlag(!LookFlag());
  // Written after the flag is settled above, so the stat holds the look that stays in force. If
  // Init never ran, nothing is stored.
  if (toggled_) StoreLookStat();
  loader_.reset();
  if (loadingScreen_) loadingScreen_->Release();
}

int ChangeTaste::Init(int, const char*) {
  state_ = kFadeIn;
  done_ = 0;
  total_ = 0;
  if (const CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    for (int slot = 0; slot <= kLastSlot; ++slot) {
      if (IsKeptSlot(slot)) continue;
      // A slot with both a main texture and sub-textures counts as two jobs, since each walk
      // visits it once.
      if (HasMainTexture(*graphics, slot)) ++total_;
      if (HasSubTextures(*graphics, slot)) ++total_;
    }
  }
  phase_ = kPackPhase;
  slot_ = 0;
  waiting_ = 0;
  if (loadingScreen_) loadingScreen_->Release();
  loadingScreen_ = std::make_unique<LoadingScreen>();
  loadingScreen_->Load();
  SetLookFlag(!LookFlag());
  toggled_ = true;
  return 0;
}

// The layers ignore the answer; 0 like every other scene.
int ChangeTaste::Exit() { return 0; }

int ChangeTaste::Update() {
  switch (state_) {
    case kFadeIn:
      scenes::FadeFromBlack(ChangeTaste::kFadeFrames);
      state_ = kStartPacks;
      break;
    case kStartPacks:
      if (CPostSeq::FadeRunning()) break;
      StartPackLoad();
      state_ = kLoadPacks;
      [[fallthrough]];
    case kLoadPacks:
      // A positive result keeps the state, giving the loader one call a frame; otherwise the
      // reload starts in this same frame.
      if (loader_->Process(1, 0) > 0) break;
      state_ = kReload;
      [[fallthrough]];
    case kReload:
      if (!ReloadTextures()) break;
      if (Global* global = Global::Existing(); global != nullptr && global->fontDevice != nullptr) {
        global->fontDevice->Reset();
      }
      state_ = kFadeOut;
      [[fallthrough]];
    case kFadeOut:
      scenes::FadeToBlack(ChangeTaste::kFadeFrames);
      state_ = kLeave;
      break;
    case kLeave:
      if (CPostSeq::FadeRunning()) break;
      for (int layer : {2, 3, 4}) scenes::EmptyLayer(layer);
      scenes::RequestScene(1, kSceneTitleControl, kStartMenu);
      break;
    default:
      break;
  }
  if (loadingScreen_) loadingScreen_->Update();
  return 0;
}

int ChangeTaste::Draw() {
  if (loadingScreen_ && loadingScreen_->IsLoaded()) loadingScreen_->Draw(0.0f, 0.0f, 0.0f);
  return 0;
}

void ChangeTaste::StartPackLoad() {
  loader_ = std::make_unique<CToviInitializerASync>();
  loader_->SetPackName(DoriZemraLoadData::kCommonPack, 0);
  loader_->SetPackName(kMapChipPack, 2);
  // Both language names use the same suffix, so when this one is empty the title name would be
  // too, and slots 1 and 3 stay unset.
  const std::string common = LanguagePackName(DoriZemraLoadData::kCommonLanguagePackPrefix);
  if (!common.empty()) {
    loader_->SetPackName(common.c_str(), 1);
    loader_->SetPackName(LanguagePackName(kTitleLanguagePackPrefix).c_str(), 3);
  }
  loader_->ResetCount();
}

bool ChangeTaste::ReloadTextures() {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return true;
  if (phase_ == kPackPhase) {
    ReloadPacks(*graphics);
  } else if (ReloadMainTexture(*graphics)) {
    return true;
  }
  // With main textures in slots 0 and 5 and a pack in slot 5, total_ is 3: the pack makes done_ 1,
  // and the next two calls make it 2 and 3, which ends the reload here.
  if (done_ >= total_) return true;
  Textures().BuildAllCats(kBuiltSlot);
  return false;
}

void ChangeTaste::ReloadPacks(CWin32Graphics& graphics) {
  if (waiting_ != 0) {
    // slot_ still names the slot whose read was started, so it must not move until the poll
    // returns false.
    if (graphics.PollSlotLoad(slot_, false)) return;
    ++slot_;
    ++done_;
    waiting_ = 0;
  }
  for (; slot_ <= kLastSlot; ++slot_) {
    if (IsKeptSlot(slot_) || !HasSubTextures(graphics, slot_)) continue;
    // Loaded packs let the walk go on within the frame, while a started read suspends it. With
    // another result the slot is passed uncounted, so done_ can stay below total_; the main
    // texture walk then ends the reload by running out of slots.
    const int result = graphics.ReloadSlotAsync(slot_);
    if (result == CWin32Graphics::kLoaded) {
      ++done_;
    } else if (result == CWin32Graphics::kReadStarted) {
      waiting_ = 1;
      return;
    }
  }
  phase_ = kTexturePhase;
  slot_ = 0;
}

bool ChangeTaste::ReloadMainTexture(CWin32Graphics& graphics) {
  for (; slot_ <= kLastSlot; ++slot_) {
    if (IsKeptSlot(slot_) || !HasMainTexture(graphics, slot_)) continue;
    graphics.ReloadSlotTexture(slot_);
    ++done_;
    // Stepped by hand because the return skips the loop's own increment; otherwise the next call
    // would reload this slot again.
    ++slot_;
    return false;
  }
  return true;
}

// The per-mode loading scenes: what each mode queues, and the load behind the loading picture.
#include "frontend/DoriZemraLoadData.h"

#include <string>

#include "frontend/TexListPatches.h"
#include "platform/file/DataPackSlots.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/data/DataContext.h"
#include "runtime/load/CToviInitializerASync.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/tables/TextureService.h"
#include "runtime/ui/system/LoadingScreen.h"
#include "world/effect/EffectPool.h"

namespace {

// Loads a mode's packs, sounds and textures behind the loading picture, then requests the target
// scene. One table per mode drives the shared code, and the derived classes differ only in the
// table they pass. Update goes from StartLoad through WaitLoad to Finish, while a mode that is
// already resident goes straight to Finish. Exit marks the mode as loaded only after Finish has
// succeeded, and restores the graphics layout that Init changed.
constexpr DoriZemraLoadData::ModeFiles kHeroFiles = {
    kLoadedHero, 1, "res\\texture\\commonTex\\mapchips.bin", nullptr, "DoriSE.dat", true,
};
constexpr DoriZemraLoadData::ModeFiles kEvilLordFiles = {
    kLoadedEvilLord, 2, "res\\texture\\maouTex\\maouTex.bin", "res\\texture\\maouTex\\maou_", "SatanSE.dat", false,
};
constexpr DoriZemraLoadData::ModeFiles kPrincessFiles = {
    kLoadedPrincess, 3, "res\\texture\\oujoTex\\oujoTex.bin", "res\\texture\\oujoTex\\oujo_", "PrincessSE.dat", false,
};
constexpr DoriZemraLoadData::ModeFiles kKnightFiles = {
    kLoadedKnight, 4, "res\\texture\\kishiTex\\kishiTex.bin", "res\\texture\\kishiTex\\kishi_", "KnightSE.dat", false,
};

// Null when there is no Global or n is outside its lists.
CCscvTable* TexListTable(int n) {
  Global* global = Global::Existing();
  return global != nullptr && n >= 0 && n < Global::kTexLists ? global->texLists[n] : nullptr;
}

}  // namespace

// The name is prefix, language suffix and ".bin" joined. An empty result means there is no such
// pack, and callers leave its slot alone.
std::string LanguagePackName(const char* prefix) {
  const char* suffix = DataLanguageSuffix();
  if (prefix == nullptr || suffix == nullptr) return {};
  return std::string(prefix) + suffix + ".bin";
}

void LoadCommonLanguagePack() {
  const std::string pack = LanguagePackName(DoriZemraLoadData::kCommonLanguagePackPrefix);
  if (!pack.empty()) LoadDataPack(1, pack);
}

DoriZemraLoadData::DoriZemraLoadData() : DoriZemraLoadData(kHeroFiles) {}

DoriZemraLoadData::DoriZemraLoadData(const ModeFiles& files) : files_(files) {}

DoriZemraLoadData::~DoriZemraLoadData() {
  loader_.reset();
  if (loadingScreen_) loadingScreen_->Release();
}

int DoriZemraLoadData::Init(int requestInt, const char*) {
  // A request of 0 keeps the target scene already set.
  if (requestInt != 0) targetScene_ = requestInt;
  // The loading picture is laid out for the large screen.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    // Saved before it is overwritten, because Exit restores the layout from this value.
    savedSmallLayout_ = graphics->ClassicGraphics() ? 1 : 0;
    graphics->SetClassicGraphics(false);
  }
  loader_.reset();
  state_ = kStart;
  if (loadingScreen_) loadingScreen_->Release();
  loadingScreen_ = std::make_unique<LoadingScreen>();
  loadingScreen_->Load();
  EffectClearAll();
  return 0;
}

int DoriZemraLoadData::Exit() {
  loader_.reset();
  // Only a load that ran to its end makes the mode resident: a scene taken
  // away halfway (the system menu empties layer 2) would otherwise have the
  // next start skip a load that never finished.
  if (state_ == kDone) SetLoaded();
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetClassicGraphics(savedSmallLayout_ != 0);
  return 0;
}

int DoriZemraLoadData::Update() {
  switch (state_) {
    case kStart:
      StartLoad();
      break;
    case kWait:
      WaitLoad();
      break;
    case kFinish:
      Finish();
      break;
    default:
      break;
  }
  return 0;
}

int DoriZemraLoadData::Draw() {
  // Both flags are needed here for every mode, unlike in IsResident, which asks for the first only
  // with heroData.
  if (g_modeDataLoadedOnce && IsLoaded()) return 0;
  if (loadingScreen_ && loadingScreen_->IsLoaded()) loadingScreen_->Draw(0.0f, 0.0f, 0.0f);
  return 0;
}

void DoriZemraLoadData::MarkLoadedOnce() {
  if (files_.heroData) g_modeDataLoadedOnce = true;
}

void DoriZemraLoadData::PatchModelNames() { ::PatchModelNames(TexListTable(files_.texList)); }

// The hero mode also needs g_modeDataLoadedOnce, which guards the packed list and fixed textures
// that QueueLoad adds for it.
bool DoriZemraLoadData::IsResident() const { return (!files_.heroData || g_modeDataLoadedOnce) && IsLoaded(); }

// On the resident path state_ stays kStart while a fade runs, so the next Update comes back here
// and tries again.
void DoriZemraLoadData::StartLoad() {
  if (IsResident()) {
    // Nothing to load; the target comes as soon as no fade runs.
    Finish();
    return;
  }
  scenes::FadeFromBlack(kFadeFrames);
  loader_ = std::make_unique<CToviInitializerASync>();
  // Patched before QueueLoad, which queues its textures from the same list.
  if (files_.heroData) PatchModelNames();
  QueueLoad();
  loader_->ResetCount();
  state_ = kWait;
}

// The position in the array is the pack slot: common, common language, mode, mode language. The
// hero table has no language prefix, so its last name is empty and QueueLoad skips slot 3.
std::array<std::string, 4> DoriZemraLoadData::PackNames() const {
  return {kCommonPack, LanguagePackName(kCommonLanguagePackPrefix), files_.modePack,
          LanguagePackName(files_.languagePackPrefix)};
}

void DoriZemraLoadData::QueueLoad() {
  CToviInitializerASync& loader = *loader_;
  loader.SetIndexName("");
  const std::array<std::string, 4> packs = PackNames();
  for (int i = 0; i < CToviInitializerASync::kPacks; ++i) {
    if (!packs[i].empty()) loader.SetPackName(packs[i].c_str(), i);
  }

  CCscvTable* list = TexListTable(files_.texList);
  CToviInitializer::EntrySEList(files_.seList, loader);
  CToviInitializer::EntryTexList(list, loader);
  // Queued only until the hero mode has finished loading once; later loads leave these out.
  if (files_.heroData && !g_modeDataLoadedOnce) {
    CToviInitializer::EntryPackedTexList(list, loader);
    CToviInitializer::EntryFixedTextures(loader);
  }
}

void DoriZemraLoadData::WaitLoad() {
  if (loadingScreen_) loadingScreen_->Update();
  // The state holds while the loader returns a positive value. The lines below run once, since
  // state_ then moves to kFinish.
  if (loader_ && loader_->Process(1, 0) > 0) return;
  Textures().BuildAllCats(kBuiltSlot);
  if (Global* global = Global::Existing()) global->PlaySE(CSoundMgr::kDecide);
  scenes::FadeToBlack(kFadeFrames);
  state_ = kFinish;
}

bool DoriZemraLoadData::Finish() {
  // Leaves state_ unchanged, so Update calls again next frame and the target is not requested in
  // the middle of a fade.
  if (CPostSeq::FadeRunning()) return false;
  MarkLoadedOnce();
  scenes::RequestSubScene(targetScene_);
  // Exit looks for this state before it marks the mode as loaded.
  state_ = kDone;
  return true;
}

// With heroData false in this table and the two below, no model names are patched and
// g_modeDataLoadedOnce is never set from here.
SatanZemraLoadData::SatanZemraLoadData() : DoriZemraLoadData(kEvilLordFiles) {}

PrincessZemraLoadData::PrincessZemraLoadData() : DoriZemraLoadData(kPrincessFiles) {}

KnightZemraLoadData::KnightZemraLoadData() : DoriZemraLoadData(kKnightFiles) {}

// The boot sequence: logo movie, language splash, controller picture, then the press-start title.
#include "frontend/CPreTitle.h"

#include "compat/steam/SteamApi.h"
#include "frontend/CTitleControl.h"
#include "frontend/MoviePersonal.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/Colours.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"

namespace {

constexpr int kMovieLayer = MoviePersonal::kTopLayer;
constexpr float kBackdropDepth = 0.5f;
constexpr int kPlayedStatValue = 1;

// The title host of layer 1, when layer 1 holds it.
CTitleControl* FindTitleControl() {
  // The cast below is unchecked, so this scene id test is what makes it valid.
  if (!scenes::LayerHolds(1, kSceneTitleControl)) return nullptr;
  return static_cast<CTitleControl*>(scenes::Layers()->SceneOf(1));
}

bool MoviePlaying() {
  // The layer must both be assigned to the movie and have a scene object; if either is lacking,
  // the movie counts as over.
  return scenes::LayerHolds(kMovieLayer, MoviePersonal::kSceneId) && scenes::Layers()->SceneOf(kMovieLayer) != nullptr;
}

// Marks the game as played once; stored, so the next boot's controller
// page knows the stats hold a value.
void RecordPlayed() {
  compat::steam::ISteamUserStats* stats = compat::steam::SteamUserStats();
  if (stats == nullptr) return;
  // The value is a constant 1 and not a counter, so later boots write the same again. It is stored
  // only when setting it succeeded.
  if (stats->SetStat("TotalPlayNum", kPlayedStatValue)) stats->StoreStats();
}

}  // namespace

// The host is looked up once, here. It may be null, which Init allows for.
CPreTitle::CPreTitle() : titleControl_(FindTitleControl()) {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
}

CPreTitle::~CPreTitle() {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    graphics->ReleaseSlot(0, true);
    graphics->ReleaseSlot(1, true);
  }
  // The page goes while the graphics object can still be asked for, as its destructor releases the
  // picture slot.
  page_.reset();
}

int CPreTitle::Init(int, const char*) {
  if (titleControl_ != nullptr) {
    titleControl_->mapShown = false;
    titleControl_->cloudsShown = false;
  }
  return 0;
}

int CPreTitle::Exit() {
  for (int slot = 0; slot <= 3; ++slot) SetTextSlot(0, "", slot, 0, 0.0f, 0);
  return 0;
}

void CPreTitle::OpenPage(CScreenFill* page, State pageState) {
  // Ownership passes before the null test. The callers allocate with nothrow, so a failed
  // allocation arrives as null and skips to the title instead of stopping the boot.
  page_.reset(page);
  if (page_ == nullptr) {
    // Without the page the boot has nothing more to show.
    StartTitle();
    return;
  }
  // The page is in no layer, so nothing else would run its Init. The state follows last, and
  // Update runs the page from the next frame on.
  page_->Init(0, "");
  state_ = pageState;
}

bool CPreTitle::RunPage() {
  if (page_ == nullptr) return true;
  // The frame in which the page finishes still returns false; the next call finds no page and
  // returns true. The old page has thus released its textures before the following one is made and
  // loads its own.
  if (page_->Update() != 0) page_.reset();
  return false;
}

void CPreTitle::StartTitle() {
  scenes::RequestSubScene(kTitleSceneId);
  // Update does nothing for kDone but queue the backdrop, so the title is requested only once.
  state_ = kDone;
}

int CPreTitle::Update() {
  switch (state_) {
    case kStart:
      scenes::FadeToBlack(1);
      // MoviePlaying is first asked on the next Update. The layer must report the movie by then,
      // or the wait would end at once and the splash would open.
      scenes::RequestScene(kMovieLayer, MoviePersonal::kSceneId, 0, kLogoMovie);
      state_ = kWaitMovie;
      break;
    case kWaitMovie:
      if (!MoviePlaying()) OpenPage(new (std::nothrow) CControllerSplash(), kSplashPage);
      break;
    case kSplashPage:
      if (RunPage()) OpenPage(new (std::nothrow) CControllerTexture(), kControllerPage);
      break;
    case kControllerPage:
      if (RunPage()) {
        // The stat is written after the controller page has closed, because that page's Init reads
        // it to choose its duration.
        RecordPlayed();
        StartTitle();
      }
      break;
    default:
      break;
  }
  // The backdrop is queued in every state, also while the movie plays and after the title is
  // requested.
  QueueBackdrop();
  return 0;
}

// White behind the pages, so their fades run from and to black over white.
void CPreTitle::QueueBackdrop() {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  const bool small = graphics->ClassicGraphics();
  graphics->AddColorQuad(small, colour::kWhite, 0.0f, 0.0f, CWin32Graphics::kScreenWidth, CWin32Graphics::kScreenHeight,
                         false);
  compat::d3d9::SurfaceDesc desc;
  // Without a texture in the picture slot only the plain white quad is queued.
  if (!GetTextureDesc(CScreenFill::kPictureSlot, &desc)) return;
  const auto width = static_cast<float>(desc.width);
  const auto height = static_cast<float>(desc.height);
  // Each axis gets half of the space left over, so a picture larger than the screen starts at a
  // negative position and is cropped evenly.
  graphics->AddQuad((CWin32Graphics::kScreenWidth - width) / 2, (CWin32Graphics::kScreenHeight - height) / 2, width,
                    height, kBackdropDepth, colour::kWhite, 0.0f, 0.0f, width, height, CScreenFill::kPictureSlot,
                    small);
}

int CPreTitle::Draw() {
  if (page_ != nullptr) page_->Draw();
  return 0;
}

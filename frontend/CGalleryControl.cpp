// The gallery host: its start-up steps, the shared category and entry, and paging between visible entries.
#include "frontend/CGalleryControl.h"

#include "frontend/CGalleryMenu.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TextureFiles.h"

// Brings the gallery up one state per Update call and then serves as the shared memory of the
// scenes on layer 2. The start-up loads the goddess picture, waits for the fade, starts the music,
// requests the menu and then idles. The menu and the viewer find this host through Current() and
// read or write category and entry, so the selection survives each change between them. The
// destructor undoes what the start-up loaded and started.
CGalleryControl::~CGalleryControl() {
  ReleaseSceneSlots();
  if (Global* global = Global::Existing()) global->StopBgm();
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->ReleaseSlot(kGoddessSlot, true);
  ReleaseDrawTex(kObjectOwner);
}

int CGalleryControl::Init(int, const char*) { return 0; }
int CGalleryControl::Exit() { return 0; }
int CGalleryControl::Draw() { return 0; }
int CGalleryControl::PostDraw() { return 0; }

int CGalleryControl::Update() {
  switch (state_) {
    case kStart:
      state_ = kLoadPicture;
      break;
    case kLoadPicture:
      // Loaded before the menu is requested, because the menu's falling objects look this picture
      // up by file name when they are created.
      LoadTextureFile(kGoddessFile, kGoddessSlot);
      state_ = kWaitFade;
      break;
    case kWaitFade:
      if (!CPostSeq::FadeRunning()) state_ = kStartMenu;
      break;
    case kStartMenu:
      // A list without the row plays nothing.
      if (Global* global = Global::Existing()) global->PlayBgm(kMusic);
      scenes::RequestSubScene(CGalleryMenu::kSceneId);
      // Idle has no case of its own, so the music and the menu are requested once.
      state_ = kIdle;
      break;
    default:
      break;
  }
  return 0;
}

CGalleryControl* CGalleryControl::Current() {
  CSeqManagerMeta* layers = scenes::Layers();
  return layers != nullptr ? dynamic_cast<CGalleryControl*>(layers->SceneOf(kLayer)) : nullptr;
}

GalleryCategory CGalleryControl::Category() const { return GalleryCategory::Of(category); }

const GalleryEntry* CGalleryControl::CurrentEntry() const { return Category().Row(entry); }

const GalleryEntry* CGalleryControl::StepEntry(int direction) {
  const GalleryCategory rows = Category();
  const int next = rows.StepVisible(entry, direction);
  if (next < 0) return nullptr;
  // Reached only with a row found: a negative result returns above, leaving the shared entry on
  // its old row.
  entry = next;
  return rows.Row(entry);
}

const GalleryEntry* CGalleryControl::PrevUnlocked() { return StepEntry(-1); }
const GalleryEntry* CGalleryControl::NextUnlocked() { return StepEntry(+1); }

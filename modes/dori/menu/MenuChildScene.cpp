// The scenes the hero mode's menus run inside themselves, and the leaderboard row's logged-on notice.
#include "modes/dori/menu/MenuChildScene.h"

#include "compat/steam/ISteamUser.h"
#include "compat/steam/SteamApi.h"
#include "modes/dori/DoriLayers.h"
#include "runtime/scene/CSeqMimicry.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/EmbeddedScenes.h"

namespace {

// Runs one scene inside a menu and owns it from Init to Exit. The menu opens it, calls Step and
// Draw each frame and learns from Step when it has gone. The leaderboards need a Steam logon;
// without one a notice scene is requested instead, and a flag kept by the menu lets
// ReopenAfterNotice try once more.
constexpr int kPageLayer = 3;
using dori::kMessageLayer;

}  // namespace

MenuChildScene::~MenuChildScene() { Close(); }

bool MenuChildScene::Open(int sceneId, int integer) {
  Close();
  scene_ = MakeEmbeddedScene(sceneId);
  if (scene_ == nullptr) return false;
  scene_->Init(integer, "");
  return true;
}

bool MenuChildScene::OpenLeaderboards(int stage, bool* noticePending) {
  if (SteamLoggedOn()) return Open(kLeaderboardScene, stage);
  RequestLoggedOnNotice(noticePending);
  return false;
}

bool MenuChildScene::Step(bool postUpdate, int* lastResult) {
  if (scene_ == nullptr) return true;
  const int result = scene_->Update();
  if (postUpdate) scene_->PostUpdate();
  if (lastResult != nullptr) *lastResult = result;
  if (!scene_->IsFinished()) return false;
  Close();
  return true;
}

void MenuChildScene::Draw() const {
  if (scene_ != nullptr) scene_->Draw();
}

void MenuChildScene::Close() {
  // The guard lets Open and the destructor call this whether or not a scene is running.
  if (scene_ == nullptr) return;
  scene_->Exit();
  scene_.reset();
}

bool MenuChildScene::SteamLoggedOn() {
  compat::steam::ISteamUser* user = compat::steam::SteamUser();
  return user != nullptr && user->BLoggedOn();
}

void MenuChildScene::RequestLoggedOnNotice(bool* noticePending) {
  scenes::EmptyLayer(kMessageLayer);
  scenes::RequestScene(kPageLayer, kLoggedOnNoticeScene, kLoggedOnNoticeReason);
  *noticePending = true;
}

bool MenuChildScene::ReopenAfterNotice(bool* noticePending, bool onLeaderboardRow, int stage) {
  if (!onLeaderboardRow || !*noticePending) return false;
  *noticePending = false;
  // The flag is already spent here, so a player still logged off has to choose the row again; on
  // another row it stays set.
  if (!SteamLoggedOn()) return false;
  scenes::EmptyLayer(kMessageLayer);
  scenes::RequestScene(kPageLayer, kLeaderboardScene, stage);
  return true;
}

// The steps the versus scenes share.
#include "net/versus/VersusSceneSteps.h"

#include "compat/steam/SteamApi.h"
#include "modes/dori/DoriLayers.h"
#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/SteamNetMatching.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneRequests.h"

namespace versusscenes {

namespace {

// Small steps shared by the versus scenes: moving between scenes, ending or repeating a session,
// and reaching the camera, button guide and keys. Scene changes go through scene requests on a
// layer, with the layers above emptied first so that nothing old stays over the new scene. The
// session, global state, graphics and guide are looked up at each call, and a missing one makes
// that step do nothing.
void EmptyUpperLayers() {
  for (int layer : {dori::kSubSceneLayer, dori::kOverlayLayer, dori::kMessageLayer}) scenes::EmptyLayer(layer);
}

}  // namespace

void LeaveToTitle() {
  EmptyUpperLayers();
  scenes::RequestScene(dori::kRootLayer, kTitleSceneId, kTitleReturn, "");
}

void ShowError() {
  EmptyUpperLayers();
  scenes::RequestScene(dori::kRootLayer, kErrorSceneId, 0, "");
}

CGameNetPlayer* MyRecord() {
  CGameNetWork* session = CGameNetWork::Instance();
  return session != nullptr ? session->GetMyPlayerInfo() : nullptr;
}

void SetMySemantics(int32_t semantics) {
  if (CGameNetPlayer* mine = MyRecord()) mine->SetSemantics(semantics);
}

void LeaveLobby() {
  if (CGameNetWork* session = CGameNetWork::Instance()) session->Lobby().Leave();
}

// The lobby is kept, unlike in LeaveSession; the local record goes back to kPrepared before the
// stage select is requested.
void Rematch() {
  SetMySemantics(CGameNetPlayer::kPrepared);
  if (Global* global = Global::Existing()) global->StartStatsSession();
  if (CGameNetWork* session = CGameNetWork::Instance()) {
    if (SteamNetMatching* matching = session->Lobby().Matching()) matching->OnOwnerChanged();
  }
  // The sub-scene layer is not emptied here because the stage select requested below goes onto it.
  scenes::EmptyLayer(dori::kOverlayLayer);
  scenes::EmptyLayer(dori::kMessageLayer);
  scenes::RequestScene(dori::kSubSceneLayer, kStageSelectSceneId, 0, "");
}

// The title is requested even when no session or global state exists, so the player always has a
// way out.
void LeaveSession() {
  LeaveLobby();
  if (Global* global = Global::Existing()) global->StartStatsSession();
  LeaveToTitle();
}

void OpenProfile(CSteamID user) {
  if (compat::steam::ISteamFriends* friends = compat::steam::SteamFriends()) {
    friends->ActivateGameOverlayToUser("steamid", user);
  }
}

void ReopenLobby() {
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr) return;
  // EnableJoin writes the lobby data only on the owner's machine and only while it is closed.
  if (SteamNetMatching* matching = session->Lobby().Matching()) matching->EnableJoin();
}

void ResetCamera() {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
}

bool HoldsMember(const CGameNetPlayer* record) { return record != nullptr && record->HasValidAUID(); }

// Checking the requested scene as well keeps a caller from asking again while the first request
// waits. The range test must come before Layer(layer) is called.
bool LayerBusyWith(int layer, int sceneId) {
  if (scenes::LayerHolds(layer, sceneId)) return true;
  CSeqManagerMeta* layers = scenes::Layers();
  return layers != nullptr && layer >= 0 && layer < CSeqManagerMeta::kLayers &&
         layers->Layer(layer).requestedSceneId == sceneId;
}

// The guide's present mode is handed back to it, so just the kind changes.
void SetGuideKind(CDoriZemra* root, int kind) {
  if (root != nullptr && root->buttonGuide != nullptr) root->buttonGuide->SetKind(kind, root->buttonGuide->Mode());
}

void ActivateGuide(CDoriZemra* root) {
  if (root != nullptr && root->buttonGuide != nullptr) root->buttonGuide->Activate();
}

int GuideKind(const CDoriZemra* root) {
  return root != nullptr && root->buttonGuide != nullptr ? root->buttonGuide->GetKind() : OperateExpl::kNone;
}

bool Pressed(int key) { return CWin32Input::Instance().GetKeyState(key) == kKeyPressed; }

bool PressedOrRepeated(int key) { return CWin32Input::Instance().GetButton(key, true, true) == kKeyPressed; }

}  // namespace versusscenes

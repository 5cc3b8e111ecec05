// VersusSceneSteps: what the versus scenes share: leaving for the title, the error scene, the rematch, the profile overlay and the keys they read.
#pragma once

#include <cstdint>

#include "compat/steam/SteamTypes.h"

class CDoriZemra;
class CGameNetPlayer;

namespace versusscenes {

inline constexpr int kTitleSceneId = 10;
inline constexpr int kTitleReturn = 7;
inline constexpr int kStageSelectSceneId = 42;
inline constexpr int kErrorSceneId = 45;
inline constexpr int kMessageBoxSceneId = 108;
inline constexpr int kAutoSaveSceneId = 98;
// Triangle asks for a rematch, square leaves.
inline constexpr int kRematchKey = 4;
inline constexpr int kLeaveKey = 7;
inline constexpr int kSoundDecide = 0;
inline constexpr int kSoundCursor = 1;
inline constexpr int kSoundCancel = 2;

// Layers 2-4 emptied, the title on layer 1 with the return of a left session.
void LeaveToTitle();
// Layers 2-4 emptied, the error scene on layer 1.
void ShowError();
// The local slot record's state; nothing without a session or a slot.
void SetMySemantics(int32_t semantics);
// The local slot record, null without a session or a slot.
CGameNetPlayer* MyRecord();
// Another round: this machine prepared again, the stats session restarted,
// the owner looked up again, the stage select on layer 2.
void Rematch();
// Leaves the lobby, restarts the stats session and goes to the title.
void LeaveSession();
// Leaves the lobby while a session exists.
void LeaveLobby();
// The overlay's profile dialog of the user.
void OpenProfile(compat::steam::CSteamID user);
// Reopens the lobby to joiners once, on the owner's machine only.
void ReopenLobby();
// The renderer's camera back at (0, 0).
void ResetCamera();
// The slot record's member holds an AUID 0-3.
bool HoldsMember(const CGameNetPlayer* record);
// The layer shows the scene, or has it asked for and not yet started.
bool LayerBusyWith(int layer, int sceneId);
// The root's button guide shows the kind from now on; nothing without a root or guide.
void SetGuideKind(CDoriZemra* root, int kind);
// The guide is the one drawn this frame (the scenes call it from their draw).
void ActivateGuide(CDoriZemra* root);
// The kind the root's guide shows, -1 without a root or guide.
int GuideKind(const CDoriZemra* root);
// A fresh press this frame.
bool Pressed(int key);
// A fresh press or a repeat of a held key (menu repeat).
bool PressedOrRepeated(int key);

}  // namespace versusscenes

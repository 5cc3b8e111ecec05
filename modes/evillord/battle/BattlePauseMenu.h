// BattlePauseMenu: the pause-menu steps the classic battles share: the menu's levels over its control design, the item cursor and the confirmations' answers.
#pragma once

#include <cstdint>

class CBaseUI;
class CSeqSkeleton;

// A pause menu is one control design whose events show its levels: depth 0
// closed, 1 the item list, 2 a confirmation. The battles keep the depth, the
// depth of the frame before and the confirmation's choice (-1 none, 0 yes, 1 no).
namespace battlepause {

inline constexpr int kTopLevel = 1;
inline constexpr int kConfirmLevel = 2;
inline constexpr int kMessageOpen = 1;
inline constexpr int kSoundDecide = 0;
inline constexpr int kSoundCursor = 1;
inline constexpr int kSoundCancel = 2;
inline constexpr int kSoundMenuOpen = 4;

// Fires "OpenMenu%02d" of the depth; when it fired, the depth and the previous
// depth become depth + 1 and the choice -1. The menu sound plays either way.
void Open(CBaseUI* control, int32_t* depth, int32_t* previousDepth, int32_t* choice);
// One frame of the levels: the cancel key steps back a level, the pause key
// closes them all (cancel sound). A step back to the top level fires
// "BackMenu00" (choice -1, cancel sound). At depth 0 or below the caller closes the menu.
void Step(CBaseUI* control, int32_t* depth, int32_t* previousDepth, int32_t* choice);
// The item cursor: "Cursor" of the menu design stands on "Column%02d" of the
// column. While listening, up and down (with key repeat) move to a column that
// exists (cursor sound), and decide fires "OpenMenu%02d_%02d" of the depth and
// the item's work number: a level deeper when it fired, one back otherwise (decide sound).
void StepColumn(CBaseUI* menu, CBaseUI* control, int32_t* column, int32_t* depth, bool listening);
// A confirmation's answer of this frame (-1 none yet, 0 yes, 1 no): yes plays
// the decide sound and returns true; no steps back to the item list.
bool ConfirmedYes(int answer, int32_t* depth);
// A confirmation design's callback for the battle B that owns it (its
// `state` and `menuDepth`): opening clears the design's work number; later
// frames, while B is in its pause state at the confirmation level, read the
// answer (`answer(battle, node)`: -1, 0 yes, 1 no) and run `onYes(battle)` on yes.
template <class B, class Answer, class OnYes>
int ConfirmFrame(int message, CSeqSkeleton* owner, CBaseUI* node, int32_t pauseState, Answer answer, OnYes onYes);

// Retry chosen: "CloseMenu" hides the menu and the screen fades out to black over 30 frames.
void CloseForRetry(CBaseUI* control);
// The stage select chosen: the text device rebuilt, every effect cleared and
// the scene asked for on layer 2 at once (layers 3 and 4 emptied).
void LeaveForStageSelect(int scene);
// The work number of a design's root record becomes 0 (a design opening afresh).
void ClearWorkNum(CBaseUI* design);

template <class B, class Answer, class OnYes>
int ConfirmFrame(int message, CSeqSkeleton* owner, CBaseUI* node, int32_t pauseState, Answer answer, OnYes onYes) {
  B* battle = dynamic_cast<B*>(owner);
  if (battle == nullptr) return 0;
  if (message == kMessageOpen) {
    ClearWorkNum(node);
    return 0;
  }
  if (battle->state != pauseState || battle->menuDepth != kConfirmLevel) return 0;
  if (ConfirmedYes(answer(*battle, node), &battle->menuDepth)) onYes(*battle);
  return 0;
}

}  // namespace battlepause

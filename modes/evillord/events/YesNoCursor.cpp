// YesNoCursor: placing the two-answer cursor and reading its keys.
#include "modes/evillord/events/YesNoCursor.h"

#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUITex.h"

namespace {

constexpr int kCursorSound = 1;

bool Repeats(int key) { return CWin32Input::Instance().GetButton(key, false, true) < kKeyReleased; }

}  // namespace

// The cursor is placed and coloured from the choice as it stood on entry, before the keys are
// read, so a choice made in this frame shows in the next one.
int YesNoCursor::Step(CBaseUI* root, int32_t* choice) {
  CBaseUI* cursor = CBaseUI::FindChild(root, "Cursor");
  CBaseUI* answers[2] = {CBaseUI::FindChild(root, "Yes"), CBaseUI::FindChild(root, "No")};
  CBaseUI* none = CBaseUI::FindChild(root, "NULL");
  if (choice == nullptr || cursor == nullptr || answers[0] == nullptr || answers[1] == nullptr || none == nullptr) {
    return -1;
  }
  const CBaseUI* target = *choice == 0 || *choice == 1 ? answers[*choice] : none;
  const Vec3 at = cursor->GetDrawPosition();
  // Only the height follows the target; the cursor keeps its own x and z.
  cursor->SetPosition(at.x, target->GetDrawPosition().y + kBelowTarget, at.z);
  if (auto* tex = dynamic_cast<CUITex*>(cursor); tex != nullptr && tex->Drawable() != nullptr) {
    tex->Drawable()->packet.SetColour(*choice == -1 ? kUnchosenColour : kChosenColour);
  }
  const int keys[2] = {logical_key::kUp, logical_key::kDown};
  for (int answer = 0; answer < 2; ++answer) {
    // A key for the answer already chosen is passed over, so holding it does not repeat the sound.
    // Down is tested last and wins when both keys count.
    if (!Repeats(keys[answer]) || *choice == answer) continue;
    *choice = answer;
    PlaySE(kCursorSound);
  }
  // Reads the choice after the keys: up and decide in the same frame return 0.
  if (*choice == -1 || CWin32Input::Instance().GetKeyState(logical_key::kDecide) != kKeyPressed) return -1;
  return *choice;
}

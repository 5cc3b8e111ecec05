// The yes/no dialog callback of the evil-lord scenes.
#include "modes/evillord/root/SatanYesNoDialog.h"

#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIDesignBase.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "runtime/ui/design/UIInstance.h"

// Keeps the dialog's choice in the root node's own record, so it lasts between frames: 0 at open,
// then handed to the owner's cursor on each running message. Without a root or a CUIDesignBase
// owner nothing changes.
int SatanYesNoDialogCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root) {
  auto* scene = dynamic_cast<CUIDesignBase*>(owner);
  if (scene == nullptr || root == nullptr) return 0;
  int32_t& choice = root->Record()->workNum;
  if (message == kUIMessageOpen) {
    choice = 0;
  } else if (message == kUIMessageRunning) {
    scene->UpdateYesNoCursor(message, argument, choice, root);
  }
  return 0;
}

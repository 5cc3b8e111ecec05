// SatanYesNoDialog: the design callback of the mode's yes/no dialogs.
#pragma once

#include <cstdint>

class CBaseUI;
class CSeqSkeleton;

// Install with SetUIWindowHandler and a CUIDesignBase scene as owner: at open
// the choice (the root's work number) becomes "Yes"; every frame the scene's
// yes/no cursor runs with the argument (0 up and down, 1 left and right).
int SatanYesNoDialogCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);

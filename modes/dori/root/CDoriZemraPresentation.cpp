// The quest root's event presentation commands: pictures, camera, fades, sound, flags with their notices, branches, captions and the quest's end.
#include "modes/dori/root/CDoriZemra.h"

// The presentation commands arrive with the event presentation; until then
// their rows run only their event actions.
bool CDoriZemra::CmdEffect(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdEventFlag(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdPicture(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdCamera(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdPictureColour(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdGlobalCountdown(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdPictureMove(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdFade(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdDesign(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdSound(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdQuestEnd(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdShake(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdBranch(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdGalleryUnlock(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdSaveCounter(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdMinimapRefresh(const DoriEventCommand&) {
  RefreshMinimap();
  return true;
}
bool CDoriZemra::CmdChoiceCaption(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdStartPosition(const DoriEventCommand&) { return true; }
bool CDoriZemra::CmdEventFlagLocal(const DoriEventCommand&) { return true; }
void CDoriZemra::LayoutBigFont() {}

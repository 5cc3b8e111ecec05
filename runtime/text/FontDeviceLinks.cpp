// The text device's links to the game state.
#include "runtime/text/FontDeviceLinks.h"

#include "runtime/Global.h"
#include "runtime/services/VersusWinnerName.h"
#include "runtime/util/GhostRecord.h"

// Copies the draw manager and save block pointers at the time of the call, while the lambdas ask
// for the texture table and setting texts at each use; they hold global by reference, so it must
// outlive the links.
FontDeviceLinks GameFontDeviceLinks(Global& global) {
  FontDeviceLinks links;
  links.drawMgr = global.drawMgr;
  links.save = &global.Progress();
  links.texCoords = [&global] { return global.texUV; };
  links.settingText = [&global](const char* name) { return global.FindSettingRow(name); };
  links.ghostOwnerName = [] { return GhostOwnerName(); };
  links.versusWinnerName = [] { return VersusWinnerName(); };
  return links;
}

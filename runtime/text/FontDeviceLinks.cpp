// The text device's links to the game state.
#include "runtime/text/FontDeviceLinks.h"

#include "runtime/Global.h"

FontDeviceLinks GameFontDeviceLinks(Global& global) {
  FontDeviceLinks links;
  links.drawMgr = global.drawMgr;
  links.save = &global.Progress();
  links.texCoords = [&global] { return global.texUV; };
  links.settingText = [&global](const char* name) { return global.FindSettingRow(name); };
  return links;
}

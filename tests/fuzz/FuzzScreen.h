// Shared by the fuzz targets that show texts: the game state's drawing, text device and scene layers, made once.
#pragma once

#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/text/CFontDevice.h"

namespace fuzzscreen {

// The draw manager, a text device drawing through it and empty scene layers.
inline Global* MakeScreen() {
  Global* global = Global::GetInstance();
  global->drawMgr = new CDrawMgr();
  global->fontDevice = new CFontDevice(FontDeviceLinks{.drawMgr = global->drawMgr});
  global->seqManager = new CSeqManagerMeta();
  return global;
}

}  // namespace fuzzscreen

// The world map as the fuzz targets run it: made over the root's stage list and the save, walked in every direction with the panels opened, every frame drawn.
#pragma once

#include <memory>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/map/CDoriNewStageSelect.h"
#include "modes/dori/map/WorldMapRoutes.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"

namespace fuzzmap {

// Logical keys held in turn: each direction long enough for a hop and the
// key repeat, then decide (the ready panel) and cancel, then the pause key
// (the system menu) and cancel.
inline constexpr int kSteps[][2] = {{3, 20}, {1, 20}, {2, 20}, {0, 20}, {5, 1}, {-1, 10}, {6, 1},
                                    {-1, 10}, {11, 1}, {-1, 10}, {6, 1}, {-1, 10}};

inline void Check(const CDoriNewStageSelect& map) {
  if (!worldmap::IsStage(map.Cursor())) __builtin_trap();
  const cMovableNode& walker = map.Walker();
  if (walker.x < 0.0f || walker.x > worldmap::kMapSize || walker.y < 0.0f || walker.y > worldmap::kMapSize) {
    __builtin_trap();
  }
}

inline void RunWorldMap() {
  compat::input::ScriptedInput& keys = compat::input::Scripted();
  keys.SetActive(true);
  keys.ReleaseAllKeys();
  CWin32Input::Instance().Reset();
  const int32_t savedBefore = Global::GetInstance()->Progress().worldMapCursor;
  auto map = std::make_unique<CDoriNewStageSelect>();
  map->Init(1, "");
  CPostSeq::SetFade(0, CPostSeq::kFadeNone, CPostSeq::Current(), 0);
  Check(*map);
  for (const auto& [key, frames] : kSteps) {
    keys.ReleaseAllKeys();
    if (key >= 0) keys.SetKey(KeyTable()[key].key, true);
    for (int frame = 0; frame < frames; ++frame) {
      CWin32Input::Instance().Update();
      map->Update();
      map->Draw();
      Check(*map);
    }
  }
  keys.ReleaseAllKeys();
  CWin32Input::Instance().Update();
  // A hop stores only a stage; without one the saved value is left alone.
  const int32_t savedAfter = Global::GetInstance()->Progress().worldMapCursor;
  if (savedAfter != savedBefore && !worldmap::IsStage(savedAfter)) __builtin_trap();
  map.reset();
}

}  // namespace fuzzmap

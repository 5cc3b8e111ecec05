// The debug menu's scene table: the sixteen scenes a developer can start, and the search of a row by name.
#pragma once

#include <cstdint>

struct DebugSceneEntry {
  int32_t sceneId;
  int32_t requestInt;  // given to the scene with the request
  char name[32];
  uint8_t enabled;  // 0: shown grey, cannot be started
};

inline constexpr int kDebugSceneCount = 16;
extern const DebugSceneEntry kDebugScenes[kDebugSceneCount];

// The row whose name equals name byte for byte; 0 when none does (or for null).
int FindDebugSeqIndex(const char* name);

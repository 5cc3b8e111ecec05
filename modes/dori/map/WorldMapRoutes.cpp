// Route tokens, map points and the hop test of the world map, all read as outside input.
#include "modes/dori/map/WorldMapRoutes.h"

#include <algorithm>
#include <cstring>

#include "runtime/save/SaveData.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/StringUtil.h"

namespace worldmap {
namespace {

// The splitter's two work buffers are as long as the map's own.
constexpr uint16_t kBufferSize = 64;
constexpr int32_t kNoStage = -1;

// A token's stage number; tokens of fewer than three characters carry none.
int32_t TokenNumber(const char* token) {
  if (std::strlen(token) < 3) return kNoStage;
  return ParseInt32(token + 2);
}

}  // namespace

uint32_t RouteMask(const char* routes) {
  if (routes == nullptr) return 0;
  char text[kBufferSize];
  char work[kBufferSize];
  CTextSplitter splitter;
  splitter.SetTextBuf(text, routes, work, kBufferSize, kBufferSize);
  const int tokens = splitter.Split("|_");
  uint32_t mask = 0;
  for (int t = 0; t < tokens; ++t) {
    const char* token = splitter.GetToken(t);
    for (int d = 0; d < kDirections && token != nullptr; ++d) {
      if (std::strchr(token, kLetters[d]) != nullptr) mask |= 1u << d;
    }
  }
  return mask;
}

int32_t RouteTarget(const char* routes, char letter) {
  if (routes == nullptr || letter == '\0') return kNoStage;
  char text[kBufferSize];
  char work[kBufferSize];
  CTextSplitter splitter;
  splitter.SetTextBuf(text, routes, work, kBufferSize, kBufferSize);
  const int tokens = splitter.Split("|");
  int32_t target = kNoStage;
  for (int t = 0; t < tokens; ++t) {
    const char* token = splitter.GetToken(t);
    if (token != nullptr && std::strchr(token, letter) != nullptr) target = TokenNumber(token);
  }
  return target;
}

Vec2 MapPoint(const char* position) {
  if (position == nullptr) return {};
  char text[kBufferSize];
  char work[kBufferSize];
  CTextSplitter splitter;
  splitter.SetTextBuf(text, position, work, kBufferSize, kBufferSize);
  const Vec2 raw = splitter.ParseVec2("_");
  // Worked in floats: a wild number from the data neither wraps nor leaves the map.
  const auto place = [](float value) { return std::clamp((value * 2.0f - 8.0f) * 2.0f, 0.0f, kMapSize); };
  return {place(raw.x), place(raw.y)};
}

const tagCscvMapSetting* StageRow(const CCscvTable* stages, int32_t id) {
  if (!IsStage(id)) return nullptr;
  return MapSettingAt(stages, static_cast<uint32_t>(id));
}

const StageRecord* SavedStage(const SaveData& save, int32_t id) {
  return IsStage(id) ? &save.stages[id] : nullptr;
}

bool RouteOpen(const tagCscvMapSetting& from, const StageRecord& saved, int32_t to) {
  return ((saved.routes & 1) != 0 && from.nextStageA == to) || ((saved.routes & 2) != 0 && from.nextStageB == to);
}

int32_t MoveTarget(const CCscvTable* stages, const SaveData& save, int32_t from, int direction) {
  if (direction < 0 || direction >= kDirections) return kNoStage;
  const tagCscvMapSetting* here = StageRow(stages, from);
  if (here == nullptr) return kNoStage;
  const int32_t target = RouteTarget(here->routes, kLetters[direction]);
  const tagCscvMapSetting* there = StageRow(stages, target);
  const StageRecord* savedThere = SavedStage(save, target);
  if (there == nullptr || savedThere == nullptr || savedThere->equipmentMarker == 0) return kNoStage;
  // The way back along a route opened from the neighbour counts first.
  if (RouteOpen(*there, *savedThere, from)) return target;
  if (RouteOpen(*here, save.stages[from], target)) return target;
  return kNoStage;
}

int32_t SavedCursor(const SaveData& save) { return IsStage(save.worldMapCursor) ? save.worldMapCursor : 0; }

bool StoreCursor(SaveData& save, int32_t stage) {
  if (!IsStage(stage)) return false;
  save.worldMapCursor = stage;
  return true;
}

}  // namespace worldmap

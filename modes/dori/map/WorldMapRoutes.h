// The world map's reading of the stage list: route tokens, map points and which hops between stages the save allows.
#pragma once

#include <cstdint>

#include "runtime/util/Geometry.h"

class CCscvTable;
struct SaveData;
struct StageRecord;
struct tagCscvMapSetting;

namespace worldmap {

// The map knows stages 0 to 60 whatever the stage list holds.
inline constexpr int32_t kStageCount = 61;
// The map picture's size; map points are kept inside it.
inline constexpr float kMapSize = 2048.0f;
// Directions and their route letters: 0 up, 1 right, 2 down, 3 left.
inline constexpr int kDirections = 4;
inline constexpr char kLetters[kDirections] = {'u', 'r', 'd', 'l'};

inline bool IsStage(int32_t id) { return id >= 0 && id < kStageCount; }

// Bit d set when a token of the route text ("u_1|r_2"), cut at "|" and "_",
// holds direction d's letter.
uint32_t RouteMask(const char* routes);
// The stage a direction's letter leads to: the number from the third
// character of the last "|" token holding the letter; -1 when no token holds
// it or the token carries no number.
int32_t RouteTarget(const char* routes, char letter);
// A map position text "x_y_z" as a point on the map picture, kept inside it.
Vec2 MapPoint(const char* position);

// The stage list's record of a stage (row index = stage id), null when the
// list is shorter or the id is no stage.
const tagCscvMapSetting* StageRow(const CCscvTable* stages, int32_t id);
// The save's record of a stage 0..60, null for any other id.
const StageRecord* SavedStage(const SaveData& save, int32_t id);

// Whether record `from` names `to` as a following stage whose route is open.
bool RouteOpen(const tagCscvMapSetting& from, const StageRecord& saved, int32_t to);
// The stage a hop in direction d from stage `from` reaches, or -1 when the
// hop is refused: the target must be an opened stage 0..60 joined to `from`
// by an open route, taken from either end.
int32_t MoveTarget(const CCscvTable* stages, const SaveData& save, int32_t from, int direction);

// The saved cursor stage read for the map: any value outside 0..60 reads as 0.
int32_t SavedCursor(const SaveData& save);
// Stores a stage as the map's cursor; other values are refused (false).
bool StoreCursor(SaveData& save, int32_t stage);

}  // namespace worldmap

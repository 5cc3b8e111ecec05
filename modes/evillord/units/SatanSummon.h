// The evil-lord commander's summoning: its set-up from the balance table, its step in every play frame, the Big-4 attacks and the HUD's node callbacks.
#pragma once

#include <cstdint>

#include "platform/input/LogicalKeys.h"
#include "runtime/ui/design/UIInstance.h"

class CSatanBattle;
class CBaseUI;
class CSeqSkeleton;

namespace satansummon {

// The summon keys of kinds 0, 1 and 2 (key 7 has no other use), the Big-4 key.
inline constexpr int kSummonKeys[3] = {7, logical_key::kCancel, logical_key::kItem};
inline constexpr int kBig4Key = logical_key::kLeaderboard;
// Levels the level table holds values for.
inline constexpr int kLevels = 8;
// Battle-local game flags: a map tile's value v sets flag 100 + v.
inline constexpr int kFirstTileFlag = 100;
inline constexpr int kLastTileFlag = 199;
// The units of the four Big-4 attacks.
inline constexpr int32_t kBig4Units[4] = {270, 271, 272, 273};
inline constexpr int kBig4Kinds = 4;

// Node names of the "Satan_SummonButton" design.
inline constexpr const char* kHudDesign = "Satan_SummonButton";
inline constexpr const char* kHudBig4Button = "Big4Button";
inline constexpr const char* kHudBig4Ready = "Big4Font";
inline constexpr const char* kHudFont = "font";

}  // namespace satansummon

// After the map's objects are placed.
void SatanBattle_InitSummon(CSatanBattle& battle);
// The level's values from the level table ("Move" and the five rows after it);
// the level index is kept within the table's eight levels.
void SatanBattle_ApplyLevel(CSatanBattle& battle, int32_t level);
// False when the commander's HP is 0 or less (the battle is lost), else true.
bool SatanBattle_UpdateSummon(CSatanBattle& battle);

// The stages of the step, in the order it runs them.
void SatanBattle_StepPickups(CSatanBattle& battle);
void SatanBattle_Assault(CSatanBattle& battle);
void SatanBattle_StepSummon(CSatanBattle& battle);
void SatanBattle_SummonButtons(CSatanBattle& battle);
// Summons one unit of kind 0-2 beside the commander, its form chosen by the power.
void SatanBattle_SummonOne(CSatanBattle& battle, int kind);
void SatanBattle_TileFlag(CSatanBattle& battle);
void SatanBattle_StepSummonCircles(CSatanBattle& battle);

// Big-4: key 9 starts the kind's script; the launch follows in the next summon step.
void SatanBattle_Big4Key(CSatanBattle& battle);
void SatanBattle_Big4Effects(CSatanBattle& battle);
void SatanBattle_LaunchBig4(CSatanBattle& battle, int kind);

// The power ring's tint by how full the power is.
uint32_t SatanBattle_SummonRingColour(float power, float maximum);

// The summon HUD's node callbacks (message 1 open, 2 running).
int SatanBattle_HudFont(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
int SatanBattle_Big4Button(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
int SatanBattle_Big4Ready(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
// Opens the HUD design for the battle and sets its node callbacks; null without the design.
CBaseUI* SatanBattle_OpenSummonHud(CSatanBattle& battle);

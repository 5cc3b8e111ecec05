// The knight sample mode: its units, tools, stages, pictures and save, for the builders of the sample tree and their tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/writers/UnitTableWriter.h"

namespace hgtools {

class SampleTree;
class TableWriter;

// Thirty stage rows, 0 to 29; every one the stage select can reach plays the
// first stage's map and scripts.
inline constexpr int kSampleKnightStageCount = 30;
inline constexpr const char* kSampleKnightStageTable = "KnightMapsetting.dat";
inline constexpr const char* kSampleKnightEventTable = "KnightEvent.dat";
inline constexpr const char* kSampleKnightToolTable = "knightToolTbl.dat";
inline constexpr const char* kSampleKnightMapFolder = "res/mapdata/kisiMap/";
inline constexpr const char* kSampleKnightMap = "kisi00.kmp";
inline constexpr const char* kSampleKnightRtt = "kisi00_rtt";
inline constexpr const char* kSampleKnightUtt = "kisi00_utt";
inline constexpr const char* kSampleKnightUttAgain = "kisi00_utt_again";
// "res/cscv_knight/cscv_<language>_s001.dct": stage 0's dictionary.
std::string SampleKnightDictionaryPath(int stage, const char* language);

// A bare knight unit row: id, name, kind (a flag value of the kind keywords)
// and maximum HP, the rest left to the caller.
UnitSpec KnightUnitRow(int32_t id, int32_t kindValue, int32_t maxHp, std::string_view name = "unit");

// The sample units by id (knightunitid names the ones the rules fix).
namespace knightsample {
// One walker per wander mode 0 to 5, ids 10 to 15: it keeps that mode at every HP.
inline constexpr int32_t kFirstWalker = 10;
inline constexpr int kWanderModes = 6;
inline constexpr int32_t kShooter = 16;
inline constexpr int32_t kArrow = 17;  // the shooter's projectile
inline constexpr int32_t kNest = 20;
inline constexpr int32_t kNestling = 21;  // what the nest sends out
inline constexpr int32_t kBell = 22;
// The three foes with their own ways, and a fence standing on the map from the start.
inline constexpr int32_t kGreard = 24;
inline constexpr int32_t kBullwood = 25;
inline constexpr int32_t kRosea = 26;
inline constexpr int32_t kStandingFence = 27;
// What the Bullwood's lariat and punch send out.
inline constexpr int32_t kLariat = 300;
inline constexpr int32_t kPunch = 301;
inline constexpr int32_t kDizzyBody = 30;  // what a beaten beast leaves behind
inline constexpr int32_t kToolGround = 40;  // 40 to 42: the swing, heavy swing and thrust tools on the ground
inline constexpr int32_t kBomb = 706;
inline constexpr int32_t kFirstBlast = 707;  // 707 to 709, one per bomb level 1 to 3
}  // namespace knightsample

// Tool ids of the tool table besides the two sage rows: the five makable
// tools in the trap makers' order, and the three weapons found on the map.
namespace knighttool {
inline constexpr int32_t kScarecrow = 10;
inline constexpr int32_t kFence = 11;
inline constexpr int32_t kMeat = 12;
inline constexpr int32_t kBomb = 13;
inline constexpr int32_t kTack = 14;
inline constexpr int32_t kSword = 20;
inline constexpr int32_t kClub = 21;
inline constexpr int32_t kSpear = 22;
}  // namespace knighttool

// Texture slots of the mode's texture list.
inline constexpr int kSampleKnightHudSlot = 16;     // the tool panel and the tool icons
inline constexpr int kSampleKnightUnitSlot = 17;    // enemies and objects
inline constexpr int kSampleKnightHeroSlot = 18;    // the knight's figures
inline constexpr int kSampleKnightSageSlot = 20;    // the sage's figures (the tool picture of the sage rows)
inline constexpr int kSampleKnightDizzySlot = 21;   // the dizzy stars at x 64 and 96
inline constexpr int kSampleKnightGroundSlot = 23;  // map ground chips
inline constexpr int kSampleKnightObjectSlot = 24;  // map object chips
inline constexpr int kSampleKnightResultSlot = 25;  // the result's backdrop, 480 x 256
inline constexpr int kSampleKnightGaugeSlot = 26;   // HP and stamina gauges, digits, the sage's label
inline constexpr int kSampleKnightMapSlot = 27;     // the world map's stage markers and sky bands
inline constexpr int kSampleKnightLandSlot = 28;    // the world map's land strips and its foreground
inline constexpr int kSampleKnightSystemSlot = 64;  // the system sheet at the small layout's size
// Collision values of map layer 2, by the mode's terrain list: 0 ground, 1 wall.
inline constexpr uint8_t kSampleKnightWallTerrain = 1;
// Map layer 1: a tile where the sage chants.
inline constexpr uint8_t kSampleKnightChantTile = 1;
// The area the knight walks into on stage 0, and the label it starts.
inline constexpr int32_t kSampleKnightArea = 5;
inline constexpr const char* kSampleKnightAreaLabel = "Area";

std::vector<uint8_t> SampleKnightUnits();
// "KnightBallance.dat" and its hard twin "KnightBallanceHard.dat".
std::vector<uint8_t> SampleKnightBalance(bool hard);
std::vector<uint8_t> SampleKnightTools();
std::vector<uint8_t> SampleKnightStageSettings();
std::vector<uint8_t> SampleKnightEvents();
std::vector<uint8_t> SampleKnightStageDictionary();
std::vector<uint8_t> SampleKnightMap();
// The animation tables: the knight's, the sage's and the three big foes'.
std::vector<uint8_t> SampleKnightAnimations();
std::vector<uint8_t> SampleSageAnimations();
std::vector<uint8_t> SampleKnightFoeAnimations(int foe);  // 0 Greard, 1 Bullwood, 2 Rosea
// The mode's texture list rows (slots above), whose pictures are entries of the mode's pack.
void AddSampleKnightTexListRows(TableWriter& list);
// A save whose knight has been named and played, with every other mode
// cleared once and stage 0 still locked: the root starts the battle at once.
inline constexpr const char* kSampleKnightPlayedSave = "KnightPlayed.sav";
std::vector<uint8_t> SampleKnightPlayedSave();
// A knight one stage from the end: stages 0 to 28 cleared with best times,
// ranks and knock-outs, the last stage open, levels and traps earned.
inline constexpr const char* kSampleKnightLastStageSave = "KnightLastStage.sav";
std::vector<uint8_t> SampleKnightLastStageSave();

// The builders: tables (units, balance, tools, animations, stages,
// triggers), the stage's dictionaries and map, the packs and the save.
void BuildSampleKnightTables(SampleTree& tree);
void BuildSampleKnightStages(SampleTree& tree);
void BuildSampleKnightTextures(SampleTree& tree);
void BuildSampleKnightSaves(SampleTree& tree);

}  // namespace hgtools

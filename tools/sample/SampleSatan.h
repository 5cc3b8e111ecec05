// The evil-lord sample campaign: its stages, units, texture slots and saves, for the builders of the sample tree and their tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/writers/ImageWriter.h"
#include "tools/writers/UnitTableWriter.h"

namespace hgtools {

class SampleTree;
class TableWriter;

// Four stages, 0 to 3, each opening the next; stage 3 ends the campaign.
inline constexpr int kSampleSatanStageCount = 4;
inline constexpr const char* kSampleSatanStageTable = "SatanMapsetting.dat";
inline constexpr const char* kSampleSatanCommonScript = "Common_Satan_urtt.dat";
inline constexpr const char* kSampleSatanMapFolder = "res/mapdata/maouMap/";
inline constexpr const char* kSampleSatanStageMusic = "BGM_BATTLE";
// The map file, the tables and the dictionary of a stage (0..3).
std::string SampleSatanMapName(int stage);
std::string SampleSatanTableName(int stage, const char* what);
// "res/cscv_satan/cscv_<language>_s001.dct" for stage 0.
std::string SampleSatanDictionaryPath(int stage, const char* language);

// A bare evil-lord unit row: id, name, kind (a flag value of the kind
// keywords) and maximum HP, the rest left to the caller.
UnitSpec SatanUnitRow(int32_t id, int32_t kindValue, int32_t maxHp, std::string_view name = "unit");

// The sample units by id. Each summon kind's base form is followed in the
// table by its stronger forms, one id apart.
namespace satanunit {
inline constexpr int32_t kCommander = 0;
inline constexpr int32_t kSoldier = 10;
inline constexpr int32_t kArcher = 11;
inline constexpr int32_t kWolf = 12;
inline constexpr int32_t kChampion = 13;
inline constexpr int32_t kFort = 14;  // with its turret as a child part
inline constexpr int32_t kSpeedSummon = 20;
inline constexpr int32_t kPowerSummon = 30;
inline constexpr int32_t kShootSummon = 40;
inline constexpr int kSummonForms = 4;    // the base form and three stronger ones
inline constexpr int32_t kDarkBolt = 50;  // the shot summons fire
inline constexpr int32_t kArrow = 51;     // the shot archers fire
inline constexpr int32_t kGuardian = 60;
inline constexpr int32_t kMinister = 70;  // stands still
inline constexpr int32_t kVizier = 71;    // flees from the commander
inline constexpr int32_t kImp = 80;       // recruited by walking near it
inline constexpr int32_t kGoddess = 90;   // the restore point
inline constexpr int32_t kFireOrb = 100;  // the four Big-4 items, in kind order
inline constexpr int32_t kFirstBig4Attack = 270;  // 270 to 273
}  // namespace satanunit

// Texture slots the battle and the stage select draw from, in the mode's texture list.
inline constexpr int kSampleSatanUnitSheetSlot = 16;  // every unit's figures
inline constexpr int kSampleSatanPartsSlot = 17;      // restore meter, matchup mark
inline constexpr int kSampleSatanPickupSlot = 65;     // point pieces and the summon ring
inline constexpr int kSampleSatanGroundSlot = 22;
inline constexpr int kSampleSatanObjectSlot = 23;
inline constexpr int kSampleSatanSystemSlot = 64;  // the system sheet at the small layout's size
// Map tiles: the ground sheet's grass and path, the object sheet's wall.
inline constexpr uint8_t kSampleSatanGrassChip = 0;
inline constexpr uint8_t kSampleSatanPathChip = 1;
inline constexpr uint8_t kSampleSatanWallChip = 1;
// Collision values of layer 2, by the mode's terrain list: 0 ground, 1 wall.
inline constexpr uint8_t kSampleSatanWallTerrain = 1;

std::vector<uint8_t> SampleSatanUnits();
// "SatanBallance.dat" and its hard twin "SatanBallanceHard.dat".
std::vector<uint8_t> SampleSatanBalance(bool hard);
std::vector<uint8_t> SampleSatanStageSettings();
std::vector<uint8_t> SampleSatanCommonUtt();
std::vector<uint8_t> SampleSatanStageDictionary(int stage);
std::vector<uint8_t> SampleSatanMap(int stage);
// The texts the mode's data names, as (name, text) rows of the string list.
struct SampleSatanText {
  const char* name;
  const char* text;
};
std::vector<SampleSatanText> SampleSatanTexts();
// The mode's texture list rows (slots above), whose pictures are entries of the mode's pack.
void AddSampleSatanTexListRows(TableWriter& list);
// The map chip sheets (the chips above), tinted for a look; the knight's maps use them too.
ImageWriter SampleSatanGroundSheet(uint32_t tint);
ImageWriter SampleSatanObjectSheet(uint32_t tint);
// A picture at half its size (every second pixel of every second row).
ImageWriter SampleHalfSize(const ImageWriter& full);
// The system sheet of the small layout that the classic battle modes run:
// the common one at half size, for texture slot 64.
ImageWriter SampleSmallSystemSheet(uint32_t tint);
// A save whose evil lord has been named and played: stage 0 open, nothing cleared.
inline constexpr const char* kSampleSatanPlayedSave = "SatanPlayed.sav";
std::vector<uint8_t> SampleSatanPlayedSave();

// The builders: stages (table, common script, dictionaries, maps), the
// mode's texture packs of both looks, and the played save.
void BuildSampleSatanStages(SampleTree& tree);
void BuildSampleSatanTextures(SampleTree& tree);
void BuildSampleSatanSaves(SampleTree& tree);

}  // namespace hgtools

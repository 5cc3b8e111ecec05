// The princess sample mode: its stage settings, units, balance rows, common script, stage dictionaries and pictures, for the builders of the sample tree and their tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hgtools {

class SampleTree;
class TableWriter;
class UnrealTimeTableWriter;

// Stage rows 0 to 29: 0 and 1 on maps of their own and without a feature;
// 2 to 9 on stage 0's map, each with feature kind stage - 1 (1 to 8), set up
// by its script's "Start"; 10 to 29 on the first two maps in turn, without a
// feature. Stage 1's "Start" stops the princess's march.
inline constexpr int kSamplePrincessStageCount = 30;
inline constexpr int kSamplePrincessMapStages = 2;
inline constexpr int kSamplePrincessFirstFeatureStage = 2;
inline constexpr int kSamplePrincessFeatureKinds = 8;
inline constexpr int kSamplePrincessFirstPlainStage = kSamplePrincessFirstFeatureStage + kSamplePrincessFeatureKinds;
// The stage select: each stage opens once the one before it is cleared; the
// last, whose goal ends the story, once the first is, so a short campaign
// plays the first stage and then the last (stage 1, which the time always
// beats, lies on the way to the rest); the first needs none.
inline constexpr int kSamplePrincessLastStage = kSamplePrincessStageCount - 1;
inline constexpr int kSamplePrincessLastStageNeeds[1] = {0};
// Its pictures: texture slot 20 "noline_citizen.bmp", beside the mode's pack,
// with a 24-pixel picture per stage (the last stage's in three dresses, 24
// pixels apart downwards, and four flash frames, 24 apart across) and the
// stages' 128 x 128 views; the map's backdrop lies on the HUD sheet (slot 19)
// from (0, 112), 240 x 136.
inline constexpr const char* kSamplePrincessStagePictures = "noline_citizen.bmp";
inline constexpr int kSamplePrincessStagePictureCell = 24;
inline constexpr int kSamplePrincessHaltStage = 1;
inline constexpr const char* kSamplePrincessStartLabel = "Start";
// Enemies of the behaviour kinds 0 to 7, unit ids kSamplePrincessFirstEnemy + kind.
inline constexpr int32_t kSamplePrincessFirstEnemy = 30;
inline constexpr int kSamplePrincessEnemyKinds = 8;
// The chaser (behaviour kind 1) the first stage's map places.
inline constexpr int32_t kSamplePrincessChaser = kSamplePrincessFirstEnemy + 1;
// The brittle enemy's sheet cell; its shard's unit id follows from it.
inline constexpr int32_t kSamplePrincessBrittleCell[2] = {96, 224};
// The sound every enemy's row names for its defeat.
inline constexpr const char* kSamplePrincessDefeatSound = "SE_OUJO_DEFEAT";
// Arrow and shoe upgrade levels 0 to 5, each with its balance row.
inline constexpr int kSamplePrincessUpgradeLevels = 6;
// The balance values a first start takes.
inline constexpr float kSamplePrincessStartGold = 300.0f;
inline constexpr float kSamplePrincessKnightSupply = 100.0f;
inline constexpr float kSamplePrincessKnightPrice = 50.0f;
// The figure sheet of the princess (two dresses), her knights, the litter
// they carry her on and the arrows; the slot the battle's code names.
inline constexpr int kSamplePrincessFigureSlot = 18;
// The enemies' and the stage monsters' sheet, with the coins and chests: the
// slot the unit rows name. The battle's map loads its ground and object
// sheets into slots 22 and 23, so the units keep clear of them.
inline constexpr int kSamplePrincessUnitSlot = 25;
// The sheet the battle draws its edge markers from (an enemy just out of
// view): 256 x 256, the arrows pointing left, right, up and down in the
// 32-pixel cells at (128, 224), (160, 192), (128, 192) and (160, 224).
inline constexpr int kSamplePrincessMarkerSlot = 24;
// The story scene before a stage loads her picture in the save's dress into
// slot 21: "noline_oujo.bmp", "noline_oujo2.bmp", "noline_oujo3.bmp" beside
// the pack, her figure in the air at (0, 0) and on the ground at (64, 0).
inline constexpr const char* kSamplePrincessPortraits[3] = {"noline_oujo.bmp", "noline_oujo2.bmp", "noline_oujo3.bmp"};
// Texture slot of the mode's HUD sheet in its texture list.
inline constexpr int kSamplePrincessHudSlot = 19;
// The system sheet at the small layout's size: the windows' frames.
inline constexpr int kSamplePrincessSystemSlot = 64;
// The opening's picture: the castle at dawn, 256 x 128.
inline constexpr int kSamplePrincessOpeningSlot = 20;
inline constexpr const char* kSamplePrincessOpeningPicture = "oujo_opening.png";
// The flag the outward trip's last row sets: the goal is reached.
inline constexpr int kSamplePrincessGoalFlag = 199;
// The opening writes its three lines into message window 1, shows picture 1,
// waits for decide, then sets this flag.
inline constexpr int kSamplePrincessOpeningFlag = 10;
inline constexpr const char* kSamplePrincessOpeningLines[3] = {
    "The goddess's gate opens at dawn.", "Lead the princess there", "before the hourglass runs out."};

// "res/cscv_princess/cscv_<language>_s<stage + 1>.dct": a stage's dictionary.
std::string SamplePrincessDictionaryPath(int stage, const char* language);

std::vector<uint8_t> SamplePrincessStageSettings();
std::vector<uint8_t> SamplePrincessUnits();
// The unit id of the brittle enemy's shard.
int32_t SamplePrincessShardUnit();
std::vector<uint8_t> SamplePrincessBalance();
// "utt_princess_cmn.dat": the labels "Opening" and "Ending", and "AllCommands",
// which no stage starts, holding a row of every command 0 to 36.
std::vector<uint8_t> SamplePrincessCommonScript();
// A stage's dictionary: its outward and return event lists and its script.
std::vector<uint8_t> SamplePrincessStageDictionary(int stage);

// The story events: a stage's row names its pre-stage and post-stage labels
// when the stage has them, and its script holds them; the common script holds
// the ending.
inline constexpr const char* kSamplePrincessPreLabel = "Pre";
inline constexpr const char* kSamplePrincessPostLabel = "Post";
bool SamplePrincessStageHasPreEvent(int stage);
bool SamplePrincessStageHasPostEvent(int stage);
void AddSamplePrincessStageEvents(int stage, UnrealTimeTableWriter& script);
void AddSamplePrincessCommonEvents(UnrealTimeTableWriter& script);
// The knights' yells for the string list's row-read sub-table: each
// "PrincessYell_*" row followed by the variants picked after it, the martyr
// row by the 97 lines dealt after it.
struct SamplePrincessText {
  std::string name;
  std::string text;
};
const std::vector<SamplePrincessText>& SamplePrincessYellTexts();
// The stage result's texts, heading sub-table 3: the run of class names
// ("PrincessClass" and classes 1 to 9 after it) and the window's captions.
const std::vector<SamplePrincessText>& SamplePrincessResultTexts();
// The marks of classes 1 to 9 for sub-table 0, "RankMark" first.
const std::vector<SamplePrincessText>& SamplePrincessRankMarks();
inline constexpr int kSamplePrincessClasses = 9;

// The mode's own sound effects ("PrincessSE.dat"): numbered from 20, those
// played by name numbered past the ones played by number.
struct SamplePrincessSound {
  int32_t number;
  const char* name;
  double hertz;
  uint32_t milliseconds;
};
std::vector<SamplePrincessSound> SamplePrincessSounds();

// The mode's texture list rows, whose pictures are entries of the mode's pack.
void AddSamplePrincessTexListRows(TableWriter& list);

// A started princess save with stages 0 to 28 cleared at class 5: the stage
// select offers the last stage.
inline constexpr const char* kSamplePrincessLastStageSave = "PrincessLastStage.sav";
inline constexpr int kSamplePrincessLastStageSaveClass = 5;
std::vector<uint8_t> SamplePrincessLastStageSave();
void BuildSamplePrincessSaves(SampleTree& tree);

// The root's tables, the stage dictionaries, the mode's pack and language sheets.
void BuildSamplePrincessRoot(SampleTree& tree);

}  // namespace hgtools

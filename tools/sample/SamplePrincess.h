// The princess sample mode: its stage settings, units, balance rows, common script, stage dictionaries and pictures, for the builders of the sample tree and their tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hgtools {

class SampleTree;
class TableWriter;

// Stage rows 0 and 1.
inline constexpr int kSamplePrincessStageCount = 2;
// The balance values a first start takes.
inline constexpr float kSamplePrincessStartGold = 300.0f;
inline constexpr float kSamplePrincessKnightSupply = 100.0f;
// Texture slot of the mode's HUD sheet in its texture list.
inline constexpr int kSamplePrincessHudSlot = 19;
// The system sheet at the small layout's size: the windows' frames.
inline constexpr int kSamplePrincessSystemSlot = 64;
// The opening's picture: the castle at dawn, 256 x 128.
inline constexpr int kSamplePrincessOpeningSlot = 20;
inline constexpr const char* kSamplePrincessOpeningPicture = "oujo_opening.png";
// The opening writes its three lines into message window 1, shows picture 1,
// waits for decide, then sets this flag.
inline constexpr int kSamplePrincessOpeningFlag = 10;
inline constexpr const char* kSamplePrincessOpeningLines[3] = {
    "The goddess's gate opens at dawn.", "Lead the princess there", "before the hourglass runs out."};

// "res/cscv_princess/cscv_<language>_s<stage + 1>.dct": a stage's dictionary.
std::string SamplePrincessDictionaryPath(int stage, const char* language);

std::vector<uint8_t> SamplePrincessStageSettings();
std::vector<uint8_t> SamplePrincessUnits();
std::vector<uint8_t> SamplePrincessBalance();
// "utt_princess_cmn.dat": the labels "Opening" and "Ending", and "AllCommands",
// which no stage starts, holding a row of every command 0 to 36.
std::vector<uint8_t> SamplePrincessCommonScript();
// A stage's dictionary: its outward and return event lists and its script.
std::vector<uint8_t> SamplePrincessStageDictionary(int stage);
// The mode's texture list rows, whose pictures are entries of the mode's pack.
void AddSamplePrincessTexListRows(TableWriter& list);

// The root's tables, the stage dictionaries, the mode's pack and language sheets.
void BuildSamplePrincessRoot(SampleTree& tree);

}  // namespace hgtools

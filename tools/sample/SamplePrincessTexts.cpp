// The princess sample's string-list texts (the knights' yells, the result's class names, captions and rank marks) and the mode's sound-effect list.
#include <array>
#include <string>
#include <vector>

#include "tools/sample/SamplePrincess.h"

namespace hgtools {
namespace {

// A yell row and the lines the knights pick among from it on, in row order.
struct PrincessYellRun {
  // The run's first line takes this name unchanged; the lines after it add their index to it.
  const char* name;
  std::vector<const char*> lines;
};

// The martyr's 98 lines: every start with every ending, dealt in a shuffled
// deck, so no two fallen knights say the same while the deck lasts.
constexpr std::array<const char*, 14> kPrincessMartyrStarts = {
    "Go on",   "Run",     "Keep going", "Don't stop", "Don't look back", "Ride on", "Hurry",
    "Press on", "Be brave", "Onward",    "Leave me",   "Go",              "Fly",     "Carry on"};
// Each ending carries its own comma or leading space, because a start and an ending are joined
// with nothing between them.
constexpr std::array<const char*, 7> kPrincessMartyrEnds = {
    ", my lady!", ", princess!", ", Your Highness!", " without me!", " to the gate!", " while you can!", " for us all!"};
// 14 starts times 7 endings. Adding or removing either kind changes the product, and the assertion
// below then stops the build until the expected row count is changed too.
constexpr int kPrincessMartyrLines = static_cast<int>(kPrincessMartyrStarts.size() * kPrincessMartyrEnds.size());
static_assert(kPrincessMartyrLines == 98, "the martyr row and the 97 after it");

// Puts the 98 martyr rows first, then the runs in the order listed. The two groups number their
// rows differently: martyr suffixes are padded to two digits, run suffixes are not.
std::vector<SamplePrincessText> BuildPrincessYellTexts() {
  const PrincessYellRun runs[] = {
      {"PrincessYell_Immortal", {"Nothing can stop us!", "We cannot fall!"}},
      {"PrincessYell_Charisma", {"For the princess!", "Her light guides us!"}},
      {"PrincessYell_Normal", {"Onward!", "Keep going!"}},
      {"PrincessYell_Damage", {"Ouch!", "Argh!"}},
      {"PrincessYell_EnemyS", {"Something small ahead!"}},
      {"PrincessYell_EnemyM", {"Enemies ahead!"}},
      {"PrincessYell_EnemyL", {"A big one ahead!"}},
      {"PrincessYell_EnemyX", {"What a monster!"}},
      {"PrincessYell_Crisis10", {"Close ranks!", "Stay together!", "Guard her!"}},
      {"PrincessYell_Crisis5", {"We are too few!", "Hold the line!"}},
      {"PrincessYell_Crisis1", {"I'm the last one!", "I alone remain!"}},
      {"PrincessYell_SightN", {"Enemies to the north!"}},
      {"PrincessYell_SightS", {"Enemies to the south!"}},
      {"PrincessYell_SightE", {"Enemies to the east!"}},
      {"PrincessYell_SightW", {"Enemies to the west!"}},
      {"PrincessYell_HurryUp", {"Hurry!", "The gate is closing!"}},
      {"PrincessYell_Desert", {"This sand is deep!"}},
      {"PrincessYell_Swamp", {"The mud holds my feet!"}},
      {"PrincessYell_Shoal", {"Wading is slow going!"}},
      {"PrincessYell_Cloud", {"I can't see in this snow!"}},
      {"PrincessYell_Relief", {"Fresh knights have come!"}},
  };
  std::vector<SamplePrincessText> texts;
  for (int line = 0; line < kPrincessMartyrLines; ++line) {
    std::string name = "PrincessYell_Martyr";
    if (line > 0) name += (line < 10 ? "0" : "") + std::to_string(line);
    texts.push_back({name, std::string(kPrincessMartyrStarts[static_cast<size_t>(line) / kPrincessMartyrEnds.size()]) +
                               kPrincessMartyrEnds[static_cast<size_t>(line) % kPrincessMartyrEnds.size()]});
  }
  for (const PrincessYellRun& run : runs) {
    for (size_t i = 0; i < run.lines.size(); ++i) {
      // "PrincessYell_Crisis10" with three lines yields that name, then "PrincessYell_Crisis101"
      // and "PrincessYell_Crisis102". As suffixes start at 1, a second line of
      // "PrincessYell_Crisis1" is named "PrincessYell_Crisis11" and cannot clash with
      // "PrincessYell_Crisis10".
      texts.push_back({i == 0 ? std::string(run.name) : run.name + std::to_string(i), run.lines[i]});
    }
  }
  return texts;
}

// Class 1 to 9, the lowest first; the row before them names the run.
// The total result's classes stop at 5, a stage's go on to 9.
constexpr std::array<const char*, kSamplePrincessClasses> kPrincessClassNames = {
    "Lady", "Princess", "Queen", "Empress", "Saint", "Heroine", "Legend", "Myth", "Goddess"};
// One Shift-JIS star per class up to five, the rest hollow; past five a plus
// for each class more.
std::string PrincessRankMark(int cls) {
  constexpr int kStars = 5;
  std::string mark;
  // Each star is a two-byte pair, so the string's length is not its number of marks. Class 3 gives
  // three full stars and two hollow ones.
  for (int star = 1; star <= kStars; ++star) mark += star <= cls ? "\x81\x9A" : "\x81\x99";
  // Starts at five, so classes up to 5 add nothing; class 7 adds "++" after five full stars.
  for (int more = kStars; more < cls; ++more) mark += '+';
  return mark;
}

std::vector<SamplePrincessText> BuildPrincessResultTexts() {
  std::vector<SamplePrincessText> texts = {{"PrincessClass", "Page"}};
  for (int c = 1; c <= kSamplePrincessClasses; ++c) {
    // Classes count from 1 but the array from 0, hence the shift.
    texts.push_back({"PrincessClass" + std::to_string(c), kPrincessClassNames[static_cast<size_t>(c - 1)]});
  }
  // The texts " x" and " knights" begin with a space that is part of the caption.
  const SamplePrincessText captions[] = {
      {"PrincessResult_BestTime", "Best time"},      {"PrincessResult_ClearTime", "This time"},
      {"PrincessResult_NewTime", "New record!"},     {"PrincessResult_BestScore", "Best score"},
      {"PrincessResult_ClearScore", "This score"},   {"PrincessResult_NewScore", "New record!"},
      {"PrincessResult_ClearRank", "Rank"},          {"PrincessResult_SpendGold", "Hired"},
      {"PrincessResult_LeftGold", "Gold left"},      {"PrincessResult_Gold", "G"},
      {"PrincessResult_Times", " x"},                {"PrincessResult_Knights", " knights"},
  };
  texts.insert(texts.end(), std::begin(captions), std::end(captions));
  return texts;
}

std::vector<SamplePrincessText> BuildPrincessRankMarks() {
  std::vector<SamplePrincessText> marks;
  for (int c = 1; c <= kSamplePrincessClasses; ++c) {
    // The suffix trails the class by one: class 1 is the bare "RankMark" and class 9 is
    // "RankMark8", whereas the class names above use the class number itself.
    marks.push_back({c == 1 ? std::string("RankMark") : "RankMark" + std::to_string(c - 1), PrincessRankMark(c)});
  }
  return marks;
}

}  // namespace

const std::vector<SamplePrincessText>& SamplePrincessResultTexts() {
  // Built on the first call and kept, so later calls return a reference to the same list.
  static const std::vector<SamplePrincessText> texts = BuildPrincessResultTexts();
  return texts;
}

const std::vector<SamplePrincessText>& SamplePrincessRankMarks() {
  static const std::vector<SamplePrincessText> marks = BuildPrincessRankMarks();
  return marks;
}

const std::vector<SamplePrincessText>& SamplePrincessYellTexts() {
  static const std::vector<SamplePrincessText> texts = BuildPrincessYellTexts();
  return texts;
}

std::vector<SamplePrincessSound> SamplePrincessSounds() {
  // The numbers are written out because they have gaps, so a row's position does not give its
  // number. Row 53 takes its name from the constant that the enemy unit rows also use, which keeps
  // the two in step.
  return {
      {20, "SE_OUJO_ARROW", 1480.0, 60},       {23, "SE_OUJO_YELL", 990.0, 160},
      {27, "SE_OUJO_DEPART", 660.0, 240},      {32, "SE_OUJO_KNIGHTLOST", 220.0, 200},
      {35, "SE_OUJO_OFFERING", 1320.0, 220},   {36, "SE_OUJO_GOLD", 1760.0, 90},
      {37, "SE_OUJO_POWERUP", 1175.0, 260},    {38, "SE_OUJO_CYCLE", 1568.0, 120},
      {39, "SE_OUJO_CHARISMA", 1046.0, 300},   {41, "SE_OUJO_ARROW2", 1568.0, 60},
      {42, "SE_OUJO_ARROW3", 1661.0, 70},      {43, "SE_OUJO_METEOR", 130.0, 400},
      {50, "SE_OUJOGATE_OPEN", 200.0, 300},    {51, "SE_OUJOGATE_CLOSE", 160.0, 300},
      {52, "SE_OUJO_FINISH", 784.0, 500},      {53, kSamplePrincessDefeatSound, 180.0, 150},
  };
}

}  // namespace hgtools

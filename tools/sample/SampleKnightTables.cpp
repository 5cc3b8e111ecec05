// The knight sample tables: the balance rows, the tool table and the animation tables of the knight, the sage and the three big foes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modes/knight/root/KnightRecords.h"
#include "tools/sample/SampleBalanceRow.h"
#include "tools/sample/SampleKnight.h"
#include "tools/sample/SampleSatanSheet.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/AnimationTableWriter.h"
#include "tools/writers/KnightToolTableWriter.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {
namespace {

using KnightTool = tagKnightToolBox;

// The figure sheets of the knight and the sage: 256 x 256 in 32-pixel cells,
// four 4 x 4 blocks of poses (standing and walking, carrying, acting, down).
// In a block the rows are the facings up, right, down and left, the columns
// the frames; the stage select starts from the first standing frame facing
// down at (0, 64).
enum class KnightPose { kStand = 0, kCarry = 1, kAct = 2, kDown = 3 };
constexpr const char* kKnightFacings[4] = {"_u", "_r", "_d", "_l"};
constexpr int32_t kKnightCell = 32;
constexpr int32_t kNoEvent = -1;
// The knight's animation events: a slash, a throw, a set, the end of the
// "dead" motion, the throw of a held foe; the busy bit on and off.
constexpr int32_t kEventSlash = 1;
constexpr int32_t kEventThrow = 2;
constexpr int32_t kEventSet = 3;
constexpr int32_t kEventDown = 4;
constexpr int32_t kEventThrowDuo = 5;
constexpr int32_t kEventBusy = 100;
constexpr int32_t kEventFree = 101;

// One motion: its pose block, frame count and hold, whether it loops, and
// the events of its frames (by frame, kNoEvent for none).
struct KnightMotion {
  const char* name;
  KnightPose pose;
  int frames;
  int32_t hold;
  bool loops;
  std::array<int32_t, 4> events{kNoEvent, kNoEvent, kNoEvent, kNoEvent};
};

// A motion's four facings: "<name>_u" and so on, each a run of its frames.
// base: the sheet position of the standing block; the other blocks follow
// it as on the figure sheets (or all lie on it for a single-block figure).
struct KnightSheetBase {
  int32_t u = 0;
  int32_t v = 0;
  bool singleBlock = false;
};

// The frames of a motion in one facing's row of the sheet.
std::vector<AnimationFrame> FacingFrames(const KnightMotion& motion, int32_t texture, KnightSheetBase base, int facing) {
  const int32_t pose = base.singleBlock ? 0 : static_cast<int32_t>(motion.pose);
  const int32_t blockU = base.u + pose % 2 * 4 * kKnightCell;
  const int32_t blockV = base.v + pose / 2 * 4 * kKnightCell;
  std::vector<AnimationFrame> frames;
  for (int frame = 0; frame < motion.frames; ++frame) {
    const bool last = frame + 1 == motion.frames;
    const int32_t type = !last          ? AnimationTableWriter::kNext
                         : motion.loops ? tagAnimationTable::kLoop
                                        : tagAnimationTable::kStop;
    frames.push_back({.u = static_cast<float>(blockU + frame * kKnightCell),
                      .v = static_cast<float>(blockV + facing * kKnightCell),
                      .w = kKnightCell,
                      .h = kKnightCell,
                      .hold = motion.hold,
                      .type = type,
                      .event = motion.events[static_cast<size_t>(frame)],
                      .owner = {0.0f, 0.0f, static_cast<float>(texture)}});
  }
  return frames;
}

void AddFacings(AnimationTableWriter& table, const KnightMotion& motion, int32_t texture, KnightSheetBase base) {
  for (int facing = 0; facing < 4; ++facing) {
    table.Add(std::string(motion.name) + kKnightFacings[facing], FacingFrames(motion, texture, base, facing));
  }
}

void AddMotions(AnimationTableWriter& table, const std::vector<KnightMotion>& motions, int32_t texture,
                KnightSheetBase base = {}) {
  for (const KnightMotion& motion : motions) AddFacings(table, motion, texture, base);
}

}  // namespace

std::vector<uint8_t> SampleKnightAnimations() {
  using P = KnightPose;
  std::vector<KnightMotion> motions = {
      {"idle", P::kStand, 2, 20, true}, {"idle_tired", P::kStand, 2, 30, true}, {"walk", P::kStand, 4, 6, true},
      {"dash", P::kStand, 4, 3, true},  {"tsure_walk", P::kStand, 4, 8, true},
  };
  // Carrying a tool or a foe: the same motions over his head.
  const size_t plain = motions.size();
  for (size_t i = 0; i < plain; ++i) {
    KnightMotion carried = motions[i];
    static const std::string kCarryNames[] = {"carryidle", "carryidle_tired", "carrywalk", "carrydash",
                                              "carrytsure_walk"};
    carried.name = kCarryNames[i].c_str();
    carried.pose = P::kCarry;
    motions.push_back(carried);
  }
  // Actions keep him busy from their first frame to their last.
  const std::vector<KnightMotion> actions = {
      {"setting", P::kAct, 3, 8, false, {kEventBusy, kEventSet, kEventFree, kNoEvent}},
      {"throw_uni", P::kAct, 3, 6, false, {kEventBusy, kEventThrow, kEventFree, kNoEvent}},
      {"swing_light", P::kAct, 4, 3, false, {kEventBusy, kEventSlash, kNoEvent, kEventFree}},
      {"swing_heavy", P::kAct, 4, 6, false, {kEventBusy, kNoEvent, kEventSlash, kEventFree}},
      {"thrust", P::kAct, 3, 5, false, {kEventBusy, kEventSlash, kEventFree, kNoEvent}},
      {"throw_duo", P::kCarry, 3, 6, false, {kEventBusy, kEventThrowDuo, kEventFree, kNoEvent}},
      {"tackle", P::kAct, 2, 6, false},
      {"roll", P::kDown, 4, 3, true},
      {"fall", P::kDown, 2, 8, false},
      {"rise", P::kDown, 2, 8, false},
      {"dead", P::kDown, 3, 20, false, {kNoEvent, kNoEvent, kEventDown, kNoEvent}},
      {"damage", P::kDown, 2, 6, false},
  };
  motions.insert(motions.end(), actions.begin(), actions.end());
  AnimationTableWriter table;
  AddMotions(table, motions, kSampleKnightHeroSlot);
  return table.Bytes();
}

std::vector<uint8_t> SampleSageAnimations() {
  using P = KnightPose;
  const std::vector<KnightMotion> motions = {
      {"chant", P::kAct, 2, 20, true},         {"walk", P::kStand, 4, 8, true},
      {"walkwithkisi", P::kStand, 4, 8, true}, {"lmu", P::kStand, 2, 30, true},
      {"raise", P::kAct, 2, 30, false},        {"dead", P::kDown, 3, 20, false},
      {"damage", P::kDown, 2, 6, false},       {"swing", P::kCarry, 3, 6, false, {kNoEvent, kNoEvent, 1, kNoEvent}},
  };
  AnimationTableWriter table;
  AddMotions(table, motions, kSampleKnightSageSlot);
  return table.Bytes();
}

std::vector<uint8_t> SampleKnightFoeAnimations(int foe) {
  using P = KnightPose;
  const std::vector<KnightMotion> motions = {
      {"idle", P::kStand, 2, 20, true}, {"walk", P::kStand, 4, 8, true},  {"punch", P::kAct, 3, 6, false},
      {"lariat", P::kAct, 4, 6, false}, {"glide", P::kCarry, 2, 6, true}, {"blackart", P::kAct, 3, 10, false},
      {"mogaki", P::kDown, 2, 8, true},
  };
  // Each foe walks as one of the enemy sheet's strongest forms.
  const SampleSatanShape kShapes[] = {SampleSatanShape::kPower, SampleSatanShape::kSpeed, SampleSatanShape::kShot};
  const SampleSatanFigure figure = SampleSatanFigureOf(kShapes[foe % 3], 3, true);
  AnimationTableWriter table;
  AddMotions(table, motions, kSampleKnightUnitSlot, {figure.u, figure.v, true});
  // The poses played whatever the facing, shown facing down.
  constexpr int kFacingDown = 2;
  for (const KnightMotion& motion : motions) {
    const std::string_view name = motion.name;
    if (name == "idle" || name == "blackart") {
      table.Add(name, FacingFrames(motion, kSampleKnightUnitSlot, {figure.u, figure.v, true}, kFacingDown));
    }
  }
  return table.Bytes();
}

std::vector<uint8_t> SampleKnightBalance(bool hard) {
  TableWriter table(sizeof(SampleModeBalanceRow));
  // The walk value: pixels a walking step moves him before a tool's speed factor.
  AddSampleModeBalanceRow(table, "Move", {1.5f});
  // Max HP, and the bonus a trap maker's whole unspent time adds.
  AddSampleModeBalanceRow(table, "Vitality", {hard ? 80.0f : 100.0f, 30});
  // Stamina: maximum, regained per frame, spent per dash frame, the unspent-time bonus.
  AddSampleModeBalanceRow(table, "Stamina", {100, hard ? 0.2f : 0.3f, 0.8f, 40});
  AddSampleModeBalanceRow(table, "LIFTABLE_WGT", {40});
  // A blow this much stronger than his defence rolls him over.
  AddSampleModeBalanceRow(table, "ROLLING_BORDER", {hard ? 10.0f : 15.0f});
  AddSampleModeBalanceRow(table, "PRIEST_LIFE", {hard ? 2.0f : 3.0f});
  // The five tools of the trap makers, in their order.
  const int32_t kMakable[] = {knighttool::kScarecrow, knighttool::kFence, knighttool::kMeat, knighttool::kBomb,
                              knighttool::kTack};
  for (int n = 0; n < 5; ++n) {
    const std::string name = "MAKABLE_TOOL_0" + std::to_string(n);
    AddSampleModeBalanceRow(table, name.c_str(), {static_cast<float>(kMakable[n])});
  }
  // The trap makers' time budget.
  AddSampleModeBalanceRow(table, "KNIGHT_TIME", {hard ? 80.0f : 100.0f});
  // Per point: experience per level, maximum level; levels per technique
  // point, maximum technique; levels per guts point, first guts, maximum guts.
  // Five experience a level: a first clear at the best rank is a level, and
  // every second level a technique point to spend on the traps.
  AddSampleModeBalanceRow(table, "LV_BALANCE", {5, 0, 30});
  AddSampleModeBalanceRow(table, "TECH_BALANCE", {2, 0, 10});
  AddSampleModeBalanceRow(table, "GUTS_BALANCE", {3, 10, 20});
  return table.Bytes();
}

std::vector<uint8_t> SampleKnightTools() {
  namespace ktt = knighttool;
  namespace ktu = knightunitid;
  KnightToolTableWriter tools;
  // The sage, led by the hand (he lets go of her) and carried (she is set
  // down hand in hand when he walks on).
  tools.Add({.id = KnightTool::kSageLed,
             .unitName = "Sage",
             .useKind = KnightTool::kLetGo,
             .speedFactor = 0.7f,
             .carriedKind = 1,
             .carryLook = 1,
             .walkCost = 0.05f});
  tools.Add({.id = KnightTool::kSageCarried,
             .unitName = "Sage",
             .useKind = KnightTool::kCarriedSage,
             .speedFactor = 0.5f,
             .carriedKind = 1,
             .idleCost = 0.05f,
             .walkCost = 0.2f});
  // What the trap makers make.
  tools.Add({.id = ktt::kScarecrow,
             .unitName = "Scarecrow",
             .useKind = KnightTool::kSet,
             .unitId = ktu::kScarecrow,
             .speedFactor = 0.8f,
             .useCost = 5});
  tools.Add({.id = ktt::kFence,
             .unitName = "Fence",
             .useKind = KnightTool::kSet,
             .unitId = ktu::kFence,
             .speedFactor = 0.6f,
             .useCost = 8});
  tools.Add({.id = ktt::kMeat,
             .unitName = "Meat",
             .useKind = KnightTool::kThrowOne,
             .unitId = ktu::kMeat,
             .useCost = 3,
             .slashIndex = 1});
  tools.Add({.id = ktt::kBomb,
             .unitName = "Bomb",
             .useKind = KnightTool::kDropUnit,
             .unitId = knightsample::kBomb,
             .useCost = 10});
  // Tacks fly three at a time (slash index 0).
  tools.Add(
      {.id = ktt::kTack, .unitName = "Tack", .useKind = KnightTool::kThrowOne, .unitId = ktu::kTack, .useCost = 4});
  // The weapons found on the map.
  tools.Add({.id = ktt::kSword, .unitName = "Sword", .useKind = KnightTool::kLightSwing, .useCost = 4});
  tools.Add({.id = ktt::kClub,
             .unitName = "Club",
             .useKind = KnightTool::kHeavySwing,
             .speedFactor = 0.8f,
             .useCost = 8,
             .slashIndex = 1});
  tools.Add({.id = ktt::kSpear, .unitName = "Spear", .useKind = KnightTool::kThrust, .useCost = 5, .slashIndex = 2});
  return tools.Bytes();
}

void BuildSampleKnightTables(SampleTree& tree) {
  tree.AddGlobalTable("KnightUnitTbl.dat", SampleKnightUnits());
  tree.AddGlobalTable("KnightBallance.dat", SampleKnightBalance(false));
  tree.AddGlobalTable("KnightBallanceHard.dat", SampleKnightBalance(true));
  tree.AddGlobalTable(kSampleKnightToolTable, SampleKnightTools());
  tree.AddGlobalTable("knightAnimTbl.dat", SampleKnightAnimations());
  tree.AddGlobalTable("priestAnimTbl.dat", SampleSageAnimations());
  const char* const kFoeTables[] = {"greardAnimTbl.dat", "bullwoodAnimTbl.dat", "roseaAnimTbl.dat"};
  for (int foe = 0; foe < 3; ++foe) tree.AddGlobalTable(kFoeTables[foe], SampleKnightFoeAnimations(foe));
}

}  // namespace hgtools

// Fuzzes the princess stage features over unit rows and unit values of any content: each feature driven by the scripts' feature commands (the setup request, moves, switches, angle, trigger) and frame after frame of a stand-in enemy set, the feature even ending while its enemies live on.
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/control/PrincessCommands.h"
#include "modes/princess/features/CPrincessFeature_Blaze.h"
#include "modes/princess/features/CPrincessFeature_Dragon.h"
#include "modes/princess/features/CPrincessFeature_Frog.h"
#include "modes/princess/features/CPrincessFeature_Infinite.h"
#include "modes/princess/features/CPrincessFeature_Slime.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/DrawPacket.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/PrincessFuzzOps.h"
#include "tests/fuzz/PrincessFuzzRows.h"
#include "tests/modes/princess/features/FakeFeatureLinks.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/sprites/PrincessRootSeat.h"
#include "tools/writers/UnitTableWriter.h"

namespace {

// Input: a unit row count (one byte, at most 6 rows used) and the raw
// 640-byte rows, the feature (one byte), the unit values every enemy starts
// with (kFeatureFuzzValueBytes), then operations of a code byte and
// kFeatureFuzzArgBytes argument bytes. A command's four texts are 12-byte
// fields of the arguments, each cut at its last byte; a field opening with
// byte 1 is instead the float of its next four bytes, written out in full.
constexpr size_t kFeatureFuzzRows = 6;
constexpr size_t kFeatureFuzzTextBytes = 12;
constexpr size_t kFeatureFuzzArgBytes = 4 + 4 * kFeatureFuzzTextBytes;
constexpr int kFeatureFuzzMaxFrames = 16;
constexpr char kFeatureFuzzFloatText = 1;

CPrincessZemra* g_root = nullptr;

enum FeatureFuzzKind : uint8_t {
  kSlime, kSlimeVariant, kFrog, kFrogVariant, kDragon, kDragonVariant, kStream, kJointed, kFeatureKinds
};

enum FeatureFuzzOp : uint8_t {
  kFeatureCommand,  // command byte (22, 24, 25, 26, 30 or 31 by its value mod 6), param byte, texts
  kFeatureFrames,   // frame count byte
  kFeatureHit,      // record byte, hit points (word 1 as int16 pair)
  kFeatureWorld,    // flag bits, then princess x, y as int16 pairs
  kFeatureScroll,   // camera and scroll step, remaining scroll as int16s
  kFeatureDraw,
  kFeatureEnd,      // the feature goes; its enemies stay with the stand-in
  kFeatureOps
};
constexpr int32_t kFeatureFuzzCommands[] = {22, 24, 25, 26, 30, 31};

// The unit values the stand-in enemy set gives every enemy, as raw fields.
struct FeatureFuzzValues {
  int16_t splitUnit;
  int16_t splitCount;
  float jumpSpeed;
  uint16_t minWait;
  uint16_t maxWait;
  uint16_t leapLength;
  int16_t leapStrength;
  int16_t params[5];
  int16_t linkLength;
  float baseSpeed;
  int16_t startHitPoints;
  int16_t arrowDamage;
};
constexpr size_t kFeatureFuzzValueBytes = sizeof(FeatureFuzzValues);

// The test links with the sprites set up from the unit table, as the game's
// are, keeping no list of the units asked for, which a long input would only grow.
class FeatureFuzzLinks : public princesstest::FakeFeatureLinks {
 public:
  PrincessFeatureEnemy* SpawnEnemy(int32_t unitId, const Vec2& at) override {
    spawnedUnits.clear();
    return FakeFeatureLinks::SpawnEnemy(unitId, at);
  }
  void SetupSprite(int32_t unitId, PrincessSprite* sprite) const override {
    PrincessFeatureLinks::SetupSprite(unitId, sprite);
  }
};

// The battle's script actors over the running root's feature.
class FeatureFuzzActors : public PrincessScriptActors {
 public:
  bool PlayerPosition(Vec2*) const override { return false; }
  void PlayerWalkTo(const Vec2&, float) override {}
  void StopPlayer() override {}
  bool HasFeature() const override { return GetPrincessFeature() != nullptr; }
  Vec2 FeaturePosition() const override { return GetPrincessFeature()->GetPosition(); }
  void FeatureMoveTo(const Vec2& target, float speed) override { GetPrincessFeature()->MoveTo(target, speed); }
  void FeatureSetActive(bool on) override { GetPrincessFeature()->SetActive(on); }
  void FeatureSetAngle(float radians) override { GetPrincessFeature()->SetAngle(radians); }
  void FeatureTrigger() override { GetPrincessFeature()->Trigger(); }
  void FeatureSetup(const Vec2& position, int32_t mode, float a, float b, float c) override {
    GetPrincessFeature()->Setup(position, mode, a, b, c);
  }
  void GateRun(bool, int32_t) override {}
  Vec2 CameraCentre() const override { return camera; }
  Vec2 camera{240.0f, 135.0f};
};

std::unique_ptr<CPrincessFeature> MakeFeature(FeatureFuzzKind kind, PrincessFeatureLinks* links) {
  switch (kind) {
    case kSlime: return std::make_unique<CPrincessFeature_Slime>(false, links);
    case kSlimeVariant: return std::make_unique<CPrincessFeature_Slime>(true, links);
    case kFrog: return std::make_unique<CPrincessFeature_Frog>(false, links);
    case kFrogVariant: return std::make_unique<CPrincessFeature_Frog>(true, links);
    case kDragon: return std::make_unique<CPrincessFeature_Dragon>(false, links);
    case kDragonVariant: return std::make_unique<CPrincessFeature_Dragon>(true, links);
    case kStream: return std::make_unique<CPrincessFeature_Infinite>(links);
    case kJointed: return std::make_unique<CPrincessFeature_Blaze>(links);
    default: return nullptr;
  }
}

// The argument bytes' n-th 16-bit half, signed, as a coordinate.
float FeatureFuzzHalf(const uint8_t* bytes, int half) {
  int16_t v = 0;
  std::memcpy(&v, bytes + half * 2, 2);
  return v;
}

// One command operation: its index among the feature commands, its param and its texts.
void AddFeatureCommand(std::vector<uint8_t>& ops, int index, uint8_t param,
                       std::initializer_list<std::string_view> texts) {
  ops.push_back(kFeatureCommand);
  uint8_t args[kFeatureFuzzArgBytes] = {};
  args[0] = static_cast<uint8_t>(index);
  args[1] = param;
  size_t at = 4;
  for (std::string_view text : texts) {
    std::memcpy(args + at, text.data(), std::min(text.size(), kFeatureFuzzTextBytes - 1));
    at += kFeatureFuzzTextBytes;
  }
  ops.insert(ops.end(), args, args + kFeatureFuzzArgBytes);
}
void AddFeatureOp(std::vector<uint8_t>& ops, FeatureFuzzOp op, std::initializer_list<uint8_t> bytes) {
  ops.push_back(op);
  uint8_t args[kFeatureFuzzArgBytes] = {};
  std::copy(bytes.begin(), bytes.end(), args);
  ops.insert(ops.end(), args, args + kFeatureFuzzArgBytes);
}

fuzzseeds::Seeds MakeSeeds() {
  const std::vector<hgtools::UnitSpec> units = {
      {.id = CPrincessFeature_Slime::kBossUnit, .name = "Slime", .category = 6, .cellSize = 64},
      {.id = CPrincessFeature_Frog::kBossUnit, .name = "Frog", .category = 6, .cellSize = 64},
      {.id = CPrincessFeature_Dragon::kDragonUnit, .name = "Dragon", .category = 6, .cellSize = 96},
      {.id = CPrincessFeature_Dragon::kFinalUnit, .name = "Final", .category = 6, .cellSize = 128},
      {.id = 12, .name = "Stream", .category = 6, .cellSize = 32},
      {.id = CPrincessFeature_Blaze::kHeadUnit, .name = "Head", .category = 6, .cellSize = 48},
  };
  const FeatureFuzzValues values{.splitUnit = CPrincessFeature_Slime::kBossUnit,
                                 .splitCount = 2,
                                 .jumpSpeed = 6.0f,
                                 .minWait = 20,
                                 .maxWait = 60,
                                 .leapLength = 24,
                                 .leapStrength = 8,
                                 .params = {3, 40, 60, 2, 5},
                                 .linkLength = 16,
                                 .baseSpeed = 2.0f,
                                 .startHitPoints = 12,
                                 .arrowDamage = 1};
  std::vector<uint8_t> ops;
  // The setup request: the stream's unit 12, four alive, twenty in all (a
  // number with an exponent, as a text may write one).
  AddFeatureCommand(ops, 4, 1, {"30_-20", "12", "4", "2e1"});
  // The same request with the numbers as floats: 12, then 4 alive, 20 in all.
  using namespace std::string_view_literals;
  AddFeatureCommand(ops, 4, 1,
                    {"30_-20", "\x01\x00\x00\x40\x41"sv, "\x01\x00\x00\x80\x40"sv, "\x01\x00\x00\xa0\x41"sv});
  for (int i = 0; i < 10; ++i) AddFeatureOp(ops, kFeatureFrames, {kFeatureFuzzMaxFrames - 1});
  AddFeatureCommand(ops, 1, 1, {});
  AddFeatureCommand(ops, 2, 0, {"45"});
  AddFeatureCommand(ops, 0, 1, {"100_0", "3.5"});
  AddFeatureCommand(ops, 5, 1, {"-40_10", "2"});
  AddFeatureOp(ops, kFeatureWorld, {0x01, 0, 0, 0, 0x64, 0, 0x78, 0});
  for (int i = 0; i < 10; ++i) {
    AddFeatureOp(ops, kFeatureHit, {static_cast<uint8_t>(i), 0, 0, 0, 0, 0});
    AddFeatureOp(ops, kFeatureFrames, {kFeatureFuzzMaxFrames - 1});
  }
  AddFeatureCommand(ops, 3, 0, {});
  AddFeatureOp(ops, kFeatureDraw, {});
  AddFeatureOp(ops, kFeatureEnd, {});
  AddFeatureOp(ops, kFeatureFrames, {kFeatureFuzzMaxFrames - 1});

  fuzzseeds::Seeds seeds;
  for (uint8_t kind = 0; kind < kFeatureKinds; ++kind) {
    std::vector<uint8_t> tail{kind};
    const auto* raw = reinterpret_cast<const uint8_t*>(&values);
    tail.insert(tail.end(), raw, raw + sizeof values);
    tail.insert(tail.end(), ops.begin(), ops.end());
    seeds.push_back({"feature_" + std::to_string(kind), fuzzseeds::PrincessRowsInput(units, tail)});
  }
  return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = fuzzseeds::SeatPrincessFuzzWorld().root;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> rest;
  if (!fuzzseeds::LoadPrincessFuzzRows(*g_root, data, size, kFeatureFuzzRows, &rest)) return 0;
  if (rest.size() < 1 + kFeatureFuzzValueBytes) {
    g_root->unitTable.reset();
    return 0;
  }
  const auto kind = static_cast<FeatureFuzzKind>(rest[0] % kFeatureKinds);
  FeatureFuzzValues values;
  std::memcpy(&values, rest.data() + 1, sizeof values);
  rest = rest.subspan(1 + kFeatureFuzzValueBytes);

  CDrawMgr* manager = Global::GetInstance()->drawMgr;
  fuzzseeds::FuzzDrawPackets draw;
  {
    auto links = std::make_unique<FeatureFuzzLinks>();
    PrincessFeatureEnemy& t = links->unitTemplate;
    t.splitUnit = values.splitUnit;
    t.splitCount = values.splitCount;
    t.jumpSpeed = values.jumpSpeed;
    t.minWait = values.minWait;
    t.maxWait = values.maxWait;
    t.leapLength = values.leapLength;
    t.leapStrength = values.leapStrength;
    std::copy(std::begin(values.params), std::end(values.params), t.params.begin());
    t.linkLength = values.linkLength;
    t.baseSpeed = values.baseSpeed;
    links->startHitPoints = values.startHitPoints;
    links->arrowDamage = values.arrowDamage;
    FeatureFuzzActors actors;
    SetPrincessScriptActors(&actors);
    CPrincessCtrlSet control;
    std::unique_ptr<CPrincessFeature> feature = MakeFeature(kind, links.get());
    auto* owned = dynamic_cast<CPrincessOwnedFeature*>(feature.get());

    uint8_t code = 0;
    fuzzseeds::FuzzArguments<kFeatureFuzzArgBytes> args;
    while (fuzzseeds::NextFuzzOp(&rest, kFeatureOps, &code, &args)) {
      uint8_t* a = args.Bytes();
      switch (static_cast<FeatureFuzzOp>(code)) {
        case kFeatureCommand: {
          PrincessCmdArgs command;
          command.command = kFeatureFuzzCommands[a[0] % std::size(kFeatureFuzzCommands)];
          command.param = static_cast<int8_t>(a[1]);
          char written[PrincessCmdArgs::kTexts][32];
          for (size_t i = 0; i < PrincessCmdArgs::kTexts; ++i) {
            char* text = reinterpret_cast<char*>(a + 4 + i * kFeatureFuzzTextBytes);
            text[kFeatureFuzzTextBytes - 1] = '\0';
            command.text[i] = text;
            if (text[0] == kFeatureFuzzFloatText) {
              float value = 0.0f;
              std::memcpy(&value, text + 1, sizeof value);
              std::snprintf(written[i], sizeof written[i], "%.9g", static_cast<double>(value));
              command.text[i] = written[i];
            }
          }
          if (PrincessCmdHandler handler = PrincessScriptCommands()[static_cast<size_t>(command.command)]) {
            handler(control, command);
          }
          break;
        }
        case kFeatureFrames:
          for (int n = a[0] % kFeatureFuzzMaxFrames; n >= 0; --n) {
            links->RunEnemies();
            if (feature) feature->Update();
          }
          break;
        case kFeatureHit:
          links->records[a[0] % princesstest::FakeFeatureLinks::kRecords].hitPoints =
              static_cast<int16_t>(FeatureFuzzHalf(a, 1));
          break;
        case kFeatureWorld:
          links->controlIdle = (a[0] & 1) != 0;
          links->gateClosed = (a[0] & 2) != 0;
          links->offScreen = (a[0] & 4) != 0;
          links->aiLeaves = (a[0] & 8) != 0;
          links->freeLeft = (a[0] & 16) != 0 ? a[1] % 4 : -1;
          links->arrowLevel = a[0] >> 5;
          links->princess = {FeatureFuzzHalf(a, 2), FeatureFuzzHalf(a, 3)};
          break;
        case kFeatureScroll:
          links->camera = {FeatureFuzzHalf(a, 0), FeatureFuzzHalf(a, 1)};
          actors.camera = links->camera;
          links->scroll = {FeatureFuzzHalf(a, 2) / 16.0f, FeatureFuzzHalf(a, 3) / 16.0f};
          links->remainingScroll = FeatureFuzzHalf(a, 4);
          links->scrollDirection = a[10] & 3;
          break;
        case kFeatureDraw:
          if (feature) feature->Draw(manager, &draw.packet, (a[0] & 1) != 0 ? &draw.shadow : nullptr);
          manager->Flush();
          break;
        case kFeatureEnd:
          feature.reset();
          owned = nullptr;
          if (GetPrincessFeature() != nullptr) __builtin_trap();
          break;
        default: break;
      }
      // A feature holds only enemies the enemy set still has out.
      if (owned != nullptr) {
        for (int i = 0; i < owned->pieces.Count(); ++i) {
          if (links->Of(*owned->pieces.At(i)).where == princesstest::FakeFeatureEnemyRecord::kFree) __builtin_trap();
        }
      }
    }
    feature.reset();
    SetPrincessScriptActors(nullptr);
    // The enemies of a gone feature still leave through the stand-in's frames.
    for (int n = 0; n < 4; ++n) links->RunEnemies();
  }
  g_root->unitTable.reset();
  return 0;
}

// Fuzzes the princess battle's objects over balance rows of any content: the treasures, enemies, arrows, knights, princess, gate and goddess take their tuning from the rows at stage start (hard mode and upgrades as the input says) and then run frames on it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "modes/princess/arrows/CPrincessArrowSet.h"
#include "modes/princess/enemies/CPrincessEnemySet.h"
#include "modes/princess/gate/CPrincessGate.h"
#include "modes/princess/goddess/CPrincessGoddess.h"
#include "modes/princess/knights/CPrincessKnightSet.h"
#include "modes/princess/player/CPrincessPlayer.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "runtime/Global.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/PrincessFuzzBalance.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/sprites/PrincessRootSeat.h"
#include "tools/sample/SamplePrincess.h"

namespace {

// Input: a balance row count (one byte, at most 64 rows used) and the raw
// 64-byte rows; then the stage: hard mode (bit 0 of a byte), the princess
// event flags 0-9 (two bytes), the knight supply (one byte); then one byte a
// step, its low three bits choosing what happens.
constexpr size_t kBalanceFuzzRows = 64;
constexpr size_t kBalanceFuzzStageBytes = 4;
constexpr size_t kBalanceFuzzMaxSteps = 256;

CPrincessZemra* g_root = nullptr;

// The knights' princess: free to move, at the centre of the screen.
class BalanceFuzzKnightLinks : public PrincessKnightLinks {
 public:
  Vec2 PrincessPosition() const override { return {240.0f, 135.0f}; }
  RectF PrincessHitBox() const override { return {232.0f, 127.0f, 248.0f, 143.0f}; }
  bool PrincessFree() const override { return true; }
  bool PrincessControllable() const override { return true; }
  bool ScriptsDone() const override { return true; }
  RectF ScrollRange() const override { return {0.0f, 0.0f, 4000.0f, 270.0f}; }
  int32_t RemainingScroll() const override { return remaining; }
  int32_t RemainingMs() const override { return remainingMs; }
  int32_t remaining = 3000;
  int32_t remainingMs = 60000;
};

// The princess with an arrow set to fire into and a gate that opens.
class BalanceFuzzPlayerLinks : public PrincessPlayerLinks {
 public:
  explicit BalanceFuzzPlayerLinks(CPrincessArrowSet& arrows, CPrincessKnightSet& knights)
      : arrows_(arrows), knights_(knights) {}
  RectF CentreLimits() const override { return {240.0f, 135.0f, 3760.0f, 135.0f}; }
  float TerrainSpeedFactor(uint32_t bit) const override { return knights_.GetTerrainSpeed(bit); }
  int32_t KnightCount() const override { return knights_.FormationCount(); }
  bool GateOpen() const override { return gateOpen; }
  void SetGateOpen(bool open) override { gateOpen = open; }
  float ArrowAccumulator() const override { return arrows_.accumulator; }
  void SetArrowAccumulator(float value) override { arrows_.accumulator = value; }
  float ArrowInterval() const override { return arrows_.Params().interval; }
  void ChargeArrows(float) override { arrows_.Charge(); }
  int32_t NextArrowRotation() override { return ++arrows_.rotationCounter; }
  float ArrowSpeed() const override { return arrows_.Params().speed; }
  void SpawnArrow(const Vec2& at, const Vec2& velocity) override {
    const float length = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    const Vec2 direction = length > 0.0f ? Vec2{velocity.x / length, velocity.y / length} : Vec2{1.0f, 0.0f};
    arrows_.Spawn(direction, at, velocity);
  }
  int32_t Gold() const override { return gold; }
  void SetGold(int32_t value) override { gold = value; }
  int32_t ShownRemainingMs() const override { return remainingMs; }
  void SetRemainingMs(int32_t ms) override { remainingMs = ms; }
  int Random() override { return static_cast<int>(++draws * 2654435761u >> 17); }

  bool gateOpen = false;
  int32_t gold = 500;
  int32_t remainingMs = 60000;
  uint32_t draws = 0;

 private:
  CPrincessArrowSet& arrows_;
  CPrincessKnightSet& knights_;
};

fuzzseeds::Seeds MakeSeeds() {
  // The sample game's table: every row the objects read, the arrows' and
  // shoes' rows of each upgrade level and of hard mode among them.
  const std::vector<uint8_t> rows = fuzzseeds::PrincessBalanceTableInput(hgtools::SamplePrincessBalance());
  std::vector<uint8_t> input = rows;
  const std::vector<uint8_t> stage{0, 0x21, 0x00, 80};
  input.insert(input.end(), stage.begin(), stage.end());
  for (size_t i = 0; i < 200; ++i) input.push_back(static_cast<uint8_t>(i % 7 == 0 ? i : 0));
  std::vector<uint8_t> hard = rows;
  const std::vector<uint8_t> hardStage{1, 0xFF, 0x03, 200};
  hard.insert(hard.end(), hardStage.begin(), hardStage.end());
  for (size_t i = 0; i < 200; ++i) hard.push_back(static_cast<uint8_t>(i));
  std::vector<uint8_t> none{0, 0, 0, 0, 10};
  none.insert(none.end(), 50, 0);
  return {{"every_row", input}, {"hard_mode", hard}, {"no_rows", none}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = princesstest::SeatPrincessRoot();
  new princesstest::FakeMapView();
  princesstest::LoadPrincessUnits(*g_root, hgtools::SamplePrincessUnits());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> rest;
  if (!fuzzseeds::LoadPrincessFuzzBalance(std::span(data, size), kBalanceFuzzRows, &rest)) return 0;
  if (rest.size() < kBalanceFuzzStageBytes) return 0;
  Global* global = Global::GetInstance();
  global->Progress().hard_mode = rest[0] & 1;
  const unsigned flags = rest[1] | (rest[2] << 8);
  for (int flag = 0; flag < 10; ++flag) SetPrincessFlag(flag, (flags >> flag) & 1);
  GetPrincessSave()->knightSupply = rest[3];
  rest = rest.subspan(kBalanceFuzzStageBytes);
  {
    CPrincessTreasureSet treasures;
    CPrincessEnemySet enemies;
    CPrincessArrowSet arrows;
    BalanceFuzzKnightLinks knightLinks;
    CPrincessKnightSet knights(&knightLinks);
    BalanceFuzzPlayerLinks playerLinks(arrows, knights);
    CPrincessPlayer player(&playerLinks);
    CPrincessGate gate;
    CPrincessGoddess goddess;
    enemies.LoadParam();
    arrows.Init();
    knights.LoadParam();
    player.Init();
    gate.Init();
    goddess.Reset();

    const size_t steps = std::min(rest.size(), kBalanceFuzzMaxSteps);
    for (size_t i = 0; i < steps; ++i) {
      const uint8_t step = rest[i];
      switch (step & 7) {
        case 1:
          if (PrincessEnemyUnit* unit = enemies.SpawnById(hgtools::kSamplePrincessFirstEnemy + (step >> 5))) {
            unit->sprite.x = 200.0f + step;
            unit->sprite.y = 135.0f;
          }
          break;
        case 2: arrows.Spawn({1.0f, 0.0f}, player.Position(), {arrows.Params().speed, 0.0f}); break;
        case 3: {
          knights.AddCharisma(static_cast<float>(step >> 3));
          PrincessKnightFoe foe;
          foe.position = {250.0f, 135.0f};
          foe.box = {-10.0f, -10.0f, 10.0f, 10.0f};
          foe.hitPoints = 5;
          foe.strikeCount = step >> 5;
          knights.HitByEnemy(foe);
          break;
        }
        case 4:
          goddess.presenceRequest = (step >> 3) & 1;
          goddess.React();
          break;
        case 5:
          gate.SetClosed(((step >> 3) & 1) != 0);
          gate.SetSpawner(((step >> 4) & 1) != 0, static_cast<int16_t>(step >> 5));
          break;
        case 6: knights.YellTerrain((step >> 3) & 3); break;
        case 7: knightLinks.remaining = (step >> 3) * 100; break;
        default: break;
      }
      enemies.Update();
      arrows.Update();
      knights.Update();
      player.Update();
      gate.Update();
      goddess.Update();
      treasures.Update();
    }
  }
  return 0;
}

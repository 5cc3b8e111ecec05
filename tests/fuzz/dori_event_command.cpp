// Fuzzes the hero quest's event commands: one timed row's command handed to the quest root's dispatcher, over a loaded map and a running quest timer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/tables/TableRecords.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "world/chars/CCharDori.h"

namespace {

std::vector<uint8_t> RowBytes(int32_t kind, int32_t sub, std::array<std::string, 4> texts, int32_t action = -1) {
  const tagCscvRTTLabel row = hgtools::RealTimeTableWriter::MakeRow(
      30000, {.commandType = kind, .parameter = sub, .texts = std::move(texts), .triggerId = action});
  const auto* bytes = reinterpret_cast<const uint8_t*>(&row);
  return {bytes, bytes + sizeof row};
}

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("message", RowBytes(0, 0, {"Hello", "%s%n", "", ""}));
  seeds.emplace_back("talk", RowBytes(0, 5, {"1", "Speaker", "  line", ""}));
  seeds.emplace_back("caption", RowBytes(0, 6, {"", "Chapter", "", ""}));
  seeds.emplace_back("tile", RowBytes(3, 0, {"2_3_2", "9", "Dead", "Fell"}));
  seeds.emplace_back("tile-negative", RowBytes(3, 0, {"-2_-3_-1", "9", "", ""}));
  seeds.emplace_back("timer", RowBytes(5, 3, {"TRUE", "FALSE", "", ""}));
  seeds.emplace_back("window", RowBytes(6, 3, {"1", "10_20_21_3", "4", ""}));
  seeds.emplace_back("picture-clear", RowBytes(10, 12, {"", "", "", ""}));
  seeds.emplace_back("time", RowBytes(18, 0, {"-40000", "", "", ""}));
  seeds.emplace_back("jump", RowBytes(20, 2, {"1", "2", "Label", ""}));
  seeds.emplace_back("battle", RowBytes(20, 1, {"1", "-7", "Label", ""}));
  seeds.emplace_back("big-picture", RowBytes(24, 3, {"1_2_3_4", "0.5", "255_0_0_255", ""}));
  seeds.emplace_back("encounter", RowBytes(33, 8, {"2147483647", "", "", ""}));
  seeds.emplace_back("hero", RowBytes(35, 2, {"-2147483648", "", "", ""}));
  seeds.emplace_back("background", RowBytes(36, 10, {"99999999", "", "", ""}));
  seeds.emplace_back("skip", RowBytes(37, 0, {"Disable", "", "", ""}));
  seeds.emplace_back("action-only", RowBytes(2, 0, {"", "", "", ""}, 3));
  seeds.emplace_back("effect", RowBytes(1, 12, {"2_3_0", "CAMERA_OFF", "1", "0.5"}));
  seeds.emplace_back("flag", RowBytes(4, 3, {"199", "", "", ""}));
  seeds.emplace_back("flag-outside", RowBytes(39, 3, {"-720", "", "", ""}));
  seeds.emplace_back("picture", RowBytes(7, 3, {"event_bigfont.png", "120_80", "0_0_64_64", "0_0_64_64"}));
  seeds.emplace_back("picture-pack", RowBytes(7, 11, {"sheet.bin", "0_0", "0_0_8_8", "0_3_8_8"}));
  seeds.emplace_back("camera", RowBytes(8, 3, {"", "4_5", "0", "0"}));
  seeds.emplace_back("picture-colour", RowBytes(12, 2, {"255_10_20_30", "1", "", ""}));
  seeds.emplace_back("countdown", RowBytes(14, 3, {"", "99999", "", ""}));
  seeds.emplace_back("picture-move", RowBytes(15, 12, {"30_30_0", "0", "", ""}));
  seeds.emplace_back("fade", RowBytes(16, 1, {"255_0_0_0", "-5", "", ""}));
  seeds.emplace_back("sound", RowBytes(23, 1, {"", "STAGE", "", ""}));
  seeds.emplace_back("quest-lost", RowBytes(25, 1, {"", "", "", ""}));
  seeds.emplace_back("shake", RowBytes(27, 3, {"", "8", "30", "0"}));
  seeds.emplace_back("branch", RowBytes(28, 3, {"=", "2147483647", "Yes", "No"}));
  seeds.emplace_back("counter", RowBytes(30, 8, {"", "-2147483648", "", ""}));
  seeds.emplace_back("choice-caption", RowBytes(32, 0, {"%s%n", "7", "True", ""}));
  seeds.emplace_back("start-position", RowBytes(34, 10, {"-3_99999", "", "", ""}));
  return seeds;
}

CDoriZemra* g_root = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = fuzzroot::MakeRoot();
  g_root->CurrentMap()->Read(hgtools::TileMapWriter(8, 6).Bytes(), "fuzz map");
  return 0;
}

// The input is one "tagCscvRTTLabel" row (shorter inputs are padded with
// zeros), its texts ended inside their fields as a loaded table ends them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tagCscvRTTLabel row{};
  std::memcpy(&row, data, std::min(size, sizeof row));
  for (char(&text)[tagCscvRTTLabel::kTextSize] : row.text) TerminateField(text);

  g_root->QuestTimer().SetRemain(15000);
  g_root->ExecEventCommand(DoriEventCommand::Of(row));
  // Whatever the row did, the timer and the encounter counts stay whole.
  if (g_root->QuestTimer().GetRemain() < 0) __builtin_trap();
  if (g_root->encounterInterval < 0 || g_root->encounterCountdown < 0) __builtin_trap();
  if (g_root->eventPictureSlot < 0 || g_root->eventPictureSlot >= CDoriZemra::kEventPictureSlots) __builtin_trap();
  for (int32_t frames : g_root->pictureMoveFrames) {
    if (frames < 0) __builtin_trap();
  }
  if (g_root->shownPictureCount < 0 || g_root->shownPictureCount > CDoriZemra::kShownPictureCapacity) __builtin_trap();
  if (CCharDori* hero = g_root->State().ownHero) {
    const int32_t hp = *hero->GetHpPtr();
    if (hp < 0 || hp > std::max(hero->GetMaxHp(), 0)) __builtin_trap();
  }
  return 0;
}

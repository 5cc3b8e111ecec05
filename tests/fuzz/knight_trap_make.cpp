// Fuzzes the knight's trap-making night: a save record, a time budget and a stage number from the input, then a night of key presses, whatever guts, levels and stage states the record holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/trapmake/CKnightTrapMake.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/save/KnightSaveRecord.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/sample/SampleBalanceRow.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"

namespace {

// Input: the save record (276 bytes), the budget (a float), the stage number
// (one byte), then one byte of keys per frame; what is missing is zero.
constexpr size_t kRecordBytes = sizeof(KnightSaveRecord);
// The head is 276 + 4 + 1 = 281 bytes, so the first key byte is at offset 281.
constexpr size_t kHeadBytes = kRecordBytes + sizeof(float) + 1;
constexpr size_t kFrames = 400;
// The order here is the bit order of a key byte: 1 is left, 2 right, 4 decide and 8 cancel.
// HoldKeys relies on there being four entries.
constexpr int kKeys[] = {logical_key::kLeft, logical_key::kRight, logical_key::kDecide, logical_key::kCancel};

std::vector<uint8_t> Input(const KnightSaveRecord& record, float budget, uint8_t stage, std::vector<uint8_t> keys) {
  std::vector<uint8_t> out(kHeadBytes);
  std::memcpy(out.data(), &record, kRecordBytes);
  std::memcpy(out.data() + kRecordBytes, &budget, sizeof budget);
  out[kRecordBytes + sizeof budget] = stage;
  out.insert(out.end(), keys.begin(), keys.end());
  return out;
}

// A zero byte between two presses is a frame with all four keys up, so the next press starts from
// a released key. The strange seed pairs an extreme negative guts value and an unusual stage state
// with a zero budget, and its last byte, 12, holds decide and cancel together.
fuzzseeds::Seeds MakeSeeds() {
  KnightSaveRecord record{};
  record.guts = 40;
  for (int32_t& level : record.trapLevels) level = 1;
  record.stages[0].state = KnightStageEntry::kCleared;
  KnightSaveRecord strange = record;
  strange.guts = -0x7FFFFFFF;
  strange.trapLevels[2] = 0;
  strange.stages[0].state = 0xFF;
  fuzzseeds::Seeds seeds;
  // Decide, right, decide, left, decide (sleep), cancel.
  seeds.emplace_back("night", Input(record, 100.0f, 3, {0, 4, 0, 2, 0, 4, 0, 1, 0, 4, 0, 8}));
  seeds.emplace_back("first", Input(record, 100.0f, 0, {4, 0, 4}));
  seeds.emplace_back("strange", Input(strange, 0.0f, 0, {4, 0, 2, 0, 4, 0, 1, 4, 12}));
  return seeds;
}

CKnightZemra* g_root = nullptr;
KnightSaveRecord g_record;
KNIGHT_MAPSETTING g_stage;

// Sets all four keys on each call, so a clear bit releases a key held in the frame before. The
// upper four bits of the byte have no effect.
void HoldKeys(uint8_t bits) {
  for (int k = 0; k < 4; ++k) compat::input::Scripted().SetKey(KeyTable()[kKeys[k]].key, (bits >> k & 1) != 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  Global* global = Global::GetInstance();
  global->drawMgr = new CDrawMgr();
  global->knightBalance = new CCscvTable();
  global->seqManager = new CSeqManagerMeta();
  g_root = new CKnightZemra();
  // The night scene is never handed the root directly, so the root is placed on layer 1 by hand,
  // together with its scene id.
  CSeqManager& layer = global->seqManager->Layer(1);
  layer.scene = g_root;
  layer.currentSceneId = CKnightZemra::kSceneId;
  g_root->tables = std::make_unique<CCscvTable[]>(CKnightZemra::kTableCount);
  compat::input::Scripted().SetActive(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> head(kHeadBytes, 0);
  std::memcpy(head.data(), data, std::min(size, kHeadBytes));
  std::memcpy(&g_record, head.data(), kRecordBytes);
  float budget = 0.0f;
  // Any bit pattern can arrive here, including negative numbers, infinities and NaN, and it goes
  // unchanged into the KNIGHT_TIME row.
  std::memcpy(&budget, head.data() + kRecordBytes, sizeof budget);
  g_stage = KNIGHT_MAPSETTING{};
  g_stage.stage = head[kRecordBytes + sizeof budget];

  Global* global = Global::GetInstance();
  hgtools::TableWriter balance(sizeof(hgtools::SampleModeBalanceRow));
  hgtools::AddSampleModeBalanceRow(balance, "KNIGHT_TIME", {budget});
  hgtools::AddSampleModeBalanceRow(balance, "Vitality", {0.0f, 50.0f});
  hgtools::AddSampleModeBalanceRow(balance, "Stamina", {0.0f, 0.0f, 0.0f, 20.0f});
  GlobalCscv().Assign(hgtools::ContainerWriter().Add("KnightBallance", "", balance.Bytes()).Bytes());
  // The balance table is kept between inputs, so its old contents are released before the row with
  // this input's budget is loaded. That must be done before the scene's Init.
  global->knightBalance->Release();
  global->knightBalance->LoadChecked("KnightBallance.dat", 64, "KNIGHT_BALLANCE");

  g_root->progress = &g_record;
  g_root->currentStage = &g_stage;
  // Key states outlive a run, so both the scripted keys and the input object are cleared.
  // Otherwise a key held at the end of one input could change the first frame of the next.
  compat::input::Scripted().ReleaseAllKeys();
  CWin32Input::Instance().Reset();
  auto scene = std::make_unique<CKnightTrapMake>();
  scene->Init(0, "");
  const uint8_t* keys = data + std::min(size, kHeadBytes);
  // Taking the smaller of size and the head length on both lines keeps the count at zero for a
  // short input. Long inputs stop after 400 frames.
  const size_t frames = std::min(size - std::min(size, kHeadBytes), kFrames);
  for (size_t f = 0; f < frames; ++f) {
    // The keys must be set before the input object updates, and that update must precede the
    // scene's, or the scene would act on the keys of an earlier frame.
    HoldKeys(keys[f]);
    CWin32Input::Instance().Update();
    ++scene->frameCount;
    scene->Update();
    scene->Draw();
  }
  // Never more than five tools, each one of the five, and never more time than the budget.
  const int32_t made = scene->MadeCount();
  if (made < 0 || made > CKnightTrapMake::kTools || g_root->toolCount != made) __builtin_trap();
  for (int k = 0; k < made; ++k) {
    if (g_root->toolIcons[k] < 0 || g_root->toolIcons[k] >= CKnightTrapMake::kTools) __builtin_trap();
  }
  // The limit is not checked while the scene reports Skipping. A NaN on either side makes the
  // comparison false, so it does not trap.
  if (!scene->Skipping() && scene->TimeLeft() > scene->Budget()) __builtin_trap();
  scene->Exit();
  scene.reset();
  return 0;
}

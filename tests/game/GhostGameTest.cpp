// The ghost store and the versus stats session in the running game: made at start-up, pumped by the frame loop, gone at shutdown.
#include <gtest/gtest.h>

#include <cstring>

#include "compat/steam/SteamApi.h"
#include "runtime/Global.h"
#include "runtime/services/LocalVersusSlot.h"
#include "runtime/util/GhostRecord.h"
#include "steam/GhostFile.h"
#include "steam/LiveStrageData.h"
#include "tests/support/HeadlessGame.h"

namespace {

using hgtest::HeadlessGame;
using hgtest::HeadlessOptions;

int g_slotQuestions = 0;
bool NoSlot(LocalVersusSlot*) {
  ++g_slotQuestions;
  return false;
}

TEST(GhostGame, TheFrameLoopSavesARunAndTheVersusSessionFindsNoSlot) {
  HeadlessOptions options;
  options.pixels = false;
  HeadlessGame game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_NE(LiveStrageData::Instance(), nullptr);
  EXPECT_EQ(GetGhostSaveResult(), -1);
  EXPECT_STREQ(GhostOwnerName(), "");  // the text device's name tag reads the store

  ResetGhostBuffers();
  for (int i = 0; i < 10; ++i) RecordGhostSample(i * 300, i, 4, 2);
  AddGhostEvent(900, 5, false);
  SetGhostBestTime(420000);
  RequestGhostSave(2900, 20);
  game.Frames(10);
  EXPECT_TRUE(IsGhostQueueEmpty());
  EXPECT_EQ(GetGhostSaveResult(), 1);
  uint8_t bytes[ghostfile::kFileSize] = {};
  ASSERT_EQ(compat::steam::SteamRemoteStorage()->FileRead("ghost2", bytes, sizeof bytes), ghostfile::kFileSize);
  ghostfile::GhostStageFile file;
  std::memcpy(&file, bytes, sizeof file);
  EXPECT_EQ(file.header.validBits, 1 << 2);
  EXPECT_EQ(file.slots[2].samples[9], ghostfile::PackSample(9, 4, 2));
  EXPECT_EQ(file.slots[2].events[0], ghostfile::PackEvent(5, 900));

  // The game installed the versus session; with no online slot it records nothing and goes.
  SetLocalVersusSlotSource(&NoSlot);
  game.State()->StartStatsSession();
  SetLocalVersusSlotSource(nullptr);
  EXPECT_EQ(g_slotQuestions, 1);
  EXPECT_EQ(game.State()->statsSession, nullptr);
  game.Shutdown();
  EXPECT_EQ(LiveStrageData::Instance(), nullptr);
}

}  // namespace

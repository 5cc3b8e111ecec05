// The cloud save dialogs and the autosave step in the running game on the Steam stand-in: pages, answers, time limits, the cloud file and what becomes the progress.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/Clock.h"
#include "compat/steam/SteamApi.h"
#include "compat/steam/SteamFaults.h"
#include "frontend/WarningMessage.h"
#include "platform/input/CWin32Input.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "steam/AutoSaveFile.h"
#include "steam/CGeneralAutoSave.h"
#include "steam/FileMenuBase.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SceneRecorder.h"
#include "tools/writers/SaveBlockWriter.h"

namespace {

using hgtest::HeadlessGame;
using hgtest::HeadlessOptions;

// Runs the save, load, autosave, dispatcher and delete dialogs inside a headless game and checks
// what the player sees and what is left in the cloud and in play. A test starts the game, may put
// a cloud file in place, requests a dialog scene and steps frames while pressing keys, noting the
// pages of the message box with their times. Requests take effect on a later frame, so extra
// frames follow them before layers are checked. The frame cap ends a dialog that would otherwise
// hang the test.
constexpr int kMaxDialogFrames = 6000;  // well past the 30-second limit

// A page the message box showed, and when it first showed.
struct Shown {
  // The message box's requestInt, which is the number of the page it shows.
  int page;
  // Milliseconds from compat::timeGetTime, so that differences can be compared with the dialogs'
  // time limits.
  uint32_t at;
};

// What a stored cloud file holds before a dialog runs.
// kUnreadable: a good block whose cloud file was then damaged on disk, with no
// earlier generation to fall back to.
enum class Stored { kNone, kGood, kShort, kBadMagic, kBadChecksum, kUnreadable };
// What the cloud holds after it. kMovedAside: the file still exists but reads
// as nothing, and the damaged copy is kept beside it.
enum class After { kNoFile, kBlockInPlay, kUnchanged, kMovedAside };

// Shared by the parameterized suites below. StartGame has to come first, as Store and RunDialog
// reach the running game's input, layers and cloud.
class SaveDialogsTest : public ::testing::Test {
 protected:
  void StartGame(const std::function<void(HeadlessOptions&)>& tune = {}) {
    HeadlessOptions options;
    options.pixels = false;
    // Changes go in before the game is built, so that a fault or a quota already holds at
    // start-up.
    if (tune) tune(options);
    game_ = std::make_unique<HeadlessGame>(options);
    ASSERT_TRUE(game_->Start());
    // Wait for the title, then take it away: it would open its own dialog
    // once layer 3 is free again.
    for (int i = 0; i < kMaxDialogFrames && !scenes::LayerHolds(2, 6); ++i) game_->Frame();
    ASSERT_TRUE(scenes::LayerHolds(2, 6));
    scenes::EmptyLayer(2);
    game_->Frames(2);
    // Start-up messages are dropped so that LogCount sees what the test itself causes.
    game_->Log().Clear();
  }

  static compat::steam::ISteamRemoteStorage* Cloud() { return compat::steam::SteamRemoteStorage(); }

  std::vector<uint8_t> CloudFile() const {
    // Sixteen spare bytes let a file longer than a block show up as a wrong size instead of being
    // cut to the right one.
    std::vector<uint8_t> bytes(SaveData::kSize + 16);
    // FileRead returns the number of bytes read, so a file that reads as nothing ends as an empty
    // vector.
    bytes.resize(static_cast<size_t>(
        Cloud()->FileRead(FileMenuBase::kCloudFileName, bytes.data(), static_cast<int32_t>(bytes.size()))));
    return bytes;
  }

  void Store(Stored what) {
    if (what == Stored::kNone) return;
    // The name and the clear count differ from those the dialog tests put in play, so a load can
    // be told from no load.
    std::vector<uint8_t> block = hgtools::SealedSaveBlock([](SaveData& data) {
      std::strcpy(data.doriName, "Stored");
      data.doriClearCnt = 7;
      data.bgmVolume = 2;
      data.seVolume = 3;
      for (int id = 0; id < SaveData::kAssignmentSlots; ++id) {
        // The assignments in force are copied in, so loading this block leaves the controls as
        // they are.
        CWin32Input::Instance().GetKeyAssignment(id, &data.keyCodes[id], &data.padButtons[id]);
      }
    });
    if (what == Stored::kShort) block.resize(100);
    if (what == Stored::kBadMagic) block[0] ^= 0x20;
    // The damage is done after sealing, so the stored checksum no longer matches; one flipped bit
    // in the body is enough.
    if (what == Stored::kBadChecksum) block[5000] ^= 0x01;
    ASSERT_TRUE(Cloud()->FileWrite(FileMenuBase::kCloudFileName, block.data(), static_cast<int32_t>(block.size())));
    // Kept before the damage on disk below: stored_ is what was handed to FileWrite, already cut
    // or altered for the other kinds.
    stored_ = block;
    if (what == Stored::kUnreadable) {
      // Writes past the storage interface, straight into the file. Opening for both reading and
      // writing keeps the other bytes, where writing alone would empty the file first.
      std::fstream file(CloudFolder() / "qdvsavedata", std::ios::binary | std::ios::in | std::ios::out);
      file.seekp(5000);
      file.put('\x5A');
    }
  }

  static std::filesystem::path CloudFolder() { return compat::steam::standin::AccountFolder() / "remote"; }

  static WarningMessage* Box() {
    // The box comes and goes between pages, so callers must be ready for null.
    if (!scenes::LayerHolds(FileMenuBase::kMessageLayer, WarningMessage::kSceneId)) return nullptr;
    return dynamic_cast<WarningMessage*>(scenes::Layers()->SceneOf(FileMenuBase::kMessageLayer));
  }

  // Runs the dialog on layer 3 until it has gone, answering each page that
  // takes a key with the next of answers (decide once they run out).
  std::vector<Shown> RunDialog(int sceneId, int parameter = 0, const std::string& answers = "") {
    scenes::RequestScene(FileMenuBase::kDialogLayer, sceneId, parameter);
    // This frame creates the requested scene, which FollowDialog expects to find on the layer.
    game_->Frame();
    return FollowDialog(sceneId, answers);
  }

  // The same for a dialog already running.
  std::vector<Shown> FollowDialog(int sceneId, std::string answers = "") {
    EXPECT_TRUE(scenes::LayerHolds(FileMenuBase::kDialogLayer, sceneId));
    std::vector<Shown> pages;
    int lastPage = -1;
    for (int i = 0; i < kMaxDialogFrames && scenes::LayerHolds(FileMenuBase::kDialogLayer, sceneId); ++i) {
      // A page opened again while it shows is the same page to the player.
      WarningMessage* box = Box();
      // Compares with the page of the frame before, not with the last one recorded. When the box
      // is gone for a frame, lastPage falls back to -1, so a question that is asked again counts
      // twice, as in 7, 7, 8, 9.
      if (box != nullptr && box->requestInt != lastPage) pages.push_back({box->requestInt, compat::timeGetTime()});
      lastPage = box != nullptr ? box->requestInt : -1;
      // A key is pressed once the box is fully open and accepts one, so a page that accepts
      // neither key uses up no answer.
      bool press = box != nullptr && box->CurrentState() == WarningMessage::kOpen &&
                   (box->AllowsDecide() || box->AllowsCancel());
      // C decides and X cancels, which are the first and the second button of a question.
      char key = 'C';
      if (press && !answers.empty()) {
        key = answers.front();
        answers.erase(0, 1);
      }
      game_->Input().SetKey(key, press);
      game_->Frame();
      // Released after a single frame, so that the next page gets a press of its own and not a key
      // still held down.
      game_->Input().SetKey(key, false);
    }
    // Also fails when the loop ran into the frame cap with the dialog still there.
    EXPECT_FALSE(scenes::LayerHolds(FileMenuBase::kDialogLayer, sceneId)) << "the dialog ends";
    game_->Frames(2);
    return pages;
  }

  static std::vector<int> Pages(const std::vector<Shown>& shown) {
    std::vector<int> pages;
    for (const Shown& s : shown) pages.push_back(s.page);
    return pages;
  }

  SaveData& Live() { return game_->State()->Progress(); }

  std::unique_ptr<HeadlessGame> game_;
  std::vector<uint8_t> stored_;
};

// One row of the table: what the cloud holds, which dialog runs with which keys, and what must
// come of it. answers may be shorter than the number of questions.
struct DialogCase {
  const char* name;
  Stored stored;
  int sceneId;
  const char* answers;
  std::vector<int> pages;
  After fileAfter;
  // True when the stored block must replace the progress, false when the values in play must stay.
  bool loaded;
};

// GoogleTest finds this through its parameter type and prints the name for a failing case instead
// of the raw bytes.
void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

class DialogFlowTest : public SaveDialogsTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogFlowTest, ShowsItsPagesAndLeavesTheCloudFileAsItShould) {
  const DialogCase& c = GetParam();
  StartGame();
  Store(c.stored);
  // Marks the progress before the dialog runs, so that InPlay can be looked for both in the record
  // and in the written file.
  std::strcpy(Live().doriName, "InPlay");
  Live().doriClearCnt = 42;

  std::vector<Shown> shown = RunDialog(c.sceneId, 0, c.answers);
  EXPECT_EQ(Pages(shown), c.pages);
  EXPECT_EQ(game_->Layers()[FileMenuBase::kDialogLayer].currentSceneId, 1) << "parameter 0 empties the layer";
  EXPECT_EQ(game_->State()->dispatcherRequest, 0);

  if (c.loaded) {
    EXPECT_STREQ(Live().doriName, "Stored");
    EXPECT_EQ(Live().doriClearCnt, 7);
    EXPECT_EQ(Live().bgmVolume, 2);
    EXPECT_EQ(Live().seVolume, 3);
  } else {
    EXPECT_STREQ(Live().doriName, "InPlay");
    EXPECT_EQ(Live().doriClearCnt, 42);
  }
  switch (c.fileAfter) {
    case After::kNoFile:
      EXPECT_FALSE(Cloud()->FileExists(FileMenuBase::kCloudFileName));
      break;
    case After::kBlockInPlay: {
      std::vector<uint8_t> file = CloudFile();
      ASSERT_EQ(file.size(), SaveData::kSize);
      EXPECT_EQ(SaveHeader::Check(file.data(), SaveData::kSize, SaveData::kSize), kSaveValid);
      // Seven bytes take in the ending zero, so a longer name that starts the same way would not
      // pass.
      EXPECT_EQ(std::memcmp(file.data() + offsetof(SaveData, doriName), "InPlay", 7), 0) << "the block in play was written";
      break;
    }
    case After::kUnchanged:
      EXPECT_EQ(CloudFile(), stored_) << "the stored file is untouched";
      break;
    case After::kMovedAside: {
      EXPECT_TRUE(Cloud()->FileExists(FileMenuBase::kCloudFileName));
      EXPECT_TRUE(CloudFile().empty());
      size_t movedAside = 0;
      for (const auto& entry : std::filesystem::directory_iterator(CloudFolder())) {
        movedAside += entry.path().filename().string().starts_with(".qdvsavedata.damaged-") ? 1 : 0;
      }
      // CloudFile above has read the file once more, and that must not have made a second copy.
      EXPECT_EQ(movedAside, 1u) << "the damaged file is kept for the player";
      break;
    }
  }
}

// Scenes 96 to 100 are save, load, autosave, dispatcher and delete. Page 3 asks before
// overwriting, 4 and 5 are saving and saved, 7 asks before loading, 8 and 9 are loading and
// loaded, 10 is the load error, and 11 says that there is no file. The dispatcher goes by the
// cloud: without a file it shows 4, 5 and writes, with a good one it shows 8, 9 and loads. The
// lambda makes each name part of the test's name, so names must be unique and consist of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogFlowTest,
    ::testing::Values(
        DialogCase{"NoFileSaveWritesWithoutAsking", Stored::kNone, 96, "", {4, 5}, After::kBlockInPlay, false},
        DialogCase{"NoFileDispatcherCreatesTheSave", Stored::kNone, 99, "", {4, 5}, After::kBlockInPlay, false},
        DialogCase{"NoFileLoadSaysSo", Stored::kNone, 97, "", {11}, After::kNoFile, false},
        DialogCase{"NoFileDeleteDoesNothing", Stored::kNone, 100, "", {}, After::kNoFile, false},
        DialogCase{"NoFileAutosaveShowsOnlyTheSavingPage", Stored::kNone, 98, "", {4}, After::kBlockInPlay, false},
        DialogCase{"FileSaveAsksAndTheSecondButtonKeepsTheFile", Stored::kGood, 96, "X", {3}, After::kUnchanged, false},
        DialogCase{"FileSaveAsksAndTheFirstButtonWrites", Stored::kGood, 96, "C", {3, 4, 5}, After::kBlockInPlay, false},
        DialogCase{"FileAutosaveOverwritesWithoutAsking", Stored::kGood, 98, "", {4}, After::kBlockInPlay, false},
        DialogCase{"FileDispatcherLoadsWithoutAsking", Stored::kGood, 99, "", {8, 9}, After::kUnchanged, true},
        DialogCase{"FileLoadAsksAgainAfterNo", Stored::kGood, 97, "XC", {7, 7, 8, 9}, After::kUnchanged, true},
        DialogCase{"FileDeleteRemovesIt", Stored::kGood, 100, "", {}, After::kNoFile, false},
        DialogCase{"ShortFileIsNotLoaded", Stored::kShort, 99, "", {8, 10}, After::kUnchanged, false},
        DialogCase{"WrongHeaderIsNotLoaded", Stored::kBadMagic, 99, "", {8, 10}, After::kUnchanged, false},
        DialogCase{"BadChecksumIsNotLoaded", Stored::kBadChecksum, 97, "C", {7, 8, 10}, After::kUnchanged, false},
        // A cloud file that cannot be read is the player's progress all the
        // same: the dispatcher loads, and the load error page tells the player.
        DialogCase{"UnreadableFileDispatcherShowsTheLoadError", Stored::kUnreadable, 99, "", {8, 10}, After::kMovedAside,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDialogsTest, TheSavingPageStaysAtLeastThreeAndAHalfSeconds) {
  StartGame();
  std::vector<Shown> shown = RunDialog(96);
  ASSERT_EQ(Pages(shown), (std::vector<int>{4, 5}));
  EXPECT_GE(shown[1].at - shown[0].at, FileMenuBase::kShownAtLeastMs);
  // The upper bound leaves room for a few frames and shows that the saved page follows as soon as
  // the minimum has passed.
  EXPECT_LT(shown[1].at - shown[0].at, FileMenuBase::kShownAtLeastMs + 100);

  // The autosave closes the page instead of opening the saved one.
  Cloud()->FileDelete(FileMenuBase::kCloudFileName);
  // The autosave has no second page to measure against, so the time runs from before the request
  // to the end of the dialog.
  const uint32_t opened = compat::timeGetTime();
  shown = RunDialog(98);
  ASSERT_EQ(Pages(shown), (std::vector<int>{4}));
  EXPECT_GE(compat::timeGetTime() - opened, FileMenuBase::kShownAtLeastMs);
  // Scene 1 means an empty layer. Together with the missing answer below it shows that the dialog
  // closed the box and no key did.
  EXPECT_EQ(game_->Layers()[FileMenuBase::kMessageLayer].currentSceneId, 1);
  EXPECT_EQ(g_messageAnswer, WarningMessage::kAnswerNone);
}

TEST_F(SaveDialogsTest, AWriteFailingForThirtySecondsShowsTheSaveErrorPage) {
  for (int sceneId : {96, 98, 99}) {
    // The count of 0 keeps the fault in force until ClearFaults.
    StartGame([](HeadlessOptions& options) { options.steam.faults["FileWrite"] = {compat::steam::FaultKind::Fail, 0}; });
    std::vector<Shown> shown = RunDialog(sceneId);
    ASSERT_EQ(Pages(shown), (std::vector<int>{4, 6})) << sceneId;
    // Failed writes are repeated until the limit has run out, so the error page cannot come
    // earlier.
    EXPECT_GT(shown[1].at - shown[0].at, FileMenuBase::kTimeLimitMs) << sceneId;
    EXPECT_FALSE(Cloud()->FileExists(FileMenuBase::kCloudFileName)) << sceneId;
    // The old game must go first: StartGame builds the new one before assigning it, which would
    // leave two alive at once.
    game_.reset();
    compat::steam::ClearFaults();
  }
}

TEST_F(SaveDialogsTest, AFailingWriteIsTriedAgainUntilItSucceeds) {
  StartGame([](HeadlessOptions& options) { options.steam.faults["FileWrite"] = {compat::steam::FaultKind::Fail, 0}; });
  scenes::RequestScene(FileMenuBase::kDialogLayer, 96);
  // This stays well inside the 30-second limit, so the dialog is still trying when the fault is
  // lifted.
  game_->Frames(300);  // five seconds of failed writes
  EXPECT_FALSE(Cloud()->FileExists(FileMenuBase::kCloudFileName));
  compat::steam::ClearFaults();
  // FollowDialog starts without a last page, so the saving page already on screen is noted as the
  // first one.
  EXPECT_EQ(Pages(FollowDialog(96)), (std::vector<int>{4, 5})) << "the saving page stays up while the writes fail";
  EXPECT_TRUE(Cloud()->FileExists(FileMenuBase::kCloudFileName));
}

// Keys and pages for the dispatcher when the quota is too small for it.
struct QuotaCase {
  const char* name;
  const char* answers;
  std::vector<int> pages;
};

void PrintTo(const QuotaCase& c, std::ostream* out) { *out << c.name; }

class QuotaTest : public SaveDialogsTest, public ::testing::WithParamInterface<QuotaCase> {};

TEST_P(QuotaTest, TheDispatcherNeedsSpaceForANewSave) {
  // A block of 18128 bytes would fit in 77823, and the save dialog in a later test does write
  // under this same quota. The dispatcher refuses because it wants more room than the file itself
  // takes.
  StartGame([](HeadlessOptions& options) { options.steam.quotaBytes = 77823; });
  EXPECT_EQ(Pages(RunDialog(99, 0, GetParam().answers)), GetParam().pages);
  EXPECT_FALSE(Cloud()->FileExists(FileMenuBase::kCloudFileName));
}

// For XCC, X on page 2 leads to 57, C there goes back to 2, and the last C closes it.
INSTANTIATE_TEST_SUITE_P(Answers, QuotaTest,
                         ::testing::Values(QuotaCase{"FirstButtonCloses", "C", {2}},
                                           QuotaCase{"SecondThenSecondCloses", "XX", {2, 57}},
                                           QuotaCase{"SecondThenFirstStartsOver", "XCC", {2, 57, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDialogsTest, TheSaveDialogDoesNotCheckTheSpace) {
  StartGame([](HeadlessOptions& options) { options.steam.quotaBytes = 77823; });
  EXPECT_EQ(Pages(RunDialog(96)), (std::vector<int>{4, 5}));
  EXPECT_TRUE(Cloud()->FileExists(FileMenuBase::kCloudFileName));
}

TEST_F(SaveDialogsTest, AFollowingSceneIsRequestedOnTheDialogLayer) {
  StartGame();
  // The parameter is the scene to open next: deleting with 97 puts the load dialog on the layer,
  // where 0 would empty it.
  RunDialog(100, 97);
  EXPECT_EQ(game_->Layers()[FileMenuBase::kDialogLayer].currentSceneId, 97);
}

TEST_F(SaveDialogsTest, BadSettingsInALoadedBlockKeepTheCurrentOnes) {
  StartGame();
  CWin32Input& input = CWin32Input::Instance();
  uint8_t keyBefore[SaveData::kAssignmentSlots];
  int32_t padBefore[SaveData::kAssignmentSlots];
  // Taken before the load, both to fill the block with the current assignments and to compare with
  // afterwards.
  for (int id = 0; id < SaveData::kAssignmentSlots; ++id) input.GetKeyAssignment(id, &keyBefore[id], &padBefore[id]);
  const int bgmBefore = Live().bgmVolume;
  std::vector<uint8_t> block = hgtools::SealedSaveBlock([&](SaveData& data) {
    std::strcpy(data.doriName, "Stored");
    data.bgmVolume = 9;
    data.seVolume = 1;
    // Each slot first gets its current assignment, so the lines after the loop are the only
    // differences in keys and buttons.
    for (int id = 0; id < SaveData::kAssignmentSlots; ++id) {
      data.keyCodes[id] = keyBefore[id];
      data.padButtons[id] = padBefore[id];
    }
    data.keyCodes[2] = 0;      // no key
    data.keyCodes[3] = 'W';    // a key
    data.padButtons[4] = 500;  // past the controller's buttons
  });
  ASSERT_TRUE(Cloud()->FileWrite(FileMenuBase::kCloudFileName, block.data(), static_cast<int32_t>(block.size())));

  // Refused settings do not fail the load: the loaded page still comes and the rest of the block
  // is taken.
  EXPECT_EQ(Pages(RunDialog(99)), (std::vector<int>{8, 9}));
  EXPECT_STREQ(Live().doriName, "Stored");
  EXPECT_EQ(Live().bgmVolume, bgmBefore) << "a volume out of range keeps the current one";
  EXPECT_EQ(Live().seVolume, 1);
  uint8_t key = 0;
  int32_t pad = 0;
  input.GetKeyAssignment(2, &key, &pad);
  EXPECT_EQ(key, keyBefore[2]);
  // The input and the record must both hold the old key, or the two would disagree after the load.
  EXPECT_EQ(Live().keyCodes[2], keyBefore[2]);
  input.GetKeyAssignment(3, &key, &pad);
  EXPECT_EQ(key, 'W');
  input.GetKeyAssignment(4, &key, &pad);
  EXPECT_EQ(pad, padBefore[4]);
  EXPECT_EQ(Live().padButtons[4], padBefore[4]);
  // Volume 9, key 0 and button 500 make three lines; the accepted W and volume 1 make none.
  EXPECT_EQ(game_->LogCount("save block:"), 3u) << "one line for each refused value";
}

TEST_F(SaveDialogsTest, AnEmbeddedAutosaveRequestsNoScenesAtItsEnd) {
  StartGame();
  // The dialog is owned here and sits on no layer, so the test itself has to call Init, Update and
  // Exit in that order.
  std::unique_ptr<AutoSaveFile> dialog = AutoSaveFile::AutoSaveFileSub();
  ASSERT_NE(dialog, nullptr);
  dialog->Init(0, "");
  int frames = 0;
  while (!dialog->IsClosed() && frames++ < kMaxDialogFrames) {
    // The message box runs on the game's layers, so the game must step as well or the dialog would
    // never get past its page.
    game_->Frame();
    dialog->Update();
  }
  ASSERT_TRUE(dialog->IsClosed());
  dialog->Exit();
  dialog.reset();
  // Gives a stray scene request time to take effect before the layers are checked.
  game_->Frames(3);
  EXPECT_TRUE(Cloud()->FileExists(FileMenuBase::kCloudFileName));
  EXPECT_EQ(game_->Layers()[FileMenuBase::kDialogLayer].currentSceneId, 1);
  EXPECT_EQ(game_->Layers()[FileMenuBase::kMessageLayer].currentSceneId, 1);
}

TEST_F(SaveDialogsTest, TheDispatcherClearsTheRequestFlag) {
  StartGame();
  // Set by hand, so that the 0 afterwards must come from the dialog.
  game_->State()->dispatcherRequest = 1;
  RunDialog(99);
  EXPECT_EQ(game_->State()->dispatcherRequest, 0);
}

// Runs the autosave step on layer 2 until it is replaced or done.
void RunAutosaveStep(HeadlessGame& game, int32_t packed) {
  scenes::RequestScene(2, CGeneralAutoSave::kSceneId, packed);
  game.Frame();
  ASSERT_TRUE(scenes::LayerHolds(2, CGeneralAutoSave::kSceneId));
  for (int i = 0; i < kMaxDialogFrames && scenes::LayerHolds(2, CGeneralAutoSave::kSceneId); ++i) {
    auto* step = dynamic_cast<CGeneralAutoSave*>(scenes::Layers()->SceneOf(2));
    // A step that requests no scene stays on layer 2, so without this check the loop would run to
    // the frame cap.
    if (step != nullptr && step->CurrentState() == CGeneralAutoSave::kDone) break;
    game.Frame();
  }
  game.Frames(2);
}

TEST_F(SaveDialogsTest, TheAutosaveStepSavesThenStartsThePackedScene) {
  StartGame();
  // The layer code starts at bit 29 and the scene at bit 14: 1 << 29 is 0x20000000 and 58 << 14 is
  // 0xE8000, with parameter 0 adding nothing.
  EXPECT_EQ(CGeneralAutoSave::Pack(1, 58, 0), 0x200E8000);
  // Records the scenes as they are created, because one may already be gone from its layer when
  // the step has finished.
  hgtest::SceneRecorder recorder(*game_->State()->seqManager);
  RunAutosaveStep(*game_, 0x200E8000);
  EXPECT_TRUE(Cloud()->FileExists(FileMenuBase::kCloudFileName));
  std::vector<hgtest::SceneCreation> made = recorder.Creations();
  auto has = [&](int layer, int id) {
    for (const auto& c : made) {
      if (c.layer == layer && c.sceneId == id) return true;
    }
    return false;
  };
  EXPECT_TRUE(has(3, AutoSaveFile::kSceneId));
  EXPECT_TRUE(has(2, 58)) << "scene 58 is asked for on layer 2";
  EXPECT_EQ(game_->Layers()[2].requestInt, 0);
  EXPECT_EQ(game_->Layers()[3].currentSceneId, 1);
  EXPECT_EQ(game_->Layers()[4].currentSceneId, 1);
}

TEST_F(SaveDialogsTest, APackedParameterKeepsItsLowThirteenBits) {
  StartGame();
  // Code 0: layers 2 to 4 emptied and the title host on layer 1 with 8.
  RunAutosaveStep(*game_, CGeneralAutoSave::Pack(0, 10, 8192 + 8));
  EXPECT_EQ(game_->Layers()[1].currentSceneId, 10);
  // 8192 is bit 13, just above the parameter's own bits, so 8200 arrives as 8.
  EXPECT_EQ(game_->Layers()[1].requestInt, 8);
  // Two outcomes are accepted, as scene 8 may already have appeared on the emptied layer in the
  // frames run after the step.
  EXPECT_EQ(game_->Layers()[2].currentSceneId == 1 || game_->Layers()[2].currentSceneId == 8, true);
}

TEST_F(SaveDialogsTest, LayerCodesOutsideZeroToThreeRequestNothing) {
  StartGame();
  hgtest::SceneRecorder recorder(*game_->State()->seqManager);
  RunAutosaveStep(*game_, CGeneralAutoSave::Pack(4, 58, 0));
  auto* step = dynamic_cast<CGeneralAutoSave*>(scenes::Layers()->SceneOf(2));
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->CurrentState(), CGeneralAutoSave::kDone);
  // 4 << 29 sets the sign bit, so shifting the value back down gives -4 and not 4.
  EXPECT_EQ(step->LayerCode(), -4) << "the code is read as a signed value";
  for (const auto& c : recorder.Creations()) EXPECT_NE(c.sceneId, 58);
}

}  // namespace

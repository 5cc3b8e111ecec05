// The game state's initialisation on sample and damaged data, the look flag, the play-time hook and its end.
#include "runtime/Global.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "compat/steam/SteamApi.h"
#include "compat/win32/Path.h"
#include "platform/config/CWin32Config.h"
#include "platform/input/CWin32Input.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/DataContext.h"
#include "platform/file/DataPackSlots.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/tables/TextureService.h"
#include "runtime/text/CFontDevice.h"
#include "tests/support/SampleData.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TableWriter.h"

namespace {

// Each matching line adds one, however often the fragment occurs in it, so tests can compare the
// result with an exact number of log lines.
size_t LinesWith(const hgtools::LogCapture& log, std::string_view fragment) {
  size_t count = 0;
  for (const std::string& line : log.Lines()) count += line.find(fragment) != std::string::npos;
  return count;
}

class GlobalTest : public ::testing::Test {
 protected:
  // The current root is saved before the scratch folder is made, and the last line of the body
  // puts it back. Steam must have its storage root before SteamAPI_Init, so that stats land in the
  // scratch folder.
  GlobalTest() : previousRoot_(compat::GameRoot()) {
    compat::steam::SteamOptions steam;
    steam.storageRoot = storage_.Root().string();
    compat::steam::UseSteamOptions(steam);
    compat::steam::SteamAPI_Init();
    compat::SetGameRoot(previousRoot_);
  }
  // The game state goes first, while the config, Steam, the scratch folder and the log still
  // exist. A saved root of "." is handed back as an empty path, any other as it was.
  ~GlobalTest() override {
    Global::DeleteInstance();
    DeleteConfig();
    compat::steam::SteamAPI_Shutdown();
    compat::steam::UseSteamOptions(std::nullopt);
    // Init sets this flag but does not clear it, so a classic look would otherwise carry over into
    // the next test.
    SetLookFlag(false);
    compat::SetGameRoot(previousRoot_ == "." ? std::filesystem::path() : previousRoot_);
  }
  // After Global::DeleteInstance this starts again from a new instance, which is how the tests
  // with several cases give each one a fresh state.
  Global& Init() {
    Global* global = Global::GetInstance();
    global->Init();
    return *global;
  }

  // Must stay declared ahead of storage_: members are initialised in declaration order, and the
  // root has to be read first.
  std::filesystem::path previousRoot_;
  hgtools::ScratchGameFolder storage_;  // the Steam stand-in's files
  hgtools::LogCapture log_;
};

TEST_F(GlobalTest, InitialisesOnTheSampleData) {
  compat::SetGameRoot(hgtest::SampleDataFolder());
  Global& global = Init();
  EXPECT_EQ(Global::GetInstance(), &global) << "one instance";
  ASSERT_NE(global.seqManager, nullptr);
  // Indexed by layer, so layer 1 must ask for scene 10 and layer 5 for scene 3.
  const int requested[] = {2, 10, 1, 1, 1, 3};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(global.seqManager->Layer(i).requestedSceneId, requested[i]);
    EXPECT_EQ(global.seqManager->Layer(i).requestInt, 0);
    EXPECT_STREQ(global.seqManager->Layer(i).requestText, "");
  }
  for (CCscvTable* table : {global.doriBalance, global.satanBalance, global.princessBalance, global.knightBalance,
                            global.texUV, global.heroAnim}) {
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->IsLoaded()) << table->GetName();
    EXPECT_GT(table->GetNum(), 0u);
  }
  // The system UI parts, the number glyphs and the HUD's gold glyphs.
  EXPECT_EQ(global.texUV->GetNum(), 134u + CFontDevice::kNumberGlyphs + 1);
  EXPECT_NE(global.FindTexUV("Gold_0"), nullptr);
  EXPECT_TRUE(global.fontDevice->HasNumberGlyphs());
  // The comparison works both ways: list 5 must stay unloaded, and each other list must be loaded.
  for (int list = 0; list < Global::kTexLists; ++list) EXPECT_EQ(global.texLists[list]->IsLoaded(), list != 5);
  EXPECT_EQ(global.Progress().bgmVolume, 5);
  EXPECT_EQ(global.Progress().seVolume, 5);
  EXPECT_EQ(global.defaultBgmVolume, 5);
  EXPECT_NE(global.eventFlags, nullptr);
  EXPECT_FALSE(global.IsSaveJobBusy());
  EXPECT_EQ(LinesWith(log_, "refused"), 0u);
  EXPECT_FALSE(LookFlag());
  EXPECT_EQ(CWin32Input::Instance().DeadZone(), 400.0f);
}

// One container holds both tables: the 40-byte record under "doriBallance" is refused, while the
// 48-byte one under "texUV" loads. A bad table therefore costs neither its neighbour nor the rest
// of Init.
TEST_F(GlobalTest, ATableOfTheWrongRecordSizeIsRefusedAndInitGoesOn) {
  hgtools::ScratchGameFolder folder;
  hgtools::TableWriter wrong(40);
  wrong.Add(std::vector<uint8_t>(40, 1));
  hgtools::TableWriter uv(48);
  uv.Add(std::vector<uint8_t>(48, 0));
  folder.Write("res/cscv/cscv_eng.dct",
               hgtools::ContainerWriter().Add("doriBallance", "", wrong.Bytes()).Add("texUV", "", uv.Bytes()).Bytes());
  Global& global = Init();
  EXPECT_FALSE(global.doriBalance->IsLoaded());
  EXPECT_TRUE(global.texUV->IsLoaded());
  EXPECT_EQ(LinesWith(log_, "tagCscvBallance"), 1u);
  EXPECT_EQ(global.seqManager->Layer(1).requestedSceneId, 10) << "initialisation finished";
}

// With an empty folder each pack that Init tries to open leaves its path in the log, so the log
// shows which language pack was chosen. Index 3 asks for Lan_gmn.bin, 0 for Lan_eng.bin, and 6 for
// no language pack at all.
TEST_F(GlobalTest, TheLanguagePackFollowsTheSettings) {
  hgtools::ScratchGameFolder folder;  // no packs: their paths show in the refusals
  const std::pair<int, const char*> cases[] = {{3, "Lan_gmn.bin"}, {0, "Lan_eng.bin"}, {6, nullptr}};
  // The config has to exist before the loop writes languageIndex into it; the fixture's destructor
  // deletes it.
  CreateConfig();
  for (const auto& [language, pack] : cases) {
    // The counts below are exact, so lines from the previous case must go first; otherwise
    // commonTex.bin would already be counted twice in the second case.
    log_.Clear();
    GetConfig()->languageIndex = language;
    Init();
    EXPECT_EQ(LinesWith(log_, "Lan_"), pack != nullptr ? 1u : 0u) << language;
    if (pack != nullptr) {
      EXPECT_EQ(LinesWith(log_, pack), 1u) << language;
    }
    // These two packs do not depend on the language and are asked for in each case, even the one
    // without a language pack.
    EXPECT_EQ(LinesWith(log_, "commonTex.bin"), 1u);
    EXPECT_EQ(LinesWith(log_, "mapchips.bin"), 1u);
    Global::DeleteInstance();
  }
}

// Stands in for the texture manager and notes, for every image asked for,
// what the data packs hold for it at that moment.
class PackProbe : public TextureService {
 public:
  // Registers itself as the texture service, so it has to be constructed before Init asks for
  // images. The destructor unregisters it, leaving no pointer to a destroyed probe.
  PackProbe() { SetTextureService(this); }
  ~PackProbe() override { SetTextureService(nullptr); }

  // The bytes are copied into a string because the packs are let go before Init returns. A png
  // entry wins over a bmp one, and an image found as neither is noted as an empty string.
  int CreateTex(int slot, const char* path) override {
    const BlobEntry* entry = FindPackEntry(path, "png");
    if (entry == nullptr) entry = FindPackEntry(path, "bmp");
    found[slot] = entry != nullptr ? std::string(reinterpret_cast<const char*>(entry->data), entry->size) : "";
    return kLoaded;
  }
  int LoadSlot(const char*, int) override { return kLoaded; }
  int LoadSlotAsync(const char*, int) override { return kLoaded; }
  bool PollSlotLoad(int, bool) override { return false; }
  void ReleaseSlot(int, bool) override {}
  void BuildAllCats(int) override {}
  int FindSlotByName(const char*) override { return -1; }

  // Keyed by texture slot. Reading a slot that was not asked for with [] also gives an empty
  // string.
  std::map<int, std::string> found;
};

// In the classic look the three data packs come from the classic folders:
// the common textures find their pictures in them while the game starts.
TEST_F(GlobalTest, TheDataPacksFollowTheLook) {
  hgtools::ScratchGameFolder folder;
  folder.Write("res/classic/commonTex/commonTex.bin", hgtools::ContainerWriter().Add("medal", "png", "old medal").Bytes());
  folder.Write("res/classic/commonTex/Lan_eng.bin",
               hgtools::ContainerWriter().Add("SystemUI_base", "bmp", "old sheet").Bytes());
  folder.Write("res/classic/commonTex/mapchips.bin", hgtools::ContainerWriter().Add("ground", "png", "old ground").Bytes());
  // The only pack in the normal folder. In the normal look the sheet and the ground picture
  // therefore have no pack to come from and are expected empty.
  folder.Write("res/texture/commonTex/commonTex.bin", hgtools::ContainerWriter().Add("medal", "png", "new medal").Bytes());
  // One list record whose path names the normal folder. In the classic look its picture must still
  // be found, in the Lan_eng.bin of the classic folder.
  TEX_LIST sheet{};
  std::snprintf(sheet.folder, sizeof sheet.folder, "res/texture/commonTex");
  std::snprintf(sheet.file, sizeof sheet.file, "SystemUI_base.bmp");
  sheet.slotAndFlags = 64;
  hgtools::TableWriter list(sizeof(TEX_LIST));
  list.AddRecord(sheet);
  folder.Write("res/cscv/cscv_eng.dct", hgtools::ContainerWriter().Add("CommonTexList", "", list.Bytes()).Bytes());

  // Each case gives the stat, then the bytes expected per slot: slot 90 holds "old medal" for 1
  // and "new medal" for 0. The classic case runs first, so the second also shows that nothing of
  // the old packs stays behind.
  const std::pair<int32_t, std::map<int, std::string>> cases[] = {
      {1, {{90, "old medal"}, {64, "old sheet"}, {22, "old ground"}}},
      {0, {{90, "new medal"}, {64, ""}, {22, ""}}},
  };
  for (const auto& [taste, expected] : cases) {
    // Cleared by hand, since the classic case leaves the flag set and Init would not clear it for
    // the normal one.
    SetLookFlag(false);
    compat::steam::SteamUserStats()->SetStat("GameTaste", taste);
    // Declared inside the loop and destroyed after DeleteInstance, so calls made while the state
    // is deleted still reach a live service.
    PackProbe probe;
    log_.Clear();
    Init();
    for (const auto& [slot, payload] : expected) EXPECT_EQ(probe.found[slot], payload) << "look " << taste << " slot " << slot;
    EXPECT_EQ(FindPackEntry("medal.png"), nullptr) << "the packs are let go after the common textures";
    Global::DeleteInstance();
  }
}

// The threshold is 1: stats of 0 and -3 leave the flag off, 1 and 7 turn it on. The last part
// starts with the flag on and a stat of 0, and it has to stay on.
TEST_F(GlobalTest, TheLookFlagIsSetByAStatOfOneOrMoreAndNeverCleared) {
  hgtools::ScratchGameFolder folder;
  const std::pair<int32_t, bool> cases[] = {{0, false}, {-3, false}, {1, true}, {7, true}};
  for (const auto& [taste, classic] : cases) {
    SetLookFlag(false);
    compat::steam::SteamUserStats()->SetStat("GameTaste", taste);
    Init();
    EXPECT_EQ(LookFlag(), classic) << taste;
    EXPECT_EQ(DataClassicLook(), classic);
    Global::DeleteInstance();
  }
  SetLookFlag(true);
  compat::steam::SteamUserStats()->SetStat("GameTaste", 0);
  Init();
  EXPECT_TRUE(LookFlag()) << "initialisation only ever sets it";
}

TEST_F(GlobalTest, PlayTimeGrowsOncePerSceneUpdateEvenWithTheUpdatePassesOff) {
  hgtools::ScratchGameFolder folder;
  Global& global = Init();
  // Setting all bits in each of the six layers switches their update passes off, so the frames
  // counted below cannot come from a scene's own update.
  for (int i = 0; i < 6; ++i) global.seqManager->Layer(i).bitsToClear = 0xFFFFFFFFu;
  // This count belongs to the process and may already be above zero from earlier tests, so only
  // its growth is compared. playFrames starts at zero with the new state and is compared directly.
  uint32_t counted = ProcessFrameCount();
  for (int frame = 0; frame < 4; ++frame) global.seqManager->Update();
  EXPECT_EQ(global.Progress().playFrames, 4u);
  EXPECT_EQ(ProcessFrameCount() - counted, 4u);
}

TEST_F(GlobalTest, DeletionEndsTheScenesAndForgetsTheInstance) {
  compat::SetGameRoot(hgtest::SampleDataFolder());
  Global& global = Init();
  // A mode other than 0, so that the 0 expected after deletion proves the loaders' view was reset.
  global.gameMode = Global::kModeKnight;
  EXPECT_EQ(DataGameMode(), Global::kModeKnight);
  // One update turns layer 5's request into a real scene, giving the deletion something to end.
  global.seqManager->Update();
  EXPECT_NE(global.seqManager->SceneOf(5), nullptr);
  Global::DeleteInstance();
  // Existing only looks, whereas GetInstance would make a new instance here. The fixture's
  // destructor then calls DeleteInstance once more with nothing left to delete.
  EXPECT_EQ(Global::Existing(), nullptr);
  EXPECT_EQ(DataGameMode(), 0) << "the loaders no longer read a deleted state";
}

}  // namespace

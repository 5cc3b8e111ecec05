// Tests of the quest root's presentation commands: event pictures and their slots, colour and moves, sound, branches, flags, counters, the caption and the quest's end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/services/QuestServices.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CSeqManager.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/ui/design/CUITex.h"
#include "tests/modes/dori/root/EventTestSupport.h"
#include "tests/modes/dori/root/QuestStatsFake.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/runtime/tables/TablesTestSupport.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/UIDesignWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "modes/dori/root/TimeColor.h"
#include "platform/graphics/CWin32Graphics.h"
#include "tests/modes/dori/battle/DrawProbe.h"
#include "tools/writers/AnimationTableWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "world/chars/CCharDori.h"
#include "world/effect/EffectPool.h"
#include "world/effect/EffectSlot.h"
#include "world/map/CMapChip.h"

namespace {

using hgtools::UnrealTimeTableWriter;

// Fixture for the tests below: the root with its designs loaded, plus shortcuts to what a command
// leaves behind. The first number given to Run picks the command and the second its sub-command or
// picture number; the rest are the row's texts, so numbers, places and rectangles arrive as
// strings and are parsed by the code under test.
class PresentationTest : public eventroottest::RootWithDesignsTest {
 protected:
  // The frame rate sits in the shared game context, and the colour test lowers it to 50. Putting
  // 60 back here, not at the end of that test, also covers a test that stops early on an ASSERT.
  ~PresentationTest() override { CurrentGameContext().frameRate = 60; }

  // Returns a reference, so a test can both preset a picture's colour and read what a command made
  // of it. The number is one-based, as in the script rows, while the root's arrays count from
  // zero: picture 3 has its steps in pictureColourSteps[2]. It must name an existing picture with
  // a drawable, since EXPECT does not leave the function.
  DrawPacket& PacketOf(int number) {
    auto* tex = dynamic_cast<CUITex*>(root_->FindPicture(number));
    EXPECT_NE(tex, nullptr);
    EXPECT_NE(tex->Drawable(), nullptr);
    return tex->Drawable()->packet;
  }
  bool Flag(int flag) { return global_->eventFlags->Test(flag); }
};

TEST_F(PresentationTest, EventPicturesTakeTheFourSlotsInTurnAndTheFifthReusesTheFirst) {
  tablestest::RecordingTextures textures;
  for (int n = 1; n <= 5; ++n) Run(7, n, "pic" + std::to_string(n) + ".png", "0_0", "0_0_64_64", "0_0_64_64");
  std::vector<std::string> loads;
  // The recorder logs name lookups as well, so keep just the calls that begin with CreateTex;
  // rfind with position 0 is a prefix test.
  for (const std::string& call : textures.calls) {
    if (call.rfind("CreateTex", 0) == 0) loads.push_back(call);
  }
  const std::vector<std::string> expected = {
      "CreateTex 79 res/texture/yushaTex/Event/pic1.png", "CreateTex 80 res/texture/yushaTex/Event/pic2.png",
      "CreateTex 81 res/texture/yushaTex/Event/pic3.png", "CreateTex 82 res/texture/yushaTex/Event/pic4.png",
      "CreateTex 79 res/texture/yushaTex/Event/pic5.png"};
  EXPECT_EQ(loads, expected);
  // The counter holds the next slot to fill, not the last one filled. Five loads take it through
  // 0, 1, 2, 3 and 0 again, which leaves it on 1.
  EXPECT_EQ(root_->eventPictureSlot, 1);
  EXPECT_EQ(dynamic_cast<CUITex*>(root_->FindPicture(5))->TextureId(), 79);
  EXPECT_TRUE(root_->FindPicture(5)->IsActive());
}

TEST_F(PresentationTest, APictureLoadedAlreadyOrNamedByTheEventListNeedsNoNewSlotOrGoesUnderTheGameFolder) {
  tablestest::RecordingTextures textures;
  // Makes the lookup by name answer slot 40, as if another part of the game had loaded the picture
  // already.
  textures.slotsByName["shown.png"] = 40;
  Run(7, 2, "shown.png", "0_0", "0_0_8_8", "0_0_8_8");
  EXPECT_EQ(dynamic_cast<CUITex*>(root_->FindPicture(2))->TextureId(), 40);
  // Reusing a loaded texture must not move the counter, or pictures still on screen would lose
  // their slots sooner than needed. The next load below therefore still gets slot 79.
  EXPECT_EQ(root_->eventPictureSlot, 0);

  // The event-picture list names the folder; "//" in the join counts once.
  hgtools::TableWriter rows(sizeof(TEX_LIST));
  TEX_LIST row{};
  std::snprintf(row.folder, sizeof row.folder, "%s", "res/texture/event/");
  std::snprintf(row.file, sizeof row.file, "%s", "listed.png");
  rows.AddRecord(row);
  std::snprintf(row.folder, sizeof row.folder, "%s", "../outside");
  std::snprintf(row.file, sizeof row.file, "%s", "escape.png");
  rows.AddRecord(row);
  CCscvTable list;
  list.Storage().Assign(hgtools::ContainerWriter().Add("DoriTempTexList", "", rows.Bytes()).Bytes());
  ASSERT_TRUE(list.LoadChecked("DoriTempTexList.dat", sizeof(TEX_LIST), "TEX_LIST"));
  // The table is a local object, so the pointer is cleared again further down before the object
  // goes out of scope. It is set after the ASSERT on loading, so a failed load cannot leave it
  // behind.
  global_->texLists[8] = &list;
  Run(7, 3, "listed.png", "0_0", "0_0_8_8", "0_0_8_8");
  EXPECT_EQ(textures.calls.back(), "CreateTex 79 res/texture/event/listed.png");
  // A folder leaving the game folder loads nothing and the picture shows black.
  const size_t before = textures.calls.size();
  Run(7, 4, "escape.png", "0_0", "0_0_8_8", "0_0_8_8");
  for (size_t i = before; i < textures.calls.size(); ++i) {
    EXPECT_EQ(textures.calls[i].rfind("FindSlotByName", 0), 0u) << "only lookups: " << textures.calls[i];
  }
  // Colours are packed as alpha, red, green, blue, so this is opaque black.
  EXPECT_EQ(PacketOf(4).colour[0], 0xFF000000u);
  global_->texLists[8] = nullptr;

  // A pack is loaded as one.
  Run(7, 5, "sheet.bin", "0_0", "0_0_8_8", "0_3_8_8");
  // A .bin name goes through LoadSlot and not CreateTex. Slot 80 follows directly on the 79 of
  // listed.png, which also shows that the refused escape.png used up no slot.
  EXPECT_EQ(textures.calls.back(), "LoadSlot 80 res/texture/yushaTex/Event/sheet.bin");
}

TEST_F(PresentationTest, PictureColourIsSetAtOnceOrSteppedOverTheScaledFrames) {
  PacketOf(3).SetColour(0x00000000u);
  // The four numbers are alpha, red, green and blue in decimal: 255, 10, 20, 30 become FF, 0A, 14,
  // 1E. With a duration of 0 the colour is there at once and no frames are left to count.
  Run(12, 3, "255_10_20_30", "0");
  EXPECT_EQ(PacketOf(3).colour[0], 0xFF0A141Eu);
  EXPECT_EQ(root_->FindPicture(3)->Record()->workNum, 0);

  // Start from zero again, so that the steps are simply the target divided by the frames: 200,
  // 100, 50 and 0 over 2 frames give 100, 50, 25 and 0.
  PacketOf(3).SetColour(0x00000000u);
  Run(12, 3, "200_100_50_0", "1");
  EXPECT_EQ(root_->FindPicture(3)->Record()->workNum, 2) << "duration 1 lasts 2 frames at 60 fps";
  const int32_t steps[4] = {100, 50, 25, 0};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(root_->pictureColourSteps[2][c], steps[c]) << c;

  // The same duration gives 1 frame here and 2 at 60 fps. Both fit duration times rate over 30
  // with the fraction dropped: 60 / 30 is 2, and 50 / 30 is cut to 1.
  CurrentGameContext().frameRate = 50;
  Run(12, 3, "200_100_50_0", "1");
  EXPECT_EQ(root_->FindPicture(3)->Record()->workNum, 1);

  // Numbers naming no event picture change nothing.
  const auto tweens = [this] {
    // Takes a snapshot of the colour steps, move targets, move steps and both frame counts of the
    // event pictures as one flat list. A stray write to a neighbour's entry then shows up just as
    // a write to the named picture would.
    std::vector<float> all;
    for (int i = 0; i < CDoriZemra::kEventPictures; ++i) {
      for (int c = 0; c < 4; ++c) all.push_back(static_cast<float>(root_->pictureColourSteps[i][c]));
      for (int c = 0; c < 3; ++c) all.push_back(root_->pictureTargets[i][c]);
      for (int c = 0; c < 3; ++c) all.push_back(root_->pictureMoveSteps[i][c]);
      all.push_back(static_cast<float>(root_->pictureMoveFrames[i]));
      all.push_back(static_cast<float>(root_->FindPicture(i + 1)->Record()->workNum));
    }
    return all;
  };
  const std::vector<float> before = tweens();
  // One below the first picture, one beyond the event pictures, a negative number, and the largest
  // int, which would overflow if anything were added to it before the range check.
  for (int number : {0, 12, -3, 2147483647}) {
    SCOPED_TRACE(number);
    Run(12, number, "255_255_255_255", "10");
    Run(15, number, "10_10_0", "0");
    EXPECT_EQ(tweens(), before);
  }
}

// Picture 6 uses entry 5 of the move arrays. A move keeps a target, a step per axis and a count of
// frames left; the step comes from dividing the distance by the frames, which is why a zero
// duration needs care.
TEST_F(PresentationTest, MovesStepTowardTheTargetAndAZeroDurationNeverDivides) {
  CBaseUI* picture = root_->FindPicture(6);
  ASSERT_NE(picture, nullptr);
  picture->SetPosition(0.0f, 0.0f, 0.0f);
  Run(15, 6, "30_30_0", "0");
  // A duration of 0 is raised to at least one frame. A float division by zero would not stop the
  // program but give an infinite or NaN step, and the picture's position would be lost for good.
  EXPECT_GE(root_->pictureMoveFrames[5], 1);
  for (float step : root_->pictureMoveSteps[5]) EXPECT_TRUE(std::isfinite(step));

  // While the event is being skipped, a long move must not wait out its frames: the picture stands
  // on its target as soon as the command has run, with no frames left.
  root_->skipping = 1;
  Run(15, 6, "30_30_0", "59");
  EXPECT_EQ(root_->pictureMoveFrames[5], 0);
  EXPECT_EQ(picture->Position().x, root_->pictureTargets[5][0]);
  EXPECT_EQ(picture->Position().y, root_->pictureTargets[5][1]);
}

TEST_F(PresentationTest, AScriptedCameraStepsToItsTargetAndZoomsAboutTheMiddleOfTheScreen) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  ASSERT_NE(graphics, nullptr);
  // The graphics object is a shared instance, so start from a known offset and not from what an
  // earlier test left there.
  graphics->SetCameraOffset(0.0f, 0.0f);
  Run(8, DoriEventCommand::kOn, "", "20_10", "2", "0");  // a zero duration takes one frame
  EXPECT_EQ(root_->cameraOverride[0], 1);
  EXPECT_EQ(root_->camera.frames, 1.0f);
  // With a single frame the one step covers the whole distance, so offset and zoom can be compared
  // exactly after one call. The centre of 640 and 360 is the middle of a 1280 by 720 screen.
  root_->StepCamera();
  float x = 0.0f, y = 0.0f, centreX = 0.0f, centreY = 0.0f, zoom = 0.0f;
  graphics->GetCameraOffset(x, y);
  graphics->GetZoom(centreX, centreY, zoom);
  EXPECT_EQ(x, root_->camera.targetX);
  EXPECT_EQ(y, root_->camera.targetY);
  EXPECT_EQ(zoom, 2.0f);
  EXPECT_EQ(centreX, 640.0f);
  EXPECT_EQ(centreY, 360.0f);

  // Switching the command off hands the camera back: the override is dropped and the scripted view
  // returns to zero.
  Run(8, DoriEventCommand::kOff);
  EXPECT_EQ(root_->cameraOverride[0], 0);
  EXPECT_EQ(root_->camera.viewX, 0.0f);
}

TEST_F(PresentationTest, StageMusicPlaysOnlyForTheExactWord) {
  // "stage" is listed as a music of its own, so that the lower-case word has something to name and
  // cannot be mistaken for the keyword.
  servicestest::MusicSetup music{*global_, {"BGM_STAGE", "stage", "BGM_EVENT"}};
  std::snprintf(root_->stageMusic, sizeof root_->stageMusic, "%s", "BGM_STAGE");
  // The exact word STAGE is replaced by the name held in stageMusic. Other texts are taken as a
  // music name, and an empty text leaves no music name set.
  Run(23, 1, "", "STAGE");
  EXPECT_STREQ(global_->bgmName, "BGM_STAGE");
  Run(23, 1, "", "stage");
  EXPECT_STREQ(global_->bgmName, "stage") << "another letter case is a music name";
  Run(23, 1, "", "");
  EXPECT_STREQ(global_->bgmName, "");

  // Sub 2 names the stage music, cut to its field.
  Run(23, 2, "", std::string(40, 'M'));
  EXPECT_EQ(std::string(root_->stageMusic), std::string(31, 'M'));
  Run(23, 2, "", "BGM_EVENT");
  Run(23, 1, "", "STAGE");
  EXPECT_STREQ(global_->bgmName, "BGM_EVENT");
}

// Sub 0 compares the hero's level and sub 3 asks for an event flag. "<" and ">" include equality:
// with level 10, both "<" 10 and ">" 10 are true, while "<" 9 and ">" 11 are false. An unknown or
// empty operator, and a flag number outside the set, count as false and start the second label,
// not none.
TEST_F(PresentationTest, BranchesCompareTheHerosValuesAndStartTheChosenLabel) {
  CCharDori* hero = root_->State().ownHero;
  ASSERT_NE(hero, nullptr);
  hero->level = 10;
  global_->eventFlags->Set(42, 1);
  struct Case {
    int32_t sub;
    std::string op;
    std::string value;
    int32_t counted;  // 1 the true label ran, 100 the false one, 0 none
  };
  const Case cases[] = {
      {0, "<", "10", 1},   {0, "<", "9", 100}, {0, "=", "10", 1}, {0, "=", "11", 100}, {0, ">", "10", 1},
      {0, ">", "11", 100}, {0, "!", "10", 100}, {0, "", "10", 100}, {3, "=", "42", 1},  {3, "=", "43", 100},
      {3, "=", "9999", 100}, {3, "<", "-1", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sub " << c.sub << " " << c.op << " " << c.value);
    // Each label adds its own amount to encounterInterval, so the sum tells which one ran: 1 for
    // YES, 100 for NO, 101 if both did. The script is loaded afresh for each case, so nothing is
    // still running from the last one.
    LoadScript(root_->stageScript,
               UnrealTimeTableWriter().Label("YES", eventroottest::CountRow(1)).Label("NO", eventroottest::CountRow(100)));
    root_->encounterInterval = 0;
    // Any value other than zero will do; it is there to show whether the branch touches the wait.
    root_->pageCountdown = 7;
    Run(28, c.sub, c.op, c.value, "YES", "NO");
    EXPECT_EQ(root_->pageCountdown, 7) << "a branch leaves the page wait alone";
    // The command merely starts the label. Its rows run when the script is pumped, so the counter
    // must be read after this call.
    root_->PumpEventScript(&root_->stageScript);
    EXPECT_EQ(root_->encounterInterval, c.counted);
  }
  // An empty label does nothing.
  LoadScript(root_->stageScript, UnrealTimeTableWriter().Label("YES", eventroottest::CountRow(1)));
  // The condition is true, 10 against 10, so the empty first label is the chosen one. The branch
  // must not fall back on the other label, which does exist in the script.
  Run(28, 0, "<", "10", "", "YES");
  EXPECT_EQ(root_->stageScript.RunningCount(), 0);
}

// Commands 4 and 39 both set a flag with sub 3 and clear it with sub 4, and both accept 199 as the
// highest number. The larger ones must be refused even where the flag set itself has room for
// them, and a number too long for 32 bits must not wrap round into the valid range.
TEST_F(PresentationTest, FlagsAboveTheEventRangeOrOutsideTheSetAreIgnored) {
  Run(4, 3, "12");
  EXPECT_TRUE(Flag(12));
  Run(4, 4, "12");
  EXPECT_FALSE(Flag(12));
  Run(39, 3, "199");
  EXPECT_TRUE(Flag(199));
  Run(39, 4, "199");
  EXPECT_FALSE(Flag(199));
  for (const char* number : {"200", "719", "720", "-1", "-2147483648", "99999999999"}) {
    SCOPED_TRACE(number);
    Run(4, 3, number);
    Run(39, 3, number);
  }
  EXPECT_FALSE(Flag(200));
  EXPECT_FALSE(Flag(719));
}

// Unlocks are worked out from the flags as they stand after the change. Command 4 reports them;
// command 39 sets the flag but tells no one.
TEST_F(PresentationTest, SettingAFlagUnlocksTheAchievementsItCompletes) {
  questtest::UnlockRecorder unlocks;
  struct Case {
    const char* what;
    int32_t kind;
    std::vector<int> before;
    int32_t clears;
    std::string flag;
    std::vector<int> unlocked;
  };
  const std::vector<int> story = {2, 4, 5, 6, 11, 12, 14, 15, 16, 20, 21, 22};
  // In the story case flag 4 is set beforehand and 13 is still reported when 23 arrives, so an
  // unlock is told whenever its condition holds, not just on the flag that met it. The order in
  // the list counts too: 13 comes before 5. Flags 80 to 84 need a finished quest as well, which is
  // why the same flags give nothing with a clear count of 0.
  const Case cases[] = {
      {"flag 4", 4, {}, 0, "4", {13}},
      {"the last of 80 to 84 after a clear", 4, {80, 81, 82, 83}, 1, "84", {10}},
      {"80 to 84 before any clear", 4, {80, 81, 82, 83}, 0, "84", {}},
      {"the story's last flag", 4, story, 0, "23", {13, 5}},
      {"a local flag tells no one", 39, {3}, 0, "4", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one flag set, so clear it first; a flag left over could complete a condition
    // by itself.
    for (int flag = 0; flag < 200; ++flag) global_->eventFlags->Set(flag, 0);
    for (int flag : c.before) global_->eventFlags->Set(flag, 1);
    global_->Progress().doriClearCnt = c.clears;
    unlocks.unlocked.clear();
    Run(c.kind, 3, c.flag);
    EXPECT_EQ(unlocks.unlocked, c.unlocked);
  }
}

// Sub 1 loses the quest and sub 0 clears it. Both endings go to the field scene's layer, so the
// second request has to replace the game-over request of the first.
TEST_F(PresentationTest, TheQuestEndsClearedOrLost) {
  AddLayers({{2, kDoriFieldSceneId}});
  Run(25, 1);
  EXPECT_EQ(Layer(2).requestedSceneId, CDoriZemra::kGameOverSceneId);
  EXPECT_EQ(Layer(2).requestInt, 0);
  EXPECT_EQ(root_->questCleared, 0);
  Run(25, 0);
  EXPECT_EQ(root_->questCleared, 1);
  EXPECT_NE(Layer(2).requestedSceneId, CDoriZemra::kGameOverSceneId);
}

TEST_F(PresentationTest, TheCaptionSceneGetsItsTextOrAnEmptyOneWhenTooLong) {
  AddLayers({{2, kDoriFieldSceneId}});
  // The text handed over is three lines: the caption, the number and the choice as 1 or 0. Only
  // the exact spelling "True" gives 1; "true" below gives 0.
  Run(32, 0, "Which way?", "5", "True");
  EXPECT_EQ(Layer(3).requestedSceneId, 78);
  EXPECT_EQ(Layer(3).requestInt, 3);
  EXPECT_STREQ(Layer(3).requestText, "Which way?\n5\n1");
  Run(32, 0, "%s%n", "2", "true");
  EXPECT_STREQ(Layer(3).requestText, "%s%n\n2\n0") << "the row's text is copied, never a format";
  // A caption that does not fit is dropped as a whole. Cutting it would lose the two lines behind
  // it, which the caption scene needs as well.
  Run(32, 0, std::string(260, 'x'), "1", "True");
  EXPECT_STREQ(Layer(3).requestText, "");
}

TEST_F(PresentationTest, TheSaveCounterAndTheStartPositionAddAndSet) {
  int32_t counter = 0;
  // Reads the counter by its byte offset in the progress record. memcpy avoids any demand on
  // alignment.
  const auto read = [&] {
    std::memcpy(&counter, reinterpret_cast<const uint8_t*>(&global_->Progress()) + 2432, sizeof counter);
    return counter;
  };
  // Sub 7 adds and sub 8 takes away: 5 + 7 - 20 is -8, so the counter may fall below zero and is
  // not held at it.
  Run(30, 7, "", "5");
  Run(30, 7, "", "7");
  Run(30, 8, "", "20");
  EXPECT_EQ(read(), -8);

  CMapChip* map = root_->CurrentMap();
  ASSERT_NE(map, nullptr);
  // The tile size stays with the map even when its file is not there.
  map->Load("res/mapdata/missing.smp", 64, 48, CMapChip::kHero, 22, 23);
  const float w = static_cast<float>(map->Extent().tileWidth);
  const float h = static_cast<float>(map->Extent().tileHeight);
  // With a tile size of zero the products below would be zero whatever the command did, and the
  // checks would prove nothing.
  ASSERT_GT(w, 0.0f);
  // Positions are given in tiles and kept in pixels. Sub 9 sets the place to tile (3, 4); sub 10
  // then adds (1, -1) to it, which ends on tile (4, 3).
  Run(34, 9, "3_4");
  EXPECT_EQ(root_->startPos[0], 3.0f * w);
  EXPECT_EQ(root_->startPos[1], 4.0f * h);
  Run(34, 10, "1_-1");
  EXPECT_EQ(root_->startPos[0], 4.0f * w);
  EXPECT_EQ(root_->startPos[1], 3.0f * h);
}

}  // namespace

namespace {

// Stands outside the test because the hook is a lambda without captures and could not reach a
// local list.
std::vector<std::pair<int32_t, int>> g_ghostEvents;

TEST_F(PresentationTest, SettingAStagesMilestoneFlagRecordsItsGhostEvent) {
  g_ghostEvents.clear();
  QuestServiceHooks hooks;
  hooks.addGhostEvent = [](int32_t timeMs, int kind, bool) {
    g_ghostEvents.emplace_back(timeMs, kind);
    return true;
  };
  SetQuestServiceHooks(hooks);
  struct Case {
    int32_t stage;
    int32_t kind;
    const char* flag;
    int ghostEvent;  // 0 none
  };
  // Stage and flag count together: 105 is a milestone on stage 6 but not on stage 7, and 103 on
  // stage 9 but not on stage 6. Unlike the achievements, these are recorded for command 39 as well
  // as for command 4.
  const Case cases[] = {
      {46, 39, "131", 27}, {46, 4, "132", 27}, {46, 4, "133", 0}, {6, 4, "105", 19}, {6, 4, "103", 0},
      {9, 39, "103", 18},  {29, 4, "178", 17}, {7, 4, "105", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " flag " << c.flag);
    g_ghostEvents.clear();
    root_->stageRecord.id = c.stage;
    Run(c.kind, DoriEventCommand::kOn, c.flag);
    if (c.ghostEvent == 0) {
      EXPECT_TRUE(g_ghostEvents.empty());
    } else {
      EXPECT_EQ(g_ghostEvents.size(), 1u);
      // EXPECT on the size does not end the test, so an empty list must not be indexed.
      if (!g_ghostEvents.empty()) {
        EXPECT_EQ(g_ghostEvents[0].second, c.ghostEvent);
      }
    }
  }
  // Clearing a flag is no milestone.
  g_ghostEvents.clear();
  root_->stageRecord.id = 46;
  Run(4, DoriEventCommand::kOff, "131");
  EXPECT_TRUE(g_ghostEvents.empty());
  // The hooks are shared by the whole program; without this, later tests would go on recording
  // into the list.
  SetQuestServiceHooks(QuestServiceHooks{});
}

}  // namespace

namespace {

// The effect looks along its direction from its own tile: 0 up, 1 right, 2 down, 3 left. A marked
// tile met on the way up or down shifts it sideways, at one tile's distance as at three. Tiles 10,
// 12 and 126 lean it right, 11 and 111 left.
TEST_F(PresentationTest, TheProbingEffectLeansHalfATileByTheFirstMarkedTileItMeets) {
  AddLayers({{2, kDoriFieldSceneId}});
  struct Case {
    uint8_t tile;
    int x, y;  // where the marked tile lies; the effect stands on (3, 3)
    const char* direction;
    int lean;  // -1 left, 1 right, 0 none
  };
  const Case cases[] = {
      {10, 3, 1, "0", 1},   {11, 3, 5, "2", -1},  {10, 5, 3, "1", 0},  // a slope only counts up or down
      {26, 5, 3, "1", 0},   {110, 1, 3, "3", 0},  {111, 3, 0, "0", -1}, {126, 3, 4, "2", 1},
      {12, 3, 1, "0", 1},   {10, 3, 1, "4", 0},   // no such direction
  };
  // Where the effect stands on a map without marked tiles. The cases below measure their shift
  // from here, so they need not know how a tile is turned into a position.
  float plain = 0.0f;
  {
    CMapChip* map = root_->CurrentMap();
    ASSERT_TRUE(map->Read(hgtools::TileMapWriter(8, 6).Bytes(), "plain map"));
    EffectClearAll();
    Run(1, 12, "3_3_0", "", "0", "0");
    ASSERT_EQ(EffectSlotAt(0).active, 1);
    plain = EffectSlotAt(0).x;
  }
  float halfTile = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tile " << int(c.tile) << " direction " << c.direction);
    ASSERT_TRUE(root_->CurrentMap()->Read(hgtools::TileMapWriter(8, 6).Set(4, c.x, c.y, c.tile).Bytes(), "map"));
    // Emptying the pool first makes the new effect take slot 0, which is where the test looks for
    // it.
    EffectClearAll();
    Run(1, 12, "3_3_0", "", c.direction, "0");
    ASSERT_EQ(EffectSlotAt(0).active, 1);
    const float shift = EffectSlotAt(0).x - plain;
    if (c.lean == 0) {
      EXPECT_FLOAT_EQ(shift, 0.0f);
    } else {
      EXPECT_EQ(shift > 0.0f ? 1 : -1, c.lean);
      // The first lean sets the size that the later ones must match, whether they go left or
      // right.
      if (halfTile == 0.0f) halfTile = std::abs(shift);
      EXPECT_FLOAT_EQ(std::abs(shift), halfTile);
    }
  }
  EffectClearAll();
}

}  // namespace

namespace {

// A big-font picture is entered in shownPictures when it is shown; LayoutBigFont then sorts the
// entries from left to right and moves the pictures so that their cells form one run around the
// same middle.
TEST_F(PresentationTest, BigFontPicturesAreSetAsOneCentredRunByTheirCells) {
  tablestest::RecordingTextures textures;
  const bool look = LookFlag();
  struct Case {
    bool classic;
    float first, second;
  };
  // Two glyphs drawn 128 wide (twice their cells) standing on 0 and 128:
  // the run spans -64 to 192, and each cell counts twice.
  const Case cases[] = {
      {true, -52.0f, 32.0f},   // advances 60 and 100, leads 36 and 12: start -16
      {false, -48.0f, 22.0f},  // advances 44 and 96, leads 42 and 16: start -6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classic ? "classic" : "new");
    SetLookFlag(c.classic);
    // The second look shows the same pictures again, so start it with an empty list.
    root_->shownPictureCount = 0;
    // Given right to left, laid out left to right.
    Run(7, 2, "bigfont_b.png", "48_0", "0_0_64_64", "64_0_64_64");
    Run(7, 1, "bigfont_a.png", "0_0", "0_0_64_64", "0_0_64_64");
    Run(7, 3, "plain.png", "10_0", "0_0_64_64", "0_0_64_64");
    ASSERT_EQ(root_->shownPictureCount, 2) << "only big-font pictures are listed";
    root_->LayoutBigFont();
    EXPECT_EQ(root_->shownPictures[0].number, 1);
    EXPECT_FLOAT_EQ(root_->FindPicture(1)->Position().x, c.first);
    EXPECT_FLOAT_EQ(root_->FindPicture(2)->Position().x, c.second);
  }
  // Showing a picture again takes its old entry out first.
  Run(7, 1, "bigfont_a.png", "0_0", "0_0_64_64", "0_0_64_64");
  // The count stays at 2. A second entry for the same picture would be laid out as a further glyph
  // and push the run aside.
  EXPECT_EQ(root_->shownPictureCount, 2);
  SetLookFlag(look);
}

}  // namespace

namespace {

// Event pictures shown from sheets and files the texture manager really holds.
class EventPictureTest : public PresentationTest {
 protected:
  CUITex& Picture(int number) { return *dynamic_cast<CUITex*>(root_->FindPicture(number)); }
  // Builds the texture id a picture should carry for a named cell: the slot together with the
  // cell's index in that sheet's catalogue. The sheet must be loaded before this is called.
  int32_t CellId(int slot, const char* name) {
    int index = -1;
    EXPECT_NE(graphics_.FindCatEntry(slot, name, &index), nullptr) << name;
    return MakeSubTextureId(slot, index);
  }
  // An event picture file of that size under the event folder.
  void EventFile(const char* name, uint32_t width, uint32_t height) {
    folder_.Write(std::string("res/texture/yushaTex/Event/") + name, hgtools::ImageWriter(width, height, 0xFF808080u).Png());
  }

  hgtools::ScratchGameFolder folder_;
};

TEST_F(EventPictureTest, ASheetPictureShowsTheCellItsSourceNamesByTheSheetsKind) {
  battletest::LoadSheet(graphics_, folder_, 24, {"0", "128"});         // object band sheet
  battletest::LoadSheet(graphics_, folder_, 57, {"ride00", "ride05"});  // mount sheets
  battletest::LoadSheet(graphics_, folder_, 18, {"64_0a", "64_0b"});    // frame columns
  battletest::LoadSheet(graphics_, folder_, 38, {"0_0", "64_0"});       // town cells
  struct Case {
    int slot;
    const char* source;
    const char* cell;  // null: the sheet lacks the cell the source names
  };
  // The source's corner is turned into a cell name by a rule that depends on the slot. For slot
  // 57, "192_64" gives 2 * 2 + 1 = 5; "288_0" would give 9 and is held at 5; "96_0" gives 1, which
  // this sheet lacks. For slot 18, 96 lies 32 px into the column that starts at 64, so it names
  // that column's "b" half.
  const Case cases[] = {
      {24, "0_128_64_64", "128"},     // bands by their top
      {57, "192_64_32_32", "ride05"}, // (192 / 96) squared + 64 / 64
      {57, "288_0_32_32", "ride05"},  // never past the sixth sheet
      {57, "96_0_32_32", nullptr},    // ride01 is not there
      {18, "96_0_32_32", "64_0b"},    // the odd half of the second column
      {18, "64_32_32_32", nullptr},
      {38, "64_0_64_64", "64_0"},     // cells by column and row
      {38, "64_64_64_64", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " source " << c.source);
    // The same picture is used for each case, so a found cell that follows a missing one also
    // shows that the black colour is taken off again.
    Run(7, 2, "battle" + std::to_string(c.slot) + ".png", "0_0", "0_0_32_32", c.source);
    if (c.cell != nullptr) {
      EXPECT_EQ(Picture(2).TextureId(), CellId(c.slot, c.cell));
      EXPECT_NE(PacketOf(2).colour[0], 0xFF000000u);
    } else {
      EXPECT_EQ(Picture(2).TextureId(), -1);
      EXPECT_EQ(PacketOf(2).colour[0], 0xFF000000u) << "a missing cell shows black";
    }
  }
  // A single number names no cell: the sheet is shown as found.
  Run(7, 2, "battle24.png", "0_0", "0_0_32_32", "128");
  // The bit marks a texture made of cells, and here it comes without a cell chosen.
  EXPECT_EQ(Picture(2).TextureId(), 24 | kSubTextureBit);
  EXPECT_EQ(root_->eventPictureSlot, 0) << "sheets loaded already take no event slot";
}

// The pack takes the first event slot, 79. Of the source "0_3_8_8" the second number picks the
// entry named "3"; the entry "0" stays unbuilt, since nothing has asked for it.
TEST_F(EventPictureTest, AnEventPackShowsTheCellOfItsSecondNumberBuiltOnDemand) {
  hgtools::ContainerWriter pack;
  for (const char* name : {"0", "3"}) pack.Add(name, "png", hgtools::ImageWriter(4, 4, 0xFF808080u).Png());
  folder_.Write("res/texture/yushaTex/Event/story.bin", pack.Bytes());
  Run(7, 1, "story.bin", "0_0", "0_0_8_8", "0_3_8_8");
  EXPECT_EQ(Picture(1).TextureId(), CellId(79, "3"));
  EXPECT_TRUE(battletest::IsBuilt(graphics_, 79, "3"));
  EXPECT_FALSE(battletest::IsBuilt(graphics_, 79, "0"));
}

TEST_F(EventPictureTest, PicturesByRectanglesArePlacedByTheRuleOfTheirSheet) {
  EventFile("event.png", 16, 16);
  EventFile("screen.png", 1280, 720);
  battletest::LoadSheet(graphics_, folder_, 38, {"64_0"});
  battletest::LoadSheet(graphics_, folder_, 18, {"64_0b"});
  battletest::LoadSheet(graphics_, folder_, 24, {"128"});
  struct Case {
    const char* what;
    std::string name, place, drawn, source;
    TexRect dest, src;
    float x, y;
  };
  // The place (30, 60) divided by 0.375 is (80, 160). A picture standing on its foot is moved left
  // by half its drawn width and up by its drawn height: 64 by 32 gives (80 - 32, 160 - 32) = (48,
  // 128), and the 32 by 32 cell gives (64, 128). The column half and the band keep (80, 160) as
  // their position, and the full-screen picture ignores the place.
  const Case cases[] = {
      // Sizes doubled, standing on its foot at (30, 60) / 0.375.
      {"event picture", "event.png", "30_60", "3_6_32_16", "0_0_32_16", {8, 16, 64, 32}, {0, 0, 32, 16}, 48, 128},
      {"full screen", "screen.png", "30_60", "0_0_640_360", "0_0_1280_720", {0, 0, 1280, 720}, {0, 0, 1280, 720}, 0, 0},
      // The cell "64_0" starts 64 px into the sheet: its source starts at its corner.
      {"named cell", "battle38.png", "30_60", "0_0_16_16", "64_0_16_16", {0, 0, 32, 32}, {0, 0, 16, 16}, 64, 128},
      // The odd half of the column; the rectangles otherwise as given.
      {"column half", "battle18.png", "30_60", "0_0_32_32", "96_0_32_32", {0, 0, 32, 32}, {32, 0, 32, 32}, 80, 160},
      // A band not built yet: the band's size, the rectangle scaled to the screen.
      {"band", "battle24.png", "30_60", "3_6_48_64", "0_128_240_64", {8, 16, 128, 180}, {0, 0, 640, 172}, 80, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(7, 3, c.name, c.place, c.drawn, c.source);
    const CUITex& picture = Picture(3);
    EXPECT_NE(picture.TextureId(), -1);
    EXPECT_FLOAT_EQ(picture.Dest().x, c.dest.x);
    EXPECT_FLOAT_EQ(picture.Dest().y, c.dest.y);
    EXPECT_FLOAT_EQ(picture.Dest().width, c.dest.width);
    EXPECT_FLOAT_EQ(picture.Dest().height, c.dest.height);
    EXPECT_FLOAT_EQ(picture.Src().x, c.src.x);
    EXPECT_FLOAT_EQ(picture.Src().y, c.src.y);
    EXPECT_FLOAT_EQ(picture.Src().width, c.src.width);
    EXPECT_FLOAT_EQ(picture.Src().height, c.src.height);
    EXPECT_FLOAT_EQ(picture.Position().x, c.x);
    EXPECT_FLOAT_EQ(picture.Position().y, c.y);
  }
}

TEST_F(EventPictureTest, FigureSheetsTakeTheNewLookRuleOnlyInTheNewLook) {
  battletest::LoadSheet(graphics_, folder_, 34, {"0"});
  const bool look = LookFlag();
  struct Case {
    bool classic;
    TexRect src;
  };
  // The same source rectangle is read in two ways. The new look takes it from row 344 - 32 - 172 =
  // 140 and 1280 wide; the classic look takes it from the top and 640 wide.
  const Case cases[] = {
      {false, {0, 344 - 32 - 172, 1280, 172}},  // columns widened, rows on the 344-px sheet
      {true, {0, 0, 640, 172}},                 // as a band
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classic ? "classic" : "new");
    SetLookFlag(c.classic);
    Run(7, 3, "battle34.png", "0_0", "0_0_48_64", "0_0_240_32");
    EXPECT_FLOAT_EQ(Picture(3).Src().y, c.src.y);
    EXPECT_FLOAT_EQ(Picture(3).Src().width, c.src.width);
    EXPECT_FLOAT_EQ(Picture(3).Src().height, c.src.height);
  }
  // The look is a global setting, so the value found at the start is put back for the tests that
  // follow.
  SetLookFlag(look);
}

TEST_F(EventPictureTest, APictureTakesTheTimesTintWithItsOwnAlpha) {
  EventFile("event.png", 16, 16);
  root_->QuestTimer().SetRemain(9000);
  // The expected tint is worked out from the timer's own reading and not from the 9000 set above,
  // so both sides use the same time. The check below makes sure it is not white, for then a
  // picture without a tint would pass as well.
  const uint32_t tint = GetTimeColor(root_->QuestTimer().GetRemain(), kTimeColorPale);
  ASSERT_NE(tint & 0x00FFFFFFu, 0x00FFFFFFu) << "nine seconds left tint the picture";
  Run(7, 5, "event.png", "0_0", "0_0_8_8", "0_0_8_8");
  const uint32_t alpha = PacketOf(5).colour[0] & 0xFF000000u;
  EXPECT_EQ(PacketOf(5).colour[0], alpha | (tint & 0x00FFFFFFu));
  EXPECT_FLOAT_EQ(PacketOf(5).scaleX, 1.0f);
}

TEST_F(EventPictureTest, AnAnimationNamedByTheRowPlaysAndStandsOnItsFrame) {
  CCscvTable anim;
  hgtools::ContainerWriter list;
  list.Add("anim", "",
           hgtools::AnimationTableWriter().Add("Wave", {{.u = 8, .v = 4, .w = 32, .h = 48, .hold = 10}}).Bytes());
  anim.Storage().Assign(list.Bytes());
  ASSERT_TRUE(anim.LoadChecked("anim.dat", kAnimationRowSize, "tagAnimationTable"));
  EventFile("event.png", 16, 16);
  // Loading the file beforehand lets the command find it in slot 5. That makes it a plain picture,
  // which is placed by the animation's frame; one loaded into an event slot is not.
  graphics_.CreateTex(5, "res/texture/yushaTex/Event/event.png");  // a plain slot
  for (int n : {4, 6}) {
    CAnimeSlot* slot = root_->imagePool.Find(Picture(n).Name());
    ASSERT_NE(slot, nullptr);
    // The name "Wave" can only be found once a picture's slot knows the table, so bind it for both
    // pictures before any row is run.
    slot->Bind(&anim, Picture(n).Drawable(), Picture(n).Name());
  }

  // A plain picture stands on the bottom centre of the frame, scaled 2.5 times.
  const TexRect size = Picture(4).Dest();
  Run(7, 4, "event.png", "30_60", "Wave", "2.5");
  CAnimeSlot* slot = root_->imagePool.Find(Picture(4).Name());
  ASSERT_NE(slot->GetAnime(), nullptr);
  EXPECT_STREQ(slot->GetAnime()->name, "Wave");
  // The slot keeps the whole part of 2.5, while the placement below uses the full value.
  EXPECT_EQ(slot->scale, 2);
  EXPECT_EQ(Picture(4).TextureId(), 5);
  EXPECT_FLOAT_EQ(PacketOf(4).scaleX, 1.0f);
  // The frame is 32 by 48 with its offset at (8, 4). Across: 30 + (80 - 8) / 2 is 66, and 66 /
  // 0.375 is 176, less half the picture's width. Down: 60 + 120 - 4 is 176, times 2.5 is 440, less
  // the picture's height.
  EXPECT_FLOAT_EQ(Picture(4).Position().x, (30.0f + (2.5f * 32.0f - 8.0f) / 2.0f) / 0.375f - size.width / 2.0f);
  EXPECT_FLOAT_EQ(Picture(4).Position().y, 2.5f * (60.0f + 2.5f * 48.0f - 4.0f) - size.height);
  // Its moves stand on the same frame.
  Run(15, 4, "30_60_0", "0");
  EXPECT_FLOAT_EQ(root_->pictureTargets[3][0], Picture(4).Position().x);
  EXPECT_FLOAT_EQ(root_->pictureTargets[3][1], Picture(4).Position().y);

  // An event picture keeps the place it was given.
  EventFile("other.png", 16, 16);
  Run(7, 6, "other.png", "30_60", "Wave", "1");
  // Just the division by 0.375 is left here: 30 gives 80 and 60 gives 160, with nothing added for
  // the frame of "Wave".
  EXPECT_FLOAT_EQ(Picture(6).Position().x, 80.0f);
  EXPECT_FLOAT_EQ(Picture(6).Position().y, 160.0f);
  // A text that names no animation is the drawn rectangle.
  Run(7, 6, "other.png", "30_60", "0_0_8_8", "0_0_8_8");
  EXPECT_FLOAT_EQ(Picture(6).Dest().width, 16.0f);
}

}  // namespace

// The caption roll: its length at 60 and 50 frames a second, the cut-scene's stopped layers, the hurry and skip keys, its pictures' texture slots, refused requests and the sample's roll in the running game.
#include "modes/dori/telop/CTelop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "compat/input/ScriptedInput.h"
#include "compat/win32/FileRead.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/LookFlag.h"
#include "platform/input/CWin32Input.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/SceneRequests.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/runtime/tables/TablesTestSupport.h"
#include "tests/support/HeadlessGame.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/TelopWriter.h"
#include "world/chars/DoriPorts.h"

namespace {

using testkeys::kDecideKey;
constexpr int kSkipKey = 13;  // Enter

// Matches a substring in whichever line holds it, so a test can look for a file or type name
// without fixing the full wording of the message.
bool Logged(const hgtools::LogCapture& log, const std::string& text) {
  const std::vector<std::string> lines = log.Lines();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Fixture for the roll tests. The roll itself is built by each test, while the fixture supplies
// layers, drawing, key state and the caption table. Layer 3 is where the tests look for the roll's
// removal request; layers 1 and 2 are the ones a cut-scene stops.
class CTelopTest : public servicestest::GlobalFixture {
 protected:
  CTelopTest() {
    AddDrawing();
    AddLayers({{1, 15}, {2, 32}});
    // The input object is a singleton, so a layout or a held key from an earlier test would
    // otherwise reach this one.
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
  }
  ~CTelopTest() override {
    // Release comes before Update: the update is what makes the input singleton see the keys as
    // up. The dictionary is global as well and is freed here for the same reason.
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
    FreeCscvDictionary();
  }

  // The caption table "Cap" of the global dictionary.
  static void Tables(const hgtools::TelopWriter& rows, const char* name = "Cap") {
    hgtools::ContainerWriter dictionary;
    dictionary.Add(name, "", rows.Bytes());
    GlobalCscv().Assign(dictionary.Bytes());
  }
  static hgtools::TelopWriter Lines(int count) {
    hgtools::TelopWriter rows;
    for (int i = 0; i < count; ++i) rows.Line("line " + std::to_string(i));
    return rows;
  }
  // The list is the complete set of held keys, not an addition, because all keys are released
  // first; an empty list therefore means "let go". The closing Update must come before
  // telop.Update(), which otherwise still sees the previous keys.
  static void Keys(std::initializer_list<int> held) {
    compat::input::Scripted().ReleaseAllKeys();
    for (int key : held) compat::input::Scripted().SetKey(key, true);
    CWin32Input::Instance().Update();
  }
  CSeqManager& Layer(int index) { return global_->seqManager->Layer(index); }
  // Updates until the roll asks for its own removal; the frames it took.
  int FramesUntilEnd(CTelop& telop, int limit = 100000) {
    // Counting starts at 1, so the result is the number of Update calls made; -1 means the limit
    // ran out. A kSceneEmpty request left over from an earlier roll would end the count at 1, so a
    // caller that loops has to clear it first.
    for (int frame = 1; frame <= limit; ++frame) {
      telop.Update();
      if (Layer(3).requestedSceneId == kSceneEmpty) return frame;
    }
    return -1;
  }
};

// The request text has three lines: table name, N, and 0 for a cut-scene or 1 for an overlay. The
// length is fps * (N + 1) / 60, at least 1. With N = 299 that is 300 frames at 60 and 50 * 300 /
// 60 = 250 at 50; N = -1 gives 0, which is raised to 1.
TEST_F(CTelopTest, ARollLastsFpsTimesNPlusOneOverSixtyFramesAndNeverNone) {
  Tables(Lines(3));
  struct Case {
    int fps;
    const char* text;
    int frames;
  };
  // An authored -1 would make a roll of no frames whose scroll divides by zero.
  const Case cases[] = {{60, "Cap\n299\n1", 300}, {50, "Cap\n299\n1", 250}, {60, "Cap\n-1\n1", 1}, {60, "Cap\n0\n1", 1}};
  for (const Case& c : cases) {
    // Set before Init so that the length is worked out at this rate.
    CurrentGameContext().frameRate = c.fps;
    // Drops the request the previous case ended with; FramesUntilEnd would take it for this roll's
    // own.
    Layer(3).requestedSceneId = 0;
    CTelop telop;
    telop.Init(3, c.text);
    ASSERT_TRUE(telop.IsSetUp()) << c.text;
    EXPECT_EQ(telop.Length(), c.frames) << c.text;
    EXPECT_EQ(FramesUntilEnd(telop), c.frames) << c.text;
    EXPECT_EQ(Layer(3).requestInt, -1);
    EXPECT_TRUE(std::isfinite(telop.ScrollY()));
  }
}

// Five rows of 20 plus 300 make 400. N = 99 at 60 frames a second gives 100 frames, so the roll
// moves 4 a frame on average, from 280 down to -120. The end is compared with a tolerance because
// it is a floating-point result.
TEST_F(CTelopTest, TheRollScrollsItsWholeDistanceOverItsLength) {
  Tables(Lines(5));
  CTelop telop;
  telop.Init(3, "Cap\n99\n1");
  EXPECT_EQ(telop.RowCount(), 5);
  EXPECT_EQ(telop.Distance(), 5 * 20 + 300);
  EXPECT_FLOAT_EQ(telop.ScrollY(), 280.0f);
  FramesUntilEnd(telop);
  EXPECT_NEAR(telop.ScrollY(), 280.0f - 400.0f, 0.01f);
}

TEST_F(CTelopTest, ACutSceneStopsLayersOneAndTwoAndGivesTheirBitsBack) {
  Tables(Lines(2));
  // Layer 2 gets both bits explicitly, so the checks show that the update bit goes while the draw
  // bit stays: the stopped layers remain on screen.
  Layer(2).enableBits = kSeqUpdate | kSeqDraw;
  const uint32_t rootBits = Layer(1).enableBits;
  CTelop telop;
  telop.Init(3, "Cap\n59\n0");
  EXPECT_TRUE(telop.Skippable());
  EXPECT_EQ(Layer(1).enableBits, rootBits & ~uint32_t{kSeqUpdate});
  EXPECT_EQ(Layer(2).enableBits, uint32_t{kSeqDraw});
  // Exit has to restore the saved bits, not merely set the update bit, so both layers are compared
  // with their full earlier values.
  telop.Exit();
  EXPECT_EQ(Layer(1).enableBits, rootBits);
  EXPECT_EQ(Layer(2).enableBits, uint32_t{kSeqUpdate | kSeqDraw});

  // With 1 on the third line the layers keep running, and Exit has nothing to give back.
  CTelop overlay;
  overlay.Init(3, "Cap\n59\n1");
  EXPECT_FALSE(overlay.Skippable());
  EXPECT_EQ(Layer(1).enableBits, rootBits);
  overlay.Exit();
  EXPECT_EQ(Layer(1).enableBits, rootBits);
}

// The expected speed goes from 1 to 53 while decide is held, to 2 once it is let go, and to 106 (2
// * 53) on the skip key. So one press of decide leaves the roll faster even after release.
TEST_F(CTelopTest, DecideHurriesACutSceneAndKeyElevenSkipsItForGood) {
  Tables(Lines(2));
  CTelop telop;
  telop.Init(3, "Cap\n599\n0");
  EXPECT_EQ(telop.Speed(), 1);
  Keys({kDecideKey});
  telop.Update();
  EXPECT_EQ(telop.Speed(), 53);
  Keys({});
  telop.Update();
  EXPECT_EQ(telop.Speed(), 2);
  Keys({kSkipKey});
  telop.Update();
  EXPECT_TRUE(telop.Skipped());
  EXPECT_EQ(telop.Speed(), 106);
  // After the skip, decide is pressed and then released. Neither may bring the speed back to 53 or
  // 2.
  for (auto held : {std::initializer_list<int>{kDecideKey}, std::initializer_list<int>{}}) {
    Keys(held);
    telop.Update();
    EXPECT_EQ(telop.Speed(), 106);
  }
}

TEST_F(CTelopTest, AnOverlayRollIgnoresTheKeys) {
  Tables(Lines(2));
  CTelop telop;
  telop.Init(3, "Cap\n599\n1");
  // Each key is pressed and released with an update in between, so both the press and the release
  // would show in the speed if an overlay listened.
  for (int key : {kDecideKey, kSkipKey}) {
    Keys({key});
    telop.Update();
    Keys({});
    telop.Update();
  }
  EXPECT_EQ(telop.Speed(), 1);
  EXPECT_FALSE(telop.Skipped());
}

TEST_F(CTelopTest, PicturesTakeOnlyTheCaptionSlotsAndGiveThemBack) {
  tablestest::RecordingTextures textures;
  // This texture already sits in slot 95. The roll should use that slot without creating a
  // texture, counting it as loaded or releasing it later.
  textures.slotsByName["shared.png"] = 95;
  hgtools::TelopWriter rows;
  rows.Line("top");
  // Drawn 32 * 1.5 = 48 high, so it lengthens the scroll by 32. The 16-high pictures below add
  // nothing, and the total for seven rows is 140 + 300 + 32 = 472.
  rows.Picture("shared.png", 0, 0, 64, 32, 2.0f, 1.5f);
  // One picture more than there are slots: p0 to p3 take 74 to 77, and p4 finds none left and is
  // named in the log.
  for (int i = 0; i < CTelop::kPictureSlots + 1; ++i) rows.Picture(std::string("p").append(std::to_string(i)).append(".png"), 0, 0, 16, 16);
  Tables(rows);
  hgtools::LogCapture log;
  // Taken before Init, so the comparison after Exit shows whether the roll freed every drawable it
  // made.
  const int liveDrawables = global_->drawMgr->LiveDrawTexCount();
  CTelop telop;
  telop.Init(3, "Cap\n299\n1");
  EXPECT_EQ(telop.PicturesLoaded(), CTelop::kPictureSlots);
  std::vector<std::string> created;
  for (const std::string& call : textures.calls) {
    if (call.rfind("CreateTex", 0) == 0) created.push_back(call);
  }
  ASSERT_EQ(created.size(), size_t{CTelop::kPictureSlots});
  for (int i = 0; i < CTelop::kPictureSlots; ++i) {
    EXPECT_EQ(created[i], "CreateTex " + std::to_string(74 + i) + " res/texture/yushaTex/Event/p" + std::to_string(i) +
                              ".png");
  }
  EXPECT_TRUE(Logged(log, "p4.png"));
  // Each picture adds its drawn height less 16 to the scroll.
  EXPECT_EQ(telop.Distance(), 7 * 20 + 300 + (48 - 16) + 5 * (16 - 16));
  // Indexes are table rows, not picture numbers: row 0 is the text "top" and has no picture, row 1
  // is the shared one.
  ASSERT_NE(telop.PictureOf(1), nullptr);
  EXPECT_EQ(telop.PictureOf(1)->packet.textureId, 95);
  EXPECT_EQ(telop.PictureOf(0), nullptr);
  telop.Draw();

  // Leaves just the calls made by Exit. Slot 95 must not be among them, since the roll did not
  // create that texture.
  textures.calls.clear();
  telop.Exit();
  std::vector<std::string> released;
  for (const std::string& call : textures.calls) released.push_back(call);
  EXPECT_EQ(released, (std::vector<std::string>{"ReleaseSlot 74 names", "ReleaseSlot 75 names",
                                                "ReleaseSlot 76 names", "ReleaseSlot 77 names"}));
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), liveDrawables);
}

// Pictures stand centred on the screen in either layout, in the layout's units.
TEST_F(CTelopTest, APictureIsDrawnCentredOnceItScrollsIntoView) {
  hgtools::TelopWriter rows;
  // Scale 2 makes it 128 by 64 on screen.
  rows.Picture("p.png", 0, 0, 64, 32, 2.0f, 2.0f);
  Tables(rows);
  struct Case {
    bool classic;
    float x;
    float unit;
  };
  // Centring gives (480 - 128) / 2 = 176. The classic layout uses that as it is; the other divides
  // by 0.375, which gives about 469.3.
  for (const Case& c : {Case{false, (480.0f - 128.0f) / 2.0f / 0.375f, 0.375f}, Case{true, (480.0f - 128.0f) / 2.0f, 1.0f}}) {
    SetClassicLook(c.classic);
    global_->SetGameMode(c.classic ? Global::kModeKnight : Global::kModeHero);
    CTelop telop;
    telop.Init(3, "Cap\n99\n1");
    ASSERT_NE(telop.PictureOf(0), nullptr);
    // A reference into the drawable, so later Draw calls show through it; it must not be used
    // after Exit.
    const DrawPacket& packet = telop.PictureOf(0)->packet;
    EXPECT_FLOAT_EQ(packet.width, 128.0f / c.unit);
    telop.Draw();
    EXPECT_EQ(packet.x, 0.0f) << "below the screen at the start";
    // The distance is 20 + 300 + (64 - 16) = 368 over 100 frames, so 40 updates bring y from 280
    // to about 132.8, well inside the view.
    for (int frame = 0; frame < 40; ++frame) telop.Update();
    telop.Draw();
    EXPECT_FLOAT_EQ(packet.x, c.x);
    EXPECT_FLOAT_EQ(packet.y, telop.ScrollY() / c.unit);
    telop.Exit();
  }
}

TEST_F(CTelopTest, ARequestItCannotReadEndsTheSceneOnItsFirstUpdate) {
  Tables(Lines(2));
  hgtools::LogCapture log;
  // Three ways to be refused: an integer other than 3, an empty text, and a second line that is
  // not a number.
  const struct {
    int integer;
    const char* text;
  } cases[] = {{2, "Cap\n299\n1"}, {3, ""}, {3, "Cap\nsoon"}};
  for (const auto& c : cases) {
    Layer(3).requestedSceneId = 0;
    const uint32_t bits = Layer(1).enableBits;
    CTelop telop;
    telop.Init(c.integer, c.text);
    EXPECT_FALSE(telop.IsSetUp()) << c.text;
    // A limit of 1 makes this strict: a roll that has not asked for removal in its first update
    // returns -1.
    EXPECT_EQ(FramesUntilEnd(telop, 1), 1) << c.text;
    // Draw and Exit still get called on a refused roll, and must neither need a table nor change
    // the bits of layer 1.
    telop.Draw();
    telop.Exit();
    EXPECT_EQ(Layer(1).enableBits, bits);
  }
  EXPECT_TRUE(Logged(log, "Cap\nsoon"));
}

// Records of 200 bytes do not match the caption record, so no row is read and the log names the
// expected type. The roll still runs its 29 + 1 = 30 frames, so a scene waiting for its end is not
// held up.
TEST_F(CTelopTest, ATableOfAnotherRecordSizeRollsNoRows) {
  hgtools::TableWriter wrong(200);
  wrong.AddRecord(std::array<uint8_t, 200>{});
  hgtools::ContainerWriter dictionary;
  dictionary.Add("Cap", "", wrong.Bytes());
  GlobalCscv().Assign(dictionary.Bytes());
  hgtools::LogCapture log;
  CTelop telop;
  telop.Init(3, "Cap\n29\n1");
  EXPECT_EQ(telop.RowCount(), 0);
  EXPECT_TRUE(Logged(log, "tagTelopData"));
  EXPECT_EQ(FramesUntilEnd(telop), 30);
}

// The suffix goes in before ".dat", so a name without that extension stays as it is, and so does
// the staff roll. Just the chosen name is checked; no table is supplied here.
TEST_F(CTelopTest, TheRetroLayoutReadsTheRetroTableButNotForTheStaffRoll) {
  SetClassicLook(true);
  global_->SetGameMode(Global::kModePrincess);
  const struct {
    const char* text;
    const char* table;
  } cases[] = {{"Cap.dat\n1\n1", "Cap_Retro.dat"}, {"Staffroll.dat\n1\n1", "Staffroll.dat"}, {"Cap\n1\n1", "Cap"}};
  for (const auto& c : cases) {
    CTelop telop;
    telop.Init(3, c.text);
    EXPECT_TRUE(telop.IsRetro());
    EXPECT_EQ(telop.TableName(), c.table);
  }
  // The classic look is still on, so the change of mode alone brings back the plain table name.
  global_->SetGameMode(Global::kModeHero);
  CTelop hero;
  hero.Init(3, "Cap.dat\n1\n1");
  EXPECT_EQ(hero.TableName(), "Cap.dat");
}

// The sample's first stage: the old key's label rolls the sample caption over the field.
TEST(CTelopInGame, TheSampleOldKeyRollsItsCaptionOverTheField) {
  // Reads finish inside the call instead of on a worker, so the number of frames needed does not
  // depend on thread timing.
  compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::None});
  ASSERT_TRUE(game.Start());
  game.State()->seqManager->Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
  // The request above is served by the layer's own update, so the root exists only after some
  // frames have run.
  game.Frames(2);
  auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  ASSERT_NE(root, nullptr);
  root->StartStageById(0, 0, 0);
  root->StartEventLabel("OLD_KEY");
  CTelop* telop = nullptr;
  // Pumps the script until layer 3 holds a roll, for at most 30 frames. The cast gives null for an
  // empty layer or another scene, which keeps the loop going.
  for (int frame = 0; frame < 30 && telop == nullptr; ++frame) {
    root->PumpEventScript(&root->stageScript);
    game.Frames(1);
    telop = dynamic_cast<CTelop*>(game.State()->seqManager->SceneOf(3));
  }
  ASSERT_NE(telop, nullptr);
  EXPECT_EQ(telop->TableName(), hgtools::kSampleTelopTable);
  EXPECT_EQ(telop->RowCount(), 5);
  EXPECT_EQ(telop->PicturesLoaded(), 1);
  EXPECT_FALSE(telop->Skippable());
  game.Frames(300);
  // The roll has been removed by now, so the check goes by scene id and the telop pointer must not
  // be touched any more.
  EXPECT_FALSE(scenes::LayerHolds(3, CTelop::kSceneId));
  game.Shutdown();
  // Put back after Shutdown, so the game's last reads still run in the mode it started with.
  compat::SetOverlappedMode(compat::OverlappedMode::Worker);
}

}  // namespace

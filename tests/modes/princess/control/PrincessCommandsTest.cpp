// Tests of the princess command tables: flag logic, labels now and after the script, windows, pictures, moves, the feature, HUD messages, the gate, captions and the fast-forward switch.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/control/PrincessCommands.h"
#include "modes/princess/hud/CPrincessHUD.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "runtime/scene/CPostSeq.h"
#include "tests/modes/princess/control/PrincessControlFixture.h"
#include "tools/sample/SamplePrincess.h"

namespace {

using princesscontroltest::FakeWindows;
using princesscontroltest::PrincessControlFixture;

// The battle objects as records of what the commands asked.
class FakeActors : public PrincessScriptActors {
 public:
  // Tests turn these two off to play a battle without the princess or without a feature.
  // PlayerPosition then returns false and HasFeature answers false, and the commands have to cope
  // with that.
  bool hasPlayer = true;
  bool hasFeature = true;
  Vec2 player{100, 50};
  Vec2 feature{300, 200};
  Vec2 camera{240, 135};
  // One walk or move request. The letter is 'p' when it came through PlayerWalkTo and 'f' when it
  // came through FeatureMoveTo, so a test can tell which object a command chose.
  struct Move {
    char who;
    Vec2 target;
    float speed;
  };
  std::vector<Move> moves;
  std::vector<std::string> log;

  // Leaves the caller's vector untouched when there is no player, so a command has to look at the
  // result before it uses the position.
  bool PlayerPosition(Vec2* p) const override {
    if (hasPlayer) *p = player;
    return hasPlayer;
  }
  void PlayerWalkTo(const Vec2& t, float s) override { moves.push_back({'p', t, s}); }
  void StopPlayer() override { log.push_back("stop"); }
  bool HasFeature() const override { return hasFeature; }
  Vec2 FeaturePosition() const override { return feature; }
  void FeatureMoveTo(const Vec2& t, float s) override { moves.push_back({'f', t, s}); }
  void FeatureSetActive(bool on) override { log.push_back(on ? "active on" : "active off"); }
  // Logged as whole thousandths of the angle, which makes it comparable as text: a quarter turn in
  // radians, 1.5708, becomes "angle 1571".
  void FeatureSetAngle(float r) override { log.push_back("angle " + std::to_string(std::lround(r * 1000))); }
  void FeatureTrigger() override { log.push_back("trigger"); }
  // The position and the mode are logged one by one, the last three values as one rounded sum, so
  // 1, 2 and 3 show up as 6.
  void FeatureSetup(const Vec2& p, int32_t mode, float a, float b, float c) override {
    log.push_back("setup " + std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)) + " " +
                  std::to_string(mode) + " " + std::to_string(std::lround(a + b + c)));
  }
  void GateRun(bool on, int32_t interval) override {
    log.push_back(std::string(on ? "gate on " : "gate off ") + std::to_string(interval));
  }
  Vec2 CameraCentre() const override { return camera; }
};

// Registers its actors through a global pointer for the length of one test. The constructor body
// runs once actors_ exists and the destructor body before it is gone, so the pointer is never left
// aimed at a dead object.
class CommandsTest : public PrincessControlFixture {
 protected:
  CommandsTest() { SetPrincessScriptActors(&actors_); }
  ~CommandsTest() override { SetPrincessScriptActors(nullptr); }

  // Runs one command from the given table.
  void Run(const PrincessCommandTable& table, int32_t command, int32_t param, std::array<const char*, 4> texts = {}) {
    // Hands the command straight to Dispatch, without a script row or a frame, so a test sees the
    // handler's effect at once.
    PrincessCmdArgs args;
    args.command = command;
    args.param = param;
    // A test may give fewer than four texts. The rest of the array is then null, and it is turned
    // into empty strings here so that the handlers get four readable strings.
    for (int i = 0; i < 4; ++i) args.text[i] = texts[i] != nullptr ? texts[i] : "";
    Set().Dispatch(&table, args);
  }
  // Script and List differ in the table alone. The same number finds the same handler in both,
  // except for the label commands 10, 11 and 35, as the table comparison further down checks.
  void Script(int32_t command, int32_t param, std::array<const char*, 4> texts = {}) {
    Run(PrincessScriptCommands(), command, param, texts);
  }
  void List(int32_t command, int32_t param, std::array<const char*, 4> texts = {}) {
    Run(PrincessListCommands(), command, param, texts);
  }
  CSeqManager& Layer(int n) { return global_->seqManager->Layer(n); }

  FakeActors actors_;
};

// Flag 10 is the destination throughout, 11 and 12 are the sources. An out-of-range source reads
// as clear: "not 300" sets flag 10, "300 and not 12" clears it, and "not 300 and 12" comes out as
// flag 12 itself.
TEST_F(CommandsTest, FlagCommandsCombineTheirSourcesAndWriteOnlyRealFlags) {
  struct Case {
    const char* name;
    int32_t command;
    const char* t1;
    const char* t2;
    const char* t3;
    std::vector<int> preset;
    bool destination;  // flag 10 afterwards
  };
  const Case cases[] = {
      {"on", 2, "10", "", "", {}, true},
      {"off", 3, "10", "", "", {10}, false},
      {"not of a clear flag", 4, "10", "11", "", {}, true},
      {"not of a set flag", 4, "10", "11", "", {10, 11}, false},
      {"not of an out-of-range source sets", 4, "10", "300", "", {}, true},
      {"and", 5, "10", "11", "12", {11, 12}, true},
      {"and with one clear", 5, "10", "11", "12", {10, 11}, false},
      {"or", 6, "10", "11", "12", {12}, true},
      {"xor of two set", 7, "10", "11", "12", {10, 11, 12}, false},
      {"xor of one set", 7, "10", "11", "12", {11}, true},
      {"and-not", 8, "10", "11", "12", {11}, true},
      {"and-not with the second set", 8, "10", "11", "12", {11, 12}, false},
      {"and-not of an out-of-range first source clears", 8, "10", "300", "12", {10, 12}, false},
      {"not-and", 9, "10", "11", "12", {12}, true},
      {"not-and with an out-of-range first source copies the second", 9, "10", "300", "12", {12}, true},
      {"not-and copying a clear flag", 9, "10", "300", "12", {10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from clear flags plus its preset. Where the preset holds flag 10 and the
    // case expects false, the command has to clear the flag; leaving it alone would fail the case.
    ClearPrincessFlags(true);
    for (int f : c.preset) SetPrincessFlag(f, true);
    Script(c.command, 0, {c.t1, c.t2, c.t3, ""});
    EXPECT_EQ(TestPrincessFlag(10), c.destination);
  }
}

// Real flags run from 0 to 255, so 256 is the first number past the end. The scan over the whole
// range also catches a write that lands on a wrong flag, not just a missing refusal.
TEST_F(CommandsTest, AFlagCommandWithNoRealDestinationWritesNothing) {
  for (const char* destination : {"-1", "300", "256"}) {
    SCOPED_TRACE(destination);
    ClearPrincessFlags(true);
    Script(2, 0, {destination});
    for (int f = 0; f < 256; ++f) ASSERT_FALSE(TestPrincessFlag(f)) << f;
  }
}

// The list table starts a label at once, the script table leaves it pending until the running
// script has ended. Command 11 reads a flag number and two labels, the first for a set flag and
// the second for a clear one. Command 35 uses the answered column as an index into its four texts,
// so column 1 of A, No, C, D gives "No".
TEST_F(CommandsTest, LabelCommandsStartNowFromAListAndAfterTheScriptFromAScript) {
  hgtools::UnrealTimeTableWriter stage;
  stage.Label("Yes").Row(princesscontroltest::Cmd(0));
  stage.Label("No").Row(princesscontroltest::Cmd(0));
  AttachScripts(stage, hgtools::UnrealTimeTableWriter().Label("Common").Row(princesscontroltest::Cmd(0)));
  ClearPrincessFlags(true);
  struct Case {
    const char* name;
    bool fromList;
    int32_t command;
    std::array<const char*, 4> texts;
    int32_t choice;
    bool flag;
    const char* label;  // the label started (list) or made pending (script); "" none
  };
  const Case cases[] = {
      {"list jump", true, 10, {"No"}, -1, false, "No"},
      {"script jump", false, 10, {"No"}, -1, false, "No"},
      {"list jump on a set flag", true, 11, {"20", "Yes", "No"}, -1, true, "Yes"},
      {"script jump on a clear flag", false, 11, {"20", "Yes", "No"}, -1, false, "No"},
      {"list jump by choice 1", true, 35, {"A", "No", "C", "D"}, 1, false, "No"},
      {"script jump by choice 3", false, 35, {"A", "B", "C", "Yes"}, 3, false, "Yes"},
      {"no answer starts nothing", true, 35, {"Yes", "No", "C", "D"}, -1, false, ""},
      {"an answer past four starts nothing", false, 35, {"Yes", "No", "C", "D"}, 4, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case begins with nothing running and nothing pending. With done set to true
    // beforehand, a started label shows as done turning false, and Slot(0) then holds the label
    // this case started.
    Root().stageScript->StopAll();
    Set().stage.done = true;
    Set().SetPendingLabel("");
    Set().choiceColumn = c.choice;
    SetPrincessFlag(20, c.flag);
    if (c.fromList) {
      List(c.command, 0, c.texts);
      // An empty expected label means that nothing may start, so done must stay true for the
      // answer -1, which stands for no choice made.
      EXPECT_EQ(!Set().stage.done, c.label[0] != '\0');
      if (c.label[0] != '\0') {
        EXPECT_STREQ(Root().stageScript->Slot(0)->labelName, c.label);
      }
    } else {
      Script(c.command, 0, c.texts);
      EXPECT_TRUE(Set().stage.done) << "a script's jump waits for the script to end";
      EXPECT_STREQ(Set().PendingLabel(), c.label);
    }
  }
}

// The first text is the slot, 1 to 5, and the second holds x, y, width and height joined by
// underscores. Parameter 1 opens and 0 closes.
TEST_F(CommandsTest, MessageWindowsOpenOncePerSlotTakeTheirTextsAndClose) {
  Script(12, 1, {"2", "10_20_300_40"});
  FakeWindows::Record* window = FakeWindows::Of(Set().MessageWindow(2));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->design, "PrincessMsgWin02");
  EXPECT_EQ(window->position.x, 10.0f);
  EXPECT_EQ(window->position.y, 20.0f);
  EXPECT_EQ(window->width, 300.0f);
  EXPECT_EQ(window->height, 40.0f);
  Script(12, 1, {"2", "99_99_1_1"});
  EXPECT_EQ(window->position.x, 10.0f) << "an open slot stays where it is";
  EXPECT_EQ(windows_.opened.size(), 1u);
  // The three texts after the slot go to the nodes font1 to font3 in order, so the slot number
  // itself is not written into the window.
  Script(13, 0, {"2", "one", "two", "three"});
  EXPECT_EQ(window->texts["font1"], "one");
  EXPECT_EQ(window->texts["font3"], "three");
  // Both commands are tried on each bad slot, one just below the range, one just above, one
  // negative and one that is no number. The count of opened records must stay at the one window
  // from before.
  for (const char* slot : {"0", "6", "-1", "x"}) {
    Script(12, 1, {slot, "0_0_1_1"});
    Script(13, 0, {slot, "a"});
  }
  EXPECT_EQ(windows_.opened.size(), 1u) << "slots outside 1-5 do nothing";
  Script(12, 0, {"2"});
  EXPECT_EQ(Set().MessageWindow(2), nullptr);
  // The fake notes each Close call by design name, so this list shows both that the right design
  // was closed and, after the second try, that no further call was made.
  EXPECT_EQ(windows_.closed, (std::vector<std::string>{"PrincessMsgWin02"}));
  Script(12, 0, {"2"});
  EXPECT_EQ(windows_.closed.size(), 1u) << "closing a closed slot does nothing";
}

TEST_F(CommandsTest, NamedWindowsAreRememberedAndBecomeTheChoice) {
  // Column00 lies at y 8, and that is the height the cursor has to take once this window becomes
  // the choice with column 0.
  windows_.designs["Menu"] = {{"Title", {}}, {"Column00", {4, 8}}, {"Cursor", {}}, {"CursorImage", {}}};
  Script(18, 1, {"Menu", "30_40_5"});
  FakeWindows::Record* menu = FakeWindows::Of(Set().NamedWindow("Menu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->position.x, 30.0f);
  // The fake knows no design of this name and returns null from Open, which the command must not
  // store under the name.
  Script(18, 1, {"Missing", "0_0_0"});
  EXPECT_EQ(Set().NamedWindow("Missing"), nullptr) << "a design that cannot open is not remembered";
  // Of these three writes just the first can land. The second names a node the window lacks, so
  // the fake refuses it, and the third names a window that was never opened.
  Script(19, 0, {"Menu", "Title", "Hello"});
  Script(19, 0, {"Menu", "NoNode", "Ignored"});
  Script(19, 0, {"Other", "Title", "Ignored"});
  EXPECT_EQ(menu->texts, (std::map<std::string, std::string>{{"Title", "Hello"}}));
  Script(34, 0, {"Menu", "0"});
  EXPECT_EQ(Set().choiceWindow, menu);
  EXPECT_EQ(Set().choiceColumn, 0);
  EXPECT_EQ(menu->nodes["Cursor"].y, 8.0f);
  // A window that is not open clears the choice window, yet the column is still taken over: 2
  // here, in place of the 0 set before.
  Script(34, 0, {"Other", "2"});
  EXPECT_EQ(Set().choiceWindow, nullptr);
  EXPECT_EQ(Set().choiceColumn, 2);
  Script(18, 0, {"Menu"});
  EXPECT_EQ(Set().NamedWindow("Menu"), nullptr);
  // The record can still be read after the close, because the fake keeps closed windows in its
  // list and merely marks them.
  EXPECT_FALSE(menu->open);
}

// One slot is followed through its life: spawn, move, redraw, replacement and end. The parameter
// is the slot number, and the picture pointer taken at the start is used to watch what later
// commands do to the same object.
TEST_F(CommandsTest, PicturesAreSpawnedMovedRedrawnAndEndedBySlot) {
  CPrincessEffectSet effects;
  Script(14, 3, {"", "50_60", "0_0_16_32", "0_0_32_32"});
  PrincessEffect* picture = Set().EventObject(3);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->z, 30.0f);
  EXPECT_NE(picture->flags & PrincessSprite::kScripted, 0);
  EXPECT_EQ(picture->x, 50.0f);

  Script(17, 3, {"150_60", "0"});
  Frame();
  EXPECT_EQ(picture->x, 150.0f) << "no frames: one step";
  // From x 150 to 50 in four frames is 25 a frame, so two frames bring the picture to 100. The
  // tolerance allows for rounding in the steps.
  Script(17, 3, {"50_60", "4"});
  Frame();
  Frame();
  EXPECT_NEAR(picture->x, 100.0f, 1e-3f) << "half way after half the frames";

  // A source of 8 by 16 on a square target needs twice the stretch across as it does down, hence 8
  // against 4.
  Script(29, 3, {"", "0_0_8_16", "0_0_32_32"});
  EXPECT_EQ(picture->pictureScaleX, 8.0f);
  EXPECT_EQ(picture->pictureScaleY, 4.0f);
  // A width of 0 cannot be divided by. Both scales become 0 then, the vertical one too, although
  // its own height of 16 would have been usable.
  Script(29, 3, {"", "0_0_0_16", "0_0_32_32"});
  EXPECT_EQ(picture->pictureScaleX, 0.0f);
  EXPECT_EQ(picture->pictureScaleY, 0.0f);

  // The old picture is marked as ended, not destroyed on the spot, so the earlier pointer can
  // still be read to see the mark.
  Script(14, 3, {"", "0_0", "0_0_16_16", "0_0_16_16"});
  EXPECT_NE(picture->flags & PrincessSprite::kEnded, 0) << "a new picture ends the slot's old one";
  PrincessEffect* second = Set().EventObject(3);
  ASSERT_NE(second, nullptr);
  Script(15, 3);
  EXPECT_NE(second->flags & PrincessSprite::kEnded, 0);
  EXPECT_EQ(Set().EventObject(3), nullptr);
  for (int32_t slot : {0, 9, -1}) {
    Script(14, slot, {"", "0_0", "0_0_1_1", "0_0_1_1"});
    EXPECT_EQ(Set().EventObject(slot), nullptr);
  }
  // Nothing was ever put in slot 4, so these three handlers must get by without a picture. The
  // test has no expectation here beyond running through.
  Script(15, 4);
  Script(16, 4, {"255_0_0_255", "10"});
  Script(17, 4, {"1_1", "1"});  // empty slots: nothing
}

// Command 22 adds its offset to the camera centre, command 31 to the mover's own place: (240, 135)
// plus (10, -5) is (250, 130), and the feature at (300, 200) moved by (0, -20) goes to (300, 180).
// Speeds are raised to at least 0.1, which covers 0 and the negative -4 alike.
TEST_F(CommandsTest, MovesAimAtTheCameraOrTheMoverAndNeverCrawlBelowATenth) {
  struct Case {
    const char* name;
    int32_t command;
    int32_t param;
    const char* offset;
    const char* speed;
    char who;
    Vec2 target;
    float movedSpeed;
  };
  const Case cases[] = {
      {"princess to the camera", 22, 0, "10_-5", "2", 'p', {250, 130}, 2.0f},
      {"speed 0 moves at a tenth", 22, 0, "0_0", "0", 'p', {240, 135}, 0.1f},
      {"feature to the camera", 22, 1, "-40_0", "3.5", 'f', {200, 135}, 3.5f},
      {"princess by an offset", 31, 0, "5_5", "1", 'p', {105, 55}, 1.0f},
      {"feature by an offset", 31, 1, "0_-20", "-4", 'f', {300, 180}, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    actors_.moves.clear();
    Script(c.command, c.param, {c.offset, c.speed});
    ASSERT_EQ(actors_.moves.size(), 1u);
    EXPECT_EQ(actors_.moves[0].who, c.who);
    EXPECT_EQ(actors_.moves[0].target.x, c.target.x);
    EXPECT_EQ(actors_.moves[0].target.y, c.target.y);
    EXPECT_FLOAT_EQ(actors_.moves[0].speed, c.movedSpeed);
  }
  actors_.moves.clear();
  // Parameter 2 is tried while both movers are still there, so it is the parameter alone that
  // stops it. The later calls name a real mover that is missing. For command 22 that matters
  // although its target comes from the camera and needs no position of hers.
  Script(22, 2, {"0_0", "1"});
  actors_.hasFeature = false;
  actors_.hasPlayer = false;
  Script(31, 1, {"0_0", "1"});
  Script(22, 0, {"0_0", "1"});
  EXPECT_TRUE(actors_.moves.empty()) << "another mover, or none there, moves nothing";
}

TEST_F(CommandsTest, FeatureGateAndStopCommandsReachTheirObjects) {
  Script(24, 1);
  Script(24, 0);
  // The command text is in degrees and the actors get radians, so 90 must arrive as half of pi,
  // logged as 1571.
  Script(25, 0, {"90"});
  Script(26, 0);
  Script(30, 2, {"7_8", "1", "2", "3"});
  Script(28, 1, {"45"});
  Script(28, 0, {"0"});
  Script(33, 0);
  EXPECT_EQ(actors_.log, (std::vector<std::string>{"active on", "active off",
                                                   "angle " + std::to_string(std::lround(std::numbers::pi * 500)),
                                                   "trigger", "setup 7,8 2 6", "gate on 45", "gate off 0", "stop"}));
  actors_.log.clear();
  actors_.hasFeature = false;
  Script(24, 1);
  Script(26, 0);
  EXPECT_TRUE(actors_.log.empty()) << "feature commands without a feature do nothing";
}

TEST_F(CommandsTest, HudMessagesQueueAndClear) {
  CPrincessHUD hud;
  // The commands find the HUD through the root's registry, so the test stops here if this object
  // has not been entered there.
  ASSERT_EQ(Root().registry.hud, &hud);
  Script(27, 1, {"90", "Knights are coming"});
  // The temporary string lives until the end of this statement, long enough for the call. Of its
  // 100 characters the message keeps 63.
  Script(27, 1, {"30", std::string(100, 'k').c_str()});
  ASSERT_EQ(hud.QueuedMessages(), 2u);
  EXPECT_STREQ(hud.messages[0].text, "Knights are coming");
  EXPECT_EQ(hud.messages[0].frames, 90);
  EXPECT_EQ(std::string(hud.messages[1].text).size(), 63u);
  // Parameter 1 queues and 0 clears. Any text given with 2 is dropped, and the two messages
  // already waiting stay.
  Script(27, 2, {"1", "ignored"});
  EXPECT_EQ(hud.QueuedMessages(), 2u);
  Script(27, 0);
  EXPECT_EQ(hud.QueuedMessages(), 0u);
}

// The request is three lines of text for the scene on layer 3: file, frames, and 1 or 0 for
// keeping. The comparison minds the case, so "true" gives 0 just as an empty text does.
TEST_F(CommandsTest, TheCaptionRequestCarriesItsFileFramesAndOnlyAnExactTrue) {
  struct Case {
    const char* keep;
    const char* request;
  };
  const Case cases[] = {{"True", "Telop_A.dat\n120\n1"}, {"true", "Telop_A.dat\n120\n0"}, {"", "Telop_A.dat\n120\n0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep);
    Script(32, 0, {"Telop_A.dat", "120", c.keep});
    EXPECT_EQ(Layer(3).requestedSceneId, 78);
    EXPECT_EQ(Layer(3).requestInt, 3);
    EXPECT_STREQ(Layer(3).requestText, c.request);
    EXPECT_EQ(Layer(4).requestedSceneId, 1);
  }
  // The name alone is 300 characters. A request cut to fit would lose the frame and keep lines
  // that follow the name, and the scene gets an empty one instead.
  const std::string longName(300, 'n');
  Script(32, 0, {longName.c_str(), "1", "True"});
  EXPECT_STREQ(Layer(3).requestText, "") << "a request too long for the scene is sent empty";
}

TEST_F(CommandsTest, FadesRunSixtyFramesEachWay) {
  // Parameter 0 starts the fade out and 1 the fade in. The text holds the four colour values.
  Script(23, 0, {"0_0_0_255"});
  ASSERT_NE(CPostSeq::Current(), nullptr);
  EXPECT_EQ(CPostSeq::Current()->fadeType, CPostSeq::kFadeOut);
  EXPECT_EQ(CPostSeq::Current()->fadeLength, 61) << "sixty frames by the fade layer's rule at 60 frames a second";
  Script(23, 1, {"0_0_0_255"});
  EXPECT_EQ(CPostSeq::Current()->fadeType, CPostSeq::kFadeIn);
  Script(23, 5, {"255_255_255_255"});
  EXPECT_EQ(CPostSeq::Current()->fadeType, CPostSeq::kFadeIn) << "another parameter fades nothing";
}

TEST_F(CommandsTest, ResumeEndsFastForwardAndTheNopsDoNothing) {
  Set().SetFastForward(true);
  // These are given a parameter and texts as a real row would have, to show that they ignore them
  // and leave the fast-forward alone.
  for (int32_t nop : {0, 1, 21}) Script(nop, 1, {"1", "2", "3", "4"});
  EXPECT_TRUE(Set().fastForward);
  Script(36, 0);
  EXPECT_FALSE(Set().fastForward);
  EXPECT_EQ(PrincessListCommands()[36], PrincessScriptCommands()[36]);
  // Compares the two tables entry by entry. A new command that has to act differently in a list
  // and in a script must be added to this exception, or the loop fails at its number.
  for (int i = 0; i < kPrincessCommandCount; ++i) {
    const bool labelCommand = i == 10 || i == 11 || i == 35;
    EXPECT_EQ(PrincessListCommands()[i] == PrincessScriptCommands()[i], !labelCommand) << i;
  }
}

// The sample's label of every command, run as the game runs it: each row
// reaches its handler, the choice it opens answers column 0, and that answer
// sends the script on to the ending.
TEST_F(CommandsTest, TheSampleLabelOfEveryCommandRunsToTheEndingItsChoiceNames) {
  // The choice window the sample opens, with two columns to pick from and the cursor nodes. A
  // design missing here would make Open return null.
  windows_.designs["PrincessMsgQ"] = {
      {"NULL", {0, 0}}, {"Column00", {0, 10}}, {"Column01", {0, 20}}, {"Cursor", {}}, {"CursorImage", {}}};
  eventtest::Provide(Root().commonScript->Table(), hgtools::SamplePrincessCommonScript());
  Root().commonScript->Load("events.dat");
  // Only the common runner gets a script, and StartScriptLabel has to find the label there, which
  // the assertion on done confirms.
  Set().common.script = Root().commonScript.get();
  Set().StartScriptLabel("AllCommands");
  ASSERT_FALSE(Set().common.done);
  // No key is held in any of these frames, so the script must reach its end without a press. The
  // limit of 600 keeps a script that hangs from blocking the test run.
  for (int frame = 0; frame < 600 && !Set().common.done; ++frame) Frame();
  EXPECT_TRUE(Set().common.done);
  EXPECT_EQ(Set().choiceColumn, 0);
  EXPECT_EQ(Set().EventObject(2), nullptr) << "its picture was hidden again";
  EXPECT_EQ(Set().MessageWindow(2), nullptr) << "its message window was closed again";
  EXPECT_FALSE(Set().fastForward);
  ASSERT_GE(actors_.moves.size(), 2u) << "both moves reached the princess";
  EXPECT_EQ(actors_.log.back(), "stop");
}

}  // namespace

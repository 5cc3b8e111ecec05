// The debug keys, the typed console and its commands: the edge detector, line splitting and editing, help, exit, addhero, and the setting that gates them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "devtools/CWin32CheatSystem.h"
#include "devtools/CWin32DebugSystem.h"
#include "devtools/menu/CDebugMenu.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Font.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/devtools/console/DevToolsGame.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/QuestEntry.h"
#include "world/chars/CCharDori.h"

namespace debugconsoletest {

using devtoolsgame::DebugSystem;
using devtoolsgame::DevToolsSetting;
using devtoolsgame::Enter;
using devtoolsgame::LayerScene;
using devtoolsgame::NewestRingLine;
using devtoolsgame::Press;
using devtoolsgame::RingSince;
namespace vk = compat::input;

// Tests the debug keys and the typed console at three levels: the key detector, line splitter and
// command dispatch called directly, then a headless game with the developer setting on, then one
// with it off. In the game, keys and text go in through its input and take effect as frames run.
// Commands answer by writing lines into the font's ring, so tests note NextRingIndex() beforehand
// and compare what was added, or look at the newest line. Effects on the game itself are read from
// its scenes and heroes.
TEST(DebugKey, ReportsOnlyTheStepFromUpToPressed) {
  struct Case {
    const char* what;
    std::vector<bool> down;      // the key, frame by frame
    std::vector<bool> reported;  // the fresh presses expected
  } cases[] = {
      {"held for many frames", {true, true, true, true}, {true, false, false, false}},
      {"pressed again on the frame after its release", {true, false, true}, {true, false, false}},
      {"pressed again after a frame up", {true, false, false, true}, {true, false, false, true}},
      {"released from held, then pressed", {true, true, false, false, true}, {true, false, false, false, true}},
      {"never down", {false, false}, {false, false}},
  };
  for (const Case& c : cases) {
    // The caller keeps the state between frames. A key must be up for two frames before it can
    // report again: down, up, down reports only the first press, while down, up, up, down reports
    // both.
    int32_t state = CWin32DebugSystem::kDebugKeyUp;
    for (size_t frame = 0; frame < c.down.size(); ++frame) {
      EXPECT_EQ(CWin32DebugSystem::UpdateDebugKey(state, c.down[frame]), c.reported[frame])
          << c.what << ", frame " << frame;
      EXPECT_GE(state, 0);
      EXPECT_LE(state, 3);
    }
  }
}

TEST(CommandLine, SplitsAtSpacesIntoItsWords) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"    ", {}},
      {"help", {"help"}},
      {"addhero 1 x", {"addhero", "1", "x"}},
      {"  addhero   1  x  ", {"addhero", "1", "x"}},
      {"?", {"?"}},
  };
  for (const Case& c : cases) {
    // The splitter takes a writable buffer, so the literal is copied first. The zero fill and the
    // size less one keep the copy terminated, which strncpy alone does not promise.
    char line[CWin32CheatSystem::kInputLineSize] = {};
    std::strncpy(line, c.line, sizeof line - 1);
    char* words[CWin32CheatSystem::kMaxArguments] = {};
    const int count = SplitCommandLine(line, words, CWin32CheatSystem::kMaxArguments);
    ASSERT_EQ(count, static_cast<int>(c.words.size())) << c.line;
    for (int i = 0; i < count; ++i) EXPECT_EQ(words[i], c.words[static_cast<size_t>(i)]) << c.line;
  }
  // More words than the array holds: the array is filled and never overrun.
  std::string many;
  for (int i = 0; i < 100; ++i) many += "w ";
  char line[CWin32CheatSystem::kInputLineSize] = {};
  std::strncpy(line, many.c_str(), sizeof line - 1);
  char* words[4] = {};
  // The result is the number of words stored, not the number found: 100 words against room for 4
  // give 4, and the last entry is a single word rather than the rest of the line.
  EXPECT_EQ(SplitCommandLine(line, words, 4), 4);
  EXPECT_STREQ(words[3], "w");
}

TEST(CommandLine, TypingNeverFillsTheLinePastItsEnd) {
  CWin32CheatSystem console;
  console.Type(std::string(1500, 'a'));
  // Of 1500 characters 1023 are kept, which leaves the last byte of the line for its terminator.
  EXPECT_EQ(std::strlen(console.inputLine), 1023u);
  console.Type("b");
  EXPECT_EQ(std::strlen(console.inputLine), 1023u);
  // A character that does not fit whole is not begun; Backspace takes back whole characters.
  CWin32CheatSystem kana;
  // The kana takes three bytes in UTF-8. After 1021 letters it would need 1024, one more than
  // fits, so it is dropped whole. One Backspace leaves 1020, and then it fits exactly, ending at
  // 1023.
  kana.Type(std::string(1021, 'a') + "あ");
  EXPECT_EQ(std::strlen(kana.inputLine), 1021u);
  kana.Backspace();
  kana.Type("あ");
  EXPECT_EQ(std::strlen(kana.inputLine), 1023u);
  kana.Backspace();
  // Backspace removes all three bytes of the kana, going from 1023 to 1020; removing one byte
  // would leave a broken sequence.
  EXPECT_EQ(std::strlen(kana.inputLine), 1020u);
  // Control bytes are not typed.
  CWin32CheatSystem control;
  // Tab, escape and delete are dropped one by one while the letters around them are kept, which
  // leaves help.
  control.Type("he\tl\x1b" "p\x7f");
  EXPECT_STREQ(control.inputLine, "help");
}

TEST(CommandLine, DispatchWithoutAGameIsSafe) {
  CWin32Font font;  // a ring to write to, no device
  CWin32CheatSystem console;
  int32_t open = 1;
  // The flag belongs to the test, so it can check that none of these lines, known or unknown,
  // changes it from 1.
  console.SetConsoleFlag(&open);
  // The answer tells whether the command was recognised, not whether it achieved anything: addhero
  // gives 1 although there is no mode to add to. Names are case-sensitive, so HELP is unknown.
  struct Case {
    const char* line;
    int answer;
    const char* newest;
  } cases[] = {
      {"addhero 1 x", 1, "[DEBUG COMMAND] : Not DoriZemra"},
      {"addhero", 1, "[DEBUG COMMAND] : Not DoriZemra"},
      {"nosuch 1", 0, "[DEBUG COMMAND] : Unknown Command"},
      {"HELP", 0, "[DEBUG COMMAND] : Unknown Command"},
      {"?", 1, "--------------------"},
  };
  for (const Case& c : cases) {
    // Written straight into the buffer, so dispatch is tested apart from the filtering that Type
    // does.
    std::strcpy(console.inputLine, c.line);
    EXPECT_EQ(console.Submit(), c.answer) << c.line;
    // NextRingIndex() is where the next line will go, so the newest one sits just before it.
    EXPECT_STREQ(font.RingLine(font.NextRingIndex() - 1), c.newest) << c.line;
    EXPECT_EQ(console.inputLine[0], '\0') << "the line starts empty again after " << c.line;
    EXPECT_EQ(open, 1) << c.line;
  }
  const int before = font.NextRingIndex();
  EXPECT_EQ(console.Submit(), 0) << "an empty line runs nothing";
  EXPECT_EQ(font.NextRingIndex(), before);
}

class DebugConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_.Frames(2);
    // The tests use DebugSystem() without a null check; a fatal failure in SetUp keeps their
    // bodies from running.
    ASSERT_NE(DebugSystem(), nullptr);
  }
  void TearDown() override {
    game_.Input().ReleaseAllKeys();
    game_.Input().ClearTypedText();
  }
  CWin32Font& Font() { return *CWin32Font::Instance(); }
  // The ASSERT returns from this helper only, so after a failure here the calling test still
  // carries on.
  void OpenConsole() {
    Press(game_, vk::kVkOemBackquote);
    ASSERT_NE(DebugSystem()->consoleOpen, 0);
  }

  // Declared before the game so that the setting is in place when the game is built and is undone
  // only after the game is gone.
  DevToolsSetting setting_{true};
  hgtest::HeadlessGame game_{hgtest::HeadlessOptions{.pixels = false}};
};

TEST_F(DebugConsole, F1HeldTogglesTheOverlayOnceAndAPressRightAfterTheReleaseDoesNot) {
  ASSERT_FALSE(Font().OverlayShown());
  game_.Input().SetKey(vk::kVkF1, true);
  game_.Frames(5);
  EXPECT_TRUE(Font().OverlayShown());
  game_.Input().SetKey(vk::kVkF1, false);
  // One frame up is too short to arm the key again, so the press that follows must not toggle the
  // overlay back off. The two frames after the next release are enough.
  game_.Frame();
  game_.Input().SetKey(vk::kVkF1, true);
  game_.Frame();
  EXPECT_TRUE(Font().OverlayShown()) << "pressed on the frame after the release";
  game_.Input().SetKey(vk::kVkF1, false);
  game_.Frames(2);
  Press(game_, vk::kVkF1);
  EXPECT_FALSE(Font().OverlayShown()) << "pressed after a frame with the key up";
}

TEST_F(DebugConsole, WhileOpenNoSceneSeesAKeyAndF1DoesNothing) {
  // The debug menu serves as a probe: its cursor moves on Down, so it shows whether a key got
  // through to the scene.
  game_.State()->seqManager->Layer(1).SetNextSeq(0, CDebugMenu::kSceneId, "");
  game_.Frames(2);
  auto* menu = dynamic_cast<CDebugMenu*>(game_.State()->seqManager->SceneOf(1));
  ASSERT_NE(menu, nullptr);
  OpenConsole();
  EXPECT_EQ(NewestRingLine(), "[SYSTEM] : OPEN Debug Command");
  Press(game_, vk::kVkDown);
  Press(game_, vk::kVkF1);
  // The same Down press moves the cursor to 1 once the console is closed, so 0 here means that the
  // key was withheld.
  EXPECT_EQ(menu->Cursor(), 0);
  EXPECT_FALSE(Font().OverlayShown());
  EXPECT_EQ(CWin32Input::Instance().GetKeyState(1), kKeyUp);

  Press(game_, vk::kVkEscape);
  EXPECT_EQ(DebugSystem()->consoleOpen, 0);
  EXPECT_EQ(NewestRingLine(), "[SYSTEM] : CLOSE Debug Command");
  Press(game_, vk::kVkDown);
  EXPECT_EQ(menu->Cursor(), 1) << "keys reach the scene again";
  Press(game_, vk::kVkF1);
  EXPECT_TRUE(Font().OverlayShown());
  Font().SetOverlayShown(false);
}

TEST_F(DebugConsole, HelpWritesItsTenLinesAndTheConsoleStaysOpenUntilExit) {
  OpenConsole();
  // Read after opening, because opening the console writes a line of its own that would otherwise
  // be counted with the help text.
  const int from = Font().NextRingIndex();
  Enter(game_, "help");
  // Each argument line comes before the command it belongs to, so the pairs read upwards from the
  // command name.
  EXPECT_EQ(RingSince(from), (std::vector<std::string>{
                                 "--------Help--------",
                                 "Argument : No Argument",
                                 "Command : ?",
                                 "Argument : No Argument",
                                 "Command : help",
                                 "Argument : No Argument",
                                 "Command : exit",
                                 "Argument : 1st:ID(int) , 2nd:Name(char)",
                                 "Command : addhero",
                                 "--------------------",
                             }));
  EXPECT_NE(DebugSystem()->consoleOpen, 0);
  EXPECT_EQ(DebugSystem()->Cheat()->inputLine[0], '\0');

  // Typing, a Backspace and an unknown word.
  game_.Input().TypeText("helq");
  // Typed text reaches the line when a frame runs, so the frame has to come before the Backspace.
  game_.Frame();
  Press(game_, vk::kVkBack);
  EXPECT_STREQ(DebugSystem()->Cheat()->inputLine, "hel");
  // The line still holds hel, so the added x makes helx, which matches no command.
  Enter(game_, "x");
  EXPECT_EQ(NewestRingLine(), "[DEBUG COMMAND] : Unknown Command");

  Enter(game_, "exit");
  EXPECT_EQ(DebugSystem()->consoleOpen, 0);
  EXPECT_EQ(NewestRingLine(), "[SYSTEM] : CLOSE Debug Command");
  // The whole buffer is checked, not just its first byte, so nothing of the earlier commands may
  // remain behind the terminator.
  for (char c : DebugSystem()->Cheat()->inputLine) ASSERT_EQ(c, '\0');
}

TEST_F(DebugConsole, TextTypedWhileClosedDoesNotReachTheLine) {
  game_.Input().TypeText("stray");
  game_.Frame();
  game_.Input().TypeText("`");  // the opening key's own character
  // No frame runs between the typed character and this key press, so the console has to discard
  // text that is still waiting when it opens.
  OpenConsole();
  EXPECT_STREQ(DebugSystem()->Cheat()->inputLine, "");
}

TEST_F(DebugConsole, AddheroMakesOneHeroInAFreeSlotOfTheHeroMode) {
  OpenConsole();
  Enter(game_, "addhero 1 x");
  EXPECT_EQ(NewestRingLine(), "[DEBUG COMMAND] : Not DoriZemra");
  // An open console withholds keys from the scenes, so it is closed before the hero mode is
  // started.
  Press(game_, vk::kVkEscape);

  game_.State()->seqManager->Layer(1).SetNextSeq(0, kSceneDoriZemra, "");
  game_.Frame();
  auto* root = dynamic_cast<CDoriZemra*>(game_.State()->seqManager->SceneOf(1));
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(hgtest::RunUntilQuestEntered(game_));
  // Slot 0 is taken by the player's own hero; slot 1 must be empty here for the new hero to be the
  // command's doing.
  ASSERT_EQ(root->playerHeroes[1], nullptr);

  OpenConsole();
  const int from = Font().NextRingIndex();
  // Without arguments the command writes its usage and creates nothing.
  Enter(game_, "addhero");
  EXPECT_EQ(RingSince(from), (std::vector<std::string>{"[DEBUG COMMAND] : No Argment",
                                                       "[DEBUG COMMAND] : 1st:ID(int) , 2nd:Name(char)"}));
  EXPECT_EQ(root->playerHeroes[1], nullptr);

  Enter(game_, "addhero 1 x");
  CCharDori* hero = root->playerHeroes[1];
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->GetX(), 100.0f);
  EXPECT_EQ(hero->GetY(), 100.0f);
  const int32_t* status = hero->GetBaseStatus();
  EXPECT_EQ(status[0], 10000);
  EXPECT_EQ(status[1], 1);
  EXPECT_EQ(status[2], 10000000);
  EXPECT_EQ(hero->sceneId, CCharDori::kFieldSceneId);
  // Each worn part is drawn from its ten items; the sample table has only a
  // few of them, and an item it lacks leaves the part's default on.
  const int32_t bases[] = {96, 128, 160, 32, 192};
  for (int part = 0; part < 5; ++part) {
    const int32_t item = hero->GetPart(part)->item;
    // For part 0 this accepts items 96 to 105, both ends included.
    const bool drawn = item >= bases[part] && item <= bases[part] + 9;
    EXPECT_TRUE(drawn || item == CCharDori::kDefaultItems[part]) << "part " << part << ": " << item;
  }

  // Again: slot 1 is taken, nothing changes and nothing is written.
  hero->SetPosition(5.0f, 6.0f);
  const int again = Font().NextRingIndex();
  Enter(game_, "addhero 1 x");
  EXPECT_EQ(root->playerHeroes[1], hero);
  EXPECT_EQ(hero->GetX(), 5.0f);
  EXPECT_EQ(Font().NextRingIndex(), again);
  // Slots outside 0-3 and words that are no number (slot 0, the own hero's) make none.
  for (const char* line : {"addhero 4 x", "addhero -1 x", "addhero 99999999999999999999 x", "addhero zz x"}) {
    // The long number is beyond 64 bits and must not wrap round into a valid slot; zz counts as
    // slot 0, which is already taken.
    Enter(game_, line);
  }
  // Slots 0 and 1 are occupied by now, so a stray hero could only turn up in these two.
  for (int slot = 2; slot < 4; ++slot) EXPECT_EQ(root->playerHeroes[slot], nullptr) << slot;
  Press(game_, vk::kVkEscape);
}

// Players never meet the debug keys.
TEST(DebugKeysWithoutTheSetting, F1F2AndBackquoteDoNothing) {
  // Created before the game, so the game starts with the setting already off.
  DevToolsSetting off(false);
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.pixels = false});
  ASSERT_TRUE(game.Start());
  // Waits at most 60 frames for the title, which gives the checks below a known scene that the
  // keys must leave alone.
  ASSERT_TRUE(game.RunUntil([&game] { return LayerScene(game, 1) == kSceneTitleControl; }, 60));
  for (int key : {vk::kVkF1, vk::kVkF2, vk::kVkOemBackquote}) {
    Press(game, key);
    EXPECT_FALSE(CWin32Font::Instance()->OverlayShown()) << key;
    // The debug system exists even with the setting off; it just does not act on the keys.
    EXPECT_EQ(DebugSystem()->consoleOpen, 0) << key;
    EXPECT_EQ(LayerScene(game, 1), kSceneTitleControl) << key;
    // A requested scene starts only on a later frame, so the current scene alone could look
    // unchanged; 0 shows that no change is pending either.
    EXPECT_EQ(game.State()->seqManager->Layer(1).requestedSceneId, 0) << key;
  }
}

}  // namespace debugconsoletest

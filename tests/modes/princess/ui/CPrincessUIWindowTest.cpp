// Tests of the princess windows: the design's life with its window, the choice cursor and its key repeat, the answer keys and their sounds.
#include "modes/princess/ui/CPrincessUIWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modes/princess/ui/CPrincessUICtr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/ui/design/CUITex.h"
#include "tests/runtime/ui/design/DesignFixture.h"

namespace princess_ui_window_test {
namespace {

using namespace designtest;

// GameFrame releases these five codes and no others, so a key added here has to join its list too,
// or it stays down once pressed.
constexpr int kDecideVk = 'C';
constexpr int kCancelVk = 'X';
constexpr int kStartVk = 13;
constexpr int kUpVk = 38;
constexpr int kDownVk = 40;
constexpr const char* kChoice = "PrincessTestChoice";
constexpr const char* kPlain = "PrincessTestPlain";
constexpr int32_t kPromptValue = 99;

// The list is static and outlives each test. The fixture empties it on construction, and the loops
// that check sounds empty it again for each case.
std::vector<int32_t>& Sounds() {
  static std::vector<int32_t> sounds;
  return sounds;
}
void RecordSound(int32_t number) { Sounds().push_back(number); }

// Counts what the design's callback called.
class CountingWindow final : public CPrincessUIWindow {
 public:
  using CPrincessUIWindow::CPrincessUIWindow;
  void Open() override { ++opens; }
  void Update() override { ++updates; }
  void Close() override { ++closes; }
  int opens = 0;
  int updates = 0;
  int closes = 0;
};

class PrincessWindowTest : public DesignTest {
 protected:
  PrincessWindowTest() {
    UIDesignTableWriter table;
    // Three answers whose values are not their column numbers, the prompt,
    // then the cursor and the picture it carries.
    table.AddRoot(kChoice);
    // "NULL" is a real node name here: the prompt, which start column -1 puts the cursor over. Its
    // value 99 is what decide gives while no answer is chosen.
    table.AddChild(kChoice, "NULL", kUIKindFont, {"10|0|1", "100", kWhite, "Which?", "-"}, kPromptValue);
    for (int column = 0; column < 3; ++column) {
      // Columns 0, 1 and 2 sit at y 20, 40 and 60 and carry the values 7, 8 and 9. The height
      // alone tells which column the cursor is on, and a value can't be mistaken for a column
      // number.
      table.AddChild(kChoice, "Column0" + std::to_string(column), kUIKindFont,
                     {"20|" + std::to_string(20 + 20 * column) + "|1", "100", kWhite, "A", "-"}, 7 + column);
    }
    table.AddChild(kChoice, "Cursor", kUIKindOffset, {"0|0|0", "1", "1"});
    table.AddChild(kChoice, "CursorImage", kUIKindTex, {"-", "-16|0|2", "0|0|16|16", "0|0|16|16", kWhite});
    // This design has neither prompt nor columns, so a choice dialog opened on it finds no value
    // to give.
    table.AddRoot(kPlain);
    table.AddChild(kPlain, "Line", kUIKindFont, {"0|0|1", "100", kWhite, "", "-"});
    AddDesignTable("UI_PrincessTest.dat", table);
    Load();
    Sounds().clear();
    CPrincessUIWindow::SetSoundSink(&RecordSound);
  }
  // The sink belongs to the class rather than to one window, so it would stay set for later tests
  // if it were not taken away here.
  ~PrincessWindowTest() override { CPrincessUIWindow::SetSoundSink(nullptr); }

  // One frame: the keys held, the input read, then the designs run.
  void GameFrame(std::initializer_list<int> keysDown = {}) {
    // The release and the new press both come before ReadInput, so a key listed in consecutive
    // frames counts as held, and one left out counts as let go.
    for (int vk : {kDecideVk, kCancelVk, kStartVk, kUpVk, kDownVk}) Key(vk, false);
    for (int vk : keysDown) Key(vk, true);
    ReadInput();
    Frame();
  }
  // The second, empty frame lets the keys go, so the next Press is a fresh one and not the start
  // of a key repeat.
  void Press(std::initializer_list<int> keys) {
    GameFrame(keys);
    GameFrame();
  }
  // Gives 0 when the picture or its drawable is missing, so a lost node shows up as a wrong tint
  // instead of a crash.
  static uint32_t CursorTint() {
    auto* tex = dynamic_cast<CUITex*>(FindUIChild(kChoice, "CursorImage"));
    return tex != nullptr && tex->Drawable() != nullptr ? tex->Drawable()->packet.colour[0] : 0;
  }
  // Gives -1 without a cursor node; the heights the tests expect are 0 or more, so a missing
  // cursor can't pass for a placed one.
  static float CursorY() {
    CBaseUI* cursor = FindUIChild(kChoice, "Cursor");
    return cursor != nullptr ? cursor->GetDrawPosition().y : -1.0f;
  }

  // Only handed to the windows as their scene. Tests in which the scene owns a window make a
  // CPrincessUICtr of their own.
  CPrincessUICtr scene_;
};

TEST_F(PrincessWindowTest, TheDesignRunsTheWindowFromOpenToClose) {
  auto window = std::make_unique<CountingWindow>(&scene_, kPlain);
  ASSERT_TRUE(window->IsOpen());
  EXPECT_STREQ(window->DesignName(), kPlain);
  Frame(3);
  EXPECT_EQ(window->opens, 1);
  EXPECT_EQ(window->updates, 2) << "the first frame opens, the others update";
  CloseUIWindow(kPlain);
  // CloseUIWindow only asks for the close; it is this frame that calls the window's Close and
  // parts it from the design.
  Frame();
  EXPECT_EQ(window->closes, 1);
  EXPECT_FALSE(window->IsOpen()) << "the window lets the closed design go";
  EXPECT_TRUE(IsUIWindowClosed(kPlain));
  Frame(2);
  EXPECT_EQ(window->updates, 2) << "nothing reaches a window without a design";
  window->SetText("Line", "late");  // no design: nothing to write into
  window.reset();
  Frame();
}

TEST_F(PrincessWindowTest, DeletingOrClosingTheWindowClosesItsDesignAndNothingCallsItAfterwards) {
  enum class Ending { kDelete, kCloseDesign, kSceneSetsAnother, kCloseAll };
  for (Ending ending : {Ending::kDelete, Ending::kCloseDesign, Ending::kSceneSetsAnother, Ending::kCloseAll}) {
    CPrincessUICtr scene;
    // The scene takes ownership below, so the raw pointer is kept for looking at the counts and
    // set to null in the endings that destroy the window.
    auto owned = std::make_unique<CountingWindow>(&scene, kPlain);
    CountingWindow* window = owned.get();
    scene.SetWindow(std::move(owned));
    // This one frame is spent on opening, so updates is still 0 and a single late call after the
    // ending would show.
    Frame();
    switch (ending) {
      case Ending::kDelete:
        scene.SetWindow(nullptr);
        window = nullptr;
        break;
      case Ending::kCloseDesign:
        window->CloseDesign();
        EXPECT_FALSE(window->IsOpen());
        break;
      case Ending::kSceneSetsAnother:
        // The replacement names a design that does not exist and so takes no slot; otherwise the
        // count of 0 at the end could not hold.
        scene.SetWindow(std::make_unique<CountingWindow>(&scene, "PrincessNoSuchDesign"));
        window = nullptr;
        break;
      case Ending::kCloseAll:
        CloseAllUIWindows();
        break;
    }
    Frame(2);
    EXPECT_TRUE(IsUIWindowClosed(kPlain)) << static_cast<int>(ending);
    if (window != nullptr) {
      EXPECT_FALSE(window->IsOpen()) << static_cast<int>(ending);
      EXPECT_EQ(window->updates, 0) << static_cast<int>(ending);
    }
    EXPECT_EQ(SlotsInUse(), 0) << static_cast<int>(ending);
  }
}

TEST_F(PrincessWindowTest, AMissingDesignLeavesAWindowThatIsNeverRunAndANullNameIsTheNullDesign) {
  CountingWindow missing(&scene_, "PrincessNoSuchDesign");
  CountingWindow unnamed(&scene_, nullptr);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_STREQ(unnamed.DesignName(), CPrincessUIWindow::kNullDesign);
  Frame(2);
  EXPECT_EQ(missing.opens + missing.updates, 0);
  // Without a design there is nothing to close, so the Close callback must not run either.
  missing.CloseDesign();
  EXPECT_EQ(missing.closes, 0);
}

TEST_F(PrincessWindowTest, ADesignReopenedTheFrameItWasClosedStaysUpForTheNewWindow) {
  auto first = std::make_unique<CountingWindow>(&scene_, kPlain);
  Frame(2);
  first.reset();  // asks the design to close
  // No frame runs between the request to close and this opening, so the close is still pending
  // when the same design is asked for again.
  CountingWindow second(&scene_, kPlain);
  Frame(3);
  EXPECT_TRUE(second.IsOpen());
  EXPECT_FALSE(IsUIWindowClosed(kPlain));
  // Three frames give one open and two updates, the same as for a design opened afresh: the second
  // window gets its own opening call and is not merely attached to the running design.
  EXPECT_EQ(second.opens, 1);
  EXPECT_EQ(second.updates, 2);
}

TEST_F(PrincessWindowTest, TheChoiceOpensOnItsStartColumnGreyOverThePromptWhenNoneIsChosen) {
  struct Case {
    int32_t start;
    float cursorY;
    uint32_t tint;
  } cases[] = {{-1, 0.0f, kPrincessCursorOff}, {0, 20.0f, kPrincessCursorOn}, {2, 60.0f, kPrincessCursorOn}};
  // No frame is run before the checks, so the constructor itself has to place and tint the cursor.
  // Start column 2, for example, must give y 60 at once.
  for (const Case& c : cases) {
    CPrincessUIDialog dialog(kChoice, c.start, &scene_, nullptr);
    EXPECT_EQ(dialog.Column(), c.start);
    EXPECT_FLOAT_EQ(CursorY(), c.cursorY) << c.start;
    EXPECT_EQ(CursorTint(), c.tint) << c.start;
  }
}

TEST_F(PrincessWindowTest, FromNoAnswerUpChoosesTheFirstColumnAndDownTheSecond) {
  struct Case {
    int key;
    int32_t column;
    float cursorY;
  } cases[] = {{kUpVk, 0, 20.0f}, {kDownVk, 1, 40.0f}};
  // Down from -1 goes to 1, not 0, as if the first column were already chosen; Up settles on 0.
  // Both count as a move and play the cursor sound.
  for (const Case& c : cases) {
    Sounds().clear();
    CPrincessUIDialog dialog(kChoice, -1, &scene_, nullptr);
    // The first frame opens the design and does not update it, so it is run before any key is
    // pressed.
    Frame();
    Press({c.key});
    EXPECT_EQ(dialog.Column(), c.column);
    EXPECT_FLOAT_EQ(CursorY(), c.cursorY);
    EXPECT_EQ(CursorTint(), kPrincessCursorOn);
    EXPECT_EQ(Sounds(), std::vector<int32_t>{CPrincessUIDialog::kCursorSound});
    // The close needs the frame after it to take effect, so the next case starts from a design
    // that is really down.
    dialog.CloseDesign();
    Frame();
  }
}

TEST_F(PrincessWindowTest, HoldingDownMovesOnceThenAfterTwentyFramesEveryFiveAndStopsAtTheLastColumn) {
  CPrincessUIDialog dialog(kChoice, 0, &scene_, nullptr);
  Frame();
  std::vector<int> moves;
  int32_t column = dialog.Column();
  for (int frame = 0; frame < 40; ++frame) {
    // GameFrame and not Press, which would let the key go each time. From column 0, frame 0 moves
    // to 1 and frame 20 to 2; the repeats after that find no further column.
    GameFrame({kDownVk});
    if (dialog.Column() != column) moves.push_back(frame);
    column = dialog.Column();
  }
  EXPECT_EQ(moves, (std::vector<int>{0, 20}));
  EXPECT_EQ(dialog.Column(), 2);
  EXPECT_EQ(Sounds(), std::vector<int32_t>(2, CPrincessUIDialog::kCursorSound)) << "no sound at the last column";
  // Back up, a fresh press each time: the cursor stops at the first column.
  for (int i = 0; i < 4; ++i) Press({kUpVk});
  EXPECT_EQ(dialog.Column(), 0);
  // Two moves down and two up make four sounds; the last two presses of Up find the cursor already
  // on column 0 and stay silent.
  EXPECT_EQ(Sounds().size(), 4u);
}

TEST_F(PrincessWindowTest, AStartColumnWithoutANodeMovesNothingUntilAKeyReachesAColumn) {
  struct Case {
    int32_t start;
    int key;
    int32_t column;
  } cases[] = {{INT32_MAX, kDownVk, INT32_MAX}, {INT32_MAX, kUpVk, INT32_MAX}, {3, kUpVk, 2}, {3, kDownVk, 3}};
  // A move needs a node at its target. From 3, Up reaches Column02, while Down would need a fourth
  // column that isn't there. INT32_MAX also checks that stepping down from it does not wrap round
  // to some other number.
  for (const Case& c : cases) {
    Sounds().clear();
    std::vector<int32_t> values;
    // The callback writes to values by reference, so values is declared before the dialog and
    // outlives it.
    CPrincessUIDialog dialog(kChoice, c.start, &scene_, [&](CPrincessUIDialog&, int32_t value) {
      values.push_back(value);
      return false;
    });
    Frame();
    Press({c.key});
    EXPECT_EQ(dialog.Column(), c.column) << c.start;
    Press({kDecideVk});
    // Column 2 carries 7 + 2 = 9; the other cases still stand on a column without a node.
    const int32_t value = c.column == 2 ? 9 : -1;
    EXPECT_EQ(values, std::vector<int32_t>{value}) << "decide without a column node: -1; " << c.start;
    dialog.CloseDesign();
    Frame();
  }
}

TEST_F(PrincessWindowTest, EachAnswerKeyAsksItsCallbackAndPlaysTheAnswersSound) {
  // When several keys go down in one frame just one is answered: third comes before cancel, and
  // cancel before decide. A refusal sounds 3 whichever key was pressed, while acceptance has a
  // sound for each key. Decide reports 8 because the dialog starts on column 1.
  struct Case {
    std::initializer_list<int> keys;
    bool accept;
    std::string asked;
    int32_t sound;
  } cases[] = {
      {{kDecideVk}, true, "decide 8", 0},
      {{kDecideVk}, false, "decide 8", 3},
      {{kCancelVk}, true, "cancel", 2},
      {{kStartVk}, true, "third", 4},
      {{kStartVk, kCancelVk, kDecideVk}, true, "third", 4},
      {{kCancelVk, kDecideVk}, false, "cancel", 3},
  };
  for (const Case& c : cases) {
    std::string asked;
    CPrincessUIDialog dialog(
        kChoice, 1, &scene_,
        [&](CPrincessUIDialog&, int32_t value) {
          asked = "decide " + std::to_string(value);
          return c.accept;
        },
        [&](CPrincessUIDialog&) {
          asked = "cancel";
          return c.accept;
        },
        [&](CPrincessUIDialog&) {
          asked = "third";
          return c.accept;
        });
    Frame();
    Sounds().clear();
    Press(c.keys);
    EXPECT_EQ(asked, c.asked);
    // asked holds only the last callback's mark, so it is the single sound here that shows no
    // second key was answered.
    EXPECT_EQ(Sounds(), std::vector<int32_t>{c.sound}) << c.asked << " " << c.accept;
    EXPECT_TRUE(dialog.IsOpen()) << "answering leaves closing to the callback";
    dialog.CloseDesign();
    Frame();
  }
}

TEST_F(PrincessWindowTest, DecideOverThePromptGivesItsValueWithoutAnyColumnMinusOneAndMissingCallbacksRefuse) {
  struct Case {
    const char* design;
    int32_t value;
  } cases[] = {{kChoice, kPromptValue}, {kPlain, -1}};
  for (const Case& c : cases) {
    Sounds().clear();
    std::vector<int32_t> values;
    // Only the decide callback is given. Cancel and third have none, which counts as a refusal,
    // hence the two 3s after the 0.
    CPrincessUIDialog dialog(c.design, -1, &scene_, [&](CPrincessUIDialog&, int32_t value) {
      values.push_back(value);
      return true;
    });
    Frame();
    Press({kDecideVk});
    Press({kCancelVk});
    Press({kStartVk});
    EXPECT_EQ(values, std::vector<int32_t>{c.value}) << c.design;
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{0, 3, 3})) << c.design;
    dialog.CloseDesign();
    Frame();
  }
}

TEST_F(PrincessWindowTest, KeysAreNotReadWhileTheInputIsHeldElsewhere) {
  int decided = 0;
  CPrincessUIDialog dialog(kChoice, 0, &scene_, [&](CPrincessUIDialog&, int32_t) { return ++decided > 0; });
  Frame();
  // Owner 1 and grant 2 share no bit, which makes the input count as held by someone else.
  CWin32Input::Instance().SetOwnerMask(1);
  CWin32Input::Instance().SetGrantMask(2);
  Press({kDecideVk});
  Press({kDownVk});
  // The input is one shared instance, so the owner is given back before the checks.
  CWin32Input::Instance().SetOwnerMask(0);
  EXPECT_EQ(decided, 0);
  EXPECT_EQ(dialog.Column(), 0);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(PrincessWindowTest, AnAnswerMayReplaceItsOwnWindowWithTheNextOne) {
  // The same design comes back when the old window is closed before the new
  // one opens; another design may simply take the old one's place.
  struct Case {
    const char* next;
    bool closeFirst;
  } cases[] = {{kChoice, true}, {kPlain, false}};
  for (const Case& c : cases) {
    Sounds().clear();
    CPrincessUICtr scene;
    int secondDecided = 0;
    auto decideSecond = [&](CPrincessUIDialog&, int32_t) { return ++secondDecided > 0; };
    scene.SetWindow(std::make_unique<CPrincessUIDialog>(kChoice, 0, &scene, [&](CPrincessUIDialog&, int32_t) {
      // With closeFirst, former keeps the old dialog alive until the lambda returns; otherwise
      // SetWindow below replaces it while its own answer is still running. Either way, whatever
      // runs after the callback must not touch the old dialog, though the answer's sound is still
      // to be played.
      std::unique_ptr<CPrincessUI> former = c.closeFirst ? scene.CloseWindow() : nullptr;
      scene.SetWindow(std::make_unique<CPrincessUIDialog>(c.next, 2, &scene, decideSecond));
      return true;  // the old dialog is gone by now
    }));
    Frame();
    Press({kDecideVk});
    ASSERT_NE(scene.Window(), nullptr);
    EXPECT_TRUE(scene.Window()->IsOpen()) << c.next;
    EXPECT_STREQ(scene.Window()->DesignName(), c.next);
    EXPECT_EQ(Sounds(), std::vector<int32_t>{0}) << "the first answer's sound";
    // In the first case the design is up again for the new dialog; in the second kPlain has taken
    // over and kChoice has to be down.
    EXPECT_EQ(IsUIWindowClosed(kChoice), !c.closeFirst) << c.next;
    Press({kDecideVk});
    // Exactly 1: had the first key press also reached the new dialog, this would be 2.
    EXPECT_EQ(secondDecided, 1) << c.next;
    scene.SetWindow(nullptr);
    Frame();
  }
}

TEST_F(PrincessWindowTest, TheMessageWindowAnswersTheSameKeysWithoutACursor) {
  // A sound of -1 stands for none: Down has no cursor to move here, so nothing is asked or played.
  struct Case {
    std::initializer_list<int> keys;
    std::string asked;
    int32_t sound;
  } cases[] = {{{kDecideVk}, "decide", 0},
               {{kCancelVk, kDecideVk}, "cancel", 2},
               {{kStartVk, kDecideVk}, "third", 4},
               {{kDownVk}, "", -1}};
  for (const Case& c : cases) {
    std::string asked;
    // Builds a callback that notes its name and accepts. The name is captured as a pointer, which
    // is fine for the literals passed below but not for a temporary string.
    auto answer = [&](const char* name) {
      return [&asked, name](CPrincessUIMsg&) {
        asked = name;
        return true;
      };
    };
    CPrincessUIMsg window(&scene_, kPlain, answer("decide"), answer("cancel"), answer("third"));
    Frame();
    Sounds().clear();
    Press(c.keys);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(Sounds(), c.sound < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.sound}) << c.asked;
    window.CloseDesign();
    Frame();
  }
}

}  // namespace
}  // namespace princess_ui_window_test

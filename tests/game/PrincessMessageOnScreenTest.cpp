// The princess message window on screen in the classic look on the sample data: the first window with three lines, waiting for decide, against a stored picture.
#include <gtest/gtest.h>

#include <memory>

#include "modes/princess/ui/CPrincessUICtr.h"
#include "modes/princess/ui/CPrincessUIWindow.h"
#include "modes/princess/ui/PrincessWindowNodes.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/game/FreeSceneIds.h"
#include "tests/game/PrincessPlayer.h"

namespace {

constexpr const char* kWaitingPicture = "tests/data/princess_message_waiting.png";
constexpr int kHostSceneId = gametest::kSandboxSceneId;

// A message window waiting for decide: its lamps blink while it runs.
class WaitingMessage final : public CPrincessUIMsg {
 public:
  WaitingMessage(CPrincessUICtr* owner, int* decided)
      : CPrincessUIMsg(owner, "PrincessMsgWin01", [decided](CPrincessUIMsg&) { return ++*decided > 0; }) {}
  void Update() override {
    TintPrincessMessageLamps(Root(), true, frames_++);
    CPrincessUIMsg::Update();  // may be the last thing done here
  }

 private:
  uint32_t frames_ = 0;
};

// A princess scene showing nothing but its message window.
class MessageHost final : public CPrincessUICtr {
 public:
  int Init(int, const char*) override {
    auto window = std::make_unique<WaitingMessage>(this, &decided);
    const char* lines[] = {"The bridge ahead is out.", "We will have to go round", "by the forest road."};
    SetPrincessMessageLines(window->Root(), lines, kPrincessMessageLines);
    SetWindow(std::move(window));
    return 0;
  }
  int decided = 0;
};

// In the mode, on the small view its root sets, in place of its name entry.
class PrincessMessageOnScreen : public princessplay::PrincessPlayer {
 protected:
  ~PrincessMessageOnScreen() override { UnregisterSceneClass(kHostSceneId); }
};

TEST_F(PrincessMessageOnScreen, TheFirstMessageWindowShowsItsThreeLinesWhileItWaits) {
  ComeToTheNaming();
  if (HasFatalFailure()) return;
  // After start-up, so the game's own class for the id does not take it back.
  ASSERT_TRUE(RegisterSceneClass<MessageHost>(kHostSceneId));
  ASSERT_TRUE(Wait([&] { return Idle(); }, 600));
  Global* global = Game().State();
  global->seqManager->Layer(2).SetNextSeq(0, kHostSceneId, "");
  ASSERT_TRUE(Wait([&] { return dynamic_cast<MessageHost*>(global->seqManager->SceneOf(2)) != nullptr; }, 60));
  Game().Frames(12);
  auto* host = dynamic_cast<MessageHost*>(global->seqManager->SceneOf(2));
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->Window(), nullptr);
  ASSERT_TRUE(host->Window()->IsOpen());
  Picture(kWaitingPicture);
  Tap(kDecide);
  Game().Frames(2);
  EXPECT_EQ(host->decided, 1) << "decide reaches the waiting window";
}

}  // namespace

// Tests of the princess scene base's window: closing an open or closed window, replacing it, and its deletion with the scene.
#include "modes/princess/ui/CPrincessUICtr.h"

#include <gtest/gtest.h>

#include <memory>

#include "modes/princess/ui/CPrincessUI.h"

namespace {

// What a window went through.
struct WindowLog {
  int markedClosed = 0;
  int designAsked = 0;
  bool deleted = false;
};

// Records its calls in a log that belongs to the test, so the log can still be read after the
// window is deleted. The log must outlive the window, whose destructor writes to it.
class LoggedWindow final : public CPrincessUI {
 public:
  LoggedWindow(WindowLog& log, bool open) : log_(log), open_(open) {}
  ~LoggedWindow() override { log_.deleted = true; }
  bool IsOpen() const override { return open_; }
  void MarkClosed() override {
    ++log_.markedClosed;
    open_ = false;
  }
  const char* DesignName() const override {
    // Allowed in a const method because the count lies behind a reference, not in the window
    // itself.
    ++log_.designAsked;
    return "PrincessTestWindow";
  }

 private:
  WindowLog& log_;
  bool open_;
};

TEST(CPrincessUICtrTest, CloseWindowClosesAnOpenWindowOnceAndHandsItBack) {
  struct Case {
    bool open;
    int marked;
  } cases[] = {{true, 1}, {false, 0}};
  for (const Case& c : cases) {
    WindowLog log;
    CPrincessUICtr scene;
    scene.SetWindow(std::make_unique<LoggedWindow>(log, c.open));
    std::unique_ptr<CPrincessUI> former = scene.CloseWindow();
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(scene.Window(), nullptr) << "the scene holds no window afterwards";
    EXPECT_EQ(log.markedClosed, c.marked) << c.open;
    EXPECT_EQ(log.designAsked, c.marked) << "only an open window's design is closed";
    EXPECT_FALSE(log.deleted) << "the former window is the caller's";
    EXPECT_FALSE(former->IsOpen());
    EXPECT_EQ(scene.CloseWindow(), nullptr) << "nothing left to close";
  }
}

TEST(CPrincessUICtrTest, SetWindowClosesAndDeletesTheCurrentOneAndTheSceneDeletesTheLast) {
  // Both logs stand outside the block, since the scene's destructor deletes a window that still
  // writes to its log.
  WindowLog first;
  WindowLog second;
  {
    CPrincessUICtr scene;
    scene.SetWindow(std::make_unique<LoggedWindow>(first, true));
    scene.SetWindow(std::make_unique<LoggedWindow>(second, true));
    EXPECT_EQ(first.markedClosed, 1);
    EXPECT_TRUE(first.deleted);
    EXPECT_FALSE(second.deleted);
    scene.SetWindow(nullptr);
    EXPECT_TRUE(second.deleted);
    EXPECT_EQ(scene.Window(), nullptr);
    // The assignment resets the log and yields it as the reference the new window keeps. Without
    // the reset, deleted would still be true from the first window and the last check would prove
    // nothing.
    scene.SetWindow(std::make_unique<LoggedWindow>(first = WindowLog{}, true));
  }
  EXPECT_TRUE(first.deleted) << "the scene deletes its window";
}

}  // namespace

// The princess HUD: the message queue's timing, the stage progress bar's mapping and markers, the timer's rounding and the charisma gauge's fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/princess/hud/CPrincessHUD.h"

namespace {

// A battle seen through the HUD's links: values set by the test, packets and
// window calls recorded.
class RecordingLinks : public PrincessHudLinks {
 public:
  int ScrollMode() const override { return mode; }
  RectF ScrollRange() const override { return range; }
  Vec2 PrincessPosition() const override { return princess; }
  bool MapReversed() const override { return mapReversed; }
  float CharismaGauge() const override { return gauge; }
  float CharismaMaximum() const override { return maximum; }
  bool Immortal() const override { return immortal; }
  int ReliefProgress(float* ratios, int capacity) const override {
    int n = 0;
    for (float r : relief) {
      if (n >= capacity) break;
      ratios[n++] = r;
    }
    return n;
  }
  bool Enter(DrawPacket* packet) override {
    packets.push_back(*packet);
    return true;
  }
  void DrawNumber(int value, float, float) override { numbers.push_back(value); }
  bool OpenMessageWindow() override {
    ++opens;
    return opensWork;
  }
  void ShowMessage(const char* text) override { shown.emplace_back(text); }
  void CloseMessageWindow() override { ++closes; }

  // The packets whose source starts at (u, v).
  std::vector<DrawPacket> Cut(float u, float v) const {
    std::vector<DrawPacket> out;
    for (const DrawPacket& p : packets) {
      if (p.srcU == u && p.srcV == v) out.push_back(p);
    }
    return out;
  }

  int mode = 0;
  RectF range{0.0f, 0.0f, 1000.0f, 1000.0f};
  Vec2 princess;
  bool mapReversed = false;
  float gauge = 0.0f;
  float maximum = 100.0f;
  bool immortal = false;
  std::vector<float> relief;
  std::vector<DrawPacket> packets;
  std::vector<int> numbers;
  bool opensWork = true;
  int opens = 0;
  int closes = 0;
  std::vector<std::string> shown;
};

DrawPacket Template() {
  DrawPacket packet{};
  DrawPacket::Setup(&packet, DrawPacket::kDrawTexSprite, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, ~0u, ~0u, ~0u,
                    ~0u);
  return packet;
}

TEST(PrincessHudMessages, EachMessageStaysItsFramesAndTheWindowClosesAfterTheLast) {
  RecordingLinks links;
  CPrincessHUD hud(&links);
  hud.PushMessage("first", 60);
  hud.PushMessage("second", 30);
  std::vector<int> shownOn;
  int closedOn = 0;
  for (int frame = 1; frame <= 100 && closedOn == 0; ++frame) {
    const size_t before = links.shown.size();
    hud.Update();
    if (links.shown.size() != before) shownOn.push_back(frame);
    if (links.closes > 0) closedOn = frame;
  }
  ASSERT_EQ(links.shown, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(shownOn, (std::vector<int>{1, 61}));
  // The second's 30 frames run out on frame 91; the window goes on the next.
  EXPECT_EQ(closedOn, 92);
  EXPECT_EQ(links.opens, 1);
  EXPECT_FALSE(hud.messageWindow);
}

TEST(PrincessHudMessages, ClearingWhileAMessageShowsClosesOnTheNextUpdate) {
  RecordingLinks links;
  CPrincessHUD hud(&links);
  hud.PushMessage("a", 100);
  hud.PushMessage("b", 100);
  hud.Update();
  hud.Update();
  hud.ClearMessages();
  EXPECT_EQ(hud.QueuedMessages(), 0u);
  EXPECT_EQ(links.closes, 0);
  hud.Update();
  EXPECT_EQ(links.closes, 1);
  EXPECT_EQ(links.shown, std::vector<std::string>{"a"});
}

TEST(PrincessHudMessages, AWindowThatDoesNotOpenConsumesMessagesAndIsTriedAgain) {
  RecordingLinks links;
  links.opensWork = false;
  CPrincessHUD hud(&links);
  hud.PushMessage("x", 2);
  hud.PushMessage("y", 2);
  hud.Update();  // x taken unshown
  EXPECT_EQ(hud.QueuedMessages(), 1u);
  // The open is tried again while the queue holds one, and each try starts
  // the count afresh, so y goes at once too.
  hud.Update();
  EXPECT_EQ(hud.QueuedMessages(), 0u);
  hud.Update();
  EXPECT_TRUE(links.shown.empty());
  EXPECT_EQ(links.opens, 2);
  EXPECT_EQ(links.closes, 0);
}

TEST(PrincessHudMessages, LongTextsAreCutAndTheDestructorClosesAnOpenWindow) {
  RecordingLinks links;
  {
    CPrincessHUD hud(&links);
    hud.PushMessage(std::string(200, 'm').c_str(), 5);
    hud.PushMessage(nullptr, 5);
    EXPECT_EQ(std::string(hud.messages.front().text), std::string(63, 'm'));
    EXPECT_EQ(std::string(hud.messages.back().text), "");
    hud.Update();
  }
  EXPECT_EQ(links.closes, 1);
}

TEST(PrincessHudProgress, PositionsMapOntoTheBarByScrollMode) {
  struct Case {
    int mode;
    Vec2 at;
    RectF range;
    float expected;
  };
  const RectF r{100.0f, 200.0f, 1100.0f, 1200.0f};
  const Case cases[] = {
      {0, {600.0f, 0.0f}, r, 89.0f},     // halfway along x
      {1, {100.0f, 0.0f}, r, 4.0f},      // the start of the range
      {0, {50.0f, 0.0f}, r, 4.0f},       // before the start
      {0, {5000.0f, 0.0f}, r, 174.0f},   // past the end
      {2, {0.0f, 450.0f}, r, 46.5f},     // a quarter down
      {3, {0.0f, 450.0f}, r, 131.5f},    // upwards: measured from the bottom
      {3, {0.0f, 1300.0f}, r, 4.0f},     // below the bottom on an upward stage
      {4, {600.0f, 600.0f}, r, 4.0f},    // an unknown mode
      {0, {600.0f, 0.0f}, {100.0f, 0.0f, 100.0f, 0.0f}, 4.0f},  // an empty span
      {2, {0.0f, 1e9f}, {0.0f, 5.0f, 0.0f, 5.0f}, 4.0f},
  };
  for (const Case& c : cases) {
    RecordingLinks links;
    links.mode = c.mode;
    links.range = c.range;
    CPrincessHUD hud(&links);
    EXPECT_FLOAT_EQ(hud.StageProgress(c.at), c.expected) << "mode " << c.mode << " at " << c.at.x << "," << c.at.y;
  }
}

TEST(PrincessHudProgress, BarFillAndMarkersFollowTheDirection) {
  RecordingLinks links;
  links.range = {0.0f, 0.0f, 1000.0f, 0.0f};
  links.princess = {500.0f, 0.0f};  // p = 89
  links.relief = {0.5f, 1.0f};
  DrawPacket packet = Template();
  {
    CPrincessHUD hud(&links);
    hud.DrawProgress(&packet, nullptr);
    const auto fill = links.Cut(0.0f, 16.0f);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_FLOAT_EQ(fill[0].srcW, 89.0f);
    EXPECT_FLOAT_EQ(fill[0].x, hud.barX);
    const auto bar = links.Cut(0.0f, 0.0f);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_GT(fill[0].depth, bar[0].depth);  // drawn over the bar at the same place
    const auto goal = links.Cut(176.0f, 0.0f);
    ASSERT_EQ(goal.size(), 1u);
    EXPECT_FLOAT_EQ(goal[0].x, hud.barX);
    // Drawn from the list's last batch to its first.
    const auto relief = links.Cut(240.0f, 0.0f);
    ASSERT_EQ(relief.size(), 2u);
    EXPECT_FLOAT_EQ(relief[0].x, hud.barX + 89.0f);
    EXPECT_FLOAT_EQ(relief[1].x, hud.barX + 0.5f * 85.0f + 4.0f);
    EXPECT_EQ(links.Cut(208.0f, 0.0f).size(), 1u);  // outward, the map not turned
    for (const DrawPacket& p : links.packets) EXPECT_FLOAT_EQ(p.y, hud.barY);
  }
  links.packets.clear();
  links.mode = 1;
  links.mapReversed = false;
  {
    CPrincessHUD hud(&links);
    hud.DrawProgress(&packet, nullptr);
    const auto fill = links.Cut(89.0f, 16.0f);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_FLOAT_EQ(fill[0].srcW, 87.0f);
    EXPECT_FLOAT_EQ(fill[0].x, hud.barX + 89.0f);
    EXPECT_FLOAT_EQ(links.Cut(176.0f, 0.0f)[0].x, hud.barX + 174.0f);
    const auto relief = links.Cut(224.0f, 0.0f);
    ASSERT_EQ(relief.size(), 2u);
    EXPECT_FLOAT_EQ(relief[0].x, hud.barX + 89.0f);
    EXPECT_FLOAT_EQ(relief[1].x, hud.barX + 89.0f + 0.5f * 85.0f);
    EXPECT_EQ(links.Cut(192.0f, 0.0f).size(), 1u);  // the bar's direction differs from the map's flag
  }
}

TEST(PrincessHudDraw, TimerRoundsToTensAndNothingBelowZero) {
  struct Case {
    float ms;
    int drawn;
  };
  const Case cases[] = {{12344.0f, 12340}, {12345.0f, 12350}, {12349.9f, 12350}, {0.0f, 0},
                        {-20.0f, 0},       {-1.0f, 0},        {4.0f, 0},         {5.0f, 10}};
  for (const Case& c : cases) EXPECT_EQ(CPrincessHUD::TimerValue(c.ms), c.drawn) << c.ms;
}

TEST(PrincessHudDraw, GaugeFillsByItsShareAndNothingForAMaximumBelowOne) {
  struct Case {
    float gauge, maximum, fill;
  };
  const Case cases[] = {{100.0f, 100.0f, 101.0f}, {50.0f, 100.0f, 50.5f}, {250.0f, 100.0f, 101.0f},
                        {0.5f, 0.5f, 0.0f},       {3.0f, 0.0f, 0.0f},     {-5.0f, 100.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CPrincessHUD::GaugeFill(c.gauge, c.maximum), c.fill);

  RecordingLinks links;
  links.gauge = 100.0f;
  links.immortal = true;
  CPrincessHUD hud(&links);
  DrawPacket packet = Template();
  hud.Draw(nullptr, &packet);
  const auto fill = links.Cut(0.0f, 32.0f);
  ASSERT_EQ(fill.size(), 1u);
  EXPECT_FLOAT_EQ(fill[0].width, 101.0f);
  const auto frame = links.Cut(0.0f, 64.0f);
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_FLOAT_EQ(fill[0].x, frame[0].x);
  EXPECT_GT(fill[0].depth, frame[0].depth);
  EXPECT_EQ(links.Cut(144.0f, 32.0f).size(), 1u);  // the immortal icon
  // The template's kind and layer come back; the HUD's own were used.
  EXPECT_EQ(packet.kind, DrawPacket::kDrawTexSprite);
  EXPECT_EQ(packet.layer, 2);
  for (const DrawPacket& p : links.packets) {
    EXPECT_EQ(p.kind, DrawPacket::kScreenSpriteCopy);
    EXPECT_EQ(p.layer, 4);
    EXPECT_EQ(p.textureId, CPrincessHUD::kTexture);
  }
}

TEST(PrincessHudDraw, HiddenDrawsNothing) {
  RecordingLinks links;
  CPrincessHUD hud(&links);
  hud.visible = false;
  DrawPacket packet = Template();
  hud.Draw(nullptr, &packet);
  EXPECT_TRUE(links.packets.empty());
  EXPECT_TRUE(links.numbers.empty());
}

}  // namespace

// The session clock: its start values, its frozen time when stopped, and the order and keeping of its alarms.
#include <gtest/gtest.h>

#include <vector>

#include "net/SteamSessionAlarm.h"
#include "net/SteamSessionTimer.h"
#include "tests/support/NetTestBed.h"

namespace {

// Writes its name into a shared list each time it is due; answers as told.
class ListedAlarm : public SteamSessionAlarm {
 public:
  // The list is held by reference so that several alarms write into one order. It must outlive
  // them, so the tests declare it first.
  ListedAlarm(std::vector<int>& fired, int name, int64_t time, bool done = true)
      : fired_(fired), name_(name), done_(done) {
    SetTime(time);
  }
  // The answer decides what the timer does next: true removes the alarm, false keeps it for the
  // following update.
  bool OnAlarm(const int64_t* now) override {
    fired_.push_back(name_);
    lastNow = *now;
    return done_;
  }
  // A cancel is listed as the negative name, so -2 means that alarm 2 was cancelled and not fired.
  // Names must therefore not be 0.
  void OnCancel(const int64_t*) override { fired_.push_back(-name_); }
  void SetDone(bool done) { done_ = done; }
  int64_t lastNow = -1;

 private:
  std::vector<int>& fired_;
  int name_;
  bool done_;
};

hgtest::NetTestBed::Options ClockOnly() {
  hgtest::NetTestBed::Options options;
  options.startSteam = false;
  options.startNet = false;
  return options;
}

TEST(SessionTimer, CountsFromItsStartValueAndFreezesWhenStopped) {
  hgtest::NetTestBed bed(ClockOnly());
  SteamSessionTimer timer;
  EXPECT_EQ(timer.GetTime(), 0);
  timer.Start(5000);
  EXPECT_EQ(timer.GetTime(), 5000);
  // Time moves only by the bed's clock, which makes the sums exact: 5000 + 100 = 5100, and the 400
  // after the stop are not counted.
  bed.Clock().Advance(100);
  EXPECT_EQ(timer.GetTime(), 5100);
  EXPECT_EQ(timer.Stop(), 5100);
  bed.Clock().Advance(400);
  EXPECT_EQ(timer.GetTime(), 5100);
  EXPECT_EQ(timer.Stop(), 5100);
  // A restart never continues the old count.
  timer.Start();
  bed.Clock().Advance(7);
  EXPECT_EQ(timer.GetTime(), 7);
}

TEST(SessionTimer, DueAlarmsFireLastSetFirstAndAFalseAnswerKeepsOne) {
  hgtest::NetTestBed bed(ClockOnly());
  std::vector<int> fired;
  SteamSessionTimer timer;
  timer.Start();
  ListedAlarm first(fired, 1, 0);
  ListedAlarm second(fired, 2, 0);
  ListedAlarm keeps(fired, 3, 0, false);
  ListedAlarm later(fired, 4, 500);
  // Set in the order 1, 3, 2, 4 and walked from the last: 4 is not due, then 2, 3 and 1 fire.
  // Alarms 2 and 1 are done, so 3 and 4 remain.
  timer.SetAlarm(&first);
  timer.SetAlarm(&keeps);
  timer.SetAlarm(&second);
  timer.SetAlarm(&later);
  timer.Update();
  EXPECT_EQ(fired, (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(timer.AlarmCount(), 2);

  fired.clear();
  // One short of alarm 4's time of 500. Alarm 3 was kept and its time 0 has long passed, so it
  // fires again.
  bed.Clock().Advance(499);
  timer.Update();
  EXPECT_EQ(fired, (std::vector<int>{3}));
  EXPECT_EQ(keeps.lastNow, 499);

  fired.clear();
  keeps.SetDone(true);
  // An alarm is due when the clock equals its time: at 500, which the log shows as hexadecimal
  // 1f4, alarm 4 fires. It was set after 3, so it comes first.
  bed.Clock().Advance(1);
  timer.Update();
  EXPECT_EQ(fired, (std::vector<int>{4, 3}));
  EXPECT_EQ(timer.AlarmCount(), 0);
  EXPECT_EQ(bed.Log().Count("is done at 00000000-000001f4"), 2u);
}

TEST(SessionTimer, AlarmsLeftAreCancelledLastFirst) {
  hgtest::NetTestBed bed(ClockOnly());
  std::vector<int> fired;
  ListedAlarm a(fired, 1, 100);
  ListedAlarm b(fired, 2, 200);
  {
    // The inner block ends the timer while both alarms still exist, because its destruction calls
    // OnCancel on those left.
    SteamSessionTimer timer;
    timer.SetAlarm(&a);
    timer.SetAlarm(&b);
    timer.Update();  // a stopped clock stands at 0: nothing is due
    EXPECT_TRUE(fired.empty());
  }
  EXPECT_EQ(fired, (std::vector<int>{-2, -1}));
}

// An alarm set while another fires waits for the next update.
TEST(SessionTimer, AnAlarmSetByAnAlarmWaitsForTheNextUpdate) {
  hgtest::NetTestBed bed(ClockOnly());
  std::vector<int> fired;
  SteamSessionTimer timer;
  timer.Start();
  ListedAlarm added(fired, 2, 0);
  class Setter : public ListedAlarm {
   public:
    Setter(std::vector<int>& fired, SteamSessionTimer& timer, SteamSessionAlarm& next)
        : ListedAlarm(fired, 1, 0), timer_(timer), next_(next) {}
    bool OnAlarm(const int64_t* now) override {
      // The new alarm has time 0 and would be due at once, so only the rule of waiting keeps 2 out
      // of the first update.
      timer_.SetAlarm(&next_);
      return ListedAlarm::OnAlarm(now);
    }

   private:
    SteamSessionTimer& timer_;
    SteamSessionAlarm& next_;
  } setter(fired, timer, added);
  timer.SetAlarm(&setter);
  timer.Update();
  EXPECT_EQ(fired, (std::vector<int>{1}));
  // The setter answered true and is gone, so this update adds only 2.
  timer.Update();
  EXPECT_EQ(fired, (std::vector<int>{1, 2}));
}

}  // namespace

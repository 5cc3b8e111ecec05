// Modules: the phase machine and its hooks, subphase functions, handles and deferred release.
#include <string>
#include <vector>

#include "foundation/Module.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::FoundationTest;

// Records every handler and hook; the phase handlers answer what the test sets.
class Recorder : public ruk::Module {
 public:
  // Reports the deletion through a pointer to a variable of the test, because the object cannot be
  // asked once it has deleted itself. Recorders on the stack leave the pointer null.
  ~Recorder() override {
    if (destroyed) *destroyed = true;
  }

  std::vector<std::string> calls;
  // Indexed by phase: idle, initialising, running, recovering, finalising. An answer of 0 means
  // call again at the next poll, 2 means failed and 3 means done, so by default recovery fails and
  // idling goes on.
  int results[ruk::kPhaseCount] = {0, 3, 3, 2, 3};
  bool release_when_finalized = false;
  bool pre_poll = true;
  int32_t last_elapsed = -1;
  bool* destroyed = nullptr;

  // A waiting step run as subphase 1: not yet twice, then done.
  int WaitTwice(int32_t*) {
    calls.push_back("WaitTwice");
    // The count goes up before the test: calls one and two answer not yet, the third answers done.
    return ++waits < 3 ? ruk::kPollNotYet : ruk::kPollDone;
  }
  int Other(int32_t*) {
    calls.push_back("Other");
    return ruk::kPollDone;
  }
  int waits = 0;
  bool use_wait_step = false;

 protected:
  // Runs before the phase machine, and answering false keeps the machine from running in that
  // poll.
  bool OnPrePoll(int32_t* elapsed) override {
    last_elapsed = *elapsed;
    return pre_poll;
  }
  int OnIdle(int32_t*) override { return Note("OnIdle", 0); }
  int OnInitialize(int32_t*) override {
    if (use_wait_step) {
      calls.push_back("OnInitialize");
      SetSubphaseFunc(ruk::kPhaseInitializing, 1, &Recorder::WaitTwice);
      SwitchSubphase(1);
      // Asking to go on at once makes the same poll enter subphase 1, so the waiting step runs
      // right after this handler rather than one poll later.
      return ruk::kPollAgain;
    }
    return Note("OnInitialize", 1);
  }
  int OnPoll(int32_t*) override { return Note("OnPoll", 2); }
  int OnRecover(int32_t*) override { return Note("OnRecover", 3); }
  int OnFinalize(int32_t*) override { return Note("OnFinalize", 4); }
  void OnStartInitialize() override { calls.push_back("OnStartInitialize"); }
  void OnInitialized() override { calls.push_back("OnInitialized"); }
  void OnInitializeFailed() override { calls.push_back("OnInitializeFailed"); }
  void OnPollFailed() override { calls.push_back("OnPollFailed"); }
  void OnRecovered() override { calls.push_back("OnRecovered"); }
  void OnStartFinalize() override { calls.push_back("OnStartFinalize"); }
  void OnFinalized() override {
    calls.push_back("OnFinalized");
    if (release_when_finalized) {
      // The release is requested in the middle of a poll, so it must answer true, meaning still
      // alive: the deletion waits until the poll has finished with this object.
      EXPECT_TRUE(Release());
    }
  }

 private:
  // Logs the handler's name and answers with the result set for its phase, which lets a test steer
  // the machine without a new subclass.
  int Note(const char* name, int phase) {
    calls.push_back(name);
    return results[phase];
  }
};

using Calls = std::vector<std::string>;

class ModuleTest : public FoundationTest {
 protected:
  // Polls once and hands back what ran.
  Calls PollOnce(Recorder& module) {
    module.calls.clear();
    // The module is read again after the poll, so use this helper only where the poll cannot
    // delete it.
    module.Poll();
    return module.calls;
  }
};

TEST_F(ModuleTest, NewModuleIdles) {
  Recorder module;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PollOnce(module), Calls{"OnIdle"});
  EXPECT_EQ(module.Phase(), ruk::kPhaseIdle);
}

TEST_F(ModuleTest, PhaseOrderThroughALife) {
  Recorder module;
  module.Initialize();
  // Initialize() runs no handler itself. The next poll does the whole start in one go, since the
  // handler answers done at once.
  EXPECT_EQ(PollOnce(module), (Calls{"OnStartInitialize", "OnInitialize", "OnInitialized"}));
  EXPECT_EQ(module.Phase(), ruk::kPhaseRunning);
  EXPECT_EQ(PollOnce(module), Calls{"OnPoll"});
  // A running handler that answers done is not called again: the subphase becomes -1, the phase
  // stays running and later polls do nothing.
  EXPECT_EQ(module.Subphase(), -1);
  EXPECT_EQ(PollOnce(module), Calls{});
  module.Finalize();
  // The module's own handle was the last one, so dropping it turns into a request; the hooks wait
  // for the next poll.
  EXPECT_TRUE(module.FinalizeRequested());
  EXPECT_EQ(PollOnce(module), (Calls{"OnStartFinalize", "OnFinalize", "OnFinalized"}));
  EXPECT_EQ(module.Phase(), ruk::kPhaseIdle);
  EXPECT_EQ(PollOnce(module), Calls{"OnIdle"});

  // Finalisation stays requested: a second start goes straight on to finalising.
  module.Initialize();
  // OnInitialize is missing here: the start hook runs, then the pending request takes over within
  // the same poll.
  EXPECT_EQ(PollOnce(module),
            (Calls{"OnStartInitialize", "OnStartFinalize", "OnFinalize", "OnFinalized"}));
  EXPECT_EQ(module.Phase(), ruk::kPhaseIdle);
  EXPECT_EQ(module.HandleCount(), 1);
  // The second Initialize() attached a handle again, and this lets go of it before the module is
  // destroyed.
  module.Finalize();
}

TEST_F(ModuleTest, FailureAndRecoveryCourses) {
  const struct {
    const char* name;
    int initialize, poll, recover;
    std::vector<Calls> polls;
    int phase_after;
  } cases[] = {
      {"initialise fails, recovery gives up",
       2, 3, 2,
       {{"OnStartInitialize", "OnInitialize", "OnInitializeFailed"}, {"OnRecover"}, {}},
       ruk::kPhaseRecovering},
      {"running fails, recovery succeeds",
       3, 2, 3,
       {{"OnStartInitialize", "OnInitialize", "OnInitialized"},
        {"OnPoll", "OnPollFailed"},
        {"OnRecover", "OnRecovered"},
        {"OnPoll", "OnPollFailed"}},
       ruk::kPhaseRecovering},
      {"initialise not yet",
       0, 3, 3,
       {{"OnStartInitialize", "OnInitialize"}, {"OnInitialize"}},
       ruk::kPhaseInitializing},
      {"running keeps going",
       3, 0, 3,
       {{"OnStartInitialize", "OnInitialize", "OnInitialized"}, {"OnPoll"}, {"OnPoll"}},
       ruk::kPhaseRunning},
  };
  // A failure ends its poll with the failed hook, and recovery starts in the next one. In the
  // second case poll 1 fails, poll 2 recovers, and poll 3 is back in running and fails again,
  // ending in recovery. If recovery itself fails, as in the first case, the module stays in that
  // phase and its polls run nothing.
  for (const auto& c : cases) {
    Recorder module;
    module.results[1] = c.initialize;
    module.results[2] = c.poll;
    module.results[3] = c.recover;
    module.Initialize();
    for (size_t i = 0; i < c.polls.size(); ++i) {
      EXPECT_EQ(PollOnce(module), c.polls[i]) << c.name << ", poll " << i;
    }
    EXPECT_EQ(module.Phase(), c.phase_after) << c.name;
    module.Finalize();
  }
}

TEST_F(ModuleTest, FinalisingFromRecovery) {
  Recorder module;
  module.results[1] = 2;
  module.Initialize();
  module.Poll();
  module.Finalize();
  // OnRecover does not run first: a finalise request goes ahead of the handler of the current
  // phase.
  EXPECT_EQ(PollOnce(module), (Calls{"OnStartFinalize", "OnFinalize", "OnFinalized"}));
  EXPECT_EQ(module.Phase(), ruk::kPhaseIdle);
}

TEST_F(ModuleTest, PollArgumentCountsMillisecondsSinceTheLastPoll) {
  Recorder module;
  Advance(100);
  module.Poll();
  EXPECT_EQ(module.last_elapsed, 100);
  Advance(16);
  module.Poll();
  EXPECT_EQ(module.last_elapsed, 16);
  EXPECT_EQ(module.LastPollMs(), 116u);
  Advance(5);
  module.Initialize();  // attaching restarts the count
  EXPECT_EQ(module.AttachedMs(), 121u);
  Advance(3);
  module.Poll();
  // 3 ms since attaching at 121, not the 8 ms since the last poll at 116. A start thus does not
  // charge the idle time before it to the first poll.
  EXPECT_EQ(module.last_elapsed, 3);
  module.Finalize();
}

TEST_F(ModuleTest, PrePollRefusalSkipsTheMachine) {
  Recorder module;
  module.Initialize();
  module.pre_poll = false;
  Advance(40);
  EXPECT_TRUE(module.Poll());
  EXPECT_TRUE(module.calls.empty());
  EXPECT_EQ(module.Phase(), ruk::kPhaseIdle);
  // The refused poll leaves the last poll time at 0 although the tick stands at 40. Poll() still
  // answers true, as the module is alive.
  EXPECT_EQ(module.LastPollMs(), 0u);
  module.Finalize();
}

TEST_F(ModuleTest, ChangePhaseToTheSamePhaseOnlyTraces) {
  Recorder module;
  module.SetLevel(ruk::kTrace);
  int32_t elapsed = 0;
  // Entering the phase it is already in runs no hook, so a repeated change has no side effects
  // beyond the trace line.
  module.ChangePhase(&elapsed, ruk::kPhaseIdle);
  EXPECT_TRUE(module.calls.empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].ends_with(".Module}: ChangePhase(0)\n"));
}

TEST_F(ModuleTest, SubphaseFunctionWaitsInItsPhase) {
  Recorder module;
  module.use_wait_step = true;
  module.Initialize();
  // Initialising continues in the subphase function within the first poll. Two answers of not yet
  // hold the phase for two polls, and the third call completes it.
  EXPECT_EQ(PollOnce(module), (Calls{"OnStartInitialize", "OnInitialize", "WaitTwice"}));
  EXPECT_EQ(module.Subphase(), 1);
  EXPECT_EQ(PollOnce(module), Calls{"WaitTwice"});
  EXPECT_EQ(PollOnce(module), (Calls{"WaitTwice", "OnInitialized"}));
  EXPECT_EQ(module.Phase(), ruk::kPhaseRunning);
  // Changing the phase puts the subphase back to 0, so the new phase begins with its ordinary
  // handler.
  EXPECT_EQ(module.Subphase(), 0);
  module.Finalize();
}

TEST_F(ModuleTest, SubphaseWithoutFunctionFails) {
  Recorder module;
  module.Initialize();
  // Set before the start, this has no effect: entering the initialising phase resets the subphase.
  // The same call below, made while running, lasts and finds no function, which counts as a
  // failure.
  module.SwitchSubphase(4);
  EXPECT_EQ(PollOnce(module), (Calls{"OnStartInitialize", "OnInitialize", "OnInitialized"}));
  module.SwitchSubphase(4);
  EXPECT_EQ(PollOnce(module), Calls{"OnPollFailed"});
  module.Finalize();
}

TEST_F(ModuleTest, RegisteringTwiceKeepsTheNewerFunction) {
  Recorder module;
  module.SetSubphaseFunc(ruk::kPhaseRunning, 1, &Recorder::WaitTwice);
  const uint32_t blocks = heap.Count();
  module.SetSubphaseFunc(ruk::kPhaseRunning, 1, &Recorder::Other);
  EXPECT_EQ(heap.Count(), blocks);  // the older poll function was deleted
  int32_t elapsed = 0;
  // The function is called directly here, without a poll, to see which of the two is registered.
  EXPECT_EQ(module.SubphaseFunc(ruk::kPhaseRunning, 1)->Call(&elapsed), ruk::kPollDone);
  EXPECT_EQ(module.calls, Calls{"Other"});
  module.ClearAllSubphaseFuncs();
  EXPECT_EQ(module.SubphaseFunc(ruk::kPhaseRunning, 1), nullptr);
}

TEST_F(ModuleTest, IllegalPhaseIsRefused) {
  Recorder module;
  // The values just outside the valid phases 0 to 4. They are refused before anything is
  // allocated, as the empty heap shows at the end.
  for (int phase : {-1, 5}) {
    log.lines.clear();
    module.SetSubphaseFunc(phase, 1, &Recorder::Other);
    EXPECT_TRUE(log.Has(foundation_test::Format("illegal phase %d\n", phase))) << phase;
  }
  EXPECT_EQ(heap.Count(), 0u);
}

TEST_F(ModuleTest, PollFunctionWithoutMemoryIsEnteredAndFails) {
  Recorder module;
  module.SetSubphaseFunc(ruk::kPhaseRunning, 2, &Recorder::Other);  // the map has storage now
  heap.fail_all = true;
  // Just the poll function's own allocation fails here, so the subphase is entered with a null
  // function. Running it later fails in the same way as a subphase nobody registered.
  module.SetSubphaseFunc(ruk::kPhaseRunning, 1, &Recorder::Other);
  heap.fail_all = false;
  EXPECT_EQ(module.SubphaseFunc(ruk::kPhaseRunning, 1), nullptr);
  module.Initialize();
  module.Poll();
  module.SwitchSubphase(1);
  EXPECT_EQ(PollOnce(module), Calls{"OnPollFailed"});
  module.Finalize();
}

TEST_F(ModuleTest, DetachingAStrangerWarns) {
  Recorder module;
  ruk::Handle stranger;
  module.Detach(&stranger);
  EXPECT_TRUE(log.Has(foundation_test::Format("not referred from %p\n",
                                              static_cast<void*>(&stranger))));
  // The module has no handles at this point either, but a refused detach must not count as the
  // last one leaving.
  EXPECT_FALSE(module.FinalizeRequested());
}

TEST_F(ModuleTest, ModuleRunsWhileAnyHandleIsAttached) {
  Recorder module;
  // Building a handle on the module attaches it, besides the one that Initialize() adds. The
  // finalise request arises when the last of them goes, whichever that is.
  ruk::Handle user(&module);
  module.Initialize();
  module.Poll();
  module.Finalize();
  EXPECT_FALSE(module.FinalizeRequested());  // the user's handle still holds it
  user.Unref();
  EXPECT_TRUE(module.FinalizeRequested());
}

TEST_F(ModuleTest, ReleaseInsideAPollDeletesAtItsEnd) {
  bool destroyed = false;
  auto* module = new Recorder;
  module->destroyed = &destroyed;
  module->release_when_finalized = true;
  module->Initialize();
  EXPECT_TRUE(module->Poll());
  module->Finalize();
  // False means the module no longer exists, so a caller must drop its pointer after this answer.
  EXPECT_FALSE(module->Poll());  // finalised, released inside OnFinalized, deleted
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(heap.Count(), 0u);
}

TEST_F(ModuleTest, ReleaseOfAnIdleModuleDeletesAtOnce) {
  bool destroyed = false;
  auto* module = new Recorder;
  module->destroyed = &destroyed;
  // No handle is attached and no poll is running, so nothing has to be waited for. The answer
  // false again means that the object is gone.
  EXPECT_FALSE(module->Release());
  EXPECT_TRUE(destroyed);
}

TEST_F(ModuleTest, ReleaseWaitsForTheHandles) {
  bool destroyed = false;
  auto* module = new Recorder;
  module->destroyed = &destroyed;
  module->Initialize();
  // The handle from Initialize() keeps the module alive, so the release is only noted. Polls go on
  // as usual until Finalize() lets that handle go, and the poll that completes finalising deletes
  // the module.
  EXPECT_TRUE(module->Release());
  EXPECT_TRUE(module->Poll());
  EXPECT_FALSE(destroyed);
  module->Finalize();
  EXPECT_FALSE(module->Poll());
  EXPECT_TRUE(destroyed);
}

}  // namespace

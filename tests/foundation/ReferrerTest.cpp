// Shared ownership: resources counted by referrers, handles tying users to modules.
#include "foundation/Handle.h"
#include "foundation/Module.h"
#include "foundation/Referrer.h"
#include "foundation/Resource.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::Format;
using foundation_test::FoundationTest;

// A resource that counts its deletions.
struct Tracked : ruk::Resource {
  // Makes deletion visible to the tests, which could not look inside a resource that is gone.
  ~Tracked() override { ++deleted; }
  static inline int deleted = 0;
};

class ReferrerTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    // The counter is static and outlives each test, so it has to start again from zero.
    Tracked::deleted = 0;
  }
};

// A referrer that claims a resource without being counted, as broken books would.
struct Forged : ruk::Referrer {
  // Sets the pointer without attaching, so the resource's count stays at 0 although this referrer
  // will try to let go of it.
  void Claim(ruk::Resource* resource) { resource_ = resource; }
};

TEST_F(ReferrerTest, EmptyReferrerHoldsNothing) {
  ruk::Referrer empty(nullptr);
  EXPECT_EQ(empty.Get(), nullptr);
  // At trace level holding and letting go are logged, so an empty log shows that Unref on an empty
  // referrer did nothing.
  empty.SetLevel(ruk::kTrace);
  empty.Unref();
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ReferrerTest, LastHolderDeletes) {
  // A new resource has no holder and a count of 0. The referrers own it from the first Ref on, so
  // no test deletes one by hand.
  auto* resource = new Tracked;
  {
    ruk::Referrer first(resource);
    {
      ruk::Referrer second(resource);
      EXPECT_EQ(resource->Count(), 2);
    }
    EXPECT_EQ(resource->Count(), 1);
    EXPECT_EQ(Tracked::deleted, 0);
  }
  EXPECT_EQ(Tracked::deleted, 1);
}

TEST_F(ReferrerTest, CopiesAndAssignmentHold) {
  auto* resource = new Tracked;
  auto* other = new Tracked;
  ruk::Referrer first(resource);
  {
    ruk::Referrer copy(first);
    EXPECT_EQ(copy.Get(), resource);
    EXPECT_EQ(resource->Count(), 2);
  }
  ruk::Referrer holder(other);
  holder = first;  // lets go of the other resource, its last holder
  EXPECT_EQ(Tracked::deleted, 1);
  EXPECT_EQ(resource->Count(), 2);
  // Ref(nullptr) lets go like Unref. The count falls from 2 to 1, and first.Unref() then takes it
  // to 0 and deletes the resource.
  holder.Ref(nullptr);
  first.Unref();
  EXPECT_EQ(Tracked::deleted, 2);
}

TEST_F(ReferrerTest, RefWithTheHeldResourceKeepsTheCount) {
  auto* resource = new Tracked;
  ruk::Referrer first(resource);
  ruk::Referrer second(resource);
  // Holding what is already held must be neutral: an extra attach would make the count 3 and keep
  // the resource from ever being deleted.
  second.Ref(resource);
  EXPECT_EQ(resource->Count(), 2);
  second.Unref();
  // A sole holder re-holding the same resource must not delete it.
  first.Ref(resource);
  EXPECT_EQ(Tracked::deleted, 0);
  EXPECT_EQ(resource->Count(), 1);
}

TEST_F(ReferrerTest, TraceLinesOfHoldingAndLettingGo) {
  auto* resource = new Tracked;
  resource->SetLevel(ruk::kTrace);
  ruk::Referrer holder;
  // Each object logs by its own level, so both need trace for all four lines to appear.
  holder.SetLevel(ruk::kTrace);
  holder.Ref(resource);
  holder.Unref();
  const void* h = &holder;
  // The resource has been deleted by now; only its address is used, to match the log text.
  const void* r = resource;
  ASSERT_EQ(log.lines.size(), 4u);
  // The referrer logs its request before the resource logs the change of count, both when holding
  // and when letting go.
  EXPECT_NE(log.lines[0].find(Format("{%p.Referrer}: Ref(%p) =>%p\n", h, h, r)), std::string::npos);
  EXPECT_NE(log.lines[1].find(Format("{%p.Resource}: Attach(%p) <=%p\n", r, r, h)), std::string::npos);
  EXPECT_NE(log.lines[2].find(Format("{%p.Referrer}: Unref(%p) =>%p\n", h, h, r)), std::string::npos);
  EXPECT_NE(log.lines[3].find(Format("{%p.Resource}: Detach(%p) <=%p\n", r, r, h)), std::string::npos);
}

TEST_F(ReferrerTest, DetachOfAnotherResourceWarnsAndChangesNothing) {
  auto* a = new Tracked;
  auto* b = new Tracked;
  ruk::Referrer holds_a(a);
  ruk::Referrer holds_b(b);
  // The referrer passed in holds b, so a must refuse: lowering its count would take away the hold
  // of holds_a and delete it too early. The warning names the resource asked, then the one held.
  a->Detach(&holds_b);
  EXPECT_TRUE(log.Has(Format("mismtatch(%p:%p)\n", static_cast<void*>(a), static_cast<void*>(b))));
  EXPECT_EQ(a->Count(), 1);
  EXPECT_EQ(b->Count(), 1);
  EXPECT_EQ(holds_b.Get(), b);
  EXPECT_EQ(Tracked::deleted, 0);
}

TEST_F(ReferrerTest, UnderflowWarnsWithoutDeleting) {
  auto* resource = new Tracked;
  {
    Forged forged;
    forged.Claim(resource);
    forged.Unref();  // count 0 would go to -1
  }
  EXPECT_TRUE(log.Has("reference underflow\n"));
  // The count stays at 0 rather than going to -1, so a later real holder raises it to 1 and brings
  // it back to 0, which is what deletes it.
  EXPECT_EQ(resource->Count(), 0);
  EXPECT_EQ(Tracked::deleted, 0);
  // Its real holders still own it, and it is deleted exactly once.
  { ruk::Referrer real(resource); }
  EXPECT_EQ(Tracked::deleted, 1);
}

TEST_F(ReferrerTest, HandleWithoutModuleIsNotAttached) {
  ruk::Handle handle(nullptr);
  EXPECT_EQ(handle.GetModule(), nullptr);
  // As with the empty referrer, trace level would show a detach if one were attempted.
  handle.SetLevel(ruk::kTrace);
  handle.Unref();
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ReferrerTest, DestroyingAnAttachedHandleDetachesAndReleasesUserData) {
  ruk::Module module;
  auto* data = new Tracked;
  {
    ruk::Handle handle(&module, data);
    EXPECT_EQ(handle.GetModule(), &module);
    EXPECT_EQ(handle.UserData().Get(), data);
    EXPECT_EQ(data->Count(), 1);  // the by-value argument's hold is gone again
    EXPECT_EQ(module.HandleCount(), 1);
  }
  EXPECT_EQ(module.HandleCount(), 0);
  // The last handle to leave makes the module request its own finalising.
  EXPECT_TRUE(module.FinalizeRequested());
  EXPECT_EQ(Tracked::deleted, 1);
}

TEST_F(ReferrerTest, HandleMovesBetweenModules) {
  ruk::Module one;
  ruk::Module two;
  ruk::Handle handle(&one);
  // Moving to another module detaches from the first, so a handle is counted by one module at a
  // time.
  handle.Ref(&two);
  EXPECT_EQ(one.HandleCount(), 0);
  EXPECT_EQ(two.HandleCount(), 1);
  EXPECT_EQ(handle.GetModule(), &two);
}

struct Watching : ruk::Handle {
  using ruk::Handle::Handle;
  void OnForceDetach() override { ++forced; }
  // Counts the calls, so the test can tell one forced detach from none or several.
  int forced = 0;
};

TEST_F(ReferrerTest, DestroyedModuleForcesItsHandlesOff) {
  auto* data = new Tracked;
  // Declared outside the inner block, so that the handle outlives the module it is attached to.
  Watching handle(nullptr);
  {
    ruk::Module module;
    handle.Ref(&module, data);
  }
  // The module's destructor warns, then takes the handle off itself. The handle is left without a
  // module or user data, which deletes the data while the handle is still alive.
  EXPECT_TRUE(log.Has("still has 1 handles\n"));
  EXPECT_EQ(handle.forced, 1);
  EXPECT_EQ(handle.GetModule(), nullptr);
  EXPECT_EQ(handle.UserData().Get(), nullptr);
  EXPECT_EQ(Tracked::deleted, 1);
}

TEST_F(ReferrerTest, HandleStaysOffWhenTheModuleCannotRecordIt) {
  ruk::Module module;
  auto* data = new Tracked;
  // Switched on only after the module and the data exist, so the allocation that fails is the one
  // for recording the handle.
  heap.fail_all = true;
  ruk::Handle handle(&module, data);
  EXPECT_EQ(handle.GetModule(), nullptr);
  EXPECT_EQ(module.HandleCount(), 0);
  // The handle lives on, yet it has already let go of the user data: a failed attach keeps neither
  // the module nor the data.
  EXPECT_EQ(Tracked::deleted, 1);
}

}  // namespace

// VersusSession: the installed view of the online session and the empty one that answers without it.
#include "modes/dori/root/VersusSession.h"

namespace {

// Gives each query the interface's answer for nothing there, so callers can use the session
// without a null check. SlotName returns an empty string rather than null, and the setters drop
// their input.
class NoVersusSession final : public VersusSession {
 public:
  bool SlotPresent(int) const override { return false; }
  int32_t Semantics(int) const override { return 0; }
  CCharDori* SlotHero(int) const override { return nullptr; }
  void SetSlotHero(int, CCharDori*) override {}
  const char* SlotName(int) const override { return ""; }
  void RefreshSlotName(int) override {}
  bool SlotReady(int) const override { return false; }
  int LocalSlot() const override { return kNoSlot; }
  void SetMySemantics(int32_t) override {}
  bool MySlotReady() const override { return false; }
  bool IsHost() const override { return false; }
  int HostSlot() const override { return kNoSlot; }
  bool LostConnection() const override { return false; }
  int PlayerCount() const override { return 0; }
  bool SendStartSync() override { return false; }
};

// Lives as long as the program, so the reference CurrentVersusSession returns for it does not
// dangle.
NoVersusSession noSession;
VersusSession* installed = nullptr;

}  // namespace

VersusSession& CurrentVersusSession() { return installed != nullptr ? *installed : noSession; }

// Keeps the bare pointer and takes no ownership: the caller must uninstall or replace the session
// before destroying it.
void SetVersusSession(VersusSession* session) { installed = session; }

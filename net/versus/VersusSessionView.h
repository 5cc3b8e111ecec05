// VersusSessionView: the hero mode's view of the online session, answered from the running CGameNetWork.
#pragma once

#include "modes/dori/root/VersusSession.h"

// Every query reads the session of the moment (CGameNetWork::Instance), so
// the view stays valid while sessions come and go; without a session it
// answers as the empty view does.
class VersusSessionView final : public VersusSession {
 public:
  bool SlotPresent(int slot) const override;
  int32_t Semantics(int slot) const override;
  CCharDori* SlotHero(int slot) const override;
  void SetSlotHero(int slot, CCharDori* hero) override;
  const char* SlotName(int slot) const override;
  void RefreshSlotName(int slot) override;
  bool SlotReady(int slot) const override;
  int LocalSlot() const override;
  void SetMySemantics(int32_t semantics) override;
  bool MySlotReady() const override;
  bool IsHost() const override;
  int HostSlot() const override;
  bool LostConnection() const override;
  int PlayerCount() const override;
  bool SendStartSync() override;

 private:
  // A member's name copied with its end assured: the record's field is fixed-size.
  mutable char names_[kSlots][17] = {};
};

// Installs the view as the hero mode's session.
void InstallVersusSessionView();

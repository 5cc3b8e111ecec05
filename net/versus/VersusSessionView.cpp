// VersusSessionView: the slot records, the local member and the lobby owner of the running session as the hero mode asks for them.
#include "net/versus/VersusSessionView.h"

#include <cstdio>

#include "net/CGameNetWork.h"
#include "net/CGameSocket.h"
#include "net/SteamNetStartSync.h"

namespace {

// A member's state from which its slot counts as ready for the race.
constexpr int32_t kReadyState = CGameNetPlayer::kRuleConfirmed;

// Answers the hero mode's questions by fetching the current CGameNetWork on each call and reading
// a slot's CGameNetPlayer record. Slot numbers are range-checked before they reach the session,
// and Steam IDs become slots through SlotOfId. A missing session or record gives a neutral answer:
// false, 0, null, an empty string or kNoSlot. Presence, name and readiness need a record with a
// valid AUID, while semantics and hero are read from whatever record the slot has.
bool ValidSlot(int slot) { return slot >= 0 && slot < VersusSession::kSlots; }

// The record of a slot held by a member, else null.
CGameNetPlayer* HeldRecord(int slot) {
  CGameNetWork* session = CGameNetWork::Instance();
  // The session and range tests come first, so Record is not called on a null session or with a
  // slot outside 0 to kSlots - 1.
  CGameNetPlayer* record = session != nullptr && ValidSlot(slot) ? session->Record(slot) : nullptr;
  if (record == nullptr || !record->HasValidAUID()) return nullptr;
  return record;
}

// The slot the session maps the Steam ID to, or kNoSlot.
int SlotOfId(const CGameNetWork& session, CSteamID id) {
  if (!id.IsValid()) return VersusSession::kNoSlot;
  const int slot = session.SlotOf(id);
  // An out-of-range result is folded into kNoSlot, so callers have one value to test for.
  return ValidSlot(slot) ? slot : VersusSession::kNoSlot;
}

// Has static storage, so the pointer given to SetVersusSession stays valid until the program ends.
VersusSessionView sessionView;

}  // namespace

bool VersusSessionView::SlotPresent(int slot) const { return HeldRecord(slot) != nullptr; }

int32_t VersusSessionView::Semantics(int slot) const {
  CGameNetWork* session = CGameNetWork::Instance();
  const CGameNetPlayer* record = session != nullptr && ValidSlot(slot) ? session->Record(slot) : nullptr;
  // 0 stands for a missing record as well as for a stored 0; callers that must tell them apart
  // need SlotPresent.
  return record != nullptr ? record->Semantics() : 0;
}

CCharDori* VersusSessionView::SlotHero(int slot) const {
  CGameNetWork* session = CGameNetWork::Instance();
  CGameNetPlayer* record = session != nullptr && ValidSlot(slot) ? session->Record(slot) : nullptr;
  return record != nullptr ? record->PlayerInfo().hero : nullptr;
}

void VersusSessionView::SetSlotHero(int slot, CCharDori* hero) {
  CGameNetWork* session = CGameNetWork::Instance();
  if (CGameNetPlayer* record = session != nullptr && ValidSlot(slot) ? session->Record(slot) : nullptr) {
    record->PlayerInfo().hero = hero;
  }
}

const char* VersusSessionView::SlotName(int slot) const {
  const CGameNetPlayer* record = HeldRecord(slot);
  if (record == nullptr) return "";
  // The precision stops the read after kNameBytes, since the record's name may fill its field
  // without a NUL, and snprintf cuts the copy to 16 bytes plus its end. The returned pointer stays
  // usable until the next SlotName call for the same slot; other slots have their own buffers.
  std::snprintf(names_[slot], sizeof names_[slot], "%.*s", CGameNetPlayer::kNameBytes, record->PlayerInfo().name);
  return names_[slot];
}

void VersusSessionView::RefreshSlotName(int slot) {
  CGameNetWork* session = CGameNetWork::Instance();
  // A held record implies a session, so the pointer needs no test of its own.
  if (CGameNetPlayer* record = HeldRecord(slot)) session->UpdatePlayerInfo(*record);
}

bool VersusSessionView::SlotReady(int slot) const {
  const CGameNetPlayer* record = HeldRecord(slot);
  // Reads the ready flag in the player info, whereas MySlotReady judges by the record's semantics.
  return record != nullptr && record->PlayerInfo().ready != 0;
}

int VersusSessionView::LocalSlot() const {
  CGameNetWork* session = CGameNetWork::Instance();
  return session != nullptr ? SlotOfId(*session, CGameNetWork::MyID()) : kNoSlot;
}

void VersusSessionView::SetMySemantics(int32_t semantics) {
  CGameNetWork* session = CGameNetWork::Instance();
  if (CGameNetPlayer* mine = session != nullptr ? session->GetMyPlayerInfo() : nullptr) mine->SetSemantics(semantics);
}

bool VersusSessionView::MySlotReady() const {
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr) return false;
  const int slot = SlotOfId(*session, CGameNetWork::MyID());
  if (slot == kNoSlot || !session->IsSlotAssigned(slot)) return false;
  const CGameNetPlayer* mine = session->Record(slot);
  // The comparison is "at least", so states numbered above kReadyState count as ready too.
  return mine != nullptr && ValidSlot(mine->Auid()) && mine->Semantics() >= kReadyState;
}

bool VersusSessionView::IsHost() const {
  CGameNetWork* session = CGameNetWork::Instance();
  return session != nullptr && session->IsHost();
}

int VersusSessionView::HostSlot() const {
  CGameNetWork* session = CGameNetWork::Instance();
  return session != nullptr ? SlotOfId(*session, session->OwnerID()) : kNoSlot;
}

bool VersusSessionView::LostConnection() const {
  CGameNetWork* session = CGameNetWork::Instance();
  return session != nullptr && session->LostConnection() != 0;
}

int VersusSessionView::PlayerCount() const {
  CGameNetWork* session = CGameNetWork::Instance();
  return session != nullptr ? session->AssignedCount() : 0;
}

bool VersusSessionView::SendStartSync() {
  SteamNetStartSync start;
  // Encoding comes first because Data and Size are what gets multicast; when it fails, nothing is
  // sent.
  if (!start.OnEncode()) return false;
  CGameSocket::MulticastSysData(true, start.Data(), start.Size(), false);
  return true;
}

void InstallVersusSessionView() { SetVersusSession(&sessionView); }

// The slot record's hooks on its member: start, check, end, loss, and the two bytes of heartbeat data.
#include "net/CGameNetPlayer.h"

#include <algorithm>

#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/SteamNetPlayer.h"

// Keeps one slot's versus state in step with the lobby member it is attached to. A start puts the
// record in kStarted, a loss of another player puts it in kLost, which the next OnCheck answers
// with 2, and OnFinalize removes a remote player's hero and gives the slot back to the session.
// Heartbeats carry two bytes: sending reads this machine's own record, whichever record is asked,
// while receiving fills the record it is called on.
CGameNetPlayer::CGameNetPlayer() {
  SetName("CGameNetPlayer");
  SetLevel(SteamNetLogLevel());
}

CGameNetPlayer::~CGameNetPlayer() { Detach(); }

void CGameNetPlayer::SetSemantics(int32_t value) {
  if (value == semantics_) return;
  LogLine(ruk::kTrace, "SetSemantics(%d=>%d)\n", semantics_, value);
  semantics_ = value;
}

void CGameNetPlayer::SetHandicap(int32_t value) {
  if (value == handicap_) return;
  LogLine(ruk::kDebug, "SetHandicap(%d)\n", value);
  handicap_ = value;
}

// The member is unlinked only while it still points here, so a record being torn down does not cut
// a link that has since gone to another record.
void CGameNetPlayer::Detach() {
  if (SteamNetPlayer* member = Owner()) {
    if (member->GetExtra() == this) member->SetExtra(nullptr);
  }
}

int CGameNetPlayer::OnStarted() {
  SetSemantics(kStarted);
  return 3;
}

int CGameNetPlayer::OnCheck() {
  if (semantics_ != kLost) return 0;
  LogLine(ruk::kDebug, "Failed semantics\n");
  return 2;
}

int CGameNetPlayer::OnFinalize() {
  SteamNetPlayer* member = Owner();
  auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  if (member != nullptr && root != nullptr && !member->IsMe() && info_.hero != nullptr) {
    root->removeDori(info_.hero);
    info_.hero = nullptr;
  }
  SetSemantics(kNone);
  // This also detaches the record and sets auid_ back to 4, so it comes last.
  if (CGameNetWork* session = CGameNetWork::Instance()) session->FreeAUID(auid_);
  return 3;
}

void CGameNetPlayer::OnLost() {
  CGameNetWork* session = CGameNetWork::Instance();
  SteamNetPlayer* member = Owner();
  // This machine's own loss raises the lobby's alert and leaves its state as it was.
  if (member != nullptr && member->IsMe()) {
    if (session != nullptr) session->Lobby().SetAlert();
    return;
  }
  SetSemantics(kLost);
  // Losing a player in the middle of a match ends the session.
  if (session != nullptr) session->EndRaceForLostMember();
}

void CGameNetPlayer::OnSendHeartBeat(ruk::BytesWriter* writer) {
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr || writer == nullptr) return;
  CGameNetPlayer* mine = session->GetMyPlayerInfo();
  if (mine == nullptr) {
    if (!CGameNetWork::MyID().IsValid()) {
      LogLine(ruk::kWarning, "my SteamID is missing on OnSendHeartBeat()\n");
    } else {
      LogLine(ruk::kWarning, "my AUID is not assigned on OnSendHeartBeat()\n");
    }
    return;
  }
  writer->WriteU8(static_cast<uint8_t>(mine->semantics_));
  writer->WriteU8(static_cast<uint8_t>(mine->handicap_));
}

void CGameNetPlayer::OnRecvHeartBeat(const void* data, uint32_t size) {
  if (data == nullptr || size < 2) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Read as signed, 0xFF becomes -1 and fails the range check just as 9 does. A rejected state
  // drops the handicap byte with it.
  const int semantics = static_cast<int8_t>(bytes[0]);
  if (semantics < kNone || semantics > kMaxSemantics) {
    LogLine(ruk::kWarning, "Invalid semantics %d\n", semantics);
    return;
  }
  if (semantics != semantics_) {
    LogLine(ruk::kDebug, "Player %d change semantics (%d=>%d)\n", auid_, semantics_, semantics);
    semantics_ = semantics;
  }
  // 12 becomes 10 and 0 becomes 1; 0xC8 reads as -56 and so becomes 1 too.
  handicap_ = std::clamp<int>(static_cast<int8_t>(bytes[1]), kMinHandicap, kMaxHandicap);
}

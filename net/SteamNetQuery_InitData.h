// SteamNetQuery_InitData: the request by which a guest that entered a lobby gets its player slot from the owner.
#pragma once

#include "net/SteamNetQuery.h"

class SteamNetQuery_InitData : public SteamNetQuery {
 public:
  // Addressed to the owner of the session's lobby; the station takes only the owner's reply.
  SteamNetQuery_InitData();
  ~SteamNetQuery_InitData() override;

 protected:
  // One byte, the slot; outside 0..3 the query fails.
  bool OnReply(ruk::BytesReader& reader) override;
  void OnErrorReceived() override;
  void OnCancelled() override;

 private:
  // The lobby gives up, unless it has changed meanwhile.
  void GiveUp();
};

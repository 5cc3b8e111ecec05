// SteamNetQuery: a request to lobby members on channel 3, answered through the network module's query station.
#pragma once

#include <cstdint>

#include "foundation/Query.h"
#include "net/SteamNetUtil.h"

class SteamNetQuery : public ruk::Query {
 public:
  // The query belongs to the lobby of that ID.
  explicit SteamNetQuery(CSteamID lobby);
  ~SteamNetQuery() override;

  using Module::operator new;
  using Module::operator delete;

  bool IsMulticast() const { return multicast_; }
  bool IncludesSelf() const { return includeSelf_; }
  bool IsToOwner() const { return toOwner_; }
  uint8_t Protocol() const { return protocol_; }
  CSteamID Target() const { return target_; }
  CSteamID LobbyID() const { return lobbyId_; }

  void SetMulticast(bool multicast) { multicast_ = multicast; }
  void SetIncludeSelf(bool includeSelf) { includeSelf_ = includeSelf; }
  void SetToOwner(bool toOwner) { toOwner_ = toOwner; }
  void SetProtocol(uint8_t protocol) { protocol_ = protocol; }
  // The single destination when neither multicast nor to owner is set; it is also the peer a reply must come from.
  void SetTarget(CSteamID target);
  // A query made on the heap and handed to the station deletes itself once it has finished.
  void SetReleaseWhenDone(bool release) { releaseWhenDone_ = release; }

 protected:
  void OnFinalized() override;

 private:
  bool multicast_ = false;
  bool includeSelf_ = false;
  bool toOwner_ = false;
  uint8_t protocol_ = 0;
  CSteamID target_;
  CSteamID lobbyId_;
  bool releaseWhenDone_ = false;
};

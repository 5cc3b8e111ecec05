// SteamNetQueries: the query station of channel 3: the 13-byte query header, the sends to lobby members and the routing of replies.
#pragma once

#include <cstdint>

#include "foundation/QueryStation.h"
#include "net/SteamNetUtil.h"

// [protocol] [lobby ID 8] [query id 4]
inline constexpr uint32_t kQueryHeaderBytes = 13;
inline constexpr int kSteamNetSysChannel = 3;

class SteamNetQueries : public ruk::QueryStation {
 public:
  SteamNetQueries();
  ~SteamNetQueries() override;

  // A reply packet from the sender; false when no query took it.
  bool RecvReply(const CSteamID* sender, const void* data, uint32_t size);

 protected:
  bool OnSetQueryHeader(ruk::QueryData& message, ruk::Query& query) override;
  bool OnSetQueryTrailer(ruk::QueryData& message, ruk::Query& query) override;
  bool OnSendQuery(ruk::QueryData& message, ruk::Query& query) override;
  uint32_t OnParseReplyHeader(ruk::BytesReader& reader) override;
  bool OnCheckReply(ruk::BytesReader& reader) override;
};

// ruk::Query, one request to a peer that expects one reply, sent and polled by a ruk::QueryStation.
#pragma once

#include <cstdint>

#include "foundation/BytesReader.h"
#include "foundation/Module.h"
#include "foundation/QueryData.h"

namespace ruk {

class QueryStation;

// Who a message went to or came from, as the transport names peers; 0 when not known.
using PeerId = uint64_t;
constexpr PeerId kUnknownPeer = 0;

constexpr int32_t kDefaultQueryTimeoutMs = 20000;

class Query : public Module {
 public:
  Query();
  ~Query() override;

  // Ends the query without a reply: it finalises at its next poll.
  void Cancel();

  uint32_t Id() const { return id_; }
  QueryStation* Station() const { return station_; }
  uint32_t StartMs() const { return start_; }
  int32_t TimeoutMs() const { return timeout_; }
  // 0 or less: the caller chooses to wait for the reply without a limit.
  void SetTimeoutMs(int32_t timeout) { timeout_ = timeout; }
  bool Replied() const { return replied_; }
  bool ErrorReceived() const { return error_; }

  // The peer the message goes to. When both it and the sender of a reply are
  // known, a reply from anyone else is refused.
  PeerId Peer() const { return peer_; }
  void SetPeer(PeerId peer) { peer_ = peer; }

 protected:
  int OnInitialize(int32_t* elapsed) override;
  int OnPoll(int32_t* elapsed) override;
  int OnRecover(int32_t* elapsed) override;
  int OnFinalize(int32_t* elapsed) override;
  void OnInitialized() override;

  // Appends the query's own fields to the message.
  virtual bool OnWriteBody(QueryData& message);
  // Reads the reply's body; false rejects the reply.
  virtual bool OnReply(BytesReader& reader);
  virtual void OnReplied() {}
  virtual void OnErrorReceived() {}
  // The query ended without reply or error.
  virtual void OnCancelled() {}

 private:
  friend class QueryStation;

  uint32_t id_ = 0;
  QueryStation* station_ = nullptr;
  uint32_t start_ = 0;
  int32_t timeout_ = kDefaultQueryTimeoutMs;
  bool error_ = false;
  bool replied_ = false;
  PeerId peer_ = kUnknownPeer;
  bool listed_ = false;  // an item of the station's map points here
};

}  // namespace ruk

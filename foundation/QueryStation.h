// ruk::QueryStation, the module that numbers, sends, polls and answers the outstanding queries of one channel.
#pragma once

#include <cstdint>

#include "foundation/BytesReader.h"
#include "foundation/Map.h"
#include "foundation/Module.h"
#include "foundation/Query.h"
#include "foundation/QueryData.h"

namespace ruk {

// A derived station supplies the transport through the hooks; the base sends nothing.
class QueryStation : public Module {
 public:
  QueryStation();
  ~QueryStation() override;

  // Numbers the query and starts it at its next poll. 0 when refused (null, or already requested).
  uint32_t Request(Query* query, Referrer user_data = Referrer());
  uint32_t NextQueryId();
  // Where numbering goes on (a long-lived station wraps round past 2^32 - 1).
  void SetNextQueryId(uint32_t id) { next_id_ = id; }
  // Builds the query's message (header, body, trailer) and sends it.
  bool Send(Query& query);
  // One incoming message. The sender, when the transport knows it, must be the
  // peer the query went to. True when a query took the reply (accepted or rejected).
  bool Recv(const void* bytes, uint32_t length, PeerId sender = kUnknownPeer);
  // Cancels and forgets every outstanding query, newest first.
  void CancelAll();

  int QueryCount() const { return queries_.Count(); }
  const Map<uint32_t, Query*>& Queries() const { return queries_; }

 protected:
  bool OnPrePoll(int32_t* elapsed) override;
  int OnFinalize(int32_t* elapsed) override;
  void OnStartFinalize() override;

  virtual bool OnSetQueryHeader(QueryData& message, Query& query);
  virtual bool OnSetQueryTrailer(QueryData& message, Query& query);
  virtual bool OnSendQuery(QueryData& message, Query& query);
  // Reads an incoming message's header; the id of the query it answers, 0 for none.
  virtual uint32_t OnParseReplyHeader(BytesReader& reader);
  virtual bool OnCheckReply(BytesReader& reader);

 private:
  friend class Query;
  // A query being destroyed while listed leaves an empty item, removed at the next poll.
  void Forget(Query* query);

  Map<uint32_t, Query*> queries_;
  uint32_t next_id_ = 1;
};

}  // namespace ruk

// ruk::QueryStation: query ids, message building, polling of the queries and reply matching.
#include "foundation/QueryStation.h"

#include <cinttypes>

namespace ruk {

QueryStation::QueryStation() {
  SetName("QueryStation");
  SetLevel(GetQueryLogLevel());
  // Recv relies on the null here: it takes a null from Find to mean that no query has that id.
  queries_.SetDefault({0, nullptr});
  LogLine(kTrace, "ctor()\n");
}

QueryStation::~QueryStation() {
  LogLine(kTrace, "dtor()\n");
  // Also clears listed_ on what is left, so a query that outlives the station does not call Forget
  // on it.
  CancelAll();
}

uint32_t QueryStation::Request(Query* query, Referrer user_data) {
  if (!query) return 0;
  // A query object serves one request: station_ stays set after it ends, so a second Request is
  // refused.
  if (query->station_) {
    LogLine(kWarning, "Query %p has already queried on %p\n", static_cast<void*>(query),
            static_cast<void*>(query->station_));
    return 0;
  }
  const uint32_t id = NextQueryId();
  // The query's fields are set only after Add succeeds, so a refused query is left untouched and
  // can be requested again.
  if (!queries_.Add(id, query)) return 0;
  query->id_ = id;
  query->station_ = this;
  query->listed_ = true;
  query->Initialize(user_data);
  return id;
}

uint32_t QueryStation::NextQueryId() {
  // Id 0 means "refused" or "no query", and an id still outstanding must not be given twice. After
  // 4294967295 next_id_ becomes 0, so the next call tries 1, or 2 if 1 is still listed.
  uint32_t id = next_id_;
  while (id == 0 || queries_.IndexOf(id) >= 0) ++id;
  next_id_ = id + 1;
  return id;
}

bool QueryStation::Send(Query& query) {
  QueryData* message = new QueryData;
  if (!message) return false;
  // Holds the message while the hooks run; on return it is deleted unless a hook has taken a
  // referrer of its own.
  Referrer hold(message);
  return OnSetQueryHeader(*message, query) && query.OnWriteBody(*message) &&
         OnSetQueryTrailer(*message, query) && OnSendQuery(*message, query);
}

bool QueryStation::Recv(const void* bytes, uint32_t length, PeerId sender) {
  BytesWriter copy;
  copy.Write(bytes, length);
  BytesReader reader(&copy);
  const uint32_t id = OnParseReplyHeader(reader);
  LogLine(kTrace, "QueryStation::Recv query=%d\n", static_cast<int>(id));
  Query* query = queries_.Find(id);
  if (!query) {
    LogLine(kDebug, "Query %u is not found\n", id);
    return false;
  }
  // A refused reply sets no flag, so the query goes on waiting for its own peer or the time-out.
  if (sender != kUnknownPeer && query->peer_ != kUnknownPeer && sender != query->peer_) {
    LogLine(kWarning, "Query %u reply from %016" PRIx64 " refused, sent to %016" PRIx64 "\n", id,
            sender, query->peer_);
    return false;
  }
  // Only a flag is set here; the query runs its end hooks at its next poll.
  if (query->OnReply(reader) && OnCheckReply(reader)) {
    query->replied_ = true;
  } else {
    query->error_ = true;
  }
  return true;
}

void QueryStation::CancelAll() {
  // The count is read afresh each round, so a query requested by a cancel hook is cancelled too.
  while (queries_.Count() > 0) {
    const int last = queries_.Count() - 1;
    Query* query = queries_[last].value;
    queries_.Remove(last);
    if (query) {
      query->listed_ = false;
      query->Cancel();
      // Off the map the station never polls it again: run its end now, so
      // its cancel hook is heard and a query that frees itself when done does.
      query->Poll();
    }
  }
}

void QueryStation::Forget(Query* query) {
  for (int i = 0; i < queries_.Count(); ++i) {
    // Emptied rather than removed, because OnPrePoll may be walking the map by index at this
    // moment.
    if (queries_[i].value == query) queries_.At(i).value = nullptr;
  }
}

bool QueryStation::OnPrePoll(int32_t*) {
  // Indices are re-read every step: a query's hooks may request more queries.
  for (int i = 0; i < queries_.Count(); ++i) {
    if (Query* query = queries_[i].value) query->Poll();  // one that deletes itself empties its item
  }
  // Going downwards, a removal can only move items already looked at.
  for (int i = queries_.Count() - 1; i >= 0; --i) {
    if (!queries_[i].value) queries_.Remove(i);
  }
  return true;
}

int QueryStation::OnFinalize(int32_t*) {
  return queries_.Count() == 0 ? kPollDone : kPollNotYet;
}

void QueryStation::OnStartFinalize() { CancelAll(); }

bool QueryStation::OnSetQueryHeader(QueryData&, Query&) { return true; }
bool QueryStation::OnSetQueryTrailer(QueryData&, Query&) { return true; }
bool QueryStation::OnSendQuery(QueryData&, Query&) { return true; }
// No query has id 0, so without an override Recv matches nothing.
uint32_t QueryStation::OnParseReplyHeader(BytesReader&) { return 0; }
bool QueryStation::OnCheckReply(BytesReader&) { return true; }

}  // namespace ruk

// ruk::Query: sending, waiting for the reply or the time-out, and finishing.
#include "foundation/Query.h"

#include "foundation/QueryStation.h"

namespace ruk {

Query::Query() {
  SetName("Query");
  SetLevel(GetQueryLogLevel());
  LogLine(kTrace, "ctor()\n");
}

Query::~Query() {
  LogLine(kTrace, "dtor()\n");
  // A query destroyed while its station still lists it must not be polled again.
  if (listed_ && station_) station_->Forget(this);
}

void Query::Cancel() {
  LogLine(kTrace, "Cancel()\n");
  Finalize();
}

int Query::OnInitialize(int32_t*) {
  if (station_ && station_->Send(*this)) return kPollDone;
  LogLine(kDebug, "query failed\n");
  return kPollFailed;
}

void Query::OnInitialized() { start_ = ElapsedMs(); }

int Query::OnPoll(int32_t*) {
  if (replied_) {
    LogLine(kDebug, "replied\n");
    OnReplied();
    Finalize();
    return kPollDone;
  }
  if (error_) {
    LogLine(kDebug, "error received\n");
    OnErrorReceived();
    return kPollFailed;
  }
  // Unsigned difference: a wrapped tick still times out.
  if (timeout_ > 0 && ElapsedMs() - start_ > static_cast<uint32_t>(timeout_)) {
    LogLine(kDebug, "timed out\n");
    Cancel();
    return kPollFailed;
  }
  return kPollNotYet;
}

int Query::OnRecover(int32_t*) {
  Finalize();
  return kPollFailed;
}

int Query::OnFinalize(int32_t*) {
  if (!replied_ && !error_) {
    LogLine(kDebug, "cancel\n");
    OnCancelled();
  }
  return kPollDone;
}

bool Query::OnWriteBody(QueryData&) { return true; }
bool Query::OnReply(BytesReader&) { return true; }

}  // namespace ruk

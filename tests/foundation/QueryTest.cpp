// Queries: ids, message building, replies, errors, time-outs, cancellation and reply senders.
#include <optional>
#include <string>
#include <vector>

#include "foundation/Query.h"
#include "foundation/QueryStation.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::Format;
using foundation_test::FoundationTest;
using Bytes = std::vector<unsigned char>;

// An in-memory transport: the header is the query id, then the body, then a trailer byte.
class Loopback : public ruk::QueryStation {
 public:
  std::vector<Bytes> sent;
  // What OnSendQuery returns. The message is recorded in sent before this is looked at, so a
  // refused send still leaves its bytes there.
  bool send_ok = true;
  bool check_ok = true;
  bool keep_message = false;
  // Holds a reference to the message last sent while keep_message is set, which keeps it alive
  // past the station's own use of it.
  ruk::Referrer kept;

 protected:
  bool OnSetQueryHeader(ruk::QueryData& message, ruk::Query& query) override {
    return message.Writer().WriteU32(query.Id());
  }
  bool OnSetQueryTrailer(ruk::QueryData& message, ruk::Query&) override {
    return message.Writer().WriteU8(0xEE);
  }
  bool OnSendQuery(ruk::QueryData& message, ruk::Query&) override {
    const auto& writer = message.Writer();
    // Copies the bytes out, because the message is normally freed once it is sent and the tests
    // compare its contents later.
    sent.emplace_back(writer.Data(), writer.Data() + writer.Count());
    if (keep_message) kept.Ref(&message);
    return send_ok;
  }
  // Takes the four id bytes off the front, so the reader stands at the answer when the query's
  // OnReply gets it. An empty reply reads as id 0.
  uint32_t OnParseReplyHeader(ruk::BytesReader& reader) override { return reader.ReadU32(); }
  bool OnCheckReply(ruk::BytesReader& reader) override {
    // A reply is eight bytes long, so nothing remains only after both the id and the answer have
    // been read; the check therefore depends on running after Ask::OnReply.
    return check_ok && reader.Remaining() == 0;
  }
};

// A question with a one-byte body whose reply carries a 32-bit answer.
class Ask : public ruk::Query {
 public:
  ~Ask() override {
    // Reports the deletion through a flag owned by the test, which can be read after the query
    // itself is gone.
    if (destroyed) *destroyed = true;
  }
  std::vector<std::string> calls;
  bool accept = true;
  uint32_t answer = 0;
  // Only for an Ask made with new: the release ends in its deletion, so one on the stack must
  // leave this false.
  bool release_when_finalized = false;
  bool* destroyed = nullptr;

 protected:
  bool OnWriteBody(ruk::QueryData& message) override { return message.Writer().WriteU8(0x42); }
  bool OnReply(ruk::BytesReader& reader) override {
    // Stored before the verdict is returned, so a rejected reply leaves its answer here too.
    answer = reader.ReadU32();
    return accept;
  }
  void OnReplied() override { calls.push_back("OnReplied"); }
  void OnErrorReceived() override { calls.push_back("OnErrorReceived"); }
  void OnCancelled() override { calls.push_back("OnCancelled"); }
  void OnFinalized() override {
    calls.push_back("OnFinalized");
    if (release_when_finalized) Release();
  }
};

// Builds a reply as Loopback parses it: id, then answer, lowest byte first, with no trailer.
// Reply(1, 1234) gives 01 00 00 00 D2 04 00 00.
Bytes Reply(uint32_t id, uint32_t answer) {
  Bytes bytes;
  for (uint32_t value : {id, answer}) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
  }
  return bytes;
}

class QueryTest : public FoundationTest {
 protected:
  // Feeds the station one reply and returns what Recv says, which is false when no query takes it.
  // The default sender is the unknown peer, which passes the peer check.
  bool Deliver(uint32_t id, uint32_t answer, ruk::PeerId sender = ruk::kUnknownPeer) {
    const Bytes bytes = Reply(id, answer);
    return station->Recv(bytes.data(), static_cast<uint32_t>(bytes.size()), sender);
  }
  // Requests the query and polls the station once, which sends it.
  void Start(Ask& ask) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE(station->Request(&ask), 0u);
    station->Poll();
    ASSERT_EQ(ask.Phase(), ruk::kPhaseRunning);
  }

  void SetUp() override {
    FoundationTest::SetUp();
    // The station is made after the base fixture is set up and destroyed before that is torn down,
    // so its whole life falls within the base fixture's.
    station = &made_.emplace();
  }
  void TearDown() override {
    made_.reset();
    FoundationTest::TearDown();
  }

  // Points into made_, so it is valid only from SetUp until TearDown resets that.
  Loopback* station = nullptr;

 private:
  std::optional<Loopback> made_;
};

TEST_F(QueryTest, IdsCountFromOneAndSkipThoseInUse) {
  Ask a, b, c, d;
  EXPECT_EQ(station->Request(&a), 1u);
  EXPECT_EQ(station->Request(&b), 2u);
  // After the largest id the counter wraps to 0, which Request keeps for refusals. Ids 1 and 2 are
  // still held by a and b, so d gets 3.
  station->SetNextQueryId(0xFFFFFFFFu);
  EXPECT_EQ(station->Request(&c), 0xFFFFFFFFu);
  EXPECT_EQ(station->Request(&d), 3u);  // past 0, 1 and 2
  EXPECT_EQ(a.Id(), 1u);
  EXPECT_EQ(a.Station(), station);
  EXPECT_EQ(station->QueryCount(), 4);
}

TEST_F(QueryTest, RefusedRequests) {
  Ask ask;
  Loopback other;
  EXPECT_EQ(station->Request(nullptr), 0u);
  ASSERT_EQ(station->Request(&ask), 1u);
  // A query belongs to one station at a time: a second station refuses it just as its own does,
  // and neither count changes.
  EXPECT_EQ(other.Request(&ask), 0u);
  EXPECT_EQ(station->Request(&ask), 0u);
  EXPECT_TRUE(log.Has(Format("Query %p has already queried on %p\n", static_cast<void*>(&ask),
                             static_cast<void*>(station))));
  EXPECT_EQ(other.QueryCount(), 0);
  EXPECT_EQ(station->QueryCount(), 1);
}

TEST_F(QueryTest, MessageIsHeaderBodyTrailerAndIsFreedAfterSending) {
  Ask ask;
  station->Request(&ask);
  // Counted after Request, so the comparison covers just what the sending poll allocates and
  // frees.
  const uint32_t before = heap.Count();
  station->Poll();
  ASSERT_EQ(station->sent.size(), 1u);
  // Id 1 as four bytes, lowest first, then the body byte from Ask and the trailer from Loopback.
  EXPECT_EQ(station->sent[0], (Bytes{1, 0, 0, 0, 0x42, 0xEE}));
  EXPECT_EQ(heap.Count(), before);
  EXPECT_TRUE(log.Has(".QueryData}: dtor()\n"));
}

TEST_F(QueryTest, AHookMayKeepTheMessage) {
  station->keep_message = true;
  Ask ask;
  Start(ask);
  ASSERT_NE(station->kept.Get(), nullptr);
  // The station has dropped its own hold by the end of the poll, so the count of 1 is the hook's
  // referrer.
  EXPECT_EQ(station->kept.Get()->Count(), 1);
  station->kept.Unref();
}

TEST_F(QueryTest, AcceptedReplyEndsTheQuery) {
  Ask ask;
  Start(ask);
  // Recv parses the reply and sets the flags at once, but runs no end hook; those wait for the
  // station's polls.
  EXPECT_TRUE(Deliver(1, 1234));
  EXPECT_TRUE(ask.Replied());
  EXPECT_EQ(ask.answer, 1234u);
  // The first poll calls OnReplied and requests finalising; the second calls OnFinalized and
  // brings the query back to idle.
  station->Poll();
  EXPECT_EQ(ask.calls, std::vector<std::string>{"OnReplied"});
  EXPECT_TRUE(ask.FinalizeRequested());
  station->Poll();
  EXPECT_EQ(ask.calls, (std::vector<std::string>{"OnReplied", "OnFinalized"}));
  EXPECT_EQ(ask.Phase(), ruk::kPhaseIdle);
  EXPECT_TRUE(log.Has(".QueryStation}: QueryStation::Recv query=1\n"));
  EXPECT_TRUE(log.Has("(Debug) {" + Format("%p", static_cast<void*>(&ask)) + ".Query}: replied\n"));
}

TEST_F(QueryTest, RejectedReplyEndsThroughTheErrorPath) {
  // Either side can refuse a reply: the query through OnReply, or the station through OnCheckReply
  // even though the query accepted. Both must end the same way.
  const struct {
    const char* name;
    bool accept;
    bool check;
  } cases[] = {{"query rejects", false, true}, {"station rejects", true, false}};
  for (const auto& c : cases) {
    Loopback rejecting;
    rejecting.check_ok = c.check;
    Ask ask;
    ask.accept = c.accept;
    rejecting.Request(&ask);
    rejecting.Poll();
    const Bytes reply = Reply(ask.Id(), 9);
    rejecting.Recv(reply.data(), static_cast<uint32_t>(reply.size()));
    EXPECT_TRUE(ask.ErrorReceived()) << c.name;
    EXPECT_FALSE(ask.Replied()) << c.name;
    rejecting.Poll();  // "error received", failed
    EXPECT_EQ(ask.Phase(), ruk::kPhaseRecovering) << c.name;
    rejecting.Poll();  // recovery gives up and asks to finalise
    EXPECT_TRUE(ask.FinalizeRequested()) << c.name;
    rejecting.Poll();
    EXPECT_EQ(ask.Phase(), ruk::kPhaseIdle) << c.name;
    EXPECT_EQ(ask.calls, (std::vector<std::string>{"OnErrorReceived", "OnFinalized"})) << c.name;
  }
  EXPECT_TRUE(log.Has("error received\n"));
}

TEST_F(QueryTest, TimesOutOnlyAfterTheLimit) {
  // Moves the clock off zero first, so a start time of 500 shows that it was taken from the clock
  // when the query was sent.
  Advance(500);
  Ask ask;
  Start(ask);
  EXPECT_EQ(ask.StartMs(), 500u);
  EXPECT_EQ(ask.TimeoutMs(), 20000);
  // The clock reads 20500, exactly 20000 after the start, which is still within the limit; one
  // more millisecond passes it.
  Advance(20000);
  station->Poll();
  EXPECT_EQ(ask.Phase(), ruk::kPhaseRunning);
  EXPECT_FALSE(log.Has("timed out\n"));
  Advance(1);
  station->Poll();
  EXPECT_TRUE(log.Has("timed out\n"));
  EXPECT_EQ(ask.Phase(), ruk::kPhaseRecovering);
  station->Poll();  // straight on to finalising, without recovery
  EXPECT_EQ(ask.Phase(), ruk::kPhaseIdle);
  // A time-out is heard as OnCancelled, whereas a rejected reply is heard as OnErrorReceived.
  EXPECT_EQ(ask.calls, (std::vector<std::string>{"OnCancelled", "OnFinalized"}));
  EXPECT_TRUE(log.Has("cancel\n"));
}

TEST_F(QueryTest, TimeOutSurvivesTheTickWrap) {
  ruk::SetStartTick(0);
  // This is 4096 ticks before the wrap, so after 20001 more the tick reads 15905. The elapsed time
  // must come from unsigned subtraction; comparing the raw ticks would put now before the start.
  foundation_test::FakeTick::now = 0xFFFFF000u;
  Ask ask;
  Start(ask);
  Advance(20001);  // wraps past 2^32
  station->Poll();
  EXPECT_TRUE(log.Has("timed out\n"));
}

TEST_F(QueryTest, NoTimeOutWaitsForTheReply) {
  Ask ask;
  // Zero means no limit, not an immediate time-out.
  ask.SetTimeoutMs(0);
  Start(ask);
  for (int i = 0; i < 10; ++i) {
    // Ten steps make 1,000,000,000 ms, far beyond the default 20000 yet short of the 32-bit wrap.
    Advance(100000000);
    station->Poll();
  }
  EXPECT_EQ(ask.Phase(), ruk::kPhaseRunning);
  Deliver(1, 5);
  station->Poll();
  EXPECT_EQ(ask.calls, std::vector<std::string>{"OnReplied"});
}

TEST_F(QueryTest, FailedSendEndsTheQuery) {
  station->send_ok = false;
  Ask ask;
  station->Request(&ask);
  station->Poll();
  EXPECT_TRUE(log.Has("query failed\n"));
  EXPECT_EQ(ask.Phase(), ruk::kPhaseRecovering);
  // Two polls are needed, as after a rejected reply: recovery gives up and requests finalising,
  // then finalising runs. A time-out needs only one.
  station->Poll();
  station->Poll();
  EXPECT_EQ(ask.Phase(), ruk::kPhaseIdle);
  EXPECT_EQ(ask.calls, (std::vector<std::string>{"OnCancelled", "OnFinalized"}));
}

TEST_F(QueryTest, RepliesToNoOutstandingQuery) {
  Ask ask;
  Start(ask);
  EXPECT_FALSE(Deliver(77, 0));
  EXPECT_TRUE(log.Has("Query 77 is not found\n"));
  // With no bytes the id reads as 0, which no query ever has, so the reply is turned away by the
  // ordinary lookup.
  EXPECT_FALSE(station->Recv(nullptr, 0));
  EXPECT_TRUE(log.Has("QueryStation::Recv query=0\n"));
  EXPECT_TRUE(log.Has("Query 0 is not found\n"));
  EXPECT_FALSE(ask.Replied());
  EXPECT_FALSE(ask.ErrorReceived());
}

TEST_F(QueryTest, ReplyIsTakenOnlyFromThePeerAsked) {
  Ask ask;
  ask.SetPeer(0x0110000100000042ull);
  Start(ask);
  // A reply from the wrong peer is dropped without marking an error, so the query keeps waiting
  // and can still take the right peer's answer.
  EXPECT_FALSE(Deliver(1, 666, 0x0110000100000099ull));
  EXPECT_TRUE(log.Has(
      "Query 1 reply from 0110000100000099 refused, sent to 0110000100000042\n"));
  EXPECT_FALSE(ask.Replied());
  EXPECT_FALSE(ask.ErrorReceived());
  EXPECT_TRUE(Deliver(1, 7, 0x0110000100000042ull));
  EXPECT_TRUE(ask.Replied());
  EXPECT_EQ(ask.answer, 7u);
}

TEST_F(QueryTest, UnknownSenderOrPeerIsNotChecked) {
  Ask to_anyone;
  Ask to_peer;
  to_peer.SetPeer(5);
  Start(to_anyone);
  Start(to_peer);
  // The peers are compared only when both are known: here the query names no peer, and in the next
  // call the sender is unknown.
  EXPECT_TRUE(Deliver(to_anyone.Id(), 1, 9));
  EXPECT_TRUE(Deliver(to_peer.Id(), 2));
  EXPECT_TRUE(to_anyone.Replied());
  EXPECT_TRUE(to_peer.Replied());
}

TEST_F(QueryTest, FinalisingTheStationCancelsEverything) {
  // The other tests never initialise the station; this one does, so that the station itself has
  // phases to finalise.
  station->Initialize();
  station->Poll();
  Ask a, b;
  bool destroyed = false;
  auto* freed = new Ask;
  freed->destroyed = &destroyed;
  // The test never deletes this query; it goes when its own OnFinalized calls Release.
  freed->release_when_finalized = true;
  station->Request(&a);
  station->Request(&b);
  station->Request(freed);
  // Sends all three, so that finalising meets queries that are already running.
  station->Poll();
  station->Finalize();
  station->Poll();
  EXPECT_EQ(station->QueryCount(), 0);
  EXPECT_EQ(station->Phase(), ruk::kPhaseIdle);
  EXPECT_TRUE(a.FinalizeRequested());
  EXPECT_TRUE(b.FinalizeRequested());
  EXPECT_TRUE(log.Has(".Query}: Cancel()\n"));
  // Their ends run at once: the cancel hooks are heard, and a query that
  // frees itself when done is gone rather than left behind off the map.
  EXPECT_EQ(a.calls, (std::vector<std::string>{"OnCancelled", "OnFinalized"}));
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(heap.Count(), 0u);
}

TEST_F(QueryTest, SelfReleasingQueryIsDeletedByTheStationPoll) {
  bool destroyed = false;
  auto* ask = new Ask;
  ask->destroyed = &destroyed;
  ask->release_when_finalized = true;
  station->Request(ask);
  station->Poll();
  Deliver(1, 3);
  // This poll only reports the reply. OnFinalized, and with it the release, comes in the next one,
  // after which only the flag may be read, not ask.
  station->Poll();
  EXPECT_FALSE(destroyed);
  station->Poll();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(station->QueryCount(), 0);
  EXPECT_EQ(heap.Count(), 0u);
}

TEST_F(QueryTest, DestroyedQueryIsNotPolledAgain) {
  Ask kept;
  {
    Ask gone;
    station->Request(&gone);
    station->Request(&kept);
    station->Poll();
  }
  // The destructor of a query still on a station empties its slot but leaves the entry; the next
  // poll removes it, and kept moves up to slot 0.
  EXPECT_EQ(station->Queries()[0].value, nullptr);
  EXPECT_FALSE(Deliver(1, 0));  // its id no longer answers
  station->Poll();
  EXPECT_EQ(station->QueryCount(), 1);
  EXPECT_EQ(station->Queries()[0].value, &kept);
}

TEST_F(QueryTest, QueryWithoutStationFailsToSend) {
  Ask alone;
  // Driven by hand, since no station polls it. Without one the message cannot be sent, and the
  // first poll fails the query.
  alone.Initialize();
  alone.Poll();
  EXPECT_TRUE(log.Has("query failed\n"));
  alone.Finalize();
}

}  // namespace

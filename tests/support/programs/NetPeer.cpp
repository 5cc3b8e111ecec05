// The net peer: start-up on a hub, the frame loop, what it reports, the owner's start word and an orderly end.
#include "tests/support/programs/NetPeer.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>
#include <utility>

#include "compat/steam/SteamApi.h"
#include "foundation/Core.h"
#include "foundation/Logger.h"
#include "net/CGameNetMatching.h"
#include "net/CGameNetWork.h"
#include "net/CGameSocket.h"
#include "net/SteamNet.h"
#include "net/SteamNetStartSync.h"
#include "net/SteamNetUtil.h"
#include "tests/support/ProcessLines.h"

namespace hgtest {
namespace {

// Run drives the peer: it blocks the stop signals, calls Start, repeats Frame at a fixed rate
// until a signal comes or the input ends, and closes with Stop. A Frame pumps the Steam callbacks
// and the session network first, so that Observe then compares fresh session state with the last
// reported values and writes a line only for a change. Standing by, sending the start, starting
// and finishing are flags that are set once and stay set. Start can fail halfway and Stop still
// runs, so Stop checks what was really begun.
constexpr uint32_t kLargestAccount = 255;
constexpr size_t kLongestName = 63;

uint64_t WallMs() { return WallClockMs(); }

// The count is cut to 32 bits and wraps after about 49.7 days. Callers only compare unsigned
// differences, which stay right across the wrap: from 4294967290 to 10 is 16 ms.
uint32_t SteadyMs() {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

using hgtest::ParseWholeNumber;

// Every line of the net classes goes to standard error, which stays free of
// the reports on standard output.
ruk::LoggerVS g_errorLog;

}  // namespace

// Values gather in a local copy that reaches out only on success, so a failed parse leaves the
// caller's options as they were. A value out of range fails its own branch and falls through to
// the final else, just as an unknown key does: "--account 256" is rejected this way.
bool NetPeer::ParseArguments(int argc, char** argv, Options& out, std::FILE* errors) {
  Options options;
  bool haveAccount = false;
  bool haveHub = false;
  const bool read = hgtest::ReadOptionPairs(argc, argv, "net-peer", errors, [&](std::string_view key,
                                                                               std::string_view value) {
    int64_t number = 0;
    if (key == "--account" && ParseWholeNumber(value, 1, kLargestAccount, number)) {
      options.account = static_cast<uint32_t>(number);
      haveAccount = true;
    } else if (key == "--players" && ParseWholeNumber(value, 1, kPlayerSlots, number)) {
      options.players = static_cast<int>(number);
    } else if (key == "--name" && !value.empty() && value.size() <= kLongestName) {
      options.name = std::string(value);
    } else if (key == "--hub" && compat::steam::ParseHubAddress(value, options.hub)) {
      haveHub = true;
    } else if (key == "--storage" && !value.empty()) {
      options.storage = std::string(value);
    } else {
      return false;
    }
    return true;
  });
  if (!read) return false;
  // The account has a default of 1, so only the flag can tell whether it was given.
  if (!haveAccount || !haveHub) {
    std::fprintf(errors,
                 "usage: net-peer --account 1-%u --hub host:port [--name text] [--storage dir] [--players 1-%d]\n",
                 kLargestAccount, kPlayerSlots);
    return false;
  }
  out = std::move(options);
  return true;
}

NetPeer::NetPeer(Options options, std::FILE* out) : options_(std::move(options)), out_(out) {}

void NetPeer::Report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLineV(out_, format, args);
  va_end(args);
}

// The order matters: the Steam options are in place before the API starts, and the session network
// runs before the lobby is joined. A failure reports its step and returns without cleaning up,
// which Run leaves to Stop.
bool NetPeer::Start() {
  ruk::SetProcessLogger(&g_errorLog);
  std::string storage = options_.storage;
  if (storage.empty()) {
    // mkdtemp replaces the six X characters in place, so the string holds the real path
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "hourglass-peer-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      Report("error storage");
      return false;
    }
    // Set only once the folder exists, and not for a folder given by option, so Stop removes
    // nothing but the peer's own.
    scratch_ = pattern;
    storage = pattern;
  }
  compat::steam::SteamOptions steam;
  steam.accountId = options_.account;
  steam.personaName = options_.name;
  steam.storageRoot = storage;
  steam.hub = options_.hub;
  compat::steam::UseSteamOptions(steam);
  steamStarted_ = compat::steam::SteamAPI_Init();
  if (!steamStarted_) {
    Report("error steam");
    return false;
  }
  SteamNet& net = SteamNet::Instance();
  net.Initialize();
  const uint32_t begin = SteadyMs();
  // Callbacks and polling go on during the wait, as no frame loop runs yet to do it.
  while (!net.IsRunning() && SteadyMs() - begin <= kNetStartLimitMs) {
    compat::steam::SteamAPI_RunCallbacks();
    net.Poll();
    if (!net.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!net.IsRunning()) {
    Report("error net");
    return false;
  }
  CGameNetWork::Initialize();
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr || !session->Lobby().Join(&session->Matching())) {
    Report("error join");
    return false;
  }
  const CSteamID me = CGameNetWork::MyID();
  Report("me %08x-%08x", SteamIdHigh(me), SteamIdLow(me));
  return true;
}

void NetPeer::Frame() {
  compat::steam::SteamAPI_RunCallbacks();
  SteamNet::Instance().Poll();
  Observe();
}

void NetPeer::Observe() {
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr) return;
  SteamNetLobby& lobby = session->Lobby();
  // Only the value at this moment is compared, so a phase that comes and goes between two frames
  // is not reported.
  if (lobby.Phase() != lastPhase_) {
    lastPhase_ = lobby.Phase();
    Report("phase %d", lastPhase_);
  }
  if (session->LocalSlot() != lastSlot_) {
    lastSlot_ = session->LocalSlot();
    Report("slot %d", lastSlot_);
  }
  compat::steam::ISteamMatchmaking* matchmaking = compat::steam::SteamMatchmaking();
  const CSteamID lobbyId = lobby.GetCurrentID();
  if (matchmaking != nullptr && lobbyId.IsValid()) {
    const char* players = matchmaking->GetLobbyData(lobbyId, kPlayersKey);
    const std::string value = players != nullptr ? players : "";
    // An empty text is skipped without being remembered; the same list coming back after it is
    // therefore not reported twice.
    if (!value.empty() && value != lastPlayers_) {
      lastPlayers_ = value;
      Report("players %s", value.c_str());
    }
  }
  CGameNetPlayer* mine = session->GetMyPlayerInfo();
  if (mine == nullptr) return;
  // Standing by waits for the lobby to run (on a guest its clock is set then)
  // and for the record's own start (2), which would otherwise overwrite it.
  if (!standingBy_ && lobby.IsRunning() && mine->Semantics() >= CGameNetPlayer::kStarted && mine->Semantics() < CGameNetPlayer::kStandingBy) {
    mine->SetSemantics(CGameNetPlayer::kStandingBy);
    standingBy_ = true;
    Report("standing by");
  }
  // Called after this peer's own change to standing by, so an owner that is the last to be ready
  // can send in the same frame.
  MaybeSendStart();
  if (!started_ && mine->Semantics() == CGameNetPlayer::kRunning) {
    started_ = true;
    startedAt_ = SteadyMs();
    // The report carries wall-clock time, which processes on one machine can compare; the steady
    // clock value only times this peer's finish.
    Report("start %llu", static_cast<unsigned long long>(WallMs()));
  }
  // Finished, a member lost later no longer ends the session.
  if (started_ && !finished_ && SteadyMs() - startedAt_ >= kFinishAfterMs) {
    finished_ = true;
    mine->SetSemantics(CGameNetPlayer::kFinished);
    Report("finished");
  }
}

// Free slots are skipped, and a single holder in another state, even one already running, gives
// false. With players at 3, two holders standing by are too few and three are enough. The session
// must exist, which Observe has checked.
bool NetPeer::AllStandingBy() {
  CGameNetWork* session = CGameNetWork::Instance();
  int held = 0;
  for (int slot = 0; slot < kPlayerSlots; ++slot) {
    if (!session->IsSlotAssigned(slot)) continue;
    ++held;
    const CGameNetPlayer* record = session->Record(slot);
    if (record == nullptr || record->Semantics() != CGameNetPlayer::kStandingBy) return false;
  }
  return held >= options_.players;
}

void NetPeer::MaybeSendStart() {
  CGameNetWork* session = CGameNetWork::Instance();
  if (startSent_ || !session->IsHost() || !session->Lobby().IsRunning() || !AllStandingBy()) return;
  SteamNetStartSync start;
  if (!start.OnEncode()) {
    start.LogLine(ruk::kWarning, "* SteamNetStartSync encode failed\n");
    return;
  }
  // Set before the send, so no later frame sends a second one. A failed encoding returns earlier
  // and leaves the flag clear for another try next frame.
  startSent_ = true;
  CGameSocket::MulticastSysData(true, start.Data(), start.Size(), false);
  Report("sync sent");
}

bool NetPeer::StopSignalled() { return StopSignalPending(); }

// The bytes read are thrown away; only the end of the input counts. The poll has no timeout, so a
// quiet input never holds up a frame. At most 256 bytes go per call: after 600 bytes and a close,
// three calls drain the data and the fourth sees the end.
bool NetPeer::InputEnded() {
  if (!inputOpen_) return true;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, 0) <= 0) return false;
  char bytes[256];
  const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) inputOpen_ = false;
  return !inputOpen_;
}

// The session ends before the network it uses, the network is pumped until it has stopped, and
// only then does the Steam API shut down. The scratch folder goes last.
void NetPeer::Stop() {
  CGameNetWork::Finalize();
  if (SteamNet* net = SteamNet::Current()) {
    net->Finalize();
    const uint32_t begin = SteadyMs();
    while (!net->IsStopped() && SteadyMs() - begin <= kNetStopLimitMs) {
      if (steamStarted_) compat::steam::SteamAPI_RunCallbacks();
      net->Poll();
      if (!net->IsStopped()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Report(net->IsStopped() ? "net stopped" : "net not stopped");
  }
  if (steamStarted_) compat::steam::SteamAPI_Shutdown();
  steamStarted_ = false;
  ruk::SetProcessLogger(nullptr);
  if (!scratch_.empty()) {
    // With an error code, a failed removal does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }
}

int NetPeer::Run() {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  // Blocked before Start, because a thread inherits the mask of the one that creates it; the
  // signals then stay pending until the loop looks for them.
  sigprocmask(SIG_BLOCK, &stops, nullptr);
  // A test that dies leaves the pipe closed; a report must not kill the peer mid-shut-down.
  signal(SIGPIPE, SIG_IGN);
  const bool started = Start();
  // Integer division gives 16666 microseconds. Adding this to a due time, instead of sleeping for
  // it, keeps the work of a frame from stretching the period.
  const auto frame = std::chrono::microseconds(1000000 / kFramesPerSecond);
  auto next = std::chrono::steady_clock::now();
  while (started && !StopSignalled() && !InputEnded()) {
    Frame();
    next += frame;
    const auto now = std::chrono::steady_clock::now();
    // A late frame starts the count again instead of rushing to catch up.
    if (next < now) next = now;
    std::this_thread::sleep_until(next);
  }
  Stop();
  Report("bye");
  return started ? 0 : 1;
}

// The exit code is 2 for bad arguments, 1 when the start failed and 0 after an orderly run.
// Argument errors go to standard error, away from the report lines.
int RunNetPeer(int argc, char** argv) {
  NetPeer::Options options;
  if (!NetPeer::ParseArguments(argc, argv, options, stderr)) return 2;
  NetPeer peer(std::move(options), stdout);
  return peer.Run();
}

}  // namespace hgtest

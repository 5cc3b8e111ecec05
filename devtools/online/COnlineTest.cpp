// The lobby test scene: the mode choice, the host's player count, the client's search and the lobby view.
#include "devtools/online/COnlineTest.h"

#include <cstdio>

#include "compat/steam/SteamApi.h"
#include "compat/win32/ShiftJis.h"
#include "foundation/Core.h"
#include "foundation/Module.h"
#include "net/CGameNetWork.h"
#include "net/SteamNet.h"
#include "net/SteamNetLobby.h"
#include "net/SteamNetUtil.h"
#include "net/versus/VersusSceneSteps.h"
#include "platform/input/LogicalKeys.h"

namespace onlinetest {

// Runs a scene that goes from the mode choice, by way of a player count for the host, to joining a
// lobby and viewing it until cancel leads back. Update polls the network module and then takes one
// step of the current state; Draw only shows the lines ScreenLines builds from that state. Init
// has to run first, because it makes the session behind network_, which the lobby steps test for
// null. AddLobbyLines feeds both the screen and the log, so LogMembers tells member lines from the
// rest by their height.
constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kChosen = 0xffff9966;
constexpr int kTextX = 64;
constexpr int kModeY = 48;
constexpr int kLineStep = 16;
constexpr int kModeCursorX = 56;
constexpr int kPeopleX = 96;
constexpr int kPeopleY = 64;
constexpr int kPeopleCursorX = 88;
constexpr int kIdY = 64;
constexpr int kLobbyY = 80;
constexpr int kOwnerY = 96;
constexpr int kMembersY = 128;
// LogMembers takes every line at this y or below for a member, so no other lobby line may be
// placed this low.
constexpr int kFirstMemberY = 144;
// Steam never lists more members than a lobby holds; a larger count is not believed beyond this.
constexpr int kMostMembersShown = 32;

// The order counts: UpdateChooseMode reads cursor 0 as the host and the other entry as the client.
constexpr const char* kModes[COnlineTest::kModeCount] = {"MODE_HOST", "MODE_CLIENT"};
constexpr const char* kPeople[COnlineTest::kHostChoices] = {"2 people", "3 people", "4 people"};

using versusscenes::Pressed;

// A UTF-16 character (a pair of surrogates counts as one) that code page 932 holds.
bool Showable(std::u16string_view character) {
  // A surrogate pair arrives as two units and fails here, as code page 932 has nothing beyond the
  // basic plane.
  if (character.size() != 1) return false;
  const std::string sjis = compat::win32::Utf16ToSjis(character);
  // A result of "?" counts as a failed conversion unless the character was a question mark itself.
  // Control characters are turned down too, so a line break in a name cannot split a line.
  return !sjis.empty() && (sjis != "?" || character[0] == u'?') && character[0] >= 0x20;
}

}  // namespace onlinetest

// Counts characters, not UTF-16 units: "A", an emoji and "B" are four units but three characters,
// and give "A.B". A null name gives an empty one.
std::string COnlineTest::ShownPersonaName(const char* utf8) {
  const std::u16string wide = compat::win32::Utf8ToUtf16(utf8 != nullptr ? utf8 : "");
  std::u16string shown;
  int characters = 0;
  for (size_t i = 0; i < wide.size() && characters < kNameCharacters; ++characters) {
    // The test of i + 1 keeps the look ahead inside the string; a high surrogate without its
    // partner is handled as one unit.
    const bool pair = wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
                      wide[i + 1] <= 0xDFFF;
    const size_t units = pair ? 2 : 1;
    const std::u16string_view character(wide.data() + i, units);
    if (onlinetest::Showable(character)) {
      shown.append(character);
    } else {
      shown.push_back(u'.');
    }
    i += units;
  }
  return compat::win32::Utf16ToUtf8(shown);
}

COnlineTest::~COnlineTest() { EndSession(); }

// Without a session the scene still runs: the mode choice works and the lobby steps hold back on
// the null network_.
int COnlineTest::Init(int, const char*) {
  state_ = kChooseMode;
  cursor_ = 0;
  CGameNetWork::Initialize();
  network_ = CGameNetWork::Instance();
  if (network_ == nullptr) ruk::LogLine(ruk::kWarning, "COnlineTest: no game network\n");
  return 0;
}

// A second call does nothing, since the first clears network_; the destructor relies on this after
// Exit.
void COnlineTest::EndSession() {
  // Only the session this scene made: another one may have taken its place.
  if (network_ != nullptr && CGameNetWork::Instance() == network_) CGameNetWork::Finalize();
  network_ = nullptr;
}

int COnlineTest::Exit() {
  EndSession();
  return 0;
}

int COnlineTest::Update() {
  if (SteamNet* module = SteamNet::Current()) module->Poll();
  switch (state_) {
    case kChooseMode:
      UpdateChooseMode();
      break;
    case kHostSettings:
      UpdateHostSettings();
      break;
    case kClientStart:
      // This state lasts one update when there is a session, and otherwise stays until there is
      // one.
      if (network_ != nullptr) {
        network_->Lobby().Join(&network_->GuestMatching());
        state_ = kLobbyView;
      }
      break;
    case kLobbyView:
      // Logged before cancel is read, so the members of the last frame are still written when the
      // player leaves.
      LogMembers();
      if (network_ != nullptr && onlinetest::Pressed(logical_key::kCancel)) {
        network_->Lobby().Leave();
        state_ = kChooseMode;
        cursor_ = 0;
      }
      break;
    default:
      state_ = kChooseMode;
      cursor_ = 0;
      break;
  }
  return 0;
}

void COnlineTest::UpdateChooseMode() {
  using onlinetest::Pressed;
  if (Pressed(logical_key::kUp)) {
    // From entry 0 this passes -1, which must come back wrapped, because the state choice and the
    // drawing use cursor_ as an index.
    cursor_ = WrapDebugIndex(cursor_ - 1, kModeCount);
  } else if (Pressed(logical_key::kDown)) {
    cursor_ = WrapDebugIndex(cursor_ + 1, kModeCount);
  } else if (Pressed(logical_key::kDecide)) {
    // The state is taken from cursor_ before the reset; the host settings use the same cursor and
    // start at their first entry.
    state_ = cursor_ == 0 ? kHostSettings : kClientStart;
    cursor_ = 0;
  }
}

void COnlineTest::UpdateHostSettings() {
  using onlinetest::Pressed;
  if (network_ == nullptr) return;
  if (Pressed(logical_key::kCancel)) {
    state_ = kChooseMode;
    cursor_ = 0;
  } else if (Pressed(logical_key::kUp)) {
    cursor_ = WrapDebugIndex(cursor_ - 1, kHostChoices);
  } else if (Pressed(logical_key::kDown)) {
    cursor_ = WrapDebugIndex(cursor_ + 1, kHostChoices);
  } else if (Pressed(logical_key::kDecide)) {
    SteamNetLobby& lobby = network_->Lobby();
    // Entries 0, 1 and 2 stand for 2, 3 and 4 players, in step with the texts in kPeople.
    const int players = cursor_ + kFewestPlayers;
    // The lobby hands the limit on to the matching it uses, the one it is given too.
    lobby.SetMaxMembers(players);
    if (SteamNetMatching* matching = lobby.Matching()) matching->SetMaxMembers(players);
    // Joining comes after both limits are set, so the matching starts out with the chosen count.
    lobby.Join(&network_->HostMatching());
    state_ = kLobbyView;
  }
}

void COnlineTest::AddLobbyLines(DebugTextLines& lines) const {
  using namespace onlinetest;
  const SteamNet* module = SteamNet::Current();
  if (module == nullptr || !module->IsLoggedOn()) {
    AddDebugLine(lines, kTextX, kIdY, kWhite, "not logged in");
    return;
  }
  const CSteamID me = module->MyID();
  AddDebugLine(lines, kTextX, kIdY, kWhite, "My SteamID: %08x-%08x", SteamIdHigh(me), SteamIdLow(me));
  const SteamNetLobby* lobby = network_ != nullptr ? &network_->Lobby() : nullptr;
  const int members = lobby != nullptr ? lobby->GetMemberCount() : 0;
  // Must come before the next test, which would take any phase but running as waiting. Recovering
  // with 3 members shows "cannot join", with 0 members "wait for join".
  if (lobby != nullptr && lobby->Phase() == ruk::kPhaseRecovering && members > 0) {
    AddDebugLine(lines, kTextX, kLobbyY, kWhite, "cannot join");
    return;
  }
  if (lobby == nullptr || lobby->Phase() != ruk::kPhaseRunning || members <= 0) {
    AddDebugLine(lines, kTextX, kLobbyY, kWhite, "wait for join");
    return;
  }
  const CSteamID id = lobby->GetCurrentID();
  const CSteamID owner = lobby->GetOwnerID();
  AddDebugLine(lines, kTextX, kLobbyY, kWhite, "LobbyID: %08x-%08x", SteamIdHigh(id), SteamIdLow(id));
  AddDebugLine(lines, kTextX, kOwnerY, kWhite, "OwnerID: %08x-%08x", SteamIdHigh(owner), SteamIdLow(owner));
  AddDebugLine(lines, kTextX, kMembersY, kWhite, "[Members]");
  compat::steam::ISteamFriends* friends = compat::steam::SteamFriends();
  const int shown = members < kMostMembersShown ? members : kMostMembersShown;
  // i is the number shown, and the lobby's index is one less: member 3 is index 2 at y 144 + 16 x
  // 2 = 176.
  for (int i = 1; i <= shown; ++i) {
    const CSteamID member = lobby->GetMemberByIndex(i - 1);
    const char* name = member.IsValid() && friends != nullptr ? friends->GetFriendPersonaName(member) : "";
    AddDebugLine(lines, kTextX, kFirstMemberY + kLineStep * (i - 1), kWhite, "%d: %08x-%08x %s", i,
                 SteamIdHigh(member), SteamIdLow(member), ShownPersonaName(name).c_str());
  }
}

void COnlineTest::LogMembers() {
  DebugTextLines lines;
  AddLobbyLines(lines);
  std::string members;
  for (const DebugTextLine& line : lines) {
    if (line.y >= onlinetest::kFirstMemberY) members += line.text + "\n";
  }
  // The ids and names are compared as one text, so a changed name logs the whole list again. An
  // emptied list is remembered as well, which lets the same members be logged after a rejoin.
  if (members == loggedMembers_) return;
  loggedMembers_ = members;
  for (const DebugTextLine& line : lines) {
    if (line.y >= onlinetest::kFirstMemberY) ruk::LogLine(ruk::kInfo, "COnlineTest: member %s\n", line.text.c_str());
  }
}

DebugTextLines COnlineTest::ScreenLines() const {
  using namespace onlinetest;
  DebugTextLines lines;
  switch (state_) {
    case kChooseMode:
      AddDebugChoices(lines, kModes, kModeCount, cursor_, kTextX, kModeY, kLineStep, kModeCursorX, kWhite, kChosen);
      break;
    case kHostSettings:
      AddDebugLine(lines, kTextX, kModeY, kWhite, "%s", kModes[0]);
      AddDebugChoices(lines, kPeople, kHostChoices, cursor_, kPeopleX, kPeopleY, kLineStep, kPeopleCursorX, kWhite,
                      kChosen);
      break;
    case kClientStart:
      AddDebugLine(lines, kTextX, kModeY, kWhite, "%s", kModes[1]);
      break;
    case kLobbyView:
      AddLobbyLines(lines);
      break;
    default:
      break;
  }
  return lines;
}

int COnlineTest::Draw() {
  // The false goes with positions in screen pixels, which is what ScreenLines gives.
  DrawDebugLines(ScreenLines(), false);
  return 0;
}

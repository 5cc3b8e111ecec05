// The matching scene: the session is made, a lobby joined or created, and the hero mode's root started once this machine holds a slot.
#include "net/versus/CAdHocInitializer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "compat/steam/SteamApi.h"
#include "foundation/Core.h"
#include "modes/dori/DoriKeys.h"
#include "modes/dori/DoriLayers.h"
#include "net/CGameNetWork.h"
#include "net/SteamNet.h"
#include "net/SteamNetPlayer.h"
#include "net/versus/VersusSceneSteps.h"
#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/shell/DevToolsSetting.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "world/effect/EffectPool.h"

namespace {

// Runs matching as a state machine that makes at most one transition per Update. Init asks the
// lobby to join; once a lobby runs and the local player holds a slot, the state takes the host or
// the guest branch. Both mark the local record prepared, the guest only after the host's record
// is, and meet in kReady, after which kStart requests the root scene. Cancel and a failed lobby
// both end in kDone. Drawing only reads the state and the session to build its lines.
constexpr int kTextX = 24;
constexpr int kFirstLineY = 20;
constexpr int kSecondLineY = 40;
constexpr int kSlotLinesY = 64;
constexpr int kSlotLineStep = 12;
constexpr int kTimeLineY = 120;
constexpr int kSilenceMin = -999;
constexpr int kSilenceMax = 9999;
constexpr uint32_t kMatchingBlack = 0xFF000000u;

CGameNetWork* MatchingSession() { return CGameNetWork::Instance(); }

// Recovering while handles are still held is taken as failure. No session is not a failure, so the
// scene then keeps waiting until cancel is pressed.
bool LobbyFailed(const CGameNetWork* session) {
  if (session == nullptr) return false;
  const SteamNetLobby& lobby = const_cast<CGameNetWork*>(session)->Lobby();
  return lobby.Phase() == ruk::kPhaseRecovering && lobby.HandleCount() > 0;
}

bool LobbySettingUp(CGameNetWork* session) {
  return session != nullptr && session->Lobby().Phase() == ruk::kPhaseRunning && session->Lobby().HandleCount() > 0;
}

// Text beyond 63 characters is cut, and a line beyond kMaxLines is dropped, so the caller's arrays
// are not overrun.
void Line(char out[CAdHocInitializer::kMaxLines][CAdHocInitializer::kLineBytes], int y[], int& count, int lineY,
          const std::string& text) {
  if (count >= CAdHocInitializer::kMaxLines) return;
  std::snprintf(out[count], CAdHocInitializer::kLineBytes, "%s", text.c_str());
  y[count] = lineY;
  ++count;
}

// The values go straight into C varargs, so pass plain types: c_str(), not a std::string.
std::string Format(const char* format, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

}  // namespace

CAdHocInitializer::CAdHocInitializer() {
  versusscenes::ResetCamera();
  EffectClearAll();
  // Done in the constructor because Init already asks for the session to join its lobby.
  CGameNetWork::Initialize();
}

CAdHocInitializer::~CAdHocInitializer() { versusscenes::ResetCamera(); }

bool CAdHocInitializer::LobbyViewEnabled() {
  return DevToolsEnabled();
}

int CAdHocInitializer::Init(int, const char*) {
  scenes::FadeFromBlack(kFadeFrames);
  state_ = kMatching;
  if (CGameNetWork* session = MatchingSession()) session->Lobby().Join(&session->Matching());
  return 0;
}

// Leaves the lobby before asking for the title. True tells Update to skip the rest of the state,
// and kDone keeps later updates from handling the key again.
bool CAdHocInitializer::CancelPressed() {
  if (!dori::Pressed(logical_key::kCancel)) return false;
  if (CGameNetWork* session = MatchingSession()) session->Lobby().Leave();
  state_ = kDone;
  versusscenes::LeaveToTitle();
  return true;
}

bool CAdHocInitializer::CheckFailed(const char* line) {
  if (!LobbyFailed(MatchingSession())) return false;
  ruk::LogLine(ruk::kWarning, "%s\n", line);
  versusscenes::ShowError();
  // Without kDone the failure would still hold at the next update and the error scene would be
  // asked for again.
  state_ = kDone;
  return true;
}

int CAdHocInitializer::Update() {
  CGameNetWork* session = MatchingSession();
  switch (state_) {
    case kMatching: {
      // Cancel is tested first and short-circuits, so a cancel in the same update as a failure
      // asks for the title only.
      if (CancelPressed() || CheckFailed("*** Matching Failure")) break;
      const SteamNet* net = SteamNet::Current();
      if (net != nullptr && net->HasRunningLobby() && session != nullptr && session->LocalSlot() != kNoSlot) {
        // The host question is settled here once; a later change of host does not move the scene
        // to the other branch.
        state_ = session->IsHost() ? kHost : kGuestWaiting;
      }
      break;
    }
    case kGuestWaiting: {
      if (CancelPressed() || CheckFailed("*** Matching Setup Failure")) break;
      CGameNetPlayer* host = session != nullptr ? session->GetHostInfo() : nullptr;
      // The comparison is >=, so a host already past kPrepared also lets the guest go on.
      if (host != nullptr && host->Semantics() >= CGameNetPlayer::kPrepared) {
        state_ = kReady;
        if (CGameNetPlayer* mine = session->GetMyPlayerInfo()) mine->SetSemantics(CGameNetPlayer::kPrepared);
      }
      break;
    }
    case kHost:
      state_ = kReady;
      if (CGameNetPlayer* mine = session != nullptr ? session->GetMyPlayerInfo() : nullptr) {
        mine->SetSemantics(CGameNetPlayer::kPrepared);
      }
      break;
    case kReady:
      if (session != nullptr) state_ = kStart;
      break;
    case kStart:
      // Set before the request, so the root scene is asked for once.
      state_ = kDone;
      for (int layer : {dori::kSubSceneLayer, dori::kOverlayLayer, dori::kMessageLayer}) scenes::EmptyLayer(layer);
      scenes::RequestScene(dori::kRootLayer, kSceneDoriZemra, 0, "");
      break;
    default:
      break;
  }
  return 0;
}

int CAdHocInitializer::DescribeLobby(bool host, char out[kMaxLines][kLineBytes], int y[kMaxLines]) const {
  int count = 0;
  CGameNetWork* session = MatchingSession();
  if (session == nullptr) {
    Line(out, y, count, kFirstLineY, "Lobby not found");
    return count;
  }
  const CSteamID lobbyId = session->CurrentLobbyID();
  Line(out, y, count, kFirstLineY,
       Format("Lobby ID: %08x-%08x (%s)", static_cast<unsigned>(lobbyId.ConvertToUint64() >> 32),
              static_cast<unsigned>(lobbyId.ConvertToUint64()), host ? "host" : "guest"));
  Line(out, y, count, kSecondLineY, host ? "- press C key to start -" : "- wait a signal from host -");
  // Read once, so the silence of each slot is measured against the same moment.
  const uint32_t now = ruk::ElapsedMs();
  for (int slot = 0; slot < kPlayerSlots; ++slot) {
    const int lineY = kSlotLinesY + kSlotLineStep * slot;
    const CSteamID holder = session->SlotHolder(slot);
    SteamNetPlayer* member = holder.IsValid() ? session->Lobby().FindMember(holder) : nullptr;
    CGameNetPlayer* record = session->Record(slot);
    if (member == nullptr || record == nullptr) {
      Line(out, y, count, lineY, Format(" %d:-: (empty)", slot));
      continue;
    }
    const bool me = member->IsMe();
    // The signed difference survives a wrap of the tick counter and may be negative: now 5000 with
    // a last receipt at 5250 gives -250. The clamp keeps the figure within the four columns of
    // %4d, so a minute of silence shows as 9999.
    const int silence =
        me ? 0 : std::clamp(static_cast<int>(static_cast<int32_t>(now - member->LastReceiveMs())), kSilenceMin, kSilenceMax);
    const uint64_t id = holder.ConvertToUint64();
    // The x figure is half the round trip, an estimate of one way: 90 ms shows as 45.
    Line(out, y, count, lineY,
         Format("%s%d:%d: %08x-%08x x=%3dms b=%4dms %s", me ? "*" : " ", slot, record->Semantics(),
                static_cast<unsigned>(id >> 32), static_cast<unsigned>(id), static_cast<int>(member->RoundTrip() / 2),
                silence, record->PlayerInfo().name));
  }
  const int64_t time = session->Lobby().GetSessionTime();
  // A negative session time shows as zero. 3725042 ms is printed as 1:02:05.042; the hours are not
  // wrapped.
  const auto ms = static_cast<uint64_t>(std::max<int64_t>(time, 0));
  Line(out, y, count, kTimeLineY,
       Format("Lobby Time: %u:%02u:%02u.%03u", static_cast<unsigned>(ms / 3600000), static_cast<unsigned>(ms / 60000 % 60),
              static_cast<unsigned>(ms / 1000 % 60), static_cast<unsigned>(ms % 1000)));
  return count;
}

int CAdHocInitializer::DescribeScreen(char out[kMaxLines][kLineBytes], int y[kMaxLines]) const {
  if ((state_ == kGuestWaiting || state_ == kHost) && LobbyViewEnabled()) {
    return DescribeLobby(state_ == kHost, out, y);
  }
  // From kReady on no line is drawn. Without the developer tools, states 1 and 2 fall through to
  // the plain matching text.
  if (state_ > kHost) return 0;
  int count = 0;
  const bool settingUp = state_ == kMatching && LobbySettingUp(MatchingSession());
  Line(out, y, count, kFirstLineY, settingUp ? "Now setting up..." : "Now matching...");
  return count;
}

int CAdHocInitializer::Draw() {
  CWin32Font* font = CWin32Font::Instance();
  if (font == nullptr || !font->DrawingEnabled()) return 0;
  char lines[kMaxLines][kLineBytes];
  int y[kMaxLines];
  const int count = DescribeScreen(lines, y);
  for (int i = 0; i < count; ++i) {
    const std::u16string text(lines[i], lines[i] + std::strlen(lines[i]));
    font->DrawText(text, kTextX, y[i], kMatchingBlack, true);
  }
  return 0;
}

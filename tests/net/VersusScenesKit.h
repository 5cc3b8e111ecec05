// The versus scenes' fixture: a real session on the network bed, the hero mode's root seated online over it, scripted keys, and a guest's way into a peer's lobby.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/VersusSession.h"
#include "net/CGameNetWork.h"
#include "net/versus/VersusSessionView.h"
#include "runtime/services/VersusSessionEnd.h"
#include "runtime/text/TextTable.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tests/net/SessionKit.h"
#include "tests/runtime/ui/system/GuideFixture.h"
#include "tools/writers/CommonPacketWriter.h"
#include "tools/writers/SessionPacketWriter.h"

namespace sessiontest {

class VersusScenesTest : public roottest::PlayedSceneFixture, public SessionKit {
 protected:
  void SetUp() override {
    BeginSession();
    AddLayers();
  }
  void TearDown() override {
    // A scene a test seated on a layer is the test's to delete, not the layer's.
    for (int layer = 1; layer <= 4; ++layer) {
      if (scene_ != nullptr && Layer(layer).scene == scene_.get()) Layer(layer).scene = nullptr;
    }
    scene_.reset();
    if (root_ != nullptr) {
      // The root ends the session as it goes, as in the game.
      Layer(1).scene = nullptr;
      delete root_;
      root_ = nullptr;
    }
    EndSession();
    SetVersusSessionEndHook(nullptr);
    SetVersusSession(nullptr);
    global_->netPlay = 0;
    FreeTextTable();
  }
  // The hero mode's root made online over the running session, seated in layer 1
  // under the given sub-scene, as the matching scene leaves it.
  CDoriZemra& SeatOnlineRoot(int layer2SceneId = 0) {
    InstallVersusSessionView();
    SetVersusSessionEndHook(&CGameNetWork::Finalize);
    global_->netPlay = 1;
    root_ = SeatRoot(layer2SceneId);
    return *root_;
  }
  // Every text "Text<n>", a few their own.
  static void GiveTexts(const std::vector<std::pair<int, std::string>>& texts = {}) {
    Texts().LoadFromBytes(sysuitest::TextTableBytes(texts));
  }
  CSeqSkeleton& PlayedScene() override { return *scene_; }
  // One frame of the network, then of the scene.
  void Step() {
    bed_.Frame();
    Frame();
  }
  void Press(int key) {
    Hold({key});
    Step();
    Hold({key}, false);
  }
  template <typename Scene>
  Scene& Scene_() {
    return static_cast<Scene&>(*scene_);
  }
  CSeqManager& Requests(int layer) { return Layer(layer); }

  // The lobby's data as this machine's Steam sees it.
  std::string LobbyValue(const char* key) {
    compat::steam::ISteamMatchmaking* matchmaking = compat::steam::SteamMatchmaking();
    return matchmaking != nullptr ? matchmaking->GetLobbyData(Session().CurrentLobbyID(), key) : "";
  }
  // Written past the matching, so that a later write by the game shows.
  void SetLobbyValue(const char* key, const char* value) {
    compat::steam::ISteamMatchmaking* matchmaking = compat::steam::SteamMatchmaking();
    ASSERT_NE(matchmaking, nullptr);
    ASSERT_TRUE(matchmaking->SetLobbyData(Session().CurrentLobbyID(), key, value));
    bed_.Pump(2);
  }
  static constexpr const char* kJoinEnableKey = "SteamNetJoinEnable";

  // ---- This machine as a guest in peer 2's lobby ----

  // Peer 2 owns a lobby the game's search finds; the local join comes after.
  void PeerTwoOwnsTheLobby() {
    owner_ = bed_.AddPeer(2);
    ASSERT_NE(owner_, nullptr);
    lobby_ = PeerOwnsGameLobby(*owner_);
    ASSERT_TRUE(lobby_.IsValid());
  }
  // Frames (of the scene too, when one runs) until the local join entered the
  // lobby and sent the owner its slot request; the request's query id, 0 when none came.
  uint32_t SlotRequestReachesTheOwner() {
    for (int i = 0; i < 32 && !Session().Matching().IsEntered(); ++i) scene_ != nullptr ? Step() : bed_.Frame();
    bed_.Pump(4);
    for (const compat::steam::HubPacket& packet : bed_.PeerPackets(*owner_, kSysChannel)) {
      const std::vector<uint8_t>& bytes = packet.bytes;
      if (bytes.size() == 13 && bytes[0] == kInitDataKind) {
        return bytes[9] | bytes[10] << 8 | bytes[11] << 16 | static_cast<uint32_t>(bytes[12]) << 24;
      }
    }
    return 0;
  }
  // The owner answers with slot 1, lists itself in slot 0 and this machine in
  // slot 1, and its heartbeats, carrying the given state, start the lobby's clock.
  void OwnerSeatsThisMachine(uint32_t queryId, int ownerSemantics) {
    const uint64_t lobby = lobby_.ConvertToUint64();
    OwnerSends(hgtools::WriteInitDataReplyPacket(lobby, queryId, 1), kSysChannel);
    OwnerSends(hgtools::WriteAuidPacket(lobby, {CSteamID::ForUser(2).ConvertToUint64(), Me().ConvertToUint64(), 0, 0}),
               kSysChannel);
    OwnerIs(ownerSemantics);
    OwnerIs(ownerSemantics);
  }
  // The owner's heartbeat with its state and handicap.
  void OwnerIs(int semantics, int handicap = 1) {
    const uint8_t state[2] = {static_cast<uint8_t>(semantics), static_cast<uint8_t>(handicap)};
    OwnerSends(hgtools::WriteHeartBeatPacket(lobby_.ConvertToUint64(), kOwnerClockMs, 0, kOwnerSample, state), 0);
  }
  void OwnerSends(const std::vector<uint8_t>& packet, int channel) {
    ASSERT_TRUE(bed_.PeerSends(*owner_, packet, channel, Me()));
    bed_.Pump(4);
  }
  // The whole way in without a scene: the session joins, gets slot 1 and runs.
  void EnterAsGuest(int ownerSemantics = CGameNetPlayer::kPrepared) {
    PeerTwoOwnsTheLobby();
    CGameNetWork::Initialize();
    ASSERT_NE(CGameNetWork::Instance(), nullptr);
    ASSERT_TRUE(Session().Lobby().Join(&Session().Matching()));
    const uint32_t query = SlotRequestReachesTheOwner();
    ASSERT_NE(query, 0u);
    OwnerSeatsThisMachine(query, ownerSemantics);
    ASSERT_EQ(Session().LocalSlot(), 1);
    ASSERT_TRUE(Session().Lobby().IsRunning());
    ASSERT_FALSE(Session().IsHost());
  }

  static constexpr int kSysChannel = 3;
  static constexpr uint8_t kInitDataKind = 3;
  static constexpr uint64_t kOwnerClockMs = 9000;
  static constexpr int32_t kOwnerSample = 40;

  std::unique_ptr<CSeqSkeleton> scene_;
  compat::steam::HubClient* owner_ = nullptr;
  CSteamID lobby_;
};

}  // namespace sessiontest

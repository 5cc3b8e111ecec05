// A hub on a system-picked loopback port, clients under their own accounts, and pumping until the traffic settles.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compat/Log.h"
#include "compat/steam/Hub.h"
#include "compat/steam/HubClient.h"
#include "compat/steam/HubPump.h"

namespace hubtest {

class HubFixture : public testing::Test {
 protected:
  void SetUp() override {
    compat::SetLogSink([this](std::string_view line) { log_.emplace_back(line); });
    ASSERT_TRUE(hub_.Listen({"127.0.0.1", 0}));
    ASSERT_NE(hub_.Port(), 0);
  }
  void TearDown() override {
    clients_.clear();
    hub_.Stop();
    compat::SetLogSink({});
  }

  compat::steam::HubAddress Address() const { return {"127.0.0.1", hub_.Port()}; }

  // A connected client for `account`, kept by the fixture.
  compat::steam::HubClient& Client(uint32_t account, std::string name = {}) {
    auto client = std::make_unique<compat::steam::HubClient>(account, name.empty() ? "P" + std::to_string(account) : name);
    EXPECT_TRUE(client->Connect(Address(), 2000, &hub_)) << "account " << account;
    clients_.push_back(std::move(client));
    return *clients_.back();
  }

  void Pump() {
    std::vector<compat::steam::HubClient*> clients;
    for (auto& client : clients_) {
      clients.push_back(client.get());
    }
    compat::steam::Hub* hubs[] = {&hub_};
    EXPECT_TRUE(compat::steam::PumpUntilIdle(hubs, clients));
  }

  // The events of one kind a client has, taking all its events.
  static std::vector<compat::steam::HubEvent> EventsOf(compat::steam::HubClient& client,
                                                       compat::steam::HubEvent::Kind kind) {
    std::vector<compat::steam::HubEvent> kept;
    for (auto& event : client.TakeEvents()) {
      if (event.kind == kind) {
        kept.push_back(std::move(event));
      }
    }
    return kept;
  }

  // Creates a lobby owned by `owner` and returns its number (0 when it failed).
  uint32_t MakeLobby(compat::steam::HubClient& owner, int members = 4,
                     compat::steam::ELobbyType type = compat::steam::k_ELobbyTypePublic) {
    const uint32_t request = owner.CreateLobby(type, members);
    EXPECT_NE(request, 0u);
    Pump();
    for (const auto& event : owner.TakeEvents()) {
      if (event.kind == compat::steam::HubEvent::Kind::LobbyCreated && event.request == request) {
        return event.lobby;
      }
    }
    ADD_FAILURE() << "no LobbyCreated";
    return 0;
  }

  // Joins and returns the enter response (0 when no answer came).
  uint32_t Join(compat::steam::HubClient& client, uint32_t lobby) {
    const uint32_t request = client.JoinLobby(lobby);
    EXPECT_NE(request, 0u);
    Pump();
    for (const auto& event : client.TakeEvents()) {
      if (event.kind == compat::steam::HubEvent::Kind::LobbyEntered && event.request == request) {
        return event.value;
      }
    }
    return 0;
  }

  bool Logged(std::string_view part) const {
    for (const auto& line : log_) {
      if (line.find(part) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  compat::steam::Hub hub_;
  std::vector<std::unique_ptr<compat::steam::HubClient>> clients_;
  std::vector<std::string> log_;
};

}  // namespace hubtest

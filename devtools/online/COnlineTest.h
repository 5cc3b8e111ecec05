// COnlineTest: the developer lobby test: hosts a lobby for 2, 3 or 4 players or joins one as a client over the process's session, and shows the lobby's ids and members.
#pragma once

#include <cstdint>
#include <string>

#include "devtools/online/DebugTextLines.h"
#include "runtime/scene/CSeqSkeleton.h"

class CGameNetWork;

class COnlineTest : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 23;
  static constexpr int kModeCount = 2;
  static constexpr int kHostChoices = 3;  // 2, 3 or 4 people
  static constexpr int kFewestPlayers = 2;
  static constexpr int kNameCharacters = 31;

  enum State : int32_t {
    kChooseMode = 0,
    kHostSettings = 1,
    kClientStart = 2,
    kLobbyView = 3,
  };

  COnlineTest() = default;
  // A scene dropped without its exit still ends the session it made.
  ~COnlineTest() override;

  // The process's session is made here; the network module itself is left
  // alone, as ending it would end online play for the whole process.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  int32_t CurrentState() const { return state_; }
  int32_t Cursor() const { return cursor_; }
  CGameNetWork* Network() const { return network_; }
  // What Draw shows, in screen pixels.
  DebugTextLines ScreenLines() const;

  // A persona name (UTF-8) as the lobby view shows it: at most 31 characters,
  // each one the font's code page cannot hold shown as "."; UTF-8 again.
  static std::string ShownPersonaName(const char* utf8);

 private:
  void UpdateChooseMode();
  void UpdateHostSettings();
  void AddLobbyLines(DebugTextLines& lines) const;
  // Writes the member lines to the log whenever they change, so a run's log tells who was listed.
  void LogMembers();
  void EndSession();

  CGameNetWork* network_ = nullptr;
  int32_t state_ = kChooseMode;
  int32_t cursor_ = 0;
  std::string loggedMembers_;
};

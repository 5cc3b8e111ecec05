// GameHooks: the shell's game steps carried out over the game state, the Steam services, the session network and the developer tools.
#pragma once

#include <memory>

#include "platform/shell/ShellHooks.h"
#include "steam/CSaveDataParam.h"

class CWin32DebugSystem;

class GameHooks final : public ShellHooks {
 public:
  GameHooks();
  ~GameHooks() override;

  // The save system the game state's save block goes through.
  CSaveDataParam& SaveSystem() { return saveSystem_; }

  void CreateDebugSystem() override;
  void InitGame() override;

  void CreateAchievementWriter() override;
  void InitNetwork() override;
  void CreateRemoteStorage() override;

  void UpdateRemoteStorage() override;
  void PollNetwork() override;
  void ReapStatsSession() override;
  bool IsSaveJobBusy() override;
  void CompleteSaveJob() override;
  void UpdateScenes() override;
  void DrawScenes() override;
  void FlushAchievements() override;
  bool ExitRequested() override;
  void DisplayChanged() override;

  void DeleteRemoteStorage() override;
  void FinalizeGameNetwork() override;
  void FinalizeNetwork() override;
  bool IsNetworkStopped() override;
  void DeleteAchievementWriter() override;
  void DestroyGame() override;
  void DestroyDebugSystem() override;
  void FreeTexts() override;

 private:
  // Lets the front end, the modes and the characters reach the achievement
  // writer and rich presence, which sit above them.
  static void InstallSteamServiceHooks();

  CSaveDataParam saveSystem_{ConfiguredSaveDataKey()};
  std::unique_ptr<CWin32DebugSystem> debugSystem_;
};

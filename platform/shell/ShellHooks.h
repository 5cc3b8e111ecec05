// ShellHooks: the steps of start-up, frame and shutdown that belong to the game above the platform; each does nothing until wired.
#pragma once

class ShellHooks {
 public:
  virtual ~ShellHooks() = default;

  // Application init: the debug system (with the text renderer and device the
  // shell made), then the game's state, its initialisation and its texts.
  virtual void CreateDebugSystem() {}
  virtual void InitGame() {}

  // The services started after the game is initialised.
  virtual void CreateAchievementWriter() {}
  virtual void InitNetwork() {}
  virtual void CreateRemoteStorage() {}

  // One frame, in the shell's order.
  virtual void UpdateRemoteStorage() {}
  virtual void PollNetwork() {}
  virtual void ReapStatsSession() {}
  virtual bool IsSaveJobBusy() { return false; }
  // While a job is busy: when it is done, check it and end the busy state.
  virtual void CompleteSaveJob() {}
  virtual void UpdateScenes() {}
  virtual void DrawScenes() {}
  virtual void FlushAchievements() {}
  virtual bool ExitRequested() { return false; }
  // The settings' display values changed (a device reset or full-screen toggle).
  virtual void DisplayChanged() {}

  // Shutdown, in the shell's order.
  virtual void DeleteRemoteStorage() {}
  virtual void FinalizeNetwork() {}
  virtual bool IsNetworkStopped() { return true; }
  virtual void DeleteAchievementWriter() {}
  virtual void DestroyGame() {}
  virtual void DestroyDebugSystem() {}
  virtual void FreeTexts() {}
  // After the shell has shut down: the game's network layer.
  virtual void FinalizeGameNetwork() {}
};

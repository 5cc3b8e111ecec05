// The ghost race's calls into the friends leaderboard and the ghost store, answered by the Steam services the game wiring installs.
#pragma once

#include <cstdint>
#include <memory>

#include "compat/steam/SteamTypes.h"

// One stage board's friends rows as the stage-ready panel downloads them.
class FriendsBoard {
 public:
  using LeaderboardEntry_t = compat::steam::LeaderboardEntry_t;

  virtual ~FriendsBoard() = default;
  // Starts the download of the board; false when it cannot start (logged off).
  virtual bool Request(int32_t boardId, bool hard) = 0;
  // True when nothing is held or the download is finished.
  virtual bool Update() = 0;
  // The first row of the stage's clear-time board, or null.
  virtual const LeaderboardEntry_t* GetFirstEntry() const = 0;
  // The local user's row of that board, or null.
  virtual const LeaderboardEntry_t* GetMyEntry() const = 0;
};

// What the game wiring installs; a null member does nothing (false, null).
struct GhostRaceHooks {
  std::unique_ptr<FriendsBoard> (*makeFriendsBoard)() = nullptr;
  // Whether the ghost store exists.
  bool (*storeExists)() = nullptr;
  // The time a finished run must beat to be kept (the player's own best).
  void (*setReferenceTime)(int32_t ms) = nullptr;
  // The ghost to download: its owner's name, its file and its clear time.
  void (*setGhostSource)(const char* ownerName, compat::steam::UGCHandle_t handle, int32_t referenceTime) = nullptr;
  void (*setDefaultGhostTime)() = nullptr;
  void (*resetGhostBuffers)() = nullptr;
  void (*requestGhostDownload)(int stage) = nullptr;
  bool (*isGhostQueueEmpty)() = nullptr;
  // Whether the last ghost download ended without a run.
  bool (*ghostLoadFailed)() = nullptr;
  bool (*getGhostSample)(int32_t timeMs, int* column, int* row, int* direction) = nullptr;
  bool (*getGhostEventDue)(int32_t timeMs, int* kind) = nullptr;
  bool (*findGhostEvent)(int kind, int32_t* timeMs) = nullptr;
};

// Replaces every hook; GhostRaceHooks{} uninstalls them.
void SetGhostRaceHooks(const GhostRaceHooks& hooks);

// Null without an installed maker.
std::unique_ptr<FriendsBoard> MakeGhostFriendsBoard();
bool GhostStoreExists();
void SetGhostReferenceTime(int32_t ms);
void SetGhostRaceSource(const char* ownerName, compat::steam::UGCHandle_t handle, int32_t referenceTime);
void SetGhostRaceDefaultTime();
void ResetGhostRaceBuffers();
void RequestGhostRaceDownload(int stage);
// True without a store: nothing is queued.
bool GhostRaceQueueEmpty();
bool GhostRaceLoadFailed();
// The loaded run's tile and direction at a play time; false without one.
bool GhostRaceSample(int32_t timeMs, int* column, int* row, int* direction);
// The first due event not yet reported, marked reported; false without one.
bool GhostRaceEventDue(int32_t timeMs, int* kind);
bool FindGhostRaceEvent(int kind, int32_t* timeMs);

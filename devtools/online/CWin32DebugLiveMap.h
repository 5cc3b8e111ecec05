// CWin32DebugLiveMap: the developer rule choice of an online versus game of the hero mode: the lobby's host picks map, Hametsu and start position and sends the rule, the others wait for it, then everybody starts the stage.
#pragma once

#include <cstdint>

#include "devtools/online/DebugTextLines.h"
#include "runtime/scene/CSeqSkeleton.h"

class CDoriZemra;

class CWin32DebugLiveMap : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 77;
  static constexpr int kMapCount = 10;
  static constexpr int kFirstMapId = 150;
  static constexpr int kStartPositions = 4;
  static constexpr int kRows = 3;
  static constexpr int kFieldSceneId = 32;

  enum Row : int32_t {
    kRowMap = 0,
    kRowHametsu = 1,
    kRowStartPosition = 2,
  };

  int Init(int requestInt, const char* requestText) override;
  int Update() override;
  int Draw() override;

  // The local player owns the entered lobby of the process's session.
  static bool LocalIsHost();
  static CDoriZemra* Root();

  int32_t MenuRow() const { return row_; }
  int32_t MapIndex() const { return map_; }
  int32_t StartPosition() const { return startPosition_; }
  // Started the stage or left; the scene then waits to be replaced.
  bool Finished() const { return finished_; }
  // What Draw shows, in the 480 x 270 layout.
  DebugTextLines ScreenLines() const;

 private:
  void UpdateHost();
  void UpdateOther();
  void SendRule();
  void Start(bool hasStartPosition);
  void Leave();
  void Step(int direction);
  bool Hametsu() const;

  int32_t row_ = kRowMap;
  int32_t mapCount_ = kMapCount;
  int32_t map_ = 0;
  int32_t startPosition_ = 0;
  bool finished_ = false;
  bool ruleSent_ = false;  // the host waits for its rule to come back fixed
};

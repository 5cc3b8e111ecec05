// CDoriStageSelect: the plain stage list, every row of the stage table in columns of ten, the direct way into any stage.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

class CCscvTable;
class CDoriZemra;

class CDoriStageSelect : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 30;
  static constexpr int kRowsPerColumn = 10;
  static constexpr int kFieldSceneId = 32;

  CDoriStageSelect();

  int Init(int requestInt, const char* requestText) override;
  int Update() override;
  int Draw() override;

  int32_t Cursor() const { return cursor_; }
  // The cursor after the frame's keys over n rows (up, down, left, right as
  // they were pressed); may rest past the last row in the last column.
  static int32_t MoveCursor(int32_t cursor, int32_t rows, bool up, bool down, bool left, bool right);
  // What choosing a row of this stage id books: the game mode it switches to
  // (-1 keeps the mode) and the world map's cursor stage. Only a hero stage
  // (0..60) becomes the cursor stage, as the world map reads no other.
  struct Choice {
    int gameMode = -1;
    int32_t mapCursor = 0;
  };
  static Choice ChoiceFor(int32_t stageId);

 private:
  void Choose();

  const CCscvTable* table_ = nullptr;
  int32_t cursor_ = 0;
  CDoriZemra* root_ = nullptr;
};

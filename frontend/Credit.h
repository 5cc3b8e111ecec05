// Credit: the credits option page (scene 93, or embedded in the options menu): the staff roll's lines over a dark veil, with no wallpaper, music or records.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/EmbeddablePage.h"

class CreditRoll;

// The page runs the staff roll in its credits framing (CreditRoll) and
// reports IsFinished once the veil has faded out again; it never saves.
class Credit : public EmbeddablePage {
 public:
  static constexpr int kSceneId = 93;

  // embedded: 1 when the options menu owns the page, 0 as a scene.
  explicit Credit(uint8_t embedded = 0);
  ~Credit() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;
  bool IsFinished() override;

  // The roll itself, for the harness and tests (never null).
  CreditRoll& Roll() { return *roll_; }

 private:
  std::unique_ptr<CreditRoll> roll_;
};

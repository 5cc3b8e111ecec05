// CDoriAdhocGameover: the versus game over over the dimmed field: a card per player, rematch, leave or a player's profile.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

class CDoriZemra;

class CDoriAdhocGameover : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 43;
  static constexpr int kDesignGameOver = 46;
  static constexpr int kWhiteFadeFrames = 30;

  struct Anchor {
    float x;
    float y;
  };
  // Where slot s's card stands when the session's slot table holds n entries (1-4).
  static Anchor CardAnchor(int entries, int slot);

  CDoriAdhocGameover();
  ~CDoriAdhocGameover() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  int32_t Cursor() const { return cursor_; }
  // The kind the root's button guide shows, -1 without one.
  int32_t DesignState() const;

 private:
  // Steps one slot at a time (at most four) to the next slot holding a member.
  void StepCursor(int direction);
  void DrawBackground() const;
  void DrawMessage() const;
  void DrawPlayerCards() const;
  void DrawPlayerCard(int slot, Anchor anchor) const;

  CDoriZemra* root_ = nullptr;
  int32_t cursor_ = 0;
};

// CPrincessAML: the princess enemies' one-letter movement scripts, parsed once per unit row and stepped once a frame for every enemy made from that row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/util/Geometry.h"

// Unit rows and scripts give angles in hundredths of a degree; this is one in radians.
inline constexpr float kPrincessHundredthDegree = std::numbers::pi_v<float> / 18000.0f;

// One parsed token: the letter as written and the number after it.
struct AmlOp {
  uint8_t bare = 1;  // 1 when neither a sign, a digit nor a point followed the letter
  char letter = 0;
  float value = 0.0f;
};

// What one enemy keeps of the script it runs; the enemy record carries it.
// The position in the script and the motion are the enemy's own, while the
// timed op's frames and direction belong to the script and so are shared by
// every enemy of the same unit.
struct PrincessAmlState {
  static constexpr int32_t kNoCursor = -1;
  int32_t cursor = kNoCursor;  // the current op, none before the first step
  Vec2 heading{1.0f, 0.0f};    // direction of travel
  Vec2 turnStep{1.0f, 0.0f};   // cosine and sine of a bare turn
  float speed = 0.0f;          // pixels per frame
  float homingLimit = 0.0f;    // read by the enemy's steering
};

class CPrincessAML {
 public:
  // Scripts are at most this many bytes; a token still open there is dropped.
  static constexpr size_t kMaxText = 128;

  // Parses the text up to its first NUL, its end or kMaxText bytes; a text
  // shorter than kMaxText ends as if a NUL followed it.
  explicit CPrincessAML(std::string_view text);
  virtual ~CPrincessAML() = default;

  // One frame of one enemy: applies ops until a timed one runs (or a pass
  // over the script comes back to where it began), then adds this frame's
  // motion to delta. True when delta changed.
  bool Step(PrincessAmlState& enemy, Vec2& delta);

  std::span<const AmlOp> Ops() const { return ops_; }
  float MoveSign() const { return moveSign_; }
  int32_t FramesLeft() const { return framesLeft_; }

 private:
  void Apply(const AmlOp& op, PrincessAmlState& enemy);

  std::vector<AmlOp> ops_;
  float moveSign_ = 0.0f;  // +1 forward, -1 back, 0 waiting
  int32_t framesLeft_ = 0;
};

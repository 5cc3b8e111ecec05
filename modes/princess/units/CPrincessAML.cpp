// The princess movement scripts: the parser and the per-frame step.
#include "modes/princess/units/CPrincessAML.h"

#include <cmath>

namespace {

constexpr size_t kOpsGrowth = 32;

bool IsAmlDigit(char c) { return c >= '0' && c <= '9'; }

// A script's frame count, kept inside the 32-bit range: a number too long for
// it would otherwise be undefined to convert.
int32_t AmlFrames(float value) {
  if (!(value < 2147483648.0f)) return INT32_MAX;
  if (!(value > -2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

Vec2 AmlTurn(float hundredths) {
  const float a = hundredths * kPrincessHundredthDegree;
  return {std::cos(a), std::sin(a)};
}

}  // namespace

CPrincessAML::CPrincessAML(std::string_view text) {
  ops_.reserve(kOpsGrowth);
  const size_t length = text.size() < kMaxText ? text.size() : kMaxText;
  // A byte past a short view reads as the NUL that ended it.
  auto byteAt = [&](size_t i) -> char { return i < length ? text[i] : '\0'; };
  size_t at = 0;
  if (byteAt(0) == '\0') return;
  while (at < kMaxText) {
    AmlOp op;
    op.letter = byteAt(at++);
    if (at < kMaxText && (byteAt(at) == '+' || byteAt(at) == '-')) {
      op.bare = 0;  // the sign is read over, never applied
      ++at;
    }
    float scale = 1.0f;
    bool ended = false;  // a NUL closed the token and the text
    bool closed = false;
    while (at < kMaxText) {
      const char c = byteAt(at);
      if (IsAmlDigit(c)) {
        const float digit = static_cast<float>(c - '0');
        if (scale >= 1.0f) {
          op.value = op.value * 10.0f + digit;
        } else {
          op.value += digit * scale;
          scale *= 0.1f;
        }
        op.bare = 0;
        ++at;
      } else if (c == '.') {
        scale *= 0.1f;
        op.bare = 0;
        ++at;
      } else {
        closed = true;
        ended = c == '\0';
        break;
      }
    }
    if (!closed) return;  // the text ran out inside the token
    ops_.push_back(op);
    if (ended) return;
  }
}

void CPrincessAML::Apply(const AmlOp& op, PrincessAmlState& enemy) {
  Vec2& h = enemy.heading;
  switch (op.letter) {
    case 'F':
      moveSign_ = 1.0f;
      framesLeft_ = AmlFrames(op.value);
      break;
    case 'B':
      moveSign_ = -1.0f;
      framesLeft_ = AmlFrames(op.value);
      break;
    case 'W':
      moveSign_ = 0.0f;
      framesLeft_ = AmlFrames(op.value);
      break;
    case 'C': enemy.turnStep = AmlTurn(op.value); break;
    case 'L': {
      // Counter-clockwise on a screen whose y points down.
      const Vec2 t = op.bare != 0 ? enemy.turnStep : AmlTurn(op.value);
      h = {h.x * t.x + h.y * t.y, h.y * t.x - h.x * t.y};
      break;
    }
    case 'R': {
      const Vec2 t = op.bare != 0 ? enemy.turnStep : AmlTurn(op.value);
      h = {h.x * t.x - h.y * t.y, h.y * t.x + h.x * t.y};
      break;
    }
    case 'Q': enemy.speed += op.value; break;
    case 'S':
      enemy.speed -= op.value;
      if (enemy.speed < 0.0f) enemy.speed = 0.0f;
      break;
    case 'Z': enemy.homingLimit = op.value; break;
    default: break;  // "X" and any other letter do nothing
  }
}

bool CPrincessAML::Step(PrincessAmlState& enemy, Vec2& delta) {
  const Vec2 entry = delta;
  const int32_t count = static_cast<int32_t>(ops_.size());
  // A cursor another script left behind is no position in this one.
  if (enemy.cursor < 0 || enemy.cursor >= count) enemy.cursor = PrincessAmlState::kNoCursor;
  const int32_t start = enemy.cursor;
  int32_t applied = 0;
  while (framesLeft_ <= 0 && count > 0) {
    const int32_t next = enemy.cursor < 0 || enemy.cursor >= count - 1 ? 0 : enemy.cursor + 1;
    enemy.cursor = next;
    // Without a timed op the ops run in passes, one a frame.
    if (start >= 0 ? next == start : applied == count) break;
    Apply(ops_[static_cast<size_t>(next)], enemy);
    ++applied;
  }
  if (framesLeft_ >= 1) {
    --framesLeft_;
    delta.x += moveSign_ * (enemy.heading.x * enemy.speed);
    delta.y += moveSign_ * (enemy.heading.y * enemy.speed);
  }
  return delta.x != entry.x || delta.y != entry.y;
}

// A quad list stand-in for draw tests: keeps every quad with its vertices moved as the real list moves them.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/draw/QuadSink.h"

namespace drawtest {

// Stores quads in a plain vector so a test can read back what the draw code asked for. AddQuad
// answers an index, and the rotate, scale, colour, blend and camera calls take that index and
// change the recorded quad in place. The added x, y, w and h stay as given while the four vertices
// move, so the request and its result can be compared.
struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

struct RecordedQuad {
  float x, y, w, h;  // as added
  float u, v, uw, vh;
  int32_t textureId;
  bool classicTarget;
  // Vertex order of the quad list: top-left, bottom-left, top-right, bottom-right.
  Point vertex[4];
  // This order differs from the vertex order: colours[1] belongs to vertex[2] and colours[2] to
  // vertex[1].
  uint32_t colours[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};  // TL, TR, BL, BR
  int blend = 0;
  bool camera = true;
  int rotations = 0;
  int scalings = 0;
};

class RecordingQuadSink : public QuadSink {
 public:
  explicit RecordingQuadSink(int capacity = 4096) : capacity_(capacity) {}

  bool ClassicGraphics() const override { return classic; }

  int AddQuad(float x, float y, float w, float h, float /*z*/, uint32_t /*colour*/, float u, float v, float uw,
              float vh, int32_t textureId, bool classicTarget) override {
    // A full list answers -1 and records nothing. The calls below ignore such an index, so a
    // caller may pass it on unchecked.
    if (static_cast<int>(quads.size()) >= capacity_) return -1;
    RecordedQuad q{x, y, w, h, u, v, uw, vh, textureId, classicTarget, {}};
    q.vertex[0] = {x, y};
    q.vertex[1] = {x, y + h};
    q.vertex[2] = {x + w, y};
    q.vertex[3] = {x + w, y + h};
    quads.push_back(q);
    return static_cast<int>(quads.size()) - 1;
  }
  void RotateQuad(int index, float px, float py, float angle) override {
    RotateQuadCosSin(index, px, py, std::cos(angle), std::sin(angle));
  }
  void RotateQuadCosSin(int index, float px, float py, float c, float s) override {
    if (!Valid(index)) return;
    for (Point& p : quads[index].vertex) {
      float dx = p.x - px;
      float dy = p.y - py;
      // With y pointing down, a positive angle turns counter-clockwise on the screen: at a quarter
      // turn (c = 0, s = 1) the offset (0, -12) becomes (-12, 0).
      p = {px + dx * c + dy * s, py - dx * s + dy * c};
    }
    ++quads[index].rotations;
  }
  void ScaleQuad(int index, float px, float py, float sx, float sy) override {
    if (!Valid(index)) return;
    for (Point& p : quads[index].vertex) p = {px + (p.x - px) * sx, py + (p.y - py) * sy};
    ++quads[index].scalings;
  }
  void SetQuadColours(int index, uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) override {
    if (!Valid(index)) return;
    uint32_t* c = quads[index].colours;
    c[0] = tl, c[1] = tr, c[2] = bl, c[3] = br;
  }
  void SetQuadBlend(int index, int mode) override {
    if (Valid(index)) quads[index].blend = mode;
  }
  void SetQuadCamera(int index, bool on) override {
    if (Valid(index)) quads[index].camera = on;
    // Counted even when the index is invalid, unlike rotations and scalings.
    ++cameraCalls;
  }

  bool classic = false;
  std::vector<RecordedQuad> quads;
  int cameraCalls = 0;

 private:
  bool Valid(int index) const { return index >= 0 && index < static_cast<int>(quads.size()); }
  int capacity_;
};

}  // namespace drawtest

// QuadSink: the renderer calls the draw manager makes when it hands a frame's packets over as quads.
#pragma once

#include <cstdint>

// The texture manager's quad list as the draw layer sees it. Every quad call
// yields the quad's index or a negative value when the list is full; setters
// ignore negative indexes.
class QuadSink {
 public:
  virtual ~QuadSink() = default;

  // The texture manager's classic-graphics flag (the 480 x 270 path).
  virtual bool ClassicGraphics() const = 0;

  // A quad of w x h at (x, y), white, from the source rectangle of the texture
  // id (-1 untextured), with the camera on and normal blending.
  virtual int AddQuad(float x, float y, float w, float h, float z, uint32_t colour, float u, float v, float uw,
                      float vh, int32_t textureId, bool classicTarget) = 0;
  // Turns every vertex by angle (radians) about the pivot.
  virtual void RotateQuad(int index, float pivotX, float pivotY, float angle) = 0;
  // The same with the angle given by its cosine and sine.
  virtual void RotateQuadCosSin(int index, float pivotX, float pivotY, float cosine, float sine) = 0;
  virtual void ScaleQuad(int index, float pivotX, float pivotY, float scaleX, float scaleY) = 0;
  // Corner colours: top-left, top-right, bottom-left, bottom-right.
  virtual void SetQuadColours(int index, uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                              uint32_t bottomRight) = 0;
  // 1 source factor one, 2 additive; other modes are normal alpha blending.
  virtual void SetQuadBlend(int index, int mode) = 0;
  virtual void SetQuadCamera(int index, bool on) = 0;
};

// Packet to quad.
#include "runtime/draw/DrawSpriteRecord.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/draw/QuadSink.h"

// Turns one draw packet, or one beam, into a quad of the sink. DrawSpriteRecord sends beam packets
// through DrawBeam and builds the others itself, and both paths then share the colour and blend
// calls. The index from AddQuad ties the steps together, so a negative one ends the work early.
int DrawBeam(QuadSink& quads, int32_t textureId, float x1, float y1, float x2, float y2, float width) {
  float dx = x2 - x1;
  float dy = y2 - y1;
  float length = std::sqrt(dx * dx + dy * dy);
  float ux = length != 0.0f ? dx / length : dx;
  float uy = length != 0.0f ? dy / length : dy;
  // Rounding can take the unit x a hair past 1, where acos has no answer.
  float angle = std::acos(std::clamp(ux, -1.0f, 1.0f));
  // acos covers only 0 to pi, so the sign comes from uy, with y growing downwards. The quad starts
  // out standing upwards: a beam straight up gives pi/2 - pi/2 = 0, one to the right 0 - pi/2 =
  // -pi/2.
  if (uy > 0.0f) angle = -angle;
  angle -= std::numbers::pi_v<float> / 2.0f;
  int index = quads.AddQuad(x1 - width / 2.0f, y1 - length, width, length, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f, 255.0f,
                            255.0f, textureId, quads.ClassicGraphics());
  if (index >= 0) quads.RotateQuad(index, x1, y1, angle);
  return index;
}

int DrawSpriteRecord(QuadSink& quads, const DrawPacket& p) {
  int index;
  if (p.kind == DrawPacket::kBeam) {
    // A beam's offset and size are its two end points; pivot, rotation and scale mean nothing to it.
    index = DrawBeam(quads, p.textureId, p.offsetX, p.offsetY, p.width, p.height, p.srcW);
    if (index < 0) return index;
  } else {
    float left = p.x + p.offsetX;
    float top = p.y + p.offsetY;
    index = quads.AddQuad(left, top, p.width, p.height, 0.5f, 0xFFFFFFFFu, p.srcU, p.srcV, p.srcW, p.srcH, p.textureId,
                          p.classic != 0);
    if (index < 0) return index;
    float centreX = left + p.width / 2.0f;
    float centreY = top + p.height / 2.0f;
    // In this mode pivotX and pivotY hold a cosine and a sine, the turn is about the centre and
    // the rotation field is not read. Both at zero means no turn.
    if (p.pivotMode == DrawPacket::kPivotCosSin) {
      if (p.pivotX != 0.0f || p.pivotY != 0.0f) quads.RotateQuadCosSin(index, centreX, centreY, p.pivotX, p.pivotY);
    } else if (p.rotation != 0.0f) {
      switch (p.pivotMode) {
        case DrawPacket::kPivotFromPosition:
          quads.RotateQuad(index, p.x + p.pivotX, p.y + p.pivotY, p.rotation);
          break;
        case DrawPacket::kPivotAbsolute:
          quads.RotateQuad(index, p.pivotX, p.pivotY, p.rotation);
          break;
        default:
          quads.RotateQuad(index, centreX, centreY, p.rotation);
          break;
      }
    }
    // Scaling follows the turn, so unequal factors stretch along the screen's axes, not the
    // sprite's own.
    if (p.scaleX != 1.0f || p.scaleY != 1.0f) quads.ScaleQuad(index, p.x, p.y, p.scaleX, p.scaleY);
  }
  quads.SetQuadColours(index, p.colour[0], p.colour[1], p.colour[2], p.colour[3]);
  if (p.blend == DrawPacket::kBlendOne || p.blend == DrawPacket::kBlendAdd) quads.SetQuadBlend(index, p.blend);
  return index;
}

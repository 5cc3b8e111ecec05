// DrawSpriteRecord and DrawBeam: one draw packet, or one beam, made into one quad of the quad list.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"

class QuadSink;

// The quad of one packet: at position + offset with its size and source
// rectangle, turned as its pivot mode says, scaled about the position, with its
// corner colours and blend. A beam packet (kind 6) goes through DrawBeam and
// keeps only its colours and blend. The quad's index, or negative when the
// quad list is full (nothing else is done then).
int DrawSpriteRecord(QuadSink& quads, const DrawPacket& packet);

// A width-wide quad of the beam texture (source 0, 0, 255, 255) standing on
// (x1, y1) and turned to reach (x2, y2); white, on the manager's classic path.
int DrawBeam(QuadSink& quads, int32_t textureId, float x1, float y1, float x2, float y2, float width);

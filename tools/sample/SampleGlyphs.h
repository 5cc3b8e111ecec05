// The sample glyph pages of texture slot 68: the glyph table's characters rasterised from the packaged fonts into the font texture pack of each look.
#pragma once

#include "tools/writers/ContainerWriter.h"

namespace hgtools {

// Where the common texture list finds the pack (its "font_line" row).
inline constexpr const char* kGlyphPackPath = "res/texture/commonTex/util/font_line.bin";
inline constexpr const char* kClassicGlyphPackPath = "res/classic/commonTex/util/font_line.bin";

// The new look: pages "FontA" (regular) and "FontB" (bold) of 256-texel
// tiles, whose glyphs sit where the built-in widths say, then the small page
// "FontS" of 128-texel tiles. The classic look: one page "FontA" of 128-texel
// tiles. Every page is 20 tiles named "<page>_NN"; only the first name holds
// "00". Throws std::runtime_error when no packaged font opens.
ContainerWriter GlyphPagePack(bool classic);

}  // namespace hgtools

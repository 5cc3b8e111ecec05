// FreeType faces for the debug font: sized by cell height, unhinted outlines, advances rounded from the linear ones.
#include "compat/font/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include "compat/Log.h"

namespace compat::font {
namespace {

// Opens font files with FreeType and turns characters into coverage bitmaps with whole-pixel
// metrics. Open sizes each usable file to the same cell height and takes the line metrics from the
// first; Rasterise and Advance then ask Find which face has the character. The file list is shared
// by the whole process and read only in Open, so SetFontFiles must come before it and does not
// change faces already open.
std::vector<std::string>& ChosenFiles() {
  static std::vector<std::string> files;
  return files;
}

// Shared by Advance and Rasterise so that both load the same outline. Embedded bitmaps are ruled
// out because they would bypass the outline rendering.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

}  // namespace

std::vector<std::string> DefaultFontFiles() {
  return {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

void SetFontFiles(std::vector<std::string> files) { ChosenFiles() = std::move(files); }

struct FontFace::Impl {
  FT_Library library = nullptr;
  std::vector<FT_Face> faces;

  ~Impl() {
    // Faces belong to the library and must be closed while it still exists.
    for (FT_Face face : faces) {
      FT_Done_Face(face);
    }
    if (library != nullptr) {
      FT_Done_FreeType(library);
    }
  }

  // The face that has the character, and its glyph index (0 in the first face when none has it).
  std::pair<FT_Face, FT_UInt> Find(char32_t character) const {
    for (FT_Face face : faces) {
      if (FT_UInt index = FT_Get_Char_Index(face, FT_ULong(character)); index != 0) {
        return {face, index};
      }
    }
    // Needs at least one face, which Open ensures by returning null when none could be used.
    return {faces.front(), 0};
  }
};

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(int cellHeight) {
  std::unique_ptr<FontFace> face(new FontFace());
  face->impl_ = std::make_unique<Impl>();
  Impl& impl = *face->impl_;
  if (FT_Init_FreeType(&impl.library) != 0) {
    compat::LogLine("font: FreeType does not start");
    return nullptr;
  }
  const std::vector<std::string> files = ChosenFiles().empty() ? DefaultFontFiles() : ChosenFiles();
  for (const std::string& file : files) {
    FT_Face opened = nullptr;
    if (FT_New_Face(impl.library, file.c_str(), 0, &opened) != 0) {
      continue;
    }
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;  // ascender + descender = the cell height
    request.height = FT_Long(cellHeight) * 64;
    if (FT_Request_Size(opened, &request) != 0) {
      // A file that opens but cannot be sized is closed here, since it never reaches the list that
      // the destructor clears.
      FT_Done_Face(opened);
      continue;
    }
    impl.faces.push_back(opened);
    face->files_.push_back(file);
  }
  if (impl.faces.empty()) {
    compat::LogLine("font: none of the font files opens");
    return nullptr;
  }
  FT_Face primary = impl.faces.front();
  face->ascent_ = int(std::lround(double(primary->size->metrics.ascender) / 64.0));
  // Taken as the remainder instead of being rounded by itself, so ascent and descent add up to the
  // cell height exactly: for 20 pixels and an ascender of 17.6, they are 18 and 2.
  face->descent_ = cellHeight - face->ascent_;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(primary, FT_SFNT_OS2));
  if (os2 != nullptr && os2->xAvgCharWidth > 0) {
    // Font units to pixels: an average of 1038 at 20 pixels per em and 2048 units per em is 10.14,
    // so 10.
    face->averageWidth_ =
        int(std::lround(double(os2->xAvgCharWidth) * double(primary->size->metrics.x_ppem) / primary->units_per_EM));
  } else {
    face->averageWidth_ = face->Advance(U'x');
  }
  return face;
}

int FontFace::Advance(char32_t character) {
  auto [face, index] = impl_->Find(character);
  if (FT_Load_Glyph(face, index, kLoadFlags) != 0) {
    return 0;
  }
  // The linear advance is 16.16 fixed point, and adding half a pixel rounds it: 7.5 is 0x78000,
  // which becomes 8.
  return int((face->glyph->linearHoriAdvance + 0x8000) >> 16);
}

bool FontFace::Rasterise(char32_t character, GlyphBitmap& out) {
  auto [face, index] = impl_->Find(character);
  if (FT_Load_Glyph(face, index, kLoadFlags) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    return false;
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.advance = int((slot->linearHoriAdvance + 0x8000) >> 16);
  out.width = bitmap.width;
  out.height = bitmap.rows;
  out.coverage.assign(size_t(out.width) * out.height, 0);
  for (uint32_t row = 0; row < out.height; ++row) {
    // FreeType's rows may be padded, so the source steps by pitch while the packed copy steps by
    // width.
    const uint8_t* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
    std::copy(source, source + out.width, out.coverage.begin() + ptrdiff_t(row) * out.width);
  }
  return true;
}

}  // namespace compat::font

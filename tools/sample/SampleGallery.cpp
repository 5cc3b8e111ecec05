// Sample gallery: the gallery list's four categories with their pictures and thumbnails, the goddess sheet, its animations, and the menu's and viewer's designs.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/GalleryEntry.h"
#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/AnimationTableWriter.h"
#include "tools/writers/GalleryListWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

// Kept without a trailing slash: SetPicture gets it bare, while file paths and the SetThumb folder
// append the slash themselves.
constexpr const char* kGalleryFolder = "res/GalleryTex";
constexpr const char* kGoddess = "goddess.bmp";
constexpr int kGalleryPictureSide = 256;
constexpr int kThumbCell = 32;

// The prefix does double duty: it is the stem of the entry names and the caption of the category's
// tab in the menu. The entry count also sets the width of the thumbnail sheet.
struct Category {
  const char* file;
  const char* prefix;
  uint32_t colour;
  int entries;
};

// Every category fills the ten-row list and some scroll it. Row 0 of each is
// always open; "Event" has an entry left out of the completion; "Extra" ends
// with the "AllOpen" entry that completing the gallery unlocks and has an
// entry without a picture.
constexpr Category kCategories[] = {
    {"Gallery_Monster.dat", "Monster", 0xFF803030u, 12},
    {"Gallery_Item.dat", "Item", 0xFF308030u, 14},
    {"Gallery_Event.dat", "Event", 0xFF303080u, 10},
    {"Gallery_Extra.dat", "Extra", 0xFF808030u, 11},
};
// A zero-based row, so 9 is the last of the ten "Event" entries. It must not become 0, because the
// uncounted kind would then replace the always-open one.
constexpr int kEventUncounted = 9;
// This "Extra" row still gets a thumbnail; just its picture and the picture's file are left out.
constexpr int kExtraWithoutPicture = 5;

// Two "Monster" rows test the limits of the viewer, whose design has three text lines: row 1 has
// four lines, row 2 opens with 100 wide letters. Every other entry gets two short lines.
std::string Description(int category, int i) {
  if (category == 0 && i == 1) return "Three lines.\nThe second one.\nThe third one.\nA fourth that is not shown.";
  if (category == 0 && i == 2) return std::string(100, 'W') + "\nAfter a line too long for the viewer.";
  return "A sample picture.\nNumber " + std::to_string(i) + " of its kind.";
}

// Fills one category of the list and writes its image files. The index c picks the row of
// kCategories and also numbers the files, so "gal_2_1.png" is row 1 of "Event". The category is
// opened in the list before its entries are added.
void AddCategory(SampleTree& tree, GalleryListWriter& list, int c) {
  const Category& category = kCategories[c];
  list.AddCategory(category.file);
  const std::string thumbs = "thumbs_" + std::to_string(c) + ".png";
  // One strip holds all the thumbnails of the category, a cell per entry: the 12 "Monster" entries
  // make it 384 by 32 pixels.
  ImageWriter sheet(static_cast<uint32_t>(kThumbCell * category.entries), kThumbCell, 0xFF202020u);
  for (int i = 0; i < category.entries; ++i) {
    // For "Extra" with 11 entries this is row 10, which takes the fixed name "AllOpen" in place of
    // "Extra10".
    const bool allOpen = c == 3 && i == category.entries - 1;
    const std::string name = allOpen ? "AllOpen" : category.prefix + std::to_string(i);
    int32_t kind = i == 0 ? GalleryEntry::kAlwaysOpen : 0;
    if (allOpen || (c == 2 && i == kEventUncounted)) kind = GalleryEntry::kNotCounted;
    GalleryEntry entry = GalleryListWriter::Entry(i, name, kind, name, Description(c, i));
    const uint32_t shade = category.colour + static_cast<uint32_t>(i) * 0x00101010u;
    if (!(c == 3 && i == kExtraWithoutPicture)) {
      const std::string picture = "gal_" + std::to_string(c) + "_" + std::to_string(i) + ".png";
      // The second picture of each category is wide, to be fitted by its width.
      const int height = i == 1 ? kGalleryPictureSide / 2 : kGalleryPictureSide;
      // The rectangle covers the whole picture, 256 by 256, or 256 by 128 for row 1, so it must
      // keep using the same height as the image made below.
      GalleryListWriter::SetPicture(entry, kGalleryFolder, picture, 0, 0, kGalleryPictureSide, height);
      // The path repeats the folder and name just stored in the entry; the two must agree for the
      // entry to find its picture. The inner block leaves a 16-pixel border and flips the colour
      // bits but not the alpha, so it stands out from the frame.
      tree.AddFile(std::string(kGalleryFolder) + "/" + picture,
                   ImageWriter(kGalleryPictureSide, static_cast<uint32_t>(height), shade)
                       .Fill(16, 16, kGalleryPictureSide - 32, height - 32, shade ^ 0x00FFFFFFu)
                       .Png());
    }
    // The entry points at its own cell of the shared strip by x offset: row 3 starts at x 96.
    GalleryListWriter::SetThumb(entry, std::string(kGalleryFolder) + "/", thumbs, i * kThumbCell, 0, 0);
    // A one-pixel margin on each side keeps neighbouring cells apart: row 3 fills x 97 to 126.
    sheet.Fill(i * kThumbCell + 1, 1, kThumbCell - 2, kThumbCell - 2, shade);
    list.Add(entry);
  }
  // Written after the loop, once every entry has drawn its cell.
  tree.AddFile(std::string(kGalleryFolder) + "/" + thumbs, sheet.Png());
}

// The goddess sheet in pixels: the four falling objects in 32-pixel cells on
// the top row, the goddess's three figures (80 x 128) below them and the
// menu's three backdrops (80 x 64) at the bottom.
std::vector<uint8_t> GoddessSheet() {
  ImageWriter sheet(256, 256, 0xFF304050u);
  const uint32_t objects[] = {0xFFE0C020u, 0xFF40C040u, 0xFFE02040u, 0xFFA0A0A0u};
  // Each 24-pixel square is inset by 4 in its cell. The order matters: the animations name the
  // cells Coin, Dollar, Ruby and Statue, and the designs reuse the first for the list cursor and
  // the fourth for the arrows.
  for (int k = 0; k < 4; ++k) sheet.Fill(k * 32 + 4, 4, 24, 24, objects[k]);
  const uint32_t figures[] = {0xFFE0A0C0u, 0xFFF0C0E0u, 0xFFFFE0F0u};
  for (int g = 0; g < 3; ++g) {
    // The 40-pixel body is centred in its 80-pixel column, so figure 1 covers x 100 to 139 and y
    // 64 to 191.
    sheet.Fill(g * 80 + 20, 64, 40, 128, figures[g]);
    sheet.Fill(g * 80, 192, 80, 64, 0xFF203040u + static_cast<uint32_t>(g) * 0x00202020u);
  }
  return sheet.Bmp();
}

// The menu: a backdrop with the goddess, the money and the completion; four
// tabs; the ten-row list with its arrows. Authored for the 480-wide layout.
void AddMenuDesigns(UIDesignTableWriter& table) {
  constexpr const char* kControl = "GalleryMenu_Control";
  table.AddRoot(kControl);
  // The names after "Open" are the three roots added below, so renaming a root means changing it
  // here too.
  table.AddChild(kControl, "OpenWindow", kUIKindEvent, {"Open", "GalleryBack", "GalleryMenu", "GalleryList"});
  table.AddChild(kControl, "Step00", kUIKindEvent, {"Close"});
  table.AddChild(kControl, "Back00", kUIKindEvent, {"Close"});

  table.AddRoot("GalleryBack");
  // The last rectangle is in sheet pixels and picks the first backdrop of GoddessSheet, unlike the
  // animations, which use half-size units.
  table.AddChild("GalleryBack", "Back", kUIKindTex, {kGoddess, "0|206|5", "0|0|40|32", "0|192|80|64", kWhiteField});
  // "Goddess01" must match a name that AddSampleGalleryAnimations adds.
  table.AddChild("GalleryBack", "goddess", kUIKindAnime, {kGoddess, "40|120|4", "Goddess01", "1.0", kWhiteField});
  table.AddChild("GalleryBack", "Money", kUIKindAnchor, {"300|8|10"});
  table.AddChild("GalleryBack", "font", kUIKindFont, {"400|240|10", "100", kWhiteField, "0", "-"});

  table.AddRoot("GalleryMenu");
  // The loop bound must not exceed the number of rows in kCategories, which supplies the captions.
  // Tabs stand 72 apart, at x 180, 252, 324 and 396.
  for (int c = 0; c < 4; ++c) {
    const std::string x = std::to_string(180 + c * 72);
    table.AddChild("GalleryMenu", "Column0" + std::to_string(c), kUIKindTex,
                   {kGoddess, x + "|32|8", "0|0|32|12", "0|192|64|24", kWhiteField}, c);
    table.AddChild("GalleryMenu", "Tab", kUIKindFont, {x + "|34|9", "100", kWhiteField, kCategories[c].prefix, "-"});
  }
  table.AddChild("GalleryMenu", "Cursor", kUIKindAnchor, {"180|32|8"});
  // Starts on the first tab and draws from the third backdrop, at x 160 of the sheet, so it
  // differs from the tabs' own picture.
  table.AddChild("GalleryMenu", "CursorImage", kUIKindTex,
                 {kGoddess, "180|32|7", "0|0|32|12", "160|192|64|24", kWhiteField});

  table.AddRoot("GalleryList");
  // Rows step by 18 from y 56 to 218; the anchor and the text of a row share its y and its index.
  for (int r = 0; r < 10; ++r) {
    const std::string y = std::to_string(56 + r * 18);
    char column[32];
    std::snprintf(column, sizeof column, "Column%02d", r);
    table.AddChild("GalleryList", column, kUIKindAnchor, {"200|" + y + "|8"}, r);
    table.AddChild("GalleryList", "font", kUIKindFont, {"216|" + y + "|9", "100", kWhiteField, "", "-"}, r);
  }
  table.AddChild("GalleryList", "Cursor", kUIKindTex, {kGoddess, "200|56|9", "0|0|8|8", "0|0|32|32", kWhiteField});
  // Both arrows have the same name and picture and differ by the final index: 0 sits above the
  // first row at y 44, 1 below the last at y 238.
  table.AddChild("GalleryList", "Arrow", kUIKindTex, {kGoddess, "300|44|9", "0|0|8|8", "96|0|32|32", kWhiteField}, 0);
  table.AddChild("GalleryList", "Arrow", kUIKindTex, {kGoddess, "300|238|9", "0|0|8|8", "96|0|32|32", kWhiteField}, 1);
}

// The viewer: the fitted view with the thumbnail and the description, the
// enlarged view, and a fitted view without the text, cycled by the steps.
void AddViewerDesigns(UIDesignTableWriter& table) {
  constexpr const char* kControl = "GalleryViewer_Control";
  table.AddRoot(kControl);
  table.AddChild(kControl, "OpenWindow", kUIKindEvent,
                 {"Open", "GalleryViewer", "GalleryViewerButton", "GalleryViewerIllust", "GalleryIllust"});
  // The start state leaves the first view up and the other two down, whatever "OpenWindow" opened.
  // Each step then takes down the current view and brings up the next, and Step02 returns to the
  // first. "GalleryViewerButton" is in none of these, so the steps leave it alone.
  table.AddChild(kControl, "Init", kUIKindEvent, {"Down", "GalleryViewerIllust", "GalleryIllust"});
  table.AddChild(kControl, "Init", kUIKindEvent, {"Up", "GalleryViewer"});
  table.AddChild(kControl, "Step00", kUIKindEvent, {"Down", "GalleryViewer"});
  table.AddChild(kControl, "Step00", kUIKindEvent, {"Up", "GalleryViewerIllust"});
  table.AddChild(kControl, "Step01", kUIKindEvent, {"Down", "GalleryViewerIllust"});
  table.AddChild(kControl, "Step01", kUIKindEvent, {"Up", "GalleryIllust"});
  table.AddChild(kControl, "Step02", kUIKindEvent, {"Down", "GalleryIllust"});
  table.AddChild(kControl, "Step02", kUIKindEvent, {"Up", "GalleryViewer"});
  table.AddChild(kControl, "End", kUIKindEvent, {"Close"});

  table.AddRoot("GalleryViewer");
  // The three views each have an "Illust" child, numbered 0, 1 and 2 by the final argument.
  table.AddChild("GalleryViewer", "Illust", kUIKindTex, {kGoddess, "0|0|20", "0|0|32|32", "0|0|32|32", kWhiteField}, 0);
  table.AddChild("GalleryViewer", "Dot", kUIKindTex, {kGoddess, "16|200|10", "0|0|16|16", "0|0|32|32", kWhiteField});
  for (int line = 0; line < 3; ++line) {
    table.AddChild("GalleryViewer", "font", kUIKindFont,
                   {"48|" + std::to_string(200 + line * 14) + "|9", "100", kWhiteField, "", "-"}, line);
  }
  table.AddRoot("GalleryViewerButton");
  table.AddChild("GalleryViewerButton", "Next", kUIKindTex,
                 {kGoddess, "440|250|9", "0|0|16|16", "96|0|32|32", kWhiteField});
  table.AddRoot("GalleryViewerIllust");
  table.AddChild("GalleryViewerIllust", "Illust", kUIKindTex,
                 {kGoddess, "0|0|20", "0|0|32|32", "0|0|32|32", kWhiteField}, 1);
  table.AddRoot("GalleryIllust");
  table.AddChild("GalleryIllust", "Illust", kUIKindTex, {kGoddess, "0|0|20", "0|0|32|32", "0|0|32|32", kWhiteField}, 2);
}

}  // namespace

void AddSampleGalleryAnimations(AnimationTableWriter& table) {
  // Half-size units of the goddess sheet: a 16-unit cell is 32 pixels.
  auto cell = [](float u, float v, float w, float h, int hold, int32_t type) {
    return AnimationFrame{.u = u, .v = v, .w = w, .h = h, .hold = hold, .type = type};
  };
  constexpr int32_t kNext = AnimationTableWriter::kNext;
  constexpr int32_t kLoop = tagAnimationTable::kLoop;
  const char* const objects[] = {"Coin", "Dollar", "Ruby", "Statue"};
  for (int k = 0; k < 4; ++k) {
    // Cell 2, "Ruby", starts at unit 32, which is pixel 64 of the sheet.
    const float u = static_cast<float>(k * 16);
    // Both frames show the same cell, so the object stands still while the table still runs
    // through a step and a loop.
    table.Add(objects[k], {cell(u, 0, 16, 16, 6, kNext), cell(u, 0, 16, 16, 6, kLoop)});
  }
  for (int g = 0; g < 3; ++g) {
    char name[32];
    std::snprintf(name, sizeof name, "Goddess%02d", g + 1);
    const float u = static_cast<float>(g * 40);
    // The second frame is 62 units high instead of 64, dropping the lowest 4 pixels of the figure,
    // so the two frames differ slightly as they alternate.
    table.Add(name, {cell(u, 32, 40, 64, 30, kNext), cell(u, 32, 40, 62, 30, kLoop)});
  }
}

std::vector<uint8_t> SampleGalleryDesigns() {
  UIDesignTableWriter table;
  AddMenuDesigns(table);
  AddViewerDesigns(table);
  return table.Bytes();
}

// All categories go into the list first; the category tables and then the index are taken from the
// finished list. The sheet is stored under kGoddess, the name the designs refer to.
void BuildSampleGallery(SampleTree& tree) {
  GalleryListWriter list;
  for (int c = 0; c < static_cast<int>(std::size(kCategories)); ++c) AddCategory(tree, list, c);
  for (int c = 0; c < list.Categories(); ++c) tree.AddGlobalTable(list.CategoryFile(c), list.CategoryBytes(c));
  tree.AddGlobalTable("Gallery_List.dat", list.IndexBytes());
  tree.AddFile(std::string(kGalleryFolder) + "/" + kGoddess, GoddessSheet());
  tree.AddGlobalTable(kSampleGalleryDesignFile, SampleGalleryDesigns());
}

}  // namespace hgtools

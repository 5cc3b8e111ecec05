// Texture ids, slot images, the look's folder mapping and the language suffix.
#include <gtest/gtest.h>

#include "tests/platform/graphics/GraphicsFixture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace texture_image_test {
namespace {

using namespace testing_graphics;

// Drives single images through the slots of graphics_: CreateTex takes an image from a file or
// data pack into a slot, GetTexture makes the device texture on first request, and ReleaseSlot
// empties the slot. The image sizes and colours differ on purpose, so a width or pixel tells which
// source was chosen. CreateTex answers 1 for a new image, 0 when the slot already holds that name
// and -1 on failure. Because of the 0 case, a slot must be released or reloaded before the same
// name can bring in other content.
class TextureImages : public GraphicsTest {};

TEST_F(TextureImages, IdsResolveByTheirRanges) {
  WriteImage("res/texture/a.png", 4, 4, 0xFF102030);
  ASSERT_EQ(graphics_.CreateTex(0, "res/texture/a.png"), 1);
  ASSERT_EQ(graphics_.CreateTex(101, "res/texture/a.png"), 1);
  folder_.Write("res/texture/parts.bin", MakePack({{"p0", "png", 2, 2, 0xFF00FF00}}).Bytes());
  // Slot 52 is left out on purpose, so that the part id mapped to it has nothing to resolve to.
  for (int slot : {48, 50, 100}) {
    ASSERT_EQ(graphics_.LoadSlot("res/texture/parts.bin", slot), 1);
    // An entry has no texture until it is built; without this step the expected pointers below
    // would be null and the comparisons would prove nothing.
    ASSERT_EQ(graphics_.BuildCatAt(slot, 0), 0);
  }
  struct Case {
    int32_t id;
    // Taken from the slot or entry itself, so each row checks that the id leads to that very
    // object and not to an equal copy.
    Texture* expected;
  } cases[] = {
      {0, graphics_.GetTexture(0)},
      {101, graphics_.GetTexture(101)},
      {MakeSubTextureId(48, 0), graphics_.GetCatEntry(48, 0).texture},
      {MakeSubTextureId(48, 1), nullptr},   // past the entries
      {MakeSubTextureId(102, 0), nullptr},  // past the slots
      {102, nullptr},
      {kPlayerPartIdBase + 0, graphics_.GetCatEntry(48, 0).texture},
      {kPlayerPartIdBase + 1, graphics_.GetCatEntry(50, 0).texture},
      {kPlayerPartIdBase + 6, graphics_.GetCatEntry(50, 0).texture},
      {kPlayerPartIdBase + 7, graphics_.GetCatEntry(100, 0).texture},
      {kPlayerPartIdBase + 2, nullptr},  // slot 52 holds nothing
      {kPlayerPartIdBase + 8, graphics_.GetTexture(0)},
      {-1, nullptr},
      {-255, nullptr},
      {-264, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(graphics_.GetTexture(c.id), c.expected) << "id " << c.id;
  }
  // Two rows above expect GetTexture(0), and they would also pass if both sides were null.
  ASSERT_NE(graphics_.GetTexture(0), nullptr);
  for (int k = 0; k < 4; ++k) {
    SurfaceDesc small;
    SurfaceDesc large;
    ASSERT_TRUE(GetTextureDesc(SmallTargetId(k), &small));
    ASSERT_TRUE(GetTextureDesc(LargeTargetId(k), &large));
    EXPECT_EQ(small.width, 512u);
    EXPECT_EQ(large.width, 1024u);
    EXPECT_EQ(large.height, 640u);
    EXPECT_TRUE(graphics_.IsTargetFresh(k, true));
  }
}

// The comparison uses the file name without folder and extension: both "pic" paths count as the
// image already in slot 3, while "other" replaces it without a release.
TEST_F(TextureImages, SameShortNameKeepsTheImage) {
  WriteImage("res/texture/one/pic.png", 2, 2, 0xFFFF0000);
  WriteImage("res/texture/two/pic.bmp", 3, 3, 0xFF00FF00);
  WriteImage("res/texture/two/other.png", 5, 5, 0xFF0000FF);
  ASSERT_EQ(graphics_.CreateTex(3, "res/texture/one/pic.png"), 1);
  Texture* first = graphics_.GetTexture(3);
  // No file exists at this path, so 0 instead of -1 shows that the name is compared before
  // anything is read.
  EXPECT_EQ(graphics_.CreateTex(3, "res/texture/two/pic.png"), 0);  // another folder
  EXPECT_EQ(graphics_.CreateTex(3, "res\\texture\\two\\pic.bmp"), 0);  // another extension
  EXPECT_EQ(graphics_.GetTexture(3), first);
  EXPECT_STREQ(graphics_.ImageFolder(3), "res/texture/one");
  EXPECT_EQ(graphics_.CreateTex(3, "res/texture/two/other.png"), 1);
  EXPECT_EQ(graphics_.GetTexture(3)->Desc().width, 5u);
  // Releasing forgets the name as well as the texture; ImageName then gives the text "(null)", not
  // a null pointer.
  graphics_.ReleaseSlot(3, true);
  EXPECT_EQ(graphics_.GetTexture(3), nullptr);
  EXPECT_STREQ(graphics_.ImageName(3), "(null)");
  // Image slots run from 0 to 101, so both direct neighbours of the range are refused although the
  // file is readable.
  EXPECT_EQ(graphics_.CreateTex(102, "res/texture/one/pic.png"), -1);
  EXPECT_EQ(graphics_.CreateTex(-1, "res/texture/one/pic.png"), -1);
}

TEST_F(TextureImages, UnreadableImagesFailWithTheMessage) {
  CWin32Font font;  // the ring the failure is written to
  folder_.Write("res/texture/broken.png", std::string_view("not an image at all"));
  EXPECT_EQ(graphics_.CreateTex(5, "res/texture/broken.png"), -1);
  EXPECT_EQ(graphics_.CreateTex(5, "res/texture/missing.png"), -1);
  // One message for each failed call: the undecodable file and the missing one are reported alike.
  ASSERT_EQ(environment_.messages.size(), 2u);
  EXPECT_EQ(environment_.messages[1], "[ res/texture/missing.png ] テクスチャ作成に失敗しました。");
  // NextRingIndex is where the next line will go, so the newest line is one before it. The ring
  // line carries the "CreateTex : " prefix that the message lacks.
  EXPECT_STREQ(font.RingLine(font.NextRingIndex() - 1),
               "CreateTex : [ res/texture/missing.png ] テクスチャ作成に失敗しました。");
  EXPECT_EQ(graphics_.GetTexture(5), nullptr);

  // Bytes in a data pack that do not decode fail without a message.
  LoadDataPackWith(MakePackOfBytes("bad", "png", "garbage"));
  EXPECT_EQ(graphics_.CreateTex(6, "res/texture/bad.png"), -1);
  EXPECT_EQ(environment_.messages.size(), 2u);
}

TEST_F(TextureImages, AnImageBecomesATextureWhenFirstAskedFor) {
  WriteImage("res/texture/late.png", 3, 2, 0xFF405060);
  LoadDataPackWith(MakePack({{"packed", "bmp", 2, 2, 0xFF00FF00}}));
  // The fixture already has live textures, such as the render targets, so the counts below are
  // relative to this one.
  const uint32_t before = device()->LiveTextures();
  ASSERT_EQ(graphics_.CreateTex(4, "res/texture/late.png"), 1);
  // The pack entry is "packed" of type bmp, yet the png path finds it: the extension plays no part
  // in the pack lookup.
  ASSERT_EQ(graphics_.CreateTex(5, "res/texture/packed.png"), 1);
  // Both calls succeeded without creating a device texture; that waits for the first request, made
  // below through GetTextureDesc and Pixels.
  EXPECT_EQ(device()->LiveTextures(), before);
  SurfaceDesc desc;
  ASSERT_TRUE(GetTextureDesc(4, &desc));
  EXPECT_EQ(desc.width, 3u);
  EXPECT_EQ(Pixels(5).At(1, 1), 0xFF00FF00u);  // the pack's bytes were kept, though it goes
  ReleaseDataPacks();
  EXPECT_EQ(graphics_.GetTexture(5), graphics_.GetTexture(5));
  // Two slots give two textures, however often each is asked for.
  EXPECT_EQ(device()->LiveTextures(), before + 2);
  // One released before it was ever drawn leaves nothing behind.
  ASSERT_EQ(graphics_.CreateTex(6, "res/texture/late.png"), 1);
  graphics_.ReleaseSlot(6, true);
  EXPECT_EQ(graphics_.GetTexture(6), nullptr);
  EXPECT_EQ(device()->LiveTextures(), before + 2);
}

TEST_F(TextureImages, AnImageWhosePixelsAreDamagedIsReportedOnceWhenFirstAskedFor) {
  std::vector<uint8_t> png = ImageBytes("png", 8, 8, 0xFF112233);
  // A PNG ends in a 12-byte IEND chunk, so cutting 20 bytes also reaches 8 bytes into the chunk
  // before it.
  png.resize(png.size() - 20);  // the header is whole, the pixel data cut short
  folder_.Write("res/texture/cut.png", png);
  hgtools::LogCapture log;
  // This succeeds because the pixels are not decoded yet; the damage comes to light in GetTexture.
  ASSERT_EQ(graphics_.CreateTex(7, "res/texture/cut.png"), 1);
  EXPECT_EQ(graphics_.GetTexture(7), nullptr);
  // The failure is remembered: the second request gives null again without adding another log
  // line, which keeps a slot asked for repeatedly from flooding the log.
  EXPECT_EQ(graphics_.GetTexture(7), nullptr);
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_NE(log.Lines()[0].find("cut.png"), std::string::npos);
  // A late decode failure goes to the log, unlike a failed CreateTex, which raises a message.
  EXPECT_TRUE(environment_.messages.empty());
}

TEST_F(TextureImages, PackEntriesStandInForFilesAndPngTwinsForBitmaps) {
  WriteImage("res/texture/packed.png", 2, 2, 0xFFFF0000);  // the loose file loses to the pack
  LoadDataPackWith(MakePack({{"packed", "bmp", 7, 7, 0xFF00FF00}}));
  ASSERT_EQ(graphics_.CreateTex(1, "res/texture/packed.png"), 1);
  // Width 7 is the pack's image; the loose file would give 2.
  EXPECT_EQ(graphics_.GetTexture(1)->Desc().width, 7u);

  WriteImage("res/texture/twin.bmp", 2, 2, 0xFF0000FF);
  WriteImage("res/texture/twin.png", 3, 3, 0xFF00FFFF);
  ASSERT_EQ(graphics_.CreateTex(2, "res/texture/twin.bmp"), 1);
  EXPECT_EQ(graphics_.GetTexture(2)->Desc().width, 3u);
  graphics_.SetPreferPng(false);
  // Needed because the slot still holds "twin": CreateTex would answer 0 and keep the 3-wide PNG.
  graphics_.ReleaseSlot(2, true);
  ASSERT_EQ(graphics_.CreateTex(2, "res/texture/twin.bmp"), 1);
  EXPECT_EQ(graphics_.GetTexture(2)->Desc().width, 2u);
}

// Both files have the same pixels, so the file name alone decides. Keying clears the alpha too:
// 0xFF000000 becomes 0x00000000.
TEST_F(TextureImages, OpaqueBlackIsKeyedOutExceptInTheLogo) {
  WriteImage("res/texture/black.png", 2, 2, 0xFF000000);
  WriteImage("res/texture/Kvologo_FIX01.png", 2, 2, 0xFF000000);
  ASSERT_EQ(graphics_.CreateTex(7, "res/texture/black.png"), 1);
  ASSERT_EQ(graphics_.CreateTex(8, "res/texture/Kvologo_FIX01.png"), 1);
  EXPECT_EQ(Pixels(7).At(0, 0), 0x00000000u);
  EXPECT_EQ(Pixels(8).At(0, 0), 0xFF000000u);
}

TEST_F(TextureImages, TheLookSwitchesTextureAndClassicFolders) {
  WriteImage("res/texture/ui/pic.png", 2, 2, 0xFFFF0000);
  WriteImage("res/classic/ui/pic.png", 4, 4, 0xFF00FF00);
  // Outside the classic look the mapping runs from classic to texture; after SetClassicLook(true)
  // it runs the other way. Other folders pass through unchanged.
  EXPECT_STREQ(ResolveTexturePath("res/classic/ui/pic.png"), "res/texture/ui/pic.png");
  EXPECT_STREQ(ResolveTexturePath("res/other/pic.png"), "res/other/pic.png");
  ASSERT_EQ(graphics_.CreateTex(9, "res/texture/ui/pic.png"), 1);
  EXPECT_EQ(graphics_.GetTexture(9)->Desc().width, 2u);
  SetClassicLook(true);
  EXPECT_STREQ(ResolveTexturePath("res/texture/ui/pic.png"), "res/classic/ui/pic.png");
  // Reloading goes past the same-name check that would make CreateTex answer 0, and resolves the
  // folder again, so the 4-wide classic image arrives.
  ASSERT_EQ(graphics_.ReloadSlotTexture(9), 1);
  EXPECT_EQ(graphics_.GetTexture(9)->Desc().width, 4u);
}

// The suffix goes between name and extension, whatever the folder or slash style. Language 1 adds
// none, the unlisted 9 falls back to _eng, and names other than adhocselect are left alone.
TEST_F(TextureImages, AdhocSelectImagesTakeTheLanguageSuffix) {
  struct Case {
    int language;
    const char* path;
    const char* expected;
  } cases[] = {
      {0, "res/texture/adhocselect.png", "res/texture/adhocselect_eng.png"},
      {1, "res/texture/adhocselect.png", "res/texture/adhocselect.png"},
      {2, "res\\tex\\adhocselect.bmp", "res\\tex\\adhocselect_fch.bmp"},
      {5, "adhocselect.png", "adhocselect_spn.png"},
      {3, "res/texture/title.png", "res/texture/title.png"},
      {9, "res/adhocselect.png", "res/adhocselect_eng.png"},
  };
  for (const Case& c : cases) {
    // The language changes between calls, so LocalizeFileName has to read it each time and must
    // not cache it.
    environment_.language = c.language;
    EXPECT_STREQ(LocalizeFileName(c.path), c.expected) << c.path << " in language " << c.language;
  }
}

TEST_F(TextureImages, FindsSlotsByPackOrImageName) {
  folder_.Write("res/texture/events.bin", MakePack({{"e", "png", 2, 2, 0xFFFFFFFF}}).Bytes());
  WriteImage("res/texture/events.png", 2, 2, 0xFFFFFFFF);
  ASSERT_EQ(graphics_.LoadSlot("res/texture/events.bin", 40), 1);
  ASSERT_EQ(graphics_.CreateTex(12, "res/texture/events.png"), 1);
  // A pack match comes back with kSubTextureBit set, which tells pack slot 40 from image slot 40.
  // The pack wins here although image slot 12 has the same short name.
  EXPECT_EQ(graphics_.FindSlotByName("events.png"), 40 | kSubTextureBit);
  graphics_.SetClassicGraphics(true);
  // With classic graphics on, the search passes over the pack and returns the plain image slot.
  // Folder and extension of the argument are ignored.
  EXPECT_EQ(graphics_.FindSlotByName("folder/events.bmp"), 12);
  EXPECT_EQ(graphics_.FindSlotByName("nothing.png"), -1);
  // Unused slots have no name, so an empty search must be refused instead of matching the first of
  // them.
  EXPECT_EQ(graphics_.FindSlotByName(""), -1);
}

}  // namespace
}  // namespace texture_image_test

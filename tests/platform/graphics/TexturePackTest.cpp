// Texture packs in slots: loads, the one overlapped load, sub-texture builds shared by count, atlases.
#include <gtest/gtest.h>

#include "tests/platform/graphics/GraphicsFixture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace texture_pack_test {
namespace {

using namespace testing_graphics;

// Drives texture packs through two stages: LoadSlot or LoadSlotAsync reads a container into a
// slot's entries, and the build calls then turn entries into textures held by a reference count.
// Loading must come first, since builds work on the entries, and releasing textures leaves the
// entries in place for another build. The overlapped tests set a read mode that decides when a
// read finishes, then use PollSlotLoad to bring its result into the slot. The last fixture covers
// entries that hold child images and are built into one atlas texture.
class TexturePacks : public GraphicsTest {
 protected:
  void WritePack(const std::string& path, std::initializer_list<PackImage> images) {
    folder_.Write(path, MakePack(images).Bytes());
  }
};

TEST_F(TexturePacks, LoadsEntriesInContainerOrder) {
  WritePack("res/texture/pack.bin", {{"first", "png", 2, 2, 0xFFFF0000}, {"second", "bmp", 3, 3, 0xFF00FF00}});
  ASSERT_EQ(graphics_.LoadSlot("res/texture/pack.bin", 10), 1);
  EXPECT_EQ(GetCatCount(10), 2);
  EXPECT_STREQ(graphics_.GetCatEntry(10, 1).name, "second");
  EXPECT_STREQ(graphics_.GetCatEntry(10, 1).type, "bmp");
  EXPECT_STREQ(graphics_.Slot(10).name, "pack.bin");
  EXPECT_STREQ(graphics_.Slot(10).folder, "res/texture");
  EXPECT_TRUE(HasCat(10, "first"));
  // Entry names are matched with regard to case.
  EXPECT_FALSE(HasCat(10, "First"));
  EXPECT_EQ(graphics_.GetCatId(10, "second"), MakeSubTextureId(10, 1));
  // An unknown name yields the id of entry 0, the same as a real match there, so a caller that
  // must tell the two apart has to ask HasCat.
  EXPECT_EQ(graphics_.GetCatId(10, "absent"), MakeSubTextureId(10, 0));
  // Nothing was written to res/other; the answer 0 comes from comparing file names, before any
  // read.
  EXPECT_EQ(graphics_.LoadSlot("res/other/pack.bin", 10), 0);  // same file name
  EXPECT_EQ(graphics_.LoadSlot("res/texture/pack.bin", 102), -1);
  // An index past the entries gives an entry with an empty name, and a slot past the range counts
  // as empty, so neither query needs a check beforehand.
  EXPECT_STREQ(graphics_.GetCatEntry(10, 5).name, "");
  EXPECT_EQ(GetCatCount(102), 0);
}

TEST_F(TexturePacks, AnUnreadablePackIsTriedAgainNextTime) {
  hgtools::LogCapture log;
  // The result is 1 even though the file does not exist, so 1 alone does not prove that entries
  // arrived; the count does.
  EXPECT_EQ(graphics_.LoadSlot("res/texture/late.bin", 11), 1);
  EXPECT_EQ(GetCatCount(11), 0);
  WritePack("res/texture/late.bin", {{"x", "png", 2, 2, 0xFFFFFFFF}});
  EXPECT_EQ(graphics_.LoadSlot("res/texture/late.bin", 11), 1);  // not "already loaded"
  EXPECT_EQ(GetCatCount(11), 1);
  // Unlike the missing file above, this path is refused with -1, and the name of the pack that was
  // in the slot is cleared.
  EXPECT_EQ(graphics_.LoadSlot("UPDATE:\\res\\patch.bin", 11), -1);
  EXPECT_STREQ(graphics_.Slot(11).name, "");
}

TEST_F(TexturePacks, ADamagedPackKeepsOnlyItsSoundEntries) {
  hgtools::ContainerWriter pack = MakePack({{"good", "png", 2, 2, 0xFFFFFFFF}, {"bad", "png", 2, 2, 0xFFFFFFFF}});
  std::vector<uint8_t> bytes = pack.Bytes();
  // A pack with just the first entry is exactly as long as the offset of the second. This holds
  // while "good" encodes to the same bytes in both packs and nothing follows the last entry.
  const size_t second = MakePack({{"good", "png", 2, 2, 0xFFFFFFFF}}).Bytes().size();  // where "bad" starts
  hgtools::PatchU32(bytes, second + 28, 0x7FFFFFFF);  // a payload running far past the end
  folder_.Write("res/texture/damaged.bin", bytes);
  hgtools::LogCapture log;
  // One bad entry does not fail the load: reading stops short of "bad", and "good" stays usable,
  // as the build below shows.
  ASSERT_EQ(graphics_.LoadSlot("res/texture/damaged.bin", 12), 1);
  EXPECT_EQ(GetCatCount(12), 1);
  EXPECT_EQ(graphics_.BuildCatAt(12, 0), 0);

  // An entry whose bytes are no image fails to build and stays unbuilt.
  folder_.Write("res/texture/junk.bin", MakePackOfBytes("junk", "png", "0123456789").Bytes());
  ASSERT_EQ(graphics_.LoadSlot("res/texture/junk.bin", 13), 1);
  EXPECT_EQ(BuildCat(13, "junk"), -1);
  EXPECT_EQ(graphics_.GetCatEntry(13, 0).texture, nullptr);
  // A failed build takes no reference, so the caller owes no release for it.
  EXPECT_EQ(graphics_.GetCatEntry(13, 0).referenceCount, 0);
}

TEST_F(TexturePacks, OneOverlappedLoadAtATime) {
  // Held reads stay unfinished until CompleteHeldReads or a waiting poll, which makes the pending
  // state testable without timing.
  compat::SetOverlappedMode(compat::OverlappedMode::Held);
  WritePack("res/texture/async.bin", {{"a", "png", 2, 2, 0xFFFFFFFF}, {"b", "png", 2, 2, 0xFFFFFFFF}});
  WritePack("res/texture/other.bin", {{"c", "png", 2, 2, 0xFFFFFFFF}});
  // The answers of LoadSlotAsync in this file are 4 for a read under way, 2 when another is
  // pending, 1 when it finished within the call, 0 for a pack already there and -1 on failure.
  ASSERT_EQ(graphics_.LoadSlotAsync("res/texture/async.bin", 20), 4);
  EXPECT_EQ(graphics_.LoadSlotAsync("res/texture/other.bin", 21), 2);
  EXPECT_STREQ(graphics_.Slot(21).name, "");  // nothing done
  // PollSlotLoad returns true while the read is pending. With false as its second argument it does
  // not wait; with true it does.
  EXPECT_TRUE(graphics_.PollSlotLoad(20, false));
  EXPECT_EQ(GetCatCount(20), 0);
  compat::CompleteHeldReads();
  EXPECT_FALSE(graphics_.PollSlotLoad(20, false));
  // The entries appear once a poll has seen the finished read; until then the slot counted none.
  EXPECT_EQ(GetCatCount(20), 2);
  EXPECT_FALSE(graphics_.PollSlotLoad(20, false));  // nothing pending
  EXPECT_EQ(graphics_.LoadSlotAsync("res/texture/async.bin", 20), 0);

  // Waiting finishes a held read at once; a slot released meanwhile is filled all the same.
  ASSERT_EQ(graphics_.LoadSlotAsync("res/texture/other.bin", 21), 4);
  graphics_.ReleaseSlotTextures(21);
  EXPECT_FALSE(graphics_.PollSlotLoad(21, true));
  EXPECT_EQ(GetCatCount(21), 1);

  EXPECT_EQ(graphics_.LoadSlotAsync("res/texture/none.bin", 22), -1);
  EXPECT_EQ(graphics_.LoadSlotAsync("res/texture/none.bin", 22), -1);  // tried again, not "already loaded"
}

// A slot load that comes after a pending overlapped read into the same slot
// wins: the stale read is dropped and never replaces the newer pack.
TEST_F(TexturePacks, ALaterLoadIntoTheSlotDropsThePendingRead) {
  compat::SetOverlappedMode(compat::OverlappedMode::Held);
  WritePack("res/texture/async.bin", {{"a", "png", 2, 2, 0xFFFFFFFF}, {"b", "png", 2, 2, 0xFFFFFFFF}});
  WritePack("res/texture/other.bin", {{"c", "png", 2, 2, 0xFFFFFFFF}});
  ASSERT_EQ(graphics_.LoadSlotAsync("res/texture/async.bin", 20), 4);
  ASSERT_EQ(graphics_.LoadSlot("res/texture/other.bin", 20), 1);
  // The pending state ends within LoadSlot itself, while the held read is still unfinished.
  EXPECT_FALSE(graphics_.IsSlotLoadPending());
  // The old read finishes only now, after the newer pack is in place, and the checks below show
  // that its two entries land nowhere.
  compat::CompleteHeldReads();
  EXPECT_FALSE(graphics_.PollSlotLoad(20, false));
  EXPECT_STREQ(graphics_.Slot(20).name, "other.bin");
  ASSERT_EQ(GetCatCount(20), 1);
  EXPECT_STREQ(graphics_.GetCatEntry(20, 0).name, "c");

  // The one overlapped load is free again for the next caller.
  ASSERT_EQ(graphics_.LoadSlotAsync("res/texture/async.bin", 21), 4);
  EXPECT_FALSE(graphics_.PollSlotLoad(21, true));
  EXPECT_EQ(GetCatCount(21), 2);
  // Slot 20 keeps its one entry, so the new read went to slot 21 alone.
  EXPECT_EQ(GetCatCount(20), 1);

  // The same file loaded again meanwhile is no newer request: the read lands.
  ASSERT_EQ(graphics_.LoadSlotAsync("res/texture/other.bin", 22), 4);
  // The answer is 0 although no entries have arrived yet: the slot takes its name when the
  // overlapped load starts, and the same-name check goes by that.
  EXPECT_EQ(graphics_.LoadSlot("res/texture/other.bin", 22), 0);
  EXPECT_FALSE(graphics_.PollSlotLoad(22, true));
  EXPECT_STREQ(graphics_.Slot(22).name, "other.bin");
  EXPECT_EQ(GetCatCount(22), 1);
}

TEST_F(TexturePacks, ReloadFollowsTheLook) {
  // Reads finish inside the call in this mode, so the loads below answer 1 instead of 4 and need
  // no poll.
  compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  WritePack("res/texture/look.bin", {{"new", "png", 2, 2, 0xFFFFFFFF}});
  WritePack("res/classic/look.bin", {{"old", "png", 2, 2, 0xFFFFFFFF}, {"old2", "png", 2, 2, 0xFFFFFFFF}});
  SetClassicLook(true);
  // The path names the texture folder, but the classic look redirects it. The two packs differ in
  // entry count, so 2 proves the classic one was read.
  ASSERT_EQ(graphics_.LoadSlotAsync("res/texture/look.bin", 30), 1);
  EXPECT_EQ(GetCatCount(30), 2);
  EXPECT_STREQ(graphics_.Slot(30).folder, "res/classic");
  SetClassicLook(false);
  // The slot now remembers res/classic, and reloading maps that back to res/texture. It must also
  // skip the same-name check, which would otherwise leave the old pack in place.
  ASSERT_EQ(graphics_.ReloadSlotAsync(30), 1);
  EXPECT_EQ(GetCatCount(30), 1);
  EXPECT_TRUE(HasCat(30, "new"));
}

TEST_F(TexturePacks, BuildsAreSharedByCount) {
  WritePack("res/texture/shared.bin", {{"pic", "png", 4, 4, 0xFFFFFFFF}, {"other", "png", 4, 4, 0xFFFFFFFF}});
  ASSERT_EQ(graphics_.LoadSlot("res/texture/shared.bin", 15), 1);
  EXPECT_EQ(BuildCat(15, "pic"), 0);
  EXPECT_EQ(BuildCat(15, "pic"), 0);
  // The second build made no new texture but added a reference, so two releases are needed before
  // the texture goes.
  EXPECT_EQ(graphics_.GetCatEntry(15, 0).referenceCount, 2);
  ReleaseCat(15, "pic");
  EXPECT_TRUE(TextureExists(MakeSubTextureId(15, 0)));
  ReleaseCat(15, "pic");
  EXPECT_FALSE(TextureExists(MakeSubTextureId(15, 0)));
  ReleaseCat(15, "pic");  // nothing left to release
  // A surplus release stops at zero; a negative count would make the next build start from the
  // wrong number.
  EXPECT_EQ(graphics_.GetCatEntry(15, 0).referenceCount, 0);

  BuildAllCats(15);
  BuildAllCats(15);  // built ones are not counted again
  EXPECT_EQ(graphics_.GetCatEntry(15, 1).referenceCount, 1);
  graphics_.BuildCatAt(15, 0);
  // Entry 0 has two references here, one from BuildAllCats and one from BuildCatAt. A plain
  // release would leave one; the forced one drops the texture regardless.
  graphics_.ForceReleaseCatAt(15, 0);
  EXPECT_FALSE(TextureExists(MakeSubTextureId(15, 0)));
  EXPECT_EQ(graphics_.BuildCatAt(15, 7), -1);
  // An unknown name fails here, in contrast to GetCatId, which falls back to entry 0.
  EXPECT_EQ(BuildCat(15, "absent"), -1);
}

TEST_F(TexturePacks, PngEntriesKeepBlackInTheNewLookOnly) {
  WritePack("res/texture/keys.bin", {{"png", "png", 2, 2, 0xFF000000}, {"bmp", "bmp", 2, 2, 0xFF000000}});
  ASSERT_EQ(graphics_.LoadSlot("res/texture/keys.bin", 16), 1);
  BuildAllCats(16);
  // In the new look the entry's type decides: png keeps its opaque black, while bmp has it turned
  // transparent.
  EXPECT_EQ(Pixels(MakeSubTextureId(16, 0)).At(1, 1), 0xFF000000u);
  EXPECT_EQ(Pixels(MakeSubTextureId(16, 1)).At(1, 1), 0x00000000u);
  // Keying happens at build time and BuildAllCats skips built entries, so without this release the
  // png would keep the pixels made under the new look. The entries stay loaded, so no new LoadSlot
  // is needed.
  ReleaseSlotCats(16);
  SetClassicLook(true);
  BuildAllCats(16);
  EXPECT_EQ(Pixels(MakeSubTextureId(16, 0)).At(1, 1), 0x00000000u);
}

TEST_F(TexturePacks, OnlyOneBattleBackgroundStaysBuilt) {
  WritePack("res/texture/bg.bin", {{"a", "png", 2, 2, 0xFFFFFFFF}, {"b", "png", 2, 2, 0xFFFFFFFF}});
  for (int slot : {24, 37, 38}) {
    // The same file loads into three slots, since the same-name check looks at one slot and not
    // across them.
    ASSERT_EQ(graphics_.LoadSlot("res/texture/bg.bin", slot), 1);
    BuildAllCats(slot);
    BuildAllCats(slot);
  }
  // BuildAllCats gave this entry one reference, however often it ran, so this makes two.
  // BuildOnlyCat must therefore drop it by force; releasing once would leave it built.
  graphics_.BuildCatAt(24, 1);  // held twice
  // The clearing spans the background slots, not just slot 37: both entries of slot 24 go, as does
  // entry 0 of slot 37 itself.
  BuildOnlyCat(37, "b");
  EXPECT_FALSE(TextureExists(MakeSubTextureId(24, 0)));
  EXPECT_FALSE(TextureExists(MakeSubTextureId(24, 1)));
  EXPECT_FALSE(TextureExists(MakeSubTextureId(37, 0)));
  EXPECT_TRUE(TextureExists(MakeSubTextureId(37, 1)));
  EXPECT_TRUE(TextureExists(MakeSubTextureId(38, 0)));  // outside the background slots
  BuildOnlyCat(24, "unknown");  // counts as entry 0, built again
  EXPECT_TRUE(TextureExists(MakeSubTextureId(24, 0)));
  EXPECT_FALSE(TextureExists(MakeSubTextureId(37, 1)));
}

TEST_F(TexturePacks, ReleasingAllCatsSparesTheFontAndEffectSlots) {
  WritePack("res/texture/all.bin", {{"a", "png", 2, 2, 0xFFFFFFFF}});
  for (int slot : {5, 68, 91}) {
    ASSERT_EQ(graphics_.LoadSlot("res/texture/all.bin", slot), 1);
    BuildAllCats(slot);
  }
  ReleaseAllCats();
  EXPECT_FALSE(TextureExists(MakeSubTextureId(5, 0)));
  EXPECT_TRUE(TextureExists(MakeSubTextureId(68, 0)));
  EXPECT_TRUE(TextureExists(MakeSubTextureId(91, 0)));
  // ReleaseAllCats frees textures, whereas this also empties the slots: slot 5 loses its entries
  // and slot 68, past the range, keeps its one.
  ReleaseSceneSlots();  // slots 0-63 only
  EXPECT_EQ(GetCatCount(5), 0);
  EXPECT_EQ(GetCatCount(68), 1);
}

class AtlasPacks : public GraphicsTest {
 protected:
  AtlasPacks() : GraphicsTest(RendererKind::OpenGL, 320, 200) {}

  // Used both to write the children and to check the atlas, so a cell's colour identifies its
  // child. For i = 2 the arguments are 94, 27 and 237.
  static uint32_t CellColour(int i) {
    return MakeArgb(255, uint32_t(i * 37 + 20), uint32_t(i * 11 + 5), uint32_t(255 - i * 9));
  }

  // A pack whose one "cat" entry holds count 8 x 8 images of distinct colours.
  void WriteAtlasPack(const std::string& path, int count) {
    hgtools::ContainerWriter children;
    for (int i = 0; i < count; ++i) {
      children.Add(std::string("c").append(std::to_string(i)), "png", ImageBytes("png", 8, 8, CellColour(i)));
    }
    hgtools::ContainerWriter pack;
    // The children form a container of their own, stored as the payload of the "cat" entry;
    // loading turns them into that entry's children list.
    pack.Add("atlas", "cat", children);
    folder_.Write(path, pack.Bytes());
  }
};

TEST_F(AtlasPacks, FifteenChildrenMakeOneRowOfTen) {
  WriteAtlasPack("res/texture/atlas.bin", 15);
  ASSERT_EQ(graphics_.LoadSlot("res/texture/atlas.bin", 18), 1);
  ASSERT_EQ(graphics_.GetCatEntry(18, 0).children.size(), 15u);
  ASSERT_EQ(BuildCat(18, "atlas"), 0);
  const compat::image::Image atlas = Pixels(MakeSubTextureId(18, 0));
  // Ten cells of 8 pixels make 80. The five children left over do not open a second row, so the
  // height stays at 8.
  ASSERT_EQ(atlas.width, 80u);
  ASSERT_EQ(atlas.height, 8u);
  for (int c = 0; c < 10; ++c) {
    for (int y : {0, 4, 7}) {
      for (int x : {0, 3, 7}) {
        // First, middle and last pixels of each cell are compared without tolerance, so a shift of
        // one pixel would show the neighbour's colour. For c = 3 and x = 7 the column is 31, the
        // last of cell 3.
        ASSERT_TRUE(NearColor(atlas.At(uint32_t(c * 8 + x), uint32_t(y)), CellColour(c), 0, true))
            << "cell " << c << " at " << x << "," << y;
      }
    }
  }
  for (const CatEntry& child : graphics_.GetCatEntry(18, 0).children) {
    EXPECT_NE(child.texture, nullptr);  // children 10-14 built too, though not placed
  }
  // The caller releases the atlas entry alone; the children's textures go with it and are not
  // released one by one.
  ReleaseCat(18, "atlas");
  EXPECT_EQ(graphics_.GetCatEntry(18, 0).texture, nullptr);
  for (const CatEntry& child : graphics_.GetCatEntry(18, 0).children) {
    EXPECT_EQ(child.texture, nullptr);
  }
  // Back at this count, the released atlas has left no default-pool texture behind.
  EXPECT_EQ(device()->LiveDefaultPoolTextures(), 10u);  // the manager's own targets only
}

TEST_F(AtlasPacks, FewerThanTenChildrenStillMakeARow) {
  WriteAtlasPack("res/texture/small.bin", 3);
  ASSERT_EQ(graphics_.LoadSlot("res/texture/small.bin", 19), 1);
  ASSERT_EQ(BuildCat(19, "atlas"), 0);
  const compat::image::Image atlas = Pixels(MakeSubTextureId(19, 0));
  // The width does not shrink with the number of children: three still give ten cells.
  ASSERT_EQ(atlas.width, 80u);
  ASSERT_EQ(atlas.height, 8u);
  // Column 20 lies in cell 2, as 20 / 8 = 2, which is the last child; column 40 below lies in cell
  // 5, which has none.
  EXPECT_TRUE(NearColor(atlas.At(20, 4), CellColour(2), 0, true));
  EXPECT_EQ(atlas.At(40, 4), 0u);  // empty cells stay transparent

  hgtools::ContainerWriter empty;
  hgtools::ContainerWriter pack;
  pack.Add("none", "cat", empty).Add("filler", "png", ImageBytes("png", 2, 2, 0xFFFFFFFF));
  folder_.Write("res/texture/empty.bin", pack.Bytes());
  ASSERT_EQ(graphics_.LoadSlot("res/texture/empty.bin", 20), 1);
  // With no children there is nothing to place, so the build reports failure instead of producing
  // a blank row.
  EXPECT_EQ(BuildCat(20, "none"), -1);
}

}  // namespace
}  // namespace texture_pack_test

// The player texture bank: swaps and their references, shared textures, failed builds, refused indices, the named sets and the part texture lookup.
#include "world/draw/CTextureBank.h"

#include <gtest/gtest.h>

#include "tests/world/draw/DrawTestSupport.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

using drawtest::PartsFixture;

// Checks how the texture bank keeps a number per part row and player in step with the reference
// counts of the graphics slots. A successful swap builds the new texture and gives back the old
// one, while a failed or refused swap leaves both number and count alone. The fixture creates the
// bank for each test, and creation already builds the default body in slot 50, so counts there do
// not start at zero. The remaining tests cover named sets, which ignore counts, and the lookup of
// part textures.
class TextureBankTest : public PartsFixture {
 protected:
  TextureBankTest() { CTextureBank::Create(); }
  CTextureBank& Bank() { return *CTextureBank::Instance(); }
};

TEST_F(TextureBankTest, CreationMarksEveryRowEmptyAndBuildsTheDefaultBody) {
  // The fixture has already created the bank, so a second call reports false and leaves the first
  // in place.
  EXPECT_FALSE(CTextureBank::Create());
  for (int row = 0; row < CTextureBank::kRowCount; ++row) {
    for (int p = 0; p < 4; ++p) EXPECT_EQ(Bank().Number(row, p), -1) << row << " " << p;
  }
  EXPECT_EQ(References(50, "000"), 1);
  EXPECT_EQ(Bank().LoadState(), 0);
  Bank().StepLoad();
  EXPECT_EQ(Bank().LoadState(), CTextureBank::kLoadDone);
  CTextureBank::Destroy();
  EXPECT_FALSE(CTextureBank::Exists());
  // The static calls must work without a bank: a lookup answers 0, not the -1 of an empty row, and
  // a store is refused.
  EXPECT_EQ(CTextureBank::PartNumber(CTextureBank::kHead, 0), 0);
  EXPECT_FALSE(CTextureBank::SetRideNumber(0, 2));
}

TEST_F(TextureBankTest, SwapsTakeOneReferenceOfTheNewNumberAndGiveBackTheOld) {
  struct Step {
    int32_t number;
    bool ok;
    int references005;
    int references002;
  };
  // -1 -> 5 builds "005"; 5 again changes nothing; 5 -> 2 moves the
  // reference; 2 -> 0 releases and builds nothing.
  const Step steps[] = {{5, true, 1, 0}, {5, true, 1, 0}, {2, true, 0, 1}, {0, true, 0, 0}, {-1, true, 0, 0}};
  // The steps build on each other, so their order matters: each one starts from the number the
  // previous one left.
  for (const Step& step : steps) {
    EXPECT_EQ(Bank().SwapHead(0, step.number), step.ok) << step.number;
    EXPECT_EQ(Bank().Number(CTextureBank::kHead, 0), step.number);
    EXPECT_EQ(References(48, "005"), step.references005) << step.number;
    EXPECT_EQ(References(48, "002"), step.references002) << step.number;
  }
  EXPECT_EQ(References(48, "000"), 0);  // the default stays EnsureDefaults' business
  // Number 0 holds no reference through a swap, so the defaults have to be built separately. Slot
  // 56 is left out and gets no "000".
  Bank().EnsureDefaults();
  for (int slot : {48, 50, 52, 54}) EXPECT_TRUE(Built(slot, "000")) << slot;
  EXPECT_FALSE(Built(56, "000"));
}

TEST_F(TextureBankTest, TwoPlayersWearingOneNumberShareItsTexture) {
  EXPECT_TRUE(Bank().SwapHead(0, 3));
  EXPECT_TRUE(Bank().SwapHead(1, 3));
  EXPECT_EQ(References(48, "003"), 2);
  // Player 0's move to 4 takes the count of "003" from 2 to 1, so the texture must stay. Only
  // player 1's move to 0 brings it to zero and frees it.
  EXPECT_TRUE(Bank().SwapHead(0, 4));
  EXPECT_TRUE(Built(48, "003"));
  EXPECT_TRUE(Bank().SwapHead(1, 0));
  EXPECT_FALSE(Built(48, "003"));
  EXPECT_EQ(References(48, "004"), 1);
}

TEST_F(TextureBankTest, AFailedBuildKeepsTheOldNumberAndItsReference) {
  // A pack whose "007" cannot be decoded and which does not list "009".
  hgtools::ContainerWriter pack;
  pack.Add("000", "png", hgtools::ImageWriter(8, 8, 0xFF808080u).Png());
  pack.Add("003", "png", hgtools::ImageWriter(8, 8, 0xFF808080u).Png());
  // Two kinds of failure are needed: "007" is listed but does not decode, while "009" is not
  // listed at all.
  pack.Add("007", "png", std::string_view("not a picture"));
  hgtools::ScratchGameFolder folder;
  folder.Write("res/texture/bad_head.bin", pack.Bytes());
  // The slot's earlier textures are released before the new pack takes their place, and before any
  // swap holds a reference to them.
  graphics_.ReleaseSlotTextures(48);
  graphics_.LoadSlot("res/texture/bad_head.bin", 48);

  ASSERT_TRUE(Bank().SwapHead(2, 3));
  // A second player on the same number makes a wrongly released reference visible as a count of 1
  // instead of 2.
  ASSERT_TRUE(Bank().SwapHead(3, 3));
  for (int32_t missing : {7, 9}) {
    EXPECT_FALSE(Bank().SwapHead(2, missing)) << missing;
    EXPECT_EQ(Bank().Number(CTextureBank::kHead, 2), 3);
    EXPECT_EQ(References(48, "003"), 2) << missing;
  }
  // Trying again neither releases the old texture twice nor frees the other player's.
  EXPECT_FALSE(Bank().SwapHead(2, 7));
  // Player 3 gives back his reference, which leaves exactly player 2's. Had a failed swap released
  // one too, the count would be lower than 1.
  EXPECT_TRUE(Bank().SwapHead(3, 0));
  EXPECT_EQ(References(48, "003"), 1);
}

TEST_F(TextureBankTest, PlayerIndicesOutsideZeroToThreeAreRefused) {
  for (int p : {-1, 4, 100}) {
    EXPECT_FALSE(Bank().SwapHead(p, 3)) << p;
    // A refused index reads as 0, unlike a valid player's empty row, which reads as -1.
    EXPECT_EQ(Bank().Number(CTextureBank::kHead, p), 0) << p;
    EXPECT_EQ(CTextureBank::PartNumber(CTextureBank::kRide, p), 0) << p;
    EXPECT_FALSE(CTextureBank::SetRideNumber(p, 1)) << p;
  }
  EXPECT_FALSE(Built(48, "003"));
  EXPECT_TRUE(CTextureBank::SetRideNumber(3, 2));
  EXPECT_EQ(CTextureBank::PartNumber(CTextureBank::kRide, 3), 2);
}

TEST_F(TextureBankTest, NamedSetsAreBuiltOnceAndReleasedWhateverTheirCount) {
  EXPECT_TRUE(CTextureBank::LoadSet("knight"));
  EXPECT_TRUE(CTextureBank::LoadSet("knight"));
  EXPECT_EQ(References(50, "knight"), 1);
  // Adds a reference behind the bank's back. ReleaseSet must still free the texture, where a swap
  // would give back a single reference.
  graphics_.BuildCatByName(50, "knight");
  EXPECT_TRUE(CTextureBank::ReleaseSet("knight"));
  EXPECT_FALSE(Built(50, "knight"));
  // A name the slot does not list addresses its first entry.
  const char* first = graphics_.Slot(50).entries.front().name;
  const int before = References(50, first);
  CTextureBank::LoadSet("nobody");
  EXPECT_TRUE(Built(50, first));
  // The fallback holds for releasing as well: an unknown name frees the first entry, although the
  // bank's creation built it.
  CTextureBank::ReleaseSet("nobody");
  EXPECT_FALSE(Built(50, first));
  EXPECT_EQ(before, 1);  // "000", built by the bank
}

TEST_F(TextureBankTest, PartTexturesAreTheFirstEntriesOfThePartSlots) {
  // Builds the first entry of slot 48 by index, because creating the bank does not load it and the
  // handle below would otherwise have nothing to return.
  graphics_.BuildCatAt(48, 0);
  EXPECT_NE(GetTextureHandle(0, 0), nullptr);
  // Types 6 and 1 share one texture. Type 7 instead follows the first argument, so 2 gives entry 2
  // of slot 100. Outside 0 to 7 the handle is null and the id is -1.
  EXPECT_EQ(GetTextureHandle(0, 6), GetTextureHandle(0, 1));
  EXPECT_EQ(PartTextureId(0, 6), PartTextureId(0, 1));
  EXPECT_EQ(PartTextureId(2, 7), MakeSubTextureId(100, 2));
  EXPECT_EQ(GetTextureHandle(0, 8), nullptr);
  EXPECT_EQ(PartTextureId(0, -1), -1);
  // The texture manager answers ids 1024 to 1031 the same way.
  for (int type = 0; type < 8; ++type) {
    EXPECT_EQ(graphics_.GetTexture(kPlayerPartIdBase + type), GetTextureHandle(0, type)) << type;
  }
}

}  // namespace

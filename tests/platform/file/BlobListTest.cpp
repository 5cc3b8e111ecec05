// The container parser: entries as written, the documented stops, and refusal of damaged data.
#include "platform/file/BlobList.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/writers/ContainerWriter.h"
#include "tools/writers/LogCapture.h"

namespace {

using hgtools::ContainerWriter;

std::string Payload(const BlobEntry& entry) { return std::string(reinterpret_cast<const char*>(entry.data), entry.size); }

TEST(BlobList, ReadsWhatTheWriterWrote) {
  ContainerWriter writer;
  writer.Add("title", "png", "PNGDATA").Add("exactly24charactersname_", "bmp", "B").Add("DoriSE", "", "table");
  BlobList list(writer.Bytes().data(), writer.Bytes().size());
  ASSERT_EQ(list.Count(), 3u);
  const auto& e = list.Entries();
  EXPECT_STREQ(e[0].name, "title");
  EXPECT_EQ(e[0].TypeText(), "png");
  EXPECT_EQ(e[0].type, MakeBlobType("png"));
  EXPECT_EQ(Payload(e[0]), "PNGDATA");
  EXPECT_STREQ(e[1].name, "exactly24charactersname_");  // no NUL in the file, terminated here
  EXPECT_EQ(Payload(e[1]), "B");
  EXPECT_EQ(e[2].TypeText(), "");
  EXPECT_EQ(Payload(e[2]), "table");
}

TEST(BlobList, EmptyPayloadsAreRecordedOnlyWhenSomethingFollows) {
  ContainerWriter last;
  last.Add("only", "bin", "");
  EXPECT_EQ(BlobList(last.Bytes().data(), last.Bytes().size()).Count(), 0u);

  ContainerWriter followed;
  followed.Add("empty", "bin", "").Add("next", "bin", "x");
  BlobList list(followed.Bytes().data(), followed.Bytes().size());
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.Entries()[0].size, 0u);
  EXPECT_STREQ(list.Entries()[1].name, "next");
}

// Data that ends right after a name or a type stops quietly; data cut inside
// a field, or a payload longer than what is left, is refused with one line.
TEST(BlobList, TruncatedDataIsRefusedNotOverrun) {
  ContainerWriter writer;
  writer.Add("first", "png", "1234").Add("second", "png", "56789");
  const std::vector<uint8_t>& full = writer.Bytes();
  const size_t second = 32 + 4;
  struct Case {
    size_t keep;
    size_t lines;
  } cases[] = {
      {second, 0},           // ends after the first entry
      {second + 10, 1},      // inside the second name
      {second + 24, 0},      // right after the name
      {second + 26, 1},      // inside the type
      {second + 28, 0},      // right after the type
      {second + 30, 1},      // inside the size
      {second + 32, 1},      // right after a size of 5
      {second + 35, 1},      // payload short by two
  };
  for (const Case& c : cases) {
    hgtools::LogCapture log;
    std::vector<uint8_t> cut(full.begin(), full.begin() + c.keep);
    BlobList list(cut.data(), cut.size());
    ASSERT_EQ(list.Count(), 1u) << c.keep;
    EXPECT_EQ(Payload(list.Entries()[0]), "1234");
    EXPECT_EQ(log.Count(), c.lines) << c.keep;
  }
}

TEST(BlobList, OversizedPayloadRefusesTheEntryAndTheRest) {
  ContainerWriter writer;
  writer.Add("a", "bin", "aa").Add("b", "bin", "bb").Add("c", "bin", "cc");
  std::vector<uint8_t> bytes = writer.Bytes();
  for (uint32_t lie : {37u, 0x7fffffffu, 0xffffffffu}) {
    hgtools::PatchU32(bytes, 34 + 28, lie);
    hgtools::LogCapture log;
    BlobList list(bytes.data(), bytes.size());
    ASSERT_EQ(list.Count(), 1u) << lie;
    EXPECT_STREQ(list.Entries()[0].name, "a");
    EXPECT_EQ(log.Count(), 1u);
  }
}

TEST(BlobList, StopsAfter256Entries) {
  ContainerWriter first;
  for (int i = 0; i < 256; ++i) {
    first.Add(std::string("e").append(std::to_string(i)), "bin", "x");
  }
  std::vector<uint8_t> bytes = first.Bytes();
  ContainerWriter extra;
  extra.Add("beyond", "bin", "y");
  bytes.insert(bytes.end(), extra.Bytes().begin(), extra.Bytes().end());
  BlobList list(bytes.data(), bytes.size());
  ASSERT_EQ(list.Count(), 256u);
  EXPECT_STREQ(list.Entries().back().name, "e255");
}

TEST(BlobList, NamesEndAtTheirFirstNul) {
  ContainerWriter writer;
  writer.Add("abc", "png", "x");
  std::vector<uint8_t> bytes = writer.Bytes();
  bytes[5] = 'Z';  // a stray byte after the name's NUL
  BlobList list(bytes.data(), bytes.size());
  EXPECT_STREQ(list.Entries()[0].name, "abc");
  EXPECT_EQ(list.Entries()[0].name[5], '\0');
}

TEST(BlobList, NoBufferOrNoBytesGiveAnEmptyList) {
  uint8_t byte = 0;
  EXPECT_TRUE(BlobList(nullptr, 100).Empty());
  EXPECT_TRUE(BlobList(&byte, 0).Empty());
}

TEST(BlobList, PacksParseAtlasesOneLevelDeep) {
  ContainerWriter innermost;
  innermost.Add("deep", "png", "d");
  ContainerWriter atlas;
  atlas.Add("frame0", "png", "f0").Add("frame1", "png", "f1").Add("nested", "cat", innermost);
  ContainerWriter pack;
  pack.Add("walk", "cat", atlas).Add("still", "png", "s");
  BlobList list;
  BlobList::ParsePack(pack.Bytes().size(), pack.Bytes().data(), list);
  ASSERT_EQ(list.Count(), 2u);
  const BlobEntry& walk = list.Entries()[0];
  ASSERT_EQ(walk.children.size(), 3u);
  EXPECT_STREQ(walk.children[1].name, "frame1");
  EXPECT_EQ(Payload(walk.children[1]), "f1");
  EXPECT_TRUE(walk.children[2].children.empty());
  EXPECT_TRUE(list.Entries()[1].children.empty());

  BlobList plain(pack.Bytes().data(), pack.Bytes().size());
  EXPECT_TRUE(plain.Entries()[0].children.empty());
}

}  // namespace

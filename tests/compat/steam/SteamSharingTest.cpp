// Shared files: a share by one account downloaded and read by another, stable handles, bounds of reads, damaged snapshots.
#include <gtest/gtest.h>

#include <fstream>

#include "SteamFixture.h"
#include "compat/steam/SharedFile.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace steam_sharing_test {
namespace {

using namespace compat::steam;
using steamtest::Await;
using steamtest::SteamFixture;

class SteamSharing : public SteamFixture {
 protected:
  static RemoteStorageFileShareResult_t Share(const char* name) {
    const auto answer = Await<RemoteStorageFileShareResult_t>(SteamRemoteStorage()->FileShare(name));
    EXPECT_TRUE(answer.arrived);
    return answer.result;
  }
  static RemoteStorageDownloadUGCResult_t Download(UGCHandle_t handle) {
    const auto answer = Await<RemoteStorageDownloadUGCResult_t>(SteamRemoteStorage()->UGCDownload(handle, 0));
    EXPECT_TRUE(answer.arrived);
    return answer.result;
  }
  static std::vector<unsigned char> Ghost(unsigned char mark) {
    std::vector<unsigned char> bytes(8192, 0);
    bytes[2] = 1;  // slot 0 holds a run
    bytes[100] = mark;
    return bytes;
  }
};

TEST_F(SteamSharing, AnotherAccountDownloadsAndReadsAShare) {
  ASSERT_TRUE(Start());
  const auto ghost = Ghost(0x5A);
  ASSERT_TRUE(SteamRemoteStorage()->FileWrite("ghost0", ghost.data(), 8192));
  const auto shared = Share("ghost0");
  ASSERT_EQ(shared.m_eResult, k_EResultOK);
  EXPECT_NE(shared.m_hFile, 0u);
  EXPECT_NE(shared.m_hFile, k_UGCHandleInvalid);
  EXPECT_STREQ(shared.m_rgchFilename, "ghost0");
  EXPECT_EQ(Share("GHOST0").m_hFile, shared.m_hFile);  // the same file, the same handle
  EXPECT_EQ(Share("ghost1").m_eResult, k_EResultFileNotFound);
  EXPECT_EQ(Share("../x").m_eResult, k_EResultInvalidParam);

  options_.accountId = 8;
  Restart();
  unsigned char buffer[8192 + 16] = {};
  EXPECT_EQ(SteamRemoteStorage()->UGCRead(shared.m_hFile, buffer, 8192, 0, k_EUGCRead_ContinueReadingUntilFinished),
            0);  // not downloaded yet
  const auto downloaded = Download(shared.m_hFile);
  EXPECT_EQ(downloaded.m_eResult, k_EResultOK);
  EXPECT_EQ(downloaded.m_hFile, shared.m_hFile);
  EXPECT_EQ(downloaded.m_nSizeInBytes, 8192);
  EXPECT_EQ(downloaded.m_ulSteamIDOwner, CSteamID::ForUser(7).ConvertToUint64());
  EXPECT_STREQ(downloaded.m_pchFileName, "ghost0");
  struct Read {
    int32_t size;
    uint32_t offset;
    int32_t expected;
  };
  for (const Read& read : {Read{8192 + 16, 0, 8192}, Read{100, 8100, 92}, Read{10, 8192, 0}, Read{10, 0xFFFFFFFFu, 0},
                           Read{0, 0, 0}, Read{-5, 0, 0}}) {
    SCOPED_TRACE(read.offset);
    EXPECT_EQ(SteamRemoteStorage()->UGCRead(shared.m_hFile, buffer, read.size, read.offset,
                                            k_EUGCRead_ContinueReadingUntilFinished),
              read.expected);
  }
  EXPECT_EQ(SteamRemoteStorage()->UGCRead(shared.m_hFile, buffer, 8192, 0, k_EUGCRead_Close), 8192);
  EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + 8192), ghost);
  EXPECT_EQ(SteamRemoteStorage()->UGCRead(shared.m_hFile, buffer, 8192, 0, k_EUGCRead_Close), 0);  // closed

  // Account 8's own ghost0 has a handle of its own.
  ASSERT_TRUE(SteamRemoteStorage()->FileWrite("ghost0", "x", 1));
  EXPECT_NE(Share("ghost0").m_hFile, shared.m_hFile);

  // A new share replaces the snapshot under the same handle.
  options_.accountId = 7;
  Restart();
  const auto changed = Ghost(0x33);
  ASSERT_TRUE(SteamRemoteStorage()->FileWrite("ghost0", changed.data(), 8192));
  EXPECT_EQ(Share("ghost0").m_hFile, shared.m_hFile);
  ASSERT_EQ(Download(shared.m_hFile).m_eResult, k_EResultOK);
  ASSERT_EQ(SteamRemoteStorage()->UGCRead(shared.m_hFile, buffer, 8192, 0, k_EUGCRead_ContinueReadingUntilFinished),
            8192);
  EXPECT_EQ(buffer[100], 0x33);
}

TEST_F(SteamSharing, UnknownHandlesAndLoggedOffDownloadsFail) {
  ASSERT_TRUE(Start());
  for (UGCHandle_t handle : {UGCHandle_t{0}, k_UGCHandleInvalid, UGCHandle_t{0x1234}}) {
    EXPECT_EQ(Download(handle).m_eResult, k_EResultFileNotFound);
  }
  ASSERT_TRUE(SteamRemoteStorage()->FileWrite("ghost0", "g", 1));
  const UGCHandle_t handle = Share("ghost0").m_hFile;
  standin::SetLoggedOn(false);
  const auto share = Await<RemoteStorageFileShareResult_t>(SteamRemoteStorage()->FileShare("ghost0"));
  EXPECT_TRUE(share.ioFailure);
  EXPECT_EQ(share.result.m_eResult, k_EResultNoConnection);
  const auto download = Await<RemoteStorageDownloadUGCResult_t>(SteamRemoteStorage()->UGCDownload(handle, 0));
  EXPECT_TRUE(download.ioFailure);
  EXPECT_EQ(download.result.m_eResult, k_EResultNoConnection);
  standin::SetLoggedOn(true);

  SetFault("FileShare", {FaultKind::IoFailure, 0});
  EXPECT_EQ(Share("ghost0").m_eResult, k_EResultIOFailure);
  SetFault("UGCDownload", {FaultKind::IoFailure, 0});
  EXPECT_EQ(Download(handle).m_eResult, k_EResultIOFailure);
  ClearFaults();
  ASSERT_EQ(Download(handle).m_eResult, k_EResultOK);
  char byte = 0;
  SetFault("UGCRead", {FaultKind::Fail, 0});
  EXPECT_EQ(SteamRemoteStorage()->UGCRead(handle, &byte, 1, 0, k_EUGCRead_ContinueReadingUntilFinished), 0);
  ClearFaults();
  EXPECT_EQ(SteamRemoteStorage()->UGCRead(handle, &byte, 1, 0, k_EUGCRead_ContinueReadingUntilFinished), 1);
  EXPECT_EQ(byte, 'g');
}

TEST_F(SteamSharing, ADamagedSnapshotIsNotDownloadedWithOneLogLine) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(SteamRemoteStorage()->FileWrite("ghost3", "ghost", 5));
  const UGCHandle_t handle = Share("ghost3").m_hFile;
  const auto path = SharedFile::PathIn(root_, handle);
  ASSERT_TRUE(std::filesystem::exists(path));
  SharedFile other{handle + 1, 7, "ghost3", {1, 2}};
  SharedFile huge{handle, 7, "ghost3", {1, 2}};
  auto hugePayload = huge.Encode();
  hugePayload[12] = 0xFF;  // size field's low byte: more than the file holds
  const std::vector<std::vector<unsigned char>> damaged = {
      {},
      SealedFile::Seal(SharedFile::kMagic, SharedFile::kVersion, std::vector<unsigned char>(20, 0)),
      other.FileBytes(),  // kept under another handle
      SealedFile::Seal(SharedFile::kMagic, SharedFile::kVersion, hugePayload),
      SharedFile{handle, 0, "ghost3", {}}.FileBytes(),  // no owner
      SharedFile{handle, 7, "", {}}.FileBytes(),        // no name
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(damaged[i].data()), static_cast<std::streamsize>(damaged[i].size()));
    Restart();
    log_.clear();
    EXPECT_EQ(Download(handle).m_eResult, k_EResultFileNotFound);
    EXPECT_EQ(Download(handle).m_eResult, k_EResultFileNotFound);
    EXPECT_EQ(log_.size(), 1u);
  }
  // Sharing again mends it.
  EXPECT_EQ(Share("ghost3").m_hFile, handle);
  EXPECT_EQ(Download(handle).m_eResult, k_EResultOK);
}

}  // namespace
}  // namespace steam_sharing_test

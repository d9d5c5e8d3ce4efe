/*
 * Pins down the saved layout of TxnGlobalData and how it treats damaged input. Blocks come either
 * from SaveBlock or byte by byte from BlockWriter, which can also build blocks that SaveBlock
 * would not produce. They go through LoadBlock, which merges into what the object holds, or
 * through LoadOrSaveForProject, which clears first. Loading starts at the file's current position,
 * so a file just written must be rewound before it is loaded.
 */
#include "drivers/usercfg/txndrv/global_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/files/memory_file.h"

namespace nx::txndrv {
namespace {

using Bytes = std::vector<BYTE>;

// Reads the whole file whatever the current position, and leaves the position at the end, so a
// caller that then loads from the file has to rewind it.
Bytes Contents(CMemFile& file) {
  const auto length = static_cast<UINT>(file.GetLength());
  Bytes bytes(length);
  file.SeekToBegin();
  if (length != 0) file.Read(bytes.data(), length);
  return bytes;
}

// A block written by hand: the flags, then each (index, size, content) given.
struct BlockWriter {
  CMemFile file;
  // A nonzero sizeOverride replaces the size field of each entry but not its content, which makes
  // a block whose sizes lie; 0 writes the true sizes.
  explicit BlockWriter(const std::vector<std::pair<std::size_t, Bytes>>& present, std::uint32_t sizeOverride = 0) {
    std::vector<std::uint32_t> flags(TxnGlobalData::kBufferCount, 0);
    for (const auto& [index, content] : present) flags[index] = 1;
    for (const std::uint32_t flag : flags) file.Write(&flag, 4);
    for (const auto& [index, content] : present) {
      const auto size = sizeOverride != 0 ? sizeOverride : static_cast<std::uint32_t>(content.size());
      file.Write(&size, 4);
      if (!content.empty()) file.Write(content.data(), static_cast<UINT>(content.size()));
    }
    txn::CTxnGlobalProfile profile;
    // A block ends with a profile record even when the profile is empty.
    profile.Save(&file, false);
    file.SeekToBegin();
  }
};

// Measures an empty profile's record, so the expected lengths below hold even if the profile's own
// format grows.
std::size_t ProfileRecordSize() {
  txn::CTxnGlobalProfile profile;
  CMemFile file;
  profile.Save(&file, false);
  return static_cast<std::size_t>(file.GetLength());
}

TEST(GlobalData, SavesFlagsThenPresentBuffersThenTheProfile) {
  TxnGlobalData data;
  ASSERT_TRUE(data.SetData(Bytes{1, 2, 3}, 0));
  ASSERT_TRUE(data.SetData(Bytes{9}, 255));
  CMemFile file;
  ASSERT_TRUE(data.SaveBlock(&file));
  const Bytes saved = Contents(file);
  // 1024 is 256 flags of 4 bytes; each present buffer then adds a 4-byte size and its content,
  // here 7 and 5 bytes.
  ASSERT_EQ(saved.size(), 1024 + (4 + 3) + (4 + 1) + ProfileRecordSize());
  EXPECT_EQ(saved[0], 1);
  // The last flag starts at byte 1020, and its low byte comes first.
  EXPECT_EQ(saved[4 * 255], 1);
  EXPECT_EQ(Bytes(saved.begin() + 1024, saved.begin() + 1024 + 12), (Bytes{3, 0, 0, 0, 1, 2, 3, 1, 0, 0, 0, 9}));

  TxnGlobalData loaded;
  file.SeekToBegin();
  ASSERT_TRUE(loaded.LoadOrSaveForProject(true, &file));
  BYTE out[8] = {};
  EXPECT_EQ(loaded.CopyData(0, out), 3u);
  EXPECT_EQ(out[2], 3);
  EXPECT_TRUE(loaded.IsPresent(255));
  EXPECT_FALSE(loaded.IsPresent(1));
}

// Presence and size are separate facts: the flag alone makes buffer 7 present, though no content
// follows its size.
TEST(GlobalData, APresentBufferOfSizeZeroLoadsPresentAndEmpty) {
  BlockWriter block({{7, Bytes{}}});
  TxnGlobalData data;
  ASSERT_TRUE(data.LoadBlock(&block.file));
  EXPECT_TRUE(data.IsPresent(7));
  EXPECT_EQ(data.GetSize(7), 0u);
}

// Loading replaces all the flags but only the contents the block carries. Buffer 3 therefore keeps
// its 2 bytes while no longer present, and the next save leaves it out.
TEST(GlobalData, AReloadKeepsContentsOfBuffersItOmitsButNotTheirFlags) {
  TxnGlobalData data;
  ASSERT_TRUE(data.SetData(Bytes{5, 6}, 3));
  BlockWriter block({{4, {1}}});
  ASSERT_TRUE(data.LoadBlock(&block.file));
  EXPECT_EQ(data.GetSize(3), 2u);
  EXPECT_FALSE(data.IsPresent(3));
  CMemFile saved;
  ASSERT_TRUE(data.SaveBlock(&saved));
  EXPECT_EQ(saved.GetLength(), 1024 + (4 + 1) + ProfileRecordSize());
  // A project load clears first.
  BlockWriter again({{4, {1}}});
  ASSERT_TRUE(data.LoadOrSaveForProject(true, &again.file));
  EXPECT_EQ(data.GetSize(3), 0u);
}

TEST(GlobalData, DamagedBlocksFailAndLeaveTheBuffers) {
  TxnGlobalData data;
  ASSERT_TRUE(data.SetData(Bytes{5, 6}, 3));
  // One byte over the limit of 8192; the block at the end of the test sits exactly on it and
  // loads.
  BlockWriter tooLarge({{1, Bytes(8193, 0x55)}});
  EXPECT_FALSE(data.LoadBlock(&tooLarge.file));
  // The size field promises 100 bytes where only 4 of content were written.
  BlockWriter shortContent({{1, Bytes(4, 0x55)}}, 100);
  EXPECT_FALSE(data.LoadBlock(&shortContent.file));
  CMemFile empty;
  EXPECT_FALSE(data.LoadBlock(&empty));
  EXPECT_TRUE(data.IsPresent(3));
  EXPECT_EQ(data.GetSize(3), 2u);
  BlockWriter largest({{1, Bytes(8192, 0x55)}});
  EXPECT_TRUE(data.LoadBlock(&largest.file));
  EXPECT_EQ(data.GetSize(1), 8192u);
}

// A pointer is an offset below the buffer's size: with 3 bytes, 2 is the last one accepted. A
// refused call leaves the earlier pointer in place.
TEST(GlobalData, PointersStayInsideTheBufferAndIndex256NamesNone) {
  TxnGlobalData data;
  ASSERT_TRUE(data.SetData(Bytes{1, 2, 3}, 10));
  EXPECT_TRUE(data.SetPointer(10, 2));
  EXPECT_EQ(data.GetPointer(10), 2u);
  EXPECT_FALSE(data.SetPointer(10, 3));
  EXPECT_EQ(data.GetPointer(10), 2u);
  EXPECT_FALSE(data.SetData(Bytes(8193), 10));

  BYTE out[4] = {};
  // Valid indexes end at 255. With 256 the setters return false and the getters 0, with no access
  // to a buffer.
  EXPECT_FALSE(data.SetData(Bytes{1}, 256));
  EXPECT_FALSE(data.SetPointer(256, 0));
  EXPECT_EQ(data.GetPointer(256), 0u);
  EXPECT_EQ(data.GetSize(256), 0u);
  EXPECT_EQ(data.CopyData(256, out), 0u);
  EXPECT_FALSE(data.IsPresent(256));
}

TEST(GlobalData, FunctionBlocksTravelWithTheBlockAndAClearRemovesThem) {
  TxnGlobalData data;
  data.WithProfile(
      [](txn::CTxnGlobalProfile& profile) { return profile.AddFunctionBlock(new txn::CTxnFunctionBlock); });
  CMemFile file;
  ASSERT_TRUE(data.SaveBlock(&file));
  data.Clear();
  EXPECT_EQ(data.WithProfile([](txn::CTxnGlobalProfile& p) { return p.GetFunctionBlocks().GetCount(); }), 0);
  file.SeekToBegin();
  ASSERT_TRUE(data.LoadBlock(&file));
  EXPECT_EQ(data.WithProfile([](txn::CTxnGlobalProfile& p) { return p.GetFunctionBlocks().GetCount(); }), 1);
}

}  // namespace
}  // namespace nx::txndrv

/*
 * Checks how a modem configuration holds a line ID with a block of bytes, and how it is stored as
 * a record. SetConfig fills a configuration, the getters and comparisons inspect it, and Save and
 * Load pass it through a memory file. The record is compared byte by byte, so the stored format is
 * fixed here as well as the round trip.
 */
#include "common/contract/modem_config.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/files/memory_file.h"

namespace {

// Returns exactly the bytes that Save wrote, taken out of the memory file.
std::vector<BYTE> Saved(const CModemConfig& config) {
  CMemFile file;
  config.Save(&file);
  return file.Detach();
}

TEST(ModemConfig, NewConfigurationHasNoLineAndNoBytes) {
  const CModemConfig config;
  EXPECT_EQ(config.GetLineID(), 0xFFFFFFFFu);
  EXPECT_EQ(config.GetSize(), 0u);
  EXPECT_EQ(config.GetVarString(), nullptr);
}

TEST(ModemConfig, SetConfigReusesABufferOfTheSameSizeAndDropsItForNone) {
  CModemConfig config;
  const BYTE first[] = {1, 2, 3, 4};
  const BYTE second[] = {9, 8, 7, 6};
  ASSERT_EQ(config.SetConfig(2, 4, first), 1);
  const BYTE* buffer = config.GetVarString();
  ASSERT_EQ(config.SetConfig(3, 4, second), 1);
  // The same pointer after a second call with 4 bytes shows that the buffer was overwritten in
  // place. A pointer from GetVarString therefore sees the new contents.
  EXPECT_EQ(config.GetVarString(), buffer);
  EXPECT_EQ(std::vector<BYTE>(buffer, buffer + 4), std::vector<BYTE>(second, second + 4));
  EXPECT_EQ(config.GetLineID(), 3u);

  // Size 0 with no bytes is a valid setting: it succeeds and keeps the line ID.
  ASSERT_EQ(config.SetConfig(5, 0, nullptr), 1);
  EXPECT_EQ(config.GetVarString(), nullptr);
  EXPECT_EQ(config.GetSize(), 0u);
  EXPECT_EQ(config.GetLineID(), 5u);
}

TEST(ModemConfig, MissingBytesForANonEmptySizeEmptyTheConfiguration) {
  CModemConfig config;
  const BYTE bytes[] = {1, 2};
  config.SetConfig(4, 2, bytes);
  // Null bytes with size 8 are an error, unlike null with size 0. The call returns 0 and also
  // clears the line and bytes set before.
  EXPECT_EQ(config.SetConfig(6, 8, nullptr), 0);
  EXPECT_EQ(config.GetLineID(), CModemConfig::kNoLine);
  EXPECT_EQ(config.GetSize(), 0u);
  EXPECT_EQ(config.GetVarString(), nullptr);
}

// Two configurations without bytes compare unequal even on the same line, so == cannot tell
// whether two empty ones match.
TEST(ModemConfig, EqualityNeedsTheSameLineAndEqualNonEmptyBytes) {
  const BYTE bytes[] = {0x10, 0x20, 0x30};
  const BYTE other[] = {0x10, 0x20, 0x31};
  struct Case {
    const char* name;
    DWORD lineA, sizeA;
    const BYTE* bytesA;
    DWORD lineB, sizeB;
    const BYTE* bytesB;
    bool equal;
  };
  const Case cases[] = {
      {"same line, no bytes", 7, 0, nullptr, 7, 0, nullptr, false},
      {"same line, equal bytes", 7, 3, bytes, 7, 3, bytes, true},
      {"same line, other bytes", 7, 3, bytes, 7, 3, other, false},
      {"other line, equal bytes", 7, 3, bytes, 8, 3, bytes, false},
      {"same line, shorter bytes", 7, 3, bytes, 7, 2, bytes, false},
  };
  for (const Case& c : cases) {
    CModemConfig a, b;
    a.SetConfig(c.lineA, c.sizeA, c.bytesA);
    b.SetConfig(c.lineB, c.sizeB, c.bytesB);
    EXPECT_EQ(a == b, c.equal) << c.name;
    EXPECT_EQ(a != b, !c.equal) << c.name;
  }
}

TEST(ModemConfig, CopiesOwnTheirBytes) {
  CModemConfig source;
  const BYTE bytes[] = {5, 6, 7};
  source.SetConfig(1, 3, bytes);
  CModemConfig copy(source);
  CModemConfig assigned;
  assigned = source;
  EXPECT_TRUE(copy == source);
  EXPECT_TRUE(assigned == source);
  EXPECT_NE(copy.GetVarString(), source.GetVarString());
  EXPECT_NE(assigned.GetVarString(), source.GetVarString());
}

TEST(ModemConfig, RecordIsWrittenFieldByFieldAndReadBack) {
  CModemConfig config;
  const BYTE bytes[] = {0xAA, 0xBB, 0xCC};
  config.SetConfig(0x01020304, 3, bytes);
  const std::vector<BYTE> record = Saved(config);
  // The head is 10 bytes: two zero bytes, the line ID and the size, both low byte first.
  // 0x01020304 thus appears as 4, 3, 2, 1, and the 3 data bytes follow.
  EXPECT_EQ(record, (std::vector<BYTE>{0, 0, 4, 3, 2, 1, 3, 0, 0, 0, 0xAA, 0xBB, 0xCC}));

  CMemFile file;
  file.Write(record.data(), static_cast<UINT>(record.size()));
  // Writing leaves the position at the end, so Load would find nothing without this step.
  file.SeekToBegin();
  CModemConfig loaded;
  loaded.Load(&file);
  EXPECT_TRUE(loaded == config);
  EXPECT_EQ(loaded.GetSize(), 3u);
}

TEST(ModemConfig, EmptyRecordHoldsOnlyTheHead) {
  CModemConfig none;
  EXPECT_EQ(Saved(none), (std::vector<BYTE>{0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST(ModemConfig, DamagedRecordsRaiseAndLeaveTheConfigurationAlone) {
  const std::vector<std::vector<BYTE>> damaged = {
      {0, 0, 1, 0},                                // short head
      {0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 1, 2},        // fewer bytes than the size says
      {0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},  // a size no file here holds
  };
  for (const std::vector<BYTE>& record : damaged) {
    CMemFile file;
    file.Write(record.data(), static_cast<UINT>(record.size()));
    file.SeekToBegin();
    CModemConfig config;
    const BYTE bytes[] = {42};
    // A line and a byte are set first, so a Load that changed the configuration before finding the
    // damage would be caught.
    config.SetConfig(9, 1, bytes);
    // Load throws an int. The record lengths 4, 12 and 10 differ and name the failing case.
    EXPECT_THROW(config.Load(&file), int) << record.size();
    EXPECT_EQ(config.GetLineID(), 9u);
    EXPECT_EQ(config.GetSize(), 1u);
  }
}

}  // namespace

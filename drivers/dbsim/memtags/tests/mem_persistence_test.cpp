/*
 * Saves and loads real files in a temporary folder and compares the exact sequence of log entries.
 * Most tests save two devices with SaveSome, alter the file, and load it into a second set of
 * devices. Going through CMemItemStore adds the closing entry, restored or cleared, while calling
 * LoadMemItemState directly shows the reason alone.
 */
#include "drivers/dbsim/memtags/mem_persistence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "drivers/dbsim/memtags/crc32.h"
#include "drivers/dbsim/memtags/mem_state_format.h"
#include "platform/bytes/byte_writer.h"

namespace nx::memtags {
namespace {

namespace fs = std::filesystem;

struct LogEntry {
  UINT id;
  CString reason;
  bool operator==(const LogEntry&) const = default;
};

// Keeps messages in call order; one logged without a reason is stored with an empty string, which
// is how kRestored is written below.
class RecordingLog final : public nx::dbsim::ItemStateLog {
 public:
  void Log(UINT messageId, const CString& reason) override { entries.push_back({messageId, reason}); }
  void Log(UINT messageId) override { entries.push_back({messageId, CString()}); }
  std::vector<LogEntry> entries;
};

const LogEntry kRestored{3500, CString()};
const LogEntry kCleared{2502, u"Persistent items were not restored.  All data has been cleared."};
const LogEntry kCrcFailed{2502, u"The persistence file failed CRC validation."};
const LogEntry kNotLoaded{2502, u"The persistence file could not be loaded."};

class MemPersistenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests do not share files, and leftovers of an earlier
    // run are removed first.
    folder_ = fs::temp_directory_path() /
              ("memtags_persistence_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    // Leaves out the "state" subfolder on purpose of the save test: Save has to create it.
    fs::create_directories(folder_);
    const std::u8string utf8 = (folder_ / "state" / "MemoryDriverState.dat").u8string();
    path_ = CString(std::u16string(utf8.begin(), utf8.end()).c_str());
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path File() const { return folder_ / "state" / "MemoryDriverState.dat"; }
  std::vector<BYTE> FileBytes() const {
    std::ifstream in(File(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteFile(const std::vector<BYTE>& bytes) const {
    // Opening a stream creates no folders, so "state" must exist already, through SaveSome or an
    // explicit call.
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // A channel's devices with values in them, saved to the file.
  void SaveSome() {
    nx::dbsim::CDeviceSlots<CMemDevice> devices(true);
    // Devices 1 and 9 leave a gap, so the slot numbers in the file matter and not just the order
    // of the records.
    devices.Acquire(1, 0)->d[100] = 0x34;
    devices.Acquire(9, 0)->strings[3] = u"three";
    CMemItemStore(devices, log_).Save(path_);
    ASSERT_TRUE(log_.entries.empty());
  }

  fs::path folder_;
  CString path_;
  RecordingLog log_;
};

TEST_F(MemPersistenceTest, SaveCreatesTheFileAndALoadRestores) {
  SaveSome();
  ASSERT_TRUE(fs::exists(File()));
  nx::dbsim::CDeviceSlots<CMemDevice> devices(false);
  CMemItemStore(devices, log_).Load(path_, true);
  EXPECT_EQ(log_.entries, std::vector<LogEntry>{kRestored});
  EXPECT_EQ(devices.Count(), 2);
  EXPECT_EQ(devices.Acquire(1, 0)->d[100], 0x34);
  EXPECT_EQ(devices.Acquire(9, 0)->strings[3], CString(u"three"));
  // The loading channel was made without initialized strings, so this text comes from the file.
  EXPECT_EQ(devices.Acquire(9, 0)->strings[4], CString(u"String 4"));
}

TEST_F(MemPersistenceTest, AChangedByteClearsEveryDevice) {
  SaveSome();
  std::vector<BYTE> bytes = FileBytes();
  // Flipping a single bit is a change that CRC-32 always detects.
  bytes[bytes.size() / 2] ^= 0x40;
  WriteFile(bytes);
  nx::dbsim::CDeviceSlots<CMemDevice> devices(true);
  CMemDevice* device = devices.Acquire(1, 0);
  device->d[5] = 5;
  device->strings[0] = u"changed";
  CMemItemStore(devices, log_).Load(path_, false);
  EXPECT_EQ(log_.entries, (std::vector<LogEntry>{kCrcFailed, kCleared}));
  // The pointer taken before the load is still used: clearing resets the device in place.
  EXPECT_EQ(device->d[5], 0);
  EXPECT_EQ(device->strings[0], CString(u"String 0"));
}

TEST_F(MemPersistenceTest, ShortFilesFailWithoutTheirOwnMessage) {
  SaveSome();
  // Three bytes are fewer than the CRC alone, which gives TooShort; even with reporting on, only
  // the cleared entry follows.
  WriteFile({2, 0, 0});
  nx::dbsim::CDeviceSlots<CMemDevice> devices(false);
  CMemItemStore(devices, log_).Load(path_, true);
  EXPECT_EQ(log_.entries, std::vector<LogEntry>{kCleared});
}

TEST_F(MemPersistenceTest, MissingFileOnTheFirstStart) {
  nx::dbsim::CDeviceSlots<CMemDevice> devices(false);
  CMemItemStore(devices, log_).Load(path_, true);
  ASSERT_EQ(log_.entries.size(), 2u);
  EXPECT_EQ(log_.entries[0].id, 2502u);
  // The reason is the system's own error text, so the test only requires that it is neither empty
  // nor the cleared text.
  EXPECT_NE(log_.entries[0].reason, kCleared.reason);
  EXPECT_FALSE(log_.entries[0].reason.IsEmpty());
  EXPECT_EQ(log_.entries[1], kCleared);

  // Without reporting (a reload after a change of the settings) only the outcome shows.
  log_.entries.clear();
  CMemItemStore(devices, log_).Load(path_, false);
  EXPECT_EQ(log_.entries, std::vector<LogEntry>{kCleared});
}

TEST_F(MemPersistenceTest, DamageUnderAGoodCrcIsReported) {
  nx::dbsim::CDeviceSlots<CMemDevice> one(false);
  one.Acquire(1, 0);
  std::vector<BYTE> bytes = EncodeMemState(one);
  // Removes the CRC and 100 bytes more. The 1000 strings take at least 4 bytes each, so the cut
  // falls among them and leaves the D area whole.
  bytes.resize(bytes.size() - 4 - 100);  // the last strings cut off
  // A matching CRC lets the file past the first check, so the failure comes from the record
  // reader.
  nx::bytes::ByteWriter(bytes).u32le(Crc32(bytes));
  fs::create_directories(File().parent_path());
  WriteFile(bytes);
  nx::dbsim::CDeviceSlots<CMemDevice> devices(false);
  // Called without the store, so no cleared entry follows; the reason is logged although `report`
  // is false.
  EXPECT_FALSE(LoadMemItemState(devices, path_, false, log_));
  EXPECT_EQ(log_.entries, std::vector<LogEntry>{kNotLoaded});
}

}  // namespace
}  // namespace nx::memtags

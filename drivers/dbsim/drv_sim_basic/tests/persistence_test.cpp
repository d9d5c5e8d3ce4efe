#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "drivers/dbsim/sim_common/channel_prop.h"
#include "drivers/dbsim/sim_common/item_state_file.h"
#include "drivers/dbsim/sim_common/persistence_triggers.h"
#include "drivers/dbsim/sim_common/sim_address.h"
#include "drivers/dbsim/sim_common/sim_persistence.h"
#include "drivers/dbsim/sim_common/sim_state_format.h"
#include "drivers/dbsim/sim_common/strings.h"

namespace nx::dbsim {
namespace {

namespace fs = std::filesystem;

struct LogEntry {
  UINT id;
  CString reason;
  bool operator==(const LogEntry&) const = default;
};

class RecordingLog final : public ItemStateLog {
 public:
  void Log(UINT messageId, const CString& reason) override { entries.push_back({messageId, reason}); }
  void Log(UINT messageId) override { entries.push_back({messageId, CString()}); }
  std::vector<LogEntry> entries;
};

CString PathText(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return CString(std::u16string(utf8.begin(), utf8.end()).c_str());
}

class SimPersistenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("sim_persistence_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "SimDriverState.dat";
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<BYTE> FileBytes() const {
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteFile(const std::vector<BYTE>& bytes) const {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path folder_;
  fs::path file_;
  RecordingLog log_;
};

TEST_F(SimPersistenceTest, SavedValuesComeBack) {
  CDeviceSlots<CSimDevice> saved(true);
  CSimDevice* device = saved.Acquire(1, kModel16Bit);
  device->k[10] = 42;
  device->r[2] = 3;
  device->strings[4] = u"four";
  saved.Acquire(7, kModel8Bit);
  SaveSimItemState(saved, PathText(file_), log_);
  EXPECT_TRUE(log_.entries.empty());
  EXPECT_EQ(fs::file_size(file_), 127610u - 2 * 4);  // "four" is four characters shorter than "String 4"

  CDeviceSlots<CSimDevice> loaded(false);
  LoadSimItemState(loaded, PathText(file_), true, log_);
  EXPECT_TRUE(log_.entries.empty());
  EXPECT_EQ(loaded.Count(), 2);
  CSimDevice* back = loaded.Acquire(1, kModel16Bit);
  EXPECT_EQ(back->k[10], 42);
  EXPECT_EQ(back->r[2], 3);
  EXPECT_EQ(back->strings[4], CString(u"four"));
  EXPECT_EQ(back->strings[5], CString(u"String 5"));
}

TEST_F(SimPersistenceTest, MissingFileReportsOnlyWhenAsked) {
  CDeviceSlots<CSimDevice> devices(false);
  LoadSimItemState(devices, PathText(file_), false, log_);
  EXPECT_TRUE(log_.entries.empty());
  LoadSimItemState(devices, PathText(file_), true, log_);
  ASSERT_EQ(log_.entries.size(), 1u);
  EXPECT_EQ(log_.entries[0].id, strings::kLoadFailed);
  EXPECT_FALSE(log_.entries[0].reason.IsEmpty());
  EXPECT_EQ(devices.Count(), 0);
}

TEST_F(SimPersistenceTest, DamagedFileChangesNothingAndIsAlwaysReported) {
  CDeviceSlots<CSimDevice> saved(false);
  saved.Acquire(1, kModel16Bit)->k[0] = 1;
  saved.Acquire(2, kModel16Bit)->k[0] = 2;
  SaveSimItemState(saved, PathText(file_), log_);
  std::vector<BYTE> bytes = FileBytes();
  bytes.resize(bytes.size() - 1);
  WriteFile(bytes);

  CDeviceSlots<CSimDevice> devices(false);
  devices.Acquire(1, kModel16Bit)->k[0] = 99;
  LoadSimItemState(devices, PathText(file_), false, log_);
  ASSERT_EQ(log_.entries.size(), 1u);
  EXPECT_EQ(log_.entries[0], (LogEntry{strings::kLoadFailed, NoFileErrorText(PathText(file_))}));
  EXPECT_EQ(devices.Count(), 1);
  EXPECT_EQ(devices.Acquire(1, kModel16Bit)->k[0], 99);
}

TEST_F(SimPersistenceTest, NewerVersionLoadsNothingQuietly) {
  WriteFile({2, 0, 0, 0, 0, 0});
  CDeviceSlots<CSimDevice> devices(false);
  LoadSimItemState(devices, PathText(file_), true, log_);
  EXPECT_TRUE(log_.entries.empty());
  EXPECT_EQ(devices.Count(), 0);
}

TEST_F(SimPersistenceTest, SaveCreatesMissingFoldersAndReportsFailures) {
  const fs::path nested = folder_ / "a" / "b" / "state.dat";
  CDeviceSlots<CSimDevice> devices(false);
  devices.Acquire(1, kModel16Bit);
  SaveSimItemState(devices, PathText(nested), log_);
  EXPECT_TRUE(log_.entries.empty());
  EXPECT_TRUE(fs::exists(nested));

  // A folder in the way of the file cannot be made.
  const fs::path blocked = file_ / "inside.dat";
  WriteFile({1});
  SaveSimItemState(devices, PathText(blocked), log_);
  ASSERT_EQ(log_.entries.size(), 1u);
  EXPECT_EQ(log_.entries[0].id, strings::kSaveFailed);
  EXPECT_FALSE(log_.entries[0].reason.IsEmpty());
}

TEST(ItemStateFile, RefusesTruncatedReadsAndEmptyFolders) {
  std::vector<BYTE> bytes;
  EXPECT_EQ(ReadStateFile(u"", bytes).status, FileStatus::OpenFailed);
  EXPECT_EQ(WriteStateFile(u"", bytes).status, FileStatus::OpenFailed);
}

// A store that records what the triggers asked of it.
class RecordingStore final : public ItemStateStore {
 public:
  void Load(const CString& path, bool report) override {
    calls.push_back((report ? u"load " : u"quiet ") + std::u16string(path));
  }
  void Save(const CString& path) override { calls.push_back(u"save " + std::u16string(path)); }
  std::vector<std::u16string> calls;
};

TEST(PersistenceTriggers, FollowTheProperty) {
  CSimulatorChannelProp prop(nullptr, u"default.dat");
  RecordingStore store;
  CItemPersistenceTriggers triggers(&prop, store);
  triggers.OnChannelCreated();
  triggers.OnTick();
  triggers.OnChannelDeleted();
  EXPECT_TRUE(store.calls.empty());  // disabled

  prop.SetEnabled(true);
  EXPECT_TRUE(prop.IsReloadPending());
  triggers.OnChannelCreated();
  triggers.OnTick();
  triggers.OnTick();
  EXPECT_FALSE(prop.IsReloadPending());
  prop.SetDataFile(u"other.dat");
  triggers.OnTick();
  triggers.OnChannelDeleted();
  EXPECT_EQ(store.calls, (std::vector<std::u16string>{u"load default.dat", u"quiet default.dat", u"quiet other.dat",
                                                      u"save other.dat"}));

  // A change while disabled waits until persistence is enabled again.
  store.calls.clear();
  prop.SetEnabled(false);
  prop.SetDataFile(u"third.dat");
  triggers.OnTick();
  EXPECT_TRUE(store.calls.empty());
  prop.SetEnabled(true);
  triggers.OnTick();
  EXPECT_EQ(store.calls, (std::vector<std::u16string>{u"quiet third.dat"}));

  // A channel made by the new-channel wizard in this run does not load at its first start.
  store.calls.clear();
  prop.SetNewChannel(true);
  triggers.OnChannelCreated();
  EXPECT_TRUE(store.calls.empty());

  CItemPersistenceTriggers without(nullptr, store);
  without.OnChannelCreated();
  without.OnTick();
  without.OnChannelDeleted();
  EXPECT_TRUE(store.calls.empty());
}

}  // namespace
}  // namespace nx::dbsim

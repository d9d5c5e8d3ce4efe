// The device's DF1 settings: binary records of every version, with their inverted swap and
// request size values.
#include "drivers/ab_pccc/serlink/device_prop.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/tables/record_fields.h"
#include "platform/files/memory_file.h"

namespace nx::serlink {
namespace {

using S = Df1DeviceSettings;

void WriteRecord(CMemFile& file, WORD version, const pccc::SlcSlotTable& slots, const std::vector<DWORD>& values) {
  tables::records::Write<WORD>(&file, 0);
  tables::records::Write<WORD>(&file, version);
  file.Write(slots.data(), static_cast<UINT>(sizeof(slots)));
  for (DWORD v : values) tables::records::Write<DWORD>(&file, v);
  file.SeekToBegin();
}

TEST(Df1DeviceProp, BinaryRecordsOfEveryVersionLoad) {
  pccc::SlcSlotTable slots{};
  slots[2] = {10, 1, 0};  // slot 3: 1746-IB16
  struct Case {
    const char* name;
    WORD version;
    std::vector<DWORD> values;
    pccc::Df1Check check;
    bool functionFiles;
    bool swap;
    pccc::RequestSize size;
  } cases[] = {
      {"v4 BCC, block writes, no swap, Small",
       4,
       {1, 1, 1, 1},
       pccc::Df1Check::Bcc,
       true,
       false,
       pccc::RequestSize::Small},
      {"v4 the defaults", 4, {0, 0, 0, 0}, pccc::Df1Check::Crc, false, true, pccc::RequestSize::Large},
      {"v3 loads Large", 3, {1, 0, 1}, pccc::Df1Check::Bcc, false, false, pccc::RequestSize::Large},
      {"v2 swaps", 2, {1, 1}, pccc::Df1Check::Bcc, true, true, pccc::RequestSize::Large},
      {"v1 has the check only", 1, {1}, pccc::Df1Check::Bcc, false, true, pccc::RequestSize::Large},
      {"v0 has the slots only", 0, {}, pccc::Df1Check::Crc, false, true, pccc::RequestSize::Large},
  };
  for (const Case& c : cases) {
    CMemFile file;
    WriteRecord(file, c.version, slots, c.values);
    CDf1DeviceProp prop(nullptr, nullptr);
    ASSERT_EQ(prop.Load(&file), 1) << c.name;
    const S s = prop.Get();
    EXPECT_EQ(CheckOf(s), c.check) << c.name;
    EXPECT_EQ(s.functionFileWrites, c.functionFiles) << c.name;
    EXPECT_EQ(SwapsPlc5Floats(s), c.swap) << c.name;
    EXPECT_EQ(RequestSizeOf(s), c.size) << c.name;
    EXPECT_EQ(s.slots, slots) << c.name;
    EXPECT_EQ(prop.GetVersion(), CDf1DeviceProp::kVersion) << c.name;
  }
}

TEST(Df1DeviceProp, SavedRecordLoadsTheSameAndACopyHoldsEverySlot) {
  S settings;
  settings.errorChecking = 1;
  settings.swapPlc5Floats = 1;
  settings.requestSizeSmall = 1;
  settings.functionFileWrites = true;
  settings.slots[29] = {62, 4, 2};
  CDf1DeviceProp saved(nullptr, nullptr);
  saved.Set(settings);
  CMemFile file;
  ASSERT_EQ(saved.Save(&file), 1);
  file.SeekToBegin();
  CDf1DeviceProp loaded(nullptr, nullptr);
  ASSERT_EQ(loaded.Load(&file), 1);
  CDf1DeviceProp copy(nullptr, &loaded);
  for (CDf1DeviceProp* prop : {&loaded, &copy}) {
    const S s = prop->Get();
    EXPECT_EQ(s.errorChecking, 1);
    EXPECT_EQ(s.swapPlc5Floats, 1);
    EXPECT_EQ(s.requestSizeSmall, 1);
    EXPECT_TRUE(s.functionFileWrites);
    EXPECT_EQ(s.slots, settings.slots);
  }
}

}  // namespace
}  // namespace nx::serlink

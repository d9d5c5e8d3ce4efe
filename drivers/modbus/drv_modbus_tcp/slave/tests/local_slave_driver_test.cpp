// A local slave device's tags and a master share the unit's memory map: a master's writes
// reach the tags and the tags' writes reach the master. The tags' quality follows the master:
// bad once it has been silent for the communications time-out, and, where the device says so,
// bad until the master has written the tag's registers. The time is the host's tick.
#include <vector>

#include "common/contract/custom_prop.h"
#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/modbus/drv_modbus_tcp/slave/tests/driver_slave_fixture.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/files/memory_file.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::modbus_tcp::test {
namespace {

class LocalSlaveDriverTest : public DriverSlaveTest {
 protected:
  void SetUp() override {
    Open(u"Modbus", u"<127.0.0.1>.7");
    if (IsSkipped()) return;
    ASSERT_TRUE(ConnectMaster(7)) << "the driver's server is not listening";
  }
};

TEST_F(LocalSlaveDriverTest, ATagReadsWhatAMasterWrote) {
  ASSERT_EQ(modbus_write_register(master_, 0, 0x1234), 1);
  driver_test::FakeTag& tag = Scan(u"400001");
  EXPECT_TRUE(RunUntilValue(tag, 0x1234));
}

TEST_F(LocalSlaveDriverTest, AMasterReadsWhatATagWrote) {
  driver_test::FakeTag& tag = Scan(u"400011");
  ASSERT_TRUE(WriteWord(tag, 0xBEEF));
  std::uint16_t value = 0;
  ASSERT_EQ(modbus_read_registers(master_, 10, 1, &value), 1);
  EXPECT_EQ(value, 0xBEEF);
}

class LocalSlaveQualityTest : public DriverSlaveTest {
 protected:
  // A local slave device of unit 7 with these settings, and a master of unit 7.
  void OpenSlave(const char16_t* xml, const Load& load = nullptr) {
    Open(u"Modbus", u"<127.0.0.1>.7", xml, load);
    if (IsSkipped()) return;
    ASSERT_TRUE(ConnectMaster(7)) << "the driver's server is not listening";
  }

  // The master writes a register; the tick at which it did.
  DWORD MasterWrites(int reg, WORD value) {
    EXPECT_EQ(modbus_write_register(master_, reg, value), 1);
    return host_->Tick().Now();
  }

  // The master writes 0x1234 into its first holding register, and a tag of it reads that.
  struct Written {
    driver_test::FakeTag& tag;
    DWORD tick;  // of the master's write
  };
  Written ScanWhatTheMasterWrote() {
    const DWORD tick = MasterWrites(0, 0x1234);
    driver_test::FakeTag& tag = Scan(u"400001");
    EXPECT_TRUE(RunUntilValue(tag, 0x1234));
    return {tag, tick};
  }

  // Moves the tick on to `tick` (never back) and runs the driver until the tag has reported
  // twice more; whether the second report is good. The first may come from a pass that read
  // the tick before it moved; the second's pass began after (the tick moves on by less than
  // a scan between them, far less than the checks' margins).
  bool GoodAt(driver_test::FakeTag& tag, DWORD tick) {
    const std::size_t before = tag.reports.Count();
    const DWORD now = host_->Tick().Now();
    if (static_cast<LONG>(tick - now) > 0) host_->Tick().Advance(tick - now);
    EXPECT_TRUE(RunUntil([&](auto wait) { return tag.reports.WaitForCount(before + 2, wait); }));
    return tag.reports.Events().back().good;
  }

  // Good until the master has been silent for the time-out since `lastAccess`, bad from then.
  void ExpectBadAfterSilence(driver_test::FakeTag& tag, DWORD lastAccess, DWORD timeoutMs) {
    EXPECT_TRUE(GoodAt(tag, lastAccess + timeoutMs - 100));
    EXPECT_FALSE(GoodAt(tag, lastAccess + timeoutMs));
  }

  // The device's property sheet with the communications time-out changed and applied.
  void ChangeTimeoutOnThePage(const char16_t* seconds) {
    constexpr int kSlaveTimeoutEdit = 1017;
    const driver_test::PageRequest request{channel_, device_, device_->CustomProp(), false};
    driver_test::DriverPages pages(
        request, [this](CDriverPageEntry* entry) { return host_->Entry().AssignDevicePropSheet(entry) != 0; });
    const std::vector<CPropertyPage*> shown = pages.Pages();
    const INT_PTR result = driver_test::RunPropertySheet(shown, [&](CPropertySheet& sheet) {
      bool changed = false;
      for (CPropertyPage* page : shown) {
        if (driver_test::Show(sheet, page).GetDlgItem(kSlaveTimeoutEdit) == nullptr) continue;
        changed = ui::user::ReplaceText(*page, kSlaveTimeoutEdit, seconds);
      }
      EXPECT_TRUE(changed) << "no page with the time-out";
      ASSERT_TRUE(ui::user::Click(sheet, IDOK));
    });
    ASSERT_EQ(result, IDOK);
  }
};

// A version 4 device record (saved before devices had a time-out of their own), and the
// channel record of that time whose legacy time-out such a device takes.
void LoadLegacyRecords(CCustomProp& channel, CCustomProp& device, DWORD legacyTimeoutS) {
  using tables::records::Write;
  CMemFile channelRecord;
  WriteFileString(&channelRecord, u"drv_modbus_tcp_Channel_Prop");
  Write<WORD>(&channelRecord, 0);
  Write<WORD>(&channelRecord, 2);
  Write<BYTE>(&channelRecord, 1);
  Write<DWORD>(&channelRecord, legacyTimeoutS);
  channelRecord.SeekToBegin();
  ASSERT_EQ(channel.Load(&channelRecord), 1);

  CMemFile deviceRecord;
  Write<WORD>(&deviceRecord, 0);
  Write<WORD>(&deviceRecord, 4);
  for (DWORD size : {32u, 32u, 32u, 32u}) Write<DWORD>(&deviceRecord, size);
  for (BYTE flag : {1, 1, 1, 0}) Write<BYTE>(&deviceRecord, flag);
  Write<DWORD>(&deviceRecord, 0);  // privileges
  Write<DWORD>(&deviceRecord, 1);  // TCP
  for (BYTE flag : {1, 1, 1, 1}) Write<BYTE>(&deviceRecord, flag);
  Write<DWORD>(&deviceRecord, 502);
  WriteFileString(&deviceRecord, u"*.txt");
  Write<DWORD>(&deviceRecord, 1);
  deviceRecord.SeekToBegin();
  ASSERT_EQ(device.Load(&deviceRecord), 1);
}

TEST_F(LocalSlaveQualityTest, TagsTurnBadWhenTheMasterIsSilentForTheTimeout) {
  OpenSlave(u"<Timeout>10</Timeout>");
  if (IsSkipped()) return;
  const auto [tag, written] = ScanWhatTheMasterWrote();
  ExpectBadAfterSilence(tag, written, 10000);
  // The master's next request makes the tag good again.
  std::uint16_t value = 0;
  ASSERT_EQ(modbus_read_registers(master_, 0, 1, &value), 1);
  EXPECT_TRUE(GoodAt(tag, host_->Tick().Now()));
}

TEST_F(LocalSlaveQualityTest, AnOldDeviceTakesTheChannelsLegacyTimeout) {
  // Loaded before the driver starts: a change of the time-out while it runs would restart the
  // unit's clock at whatever tick the driver noticed it.
  OpenSlave(u"", [](CCustomProp& channel, CCustomProp& device) { LoadLegacyRecords(channel, device, 10); });
  if (IsSkipped()) return;
  const auto [tag, written] = ScanWhatTheMasterWrote();
  ExpectBadAfterSilence(tag, written, 10000);
}

TEST_F(LocalSlaveQualityTest, ChangingTheTimeoutRestartsTheUnitsClock) {
  OpenSlave(u"<Timeout>10</Timeout>");
  if (IsSkipped()) return;
  const auto [tag, written] = ScanWhatTheMasterWrote();
  EXPECT_TRUE(GoodAt(tag, written + 9000));
  const DWORD changed = host_->Tick().Now();
  ChangeTimeoutOnThePage(u"5");
  // Counted from the change, not from the master's last request 9 s before it.
  ExpectBadAfterSilence(tag, changed, 5000);
}

TEST_F(LocalSlaveQualityTest, ATagIsBadUntilTheMasterHasWrittenAllOfIt) {
  OpenSlave(u"<DataBadUntilWrite>true</DataBadUntilWrite>");
  if (IsSkipped()) return;
  driver_test::FakeTag& tag = Scan(u"400001", DATATYPE_DWORD);
  EXPECT_FALSE(GoodAt(tag, host_->Tick().Now()));
  MasterWrites(0, 0x0001);
  EXPECT_FALSE(GoodAt(tag, host_->Tick().Now() + 100)) << "the tag's second register is not written yet";
  MasterWrites(1, 0x0002);
  EXPECT_TRUE(GoodAt(tag, host_->Tick().Now() + 100));
}

}  // namespace
}  // namespace nx::modbus_tcp::test

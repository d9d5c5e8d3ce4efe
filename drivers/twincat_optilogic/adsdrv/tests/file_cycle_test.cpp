// The read and write cycles of "BC/BX Controller" devices through the real module against the
// simulated controller, from a symbol file: the read windows of the process images, values that
// reach past a window's stride, tags beyond the windows, and bit writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drivers/test_host/device_settings_xml.h"
#include "drivers/twincat_optilogic/adsdrv/tests/ads_rig.h"
#include "tests/support/wait_until.h"

namespace nx::adsdrv {
namespace {

using namespace std::chrono_literals;
using nx::test::WaitUntil;
using sim::Bytes;
using Access = sim::ads::AdsTarget::Access;

// Runs a symbol-file device against the simulated controller and compares the tags' reports with
// the accesses that the controller recorded. The fixture first adds the index groups and writes
// the symbol file; a test then presets bytes, adds the device, calls Start and adds tags. Tag
// names resolve through the file to an index group and offset, and accesses are recorded per group
// as pairs of offset and length. Tests that compare the list of reads exactly give their tags a
// long scan interval, so that no second cycle adds to it.
constexpr std::uint32_t kInputs = 0xF020;
// 0xF031 is the 61489 of MAIN.LAMP in the symbol file, as 0xF020 is the 61472 of the inputs.
// Offsets in this group count bits, not bytes.
constexpr std::uint32_t kOutputBits = 0xF031;

// Inputs: Words at 10, 1890 and 1893, a DWord at 1891 and a Word at 5680; an output bit at bit
// address 21 (byte 2, bit 5). In the PLC memory at 100 a motor whose axis (at 4) holds a
// position (at 0) and an inner structure (at 4) with a level (at 2); the second axis's type
// gives no offset for its inner structure.
constexpr const char* kSymbolFile = R"(<?xml version="1.0"?>
<PlcProjectInfo><DataTypes><DataType><Name>E_MODE</Name><BitSize>16</BitSize></DataType>
  <DataType><Name Decoration="00000001">ST_INNER</Name><BitSize>32</BitSize>
    <SubItem><Name>FLAGS</Name><Type>WORD</Type><BitOffs>0</BitOffs></SubItem>
    <SubItem><Name>LEVEL</Name><Type>WORD</Type><BitOffs>16</BitOffs></SubItem></DataType>
  <DataType><Name Decoration="00000002">ST_AXIS</Name><BitSize>64</BitSize>
    <SubItem><Name>POS</Name><Type>INT</Type><BitOffs>0</BitOffs></SubItem>
    <SubItem><Name>INNER</Name><Type Decoration="00000001">ST_INNER</Type><BitOffs>32</BitOffs></SubItem></DataType>
  <DataType><Name Decoration="00000003">ST_OLD_AXIS</Name><BitSize>64</BitSize>
    <SubItem><Name>INNER</Name><Type Decoration="00000001">ST_INNER</Type></SubItem></DataType>
  <DataType><Name Decoration="00000004">ST_MOTOR</Name><BitSize>160</BitSize>
    <SubItem><Name>SPEED</Name><Type>INT</Type><BitOffs>0</BitOffs></SubItem>
    <SubItem><Name>AXIS</Name><Type Decoration="00000002">ST_AXIS</Type><BitOffs>32</BitOffs></SubItem>
    <SubItem><Name>OLD</Name><Type Decoration="00000003">ST_OLD_AXIS</Type><BitOffs>96</BitOffs></SubItem>
  </DataType></DataTypes><Symbols>
  <Symbol><Name>MAIN.MOTOR</Name><Type Decoration="00000004">ST_MOTOR</Type><IGroup>16416</IGroup><IOffset>100</IOffset><BitSize>160</BitSize></Symbol>
  <Symbol><Name>MAIN.A</Name><Type>WORD</Type><IGroup>61472</IGroup><IOffset>10</IOffset><BitSize>16</BitSize></Symbol>
  <Symbol><Name>MAIN.B</Name><Type>WORD</Type><IGroup>61472</IGroup><IOffset>1890</IOffset><BitSize>16</BitSize></Symbol>
  <Symbol><Name>MAIN.C</Name><Type>WORD</Type><IGroup>61472</IGroup><IOffset>1893</IOffset><BitSize>16</BitSize></Symbol>
  <Symbol><Name>MAIN.D</Name><Type>DWORD</Type><IGroup>61472</IGroup><IOffset>1891</IOffset><BitSize>32</BitSize></Symbol>
  <Symbol><Name>MAIN.FAR</Name><Type>WORD</Type><IGroup>61472</IGroup><IOffset>5680</IOffset><BitSize>16</BitSize></Symbol>
  <Symbol><Name>MAIN.LAMP</Name><Type>BOOL</Type><IGroup>61489</IGroup><IOffset>21</IOffset><BitSize>1</BitSize></Symbol>
</Symbols></PlcProjectInfo>
)";

class FileCycleTest : public rig::AdsRig {
 protected:
  FileCycleTest() {
    // 8192 reaches past MAIN.FAR at 5680, so a failure of that tag comes from the driver and not
    // from the end of the simulated memory.
    first.target.AddArea(kInputs, 8192);
    first.target.AddArea(0xF030, 8192);
    first.target.AddArea(kOutputBits, 8192);
    // The temporary stream closes the file at the end of this statement, so the content is
    // complete before a device is pointed at it.
    std::ofstream(folder.Os("plc.tpy")) << kSymbolFile;
  }

  // Adds a device that takes its symbols from plc.tpy. Its settings are loaded here, so call it
  // before Start.
  driver_test::FakeDevice& AddBcBx() {
    auto& device = AddDevice(u"BC", u"5.12.34.56.1.1", u"BC/BX Controller");
    const std::u16string file = folder.Wide("plc.tpy");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this method has to
    // return a reference.
    EXPECT_TRUE(driver_test::LoadDeviceSettings(device, driver_test::CommunicationsXml(801) +
                                                            u"<Database><ImportFile><FileName>" + file +
                                                            u"</FileName></ImportFile></Database>"));
    return device;
  }

  static bool Good(const driver_test::FakeTag& tag, double value) { return GoodReportOf(tag, value); }
};

TEST_F(FileCycleTest, TagsOfOneWindowShareOneReadAndTheNextWindowHasItsOwn) {
  first.target.Set(kInputs, 10, Bytes{0x01, 0x02});
  first.target.Set(kInputs, 1890, Bytes{0x03, 0x04});
  first.target.Set(kInputs, 1893, Bytes{0x05, 0x06});
  auto& device = AddBcBx();
  Start();
  std::vector<driver_test::FakeTag*> tags;
  // Holding the tick lets the three tags enter the same cycle. If A were read alone first, the
  // list of reads below would begin with a shorter access.
  WithTickHeld([&] {
    for (const auto* name : {u"MAIN.A", u"MAIN.B", u"MAIN.C"})
      tags.push_back(&Scan(device, name, DATATYPE_WORD, 100000));
  });
  auto& a = *tags[0];
  auto& b = *tags[1];
  auto& c = *tags[2];
  // Low byte first: 0x01, 0x02 is 0x0201. The values are checked before the reads, since the list
  // is complete once the three tags have reported.
  ASSERT_TRUE(Good(a, 0x0201));
  ASSERT_TRUE(Good(b, 0x0403));
  ASSERT_TRUE(Good(c, 0x0605));
  // The first read runs from A to the end of B, gap included: 1890 + 2 - 10 = 1882 bytes. C at
  // 1893 belongs to the next window and costs a second read of its own 2 bytes.
  EXPECT_EQ(first.target.Reads(kInputs), (std::vector<Access>{{10, 1882}, {1893, 2}}));
}

// D covers 1891 to 1894, although the test above shows that another window begins at 1893 or
// before. The value still has to come from one read of 4 bytes, neither cut nor split at the
// boundary.
TEST_F(FileCycleTest, ADWordAtTheEndOfAWindowIsReadWhole) {
  first.target.Set(kInputs, 1891, Bytes{0x11, 0x22, 0x33, 0x44});
  auto& device = AddBcBx();
  Start();
  auto& d = Scan(device, u"MAIN.D", DATATYPE_DWORD, 100000);
  EXPECT_TRUE(Good(d, 0x44332211));
  EXPECT_EQ(first.target.Reads(kInputs), (std::vector<Access>{{1891, 4}}));
}

// The two tags fail for different reasons: MAIN.FAR is in the file but lies past the last window,
// while MAIN.NONE has no entry at all. The client sees a bad report in both cases; the log tells
// them apart.
TEST_F(FileCycleTest, ATagBeyondTheWindowsFailsAndAMissingSymbolIsReported) {
  auto& device = AddBcBx();
  Start();
  auto& far = Scan(device, u"MAIN.FAR");
  auto& missing = Scan(device, u"MAIN.NONE");
  ASSERT_TRUE(far.reports.WaitFor([](const driver_test::TagReport& r) { return !r.good; }));
  ASSERT_TRUE(missing.reports.WaitFor([](const driver_test::TagReport& r) { return !r.good; }));
  // Waited for separately, since a bad report does not prove that the log entry has arrived too.
  EXPECT_TRUE(WaitUntil([&] {
    return Logged(u"Unable to read tag 'MAIN.FAR' on device 'Channel1.BC'.  Address bounds exceeded.") == 1;
  }));
  // The text is compared whole, including the two blanks after "read".
  EXPECT_TRUE(WaitUntil([&] {
    return Logged(u"Unable to read  tag 'MAIN.NONE' on device 'Channel1.BC'.  Symbol not found in file.") == 1;
  }));
}

// The bit address 21 (2 * 8 + 5) goes out unchanged as the offset, with one byte of data. A write
// addressed to byte 2 would show up as a different access.
TEST_F(FileCycleTest, ABooleanOnAnOutputBitIsWrittenAtItsBitAddress) {
  auto& device = AddBcBx();
  Start();
  auto& lamp = device.AddTag(u"Lamp", u"MAIN.LAMP", DATATYPE_BOOLEAN, 100000);
  ASSERT_TRUE(host->AddTag(lamp));
  VARIANT on{};
  on.vt = VT_BOOL;
  on.boolVal = VARIANT_TRUE;
  ASSERT_TRUE(host->WriteValue(lamp, on, 1));
  ASSERT_TRUE(lamp.writes.WaitForCount(1));
  EXPECT_EQ(lamp.writes.Last()->result, 1);
  EXPECT_EQ(first.target.Writes(kOutputBits), (std::vector<Access>{{21, 1}}));
  // VARIANT_TRUE is -1, yet the byte that arrives has to be 1.
  EXPECT_EQ(first.target.Get(kOutputBits, 21, 1), Bytes{1});
}

// The BitOffs values add up along the path: AXIS and its POS are at 100 + 32/8 = 104, and LEVEL is
// at 104 + 32/8 + 16/8 = 110.
TEST_F(FileCycleTest, MembersOfNestedStructuresAreReadAtTheirOffsets) {
  // Fills 104 to 111: 7 at 104 for POS, and 0x34, 0x12 at 110 for LEVEL, low byte first.
  first.target.Set(rig::kMemory, 104, Bytes{0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x34, 0x12});
  auto& device = AddBcBx();
  Start();
  std::vector<driver_test::FakeTag*> tags;
  WithTickHeld([&] {
    for (const auto* name : {u"MAIN.MOTOR.AXIS.POS", u"MAIN.MOTOR.AXIS.INNER.LEVEL"})
      tags.push_back(&Scan(device, name, DATATYPE_WORD, 100000));
  });
  EXPECT_TRUE(Good(*tags[0], 7));
  EXPECT_TRUE(Good(*tags[1], 0x1234));
  // One read from POS to the end of LEVEL, 112 - 104 = 8 bytes, which needs both tags in the same
  // cycle.
  EXPECT_EQ(first.target.Reads(rig::kMemory), (std::vector<Access>{{104, 8}}));
}

// INNER has no BitOffs in ST_OLD_AXIS, so the address of LEVEL is unknown, and assuming 0 would
// read some other value. AXIS.INNER does have an address, but it names a structure, which has no
// single value to report.
TEST_F(FileCycleTest, ANestedMemberWithoutAnOffsetOrAPathEndingInAStructureFails) {
  auto& device = AddBcBx();
  Start();
  for (const auto* name : {u"MAIN.MOTOR.OLD.INNER.LEVEL", u"MAIN.MOTOR.AXIS.INNER"}) {
    auto& tag = Scan(device, name, DATATYPE_WORD, 100000);
    EXPECT_TRUE(tag.reports.WaitFor([](const driver_test::TagReport& r) { return !r.good; }));
  }
  // Neither path may cause a request: the failure is settled from the symbol file alone.
  EXPECT_TRUE(first.target.Reads(rig::kMemory).empty());
}

// A bit of the PLC memory, then, after the file changed, a BOOL of the PLC data area at the bit's
// byte: the tag keeps its bit there.
constexpr const char* kMemoryBitFile = R"(<?xml version="1.0"?>
<PlcProjectInfo><DataTypes><DataType><Name>E_MODE</Name><BitSize>16</BitSize></DataType></DataTypes><Symbols>
  <Symbol><Name>MAIN.FLAG</Name><Type>BOOL</Type><IGroup>16417</IGroup><IOffset>61</IOffset><BitSize>1</BitSize></Symbol>
</Symbols></PlcProjectInfo>
)";
// Here IOffset counts bytes: 7 is the byte of the earlier bit address 61, since 61 = 7 * 8 + 5.
// This file names no bit, so bit 5 has to come from what the tag already held.
constexpr const char* kDataByteFile = R"(<?xml version="1.0"?>
<PlcProjectInfo><DataTypes><DataType><Name>E_MODE</Name><BitSize>16</BitSize></DataType></DataTypes><Symbols>
  <Symbol><Name>MAIN.FLAG</Name><Type>BOOL</Type><IGroup>16448</IGroup><IOffset>7</IOffset><BitSize>8</BitSize></Symbol>
</Symbols></PlcProjectInfo>
)";

TEST_F(FileCycleTest, ABitOfThePlcDataAreaIsWrittenByChangingItsByte) {
  constexpr std::uint32_t kData = 0x4040;
  first.target.AddArea(kData, 64);
  // Bits 7 and 0 are set and bit 5 is clear, so a write that replaced the whole byte would show.
  first.target.Set(kData, 7, Bytes{0x81});
  std::ofstream(folder.Os("bits.tpy")) << kMemoryBitFile;
  // Puts the file's time an hour back, so that the rewrite below gives a clearly different time
  // even where file times are coarse.
  std::filesystem::last_write_time(folder.Os("bits.tpy"), std::filesystem::file_time_type::clock::now() - 1h);
  auto& device = AddDevice(u"BC", u"5.12.34.56.1.1", u"BC/BX Controller");
  ASSERT_TRUE(driver_test::LoadDeviceSettings(
      device, driver_test::CommunicationsXml(801) + u"<Database><ImportFile><FileName>" + folder.Wide("bits.tpy") +
                  u"</FileName><AutoSyncSymbolFile>true</AutoSyncSymbolFile>"
                  u"</ImportFile></Database>"));
  Start();
  auto& flag = Scan(device, u"MAIN.FLAG", DATATYPE_BOOLEAN);
  // A good report shows that the tag was resolved through the first file and has its bit. If the
  // file were replaced earlier, the tag could start from the second one.
  ASSERT_TRUE(flag.reports.WaitFor([](const driver_test::TagReport& r) { return r.good; }));

  std::ofstream(folder.Os("bits.tpy")) << kDataByteFile;
  // A first read in 0x4040 is the sign that the changed file is in use; a write before that could
  // still go to the old group.
  ASSERT_TRUE(WaitUntil([&] { return !first.target.Reads(kData).empty(); }, 10s));
  // Writes one value and waits for its completion. Completions add up over the calls, so the wait
  // is for one more than before. The target's counts are cleared first, so the lists checked after
  // a call belong to that call.
  const auto write = [&](bool value) {
    VARIANT bit{};
    bit.vt = VT_BOOL;
    bit.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    first.target.ClearCounts();
    const std::size_t before = flag.writes.Count();
    EXPECT_TRUE(host->WriteValue(flag, bit, 1));
    EXPECT_TRUE(flag.writes.WaitForCount(before + 1));
    EXPECT_EQ(flag.writes.Last()->result, 1);
  };
  // Bit 5 is 0x20: setting it turns 0x81 into 0xA1, and clearing it gives 0x81 back. Both times
  // one whole byte goes to offset 7.
  write(true);
  EXPECT_EQ(first.target.Writes(kData), (std::vector<Access>{{7, 1}}));
  EXPECT_EQ(first.target.Get(kData, 7, 1), Bytes{0xA1}) << "bit 5 set, the byte's other bits kept";
  write(false);
  EXPECT_EQ(first.target.Writes(kData), (std::vector<Access>{{7, 1}}));
  EXPECT_EQ(first.target.Get(kData, 7, 1), Bytes{0x81});
  // 0x4041 addresses the same data area by bits. It stays unused, unlike the bit group of the
  // outputs in the lamp test.
  EXPECT_TRUE(first.target.Writes(0x4041).empty());
}

TEST_F(FileCycleTest, AMissingSymbolFileIsReportedOnceAndFailsTheTags) {
  auto& device = channel->AddDevice(u"BC", u"BC/BX Controller", 1);
  device.SetStringId(u"5.12.34.56.1.1");
  ASSERT_TRUE(driver_test::LoadDeviceSettings(
      device, u"<Database><ImportFile><FileName>/nowhere/plc.tpy</FileName></ImportFile></Database>"));
  Start();
  auto& a = Scan(device, u"MAIN.A");
  ASSERT_TRUE(a.reports.WaitFor([](const driver_test::TagReport& r) { return !r.good; }));
  // More than three reports mean that the tag was tried repeatedly, so the counts of 1 below show
  // that the messages do not repeat with it.
  ASSERT_TRUE(WaitUntil([&] { return a.reports.Count() > 3; }));
  EXPECT_EQ(Logged(u"Unable to gather runtime information for device 'Channel1.BC'."), 1u);
  EXPECT_EQ(Logged(u"Runtime file is not valid."), 1u);
}

}  // namespace
}  // namespace nx::adsdrv

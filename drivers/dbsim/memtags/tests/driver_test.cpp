// The memory-based driver module in the driver test host: its information block, its
// address checks, and D registers that hold what was written and never change by being read.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/custom_prop.h"
#include "common/contract/driver_info.h"
#include "common/values/datatype.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/driver_info_block.h"
#include "drivers/test_host/test_registry.h"
#include "platform/bytes/byte_order.h"
#include "platform/files/memory_file.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;

// Adjacent literals are joined and the u prefix holds for the whole, so the path macro can be a
// plain string literal.
constexpr const WCHAR* kModulePath = u"" MEMTAGS_DRIVER_PATH;

// Each test gets its own host with one started channel and one device, ID 1 of model "N/A". Tests
// add tags, move the tick and look at the reports that come back.
class MemDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(kModulePath);
    // A fatal failure in SetUp keeps the test body from running, so tests can use channel_ and
    // device_ without checking them.
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"N/A", 1);
    host_->StartChannel(*channel_);
  }

  // Tags scanned every 100 ms: the framework reads them only when their period comes; a
  // new rate's first period ends after 50 ms.
  FakeTag& Add(const WCHAR* name, const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device_->AddTag(name, address, type, 100);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  // Needs at least one report, so call Reads for the tag first.
  static double Last(const FakeTag& tag) { return tag.reports.Events().back().number; }

  // The tick moves on; waits for one more read of each tag.
  void Reads(const std::vector<FakeTag*>& tags, DWORD advanceMs) {
    std::vector<std::size_t> seen;
    // The counts are taken before the tick moves. Taken afterwards, they could already include the
    // new read, and the wait would be for one more that may not come.
    for (FakeTag* tag : tags) seen.push_back(tag->reports.Count());
    host_->Tick().Advance(advanceMs);
    for (std::size_t i = 0; i < tags.size(); ++i) ASSERT_TRUE(tags[i]->reports.WaitForCount(seen[i] + 1));
  }

  int Check(const char16_t* text, int type) {
    // The address and type are local copies, so what the check writes into them is dropped and
    // only its code is returned.
    CString address(text);
    int access = -1;
    return host_->Entry().IsAddressValid(device_, address, type, access, false, false);
  }

  // Members are destroyed in reverse order, so the registry outlives the host and is still there
  // while the host shuts down.
  nx::driver_test::TestRegistry registry_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

TEST_F(MemDriverTest, InformationBlock) {
  const nx::driver_test::DriverInfoBlock info(host_->Entry());
  ASSERT_TRUE(info.Filled());
  EXPECT_EQ(info.Text(4), u"Memory Based");
  EXPECT_EQ(info.U32(520), 1u);
  EXPECT_EQ(info.U32(524), 100u);
  EXPECT_EQ(info.U32(528), 1u);
  EXPECT_EQ(info.U32(556), 3289u);
  // The page template IDs, which must agree with kMemPersistencePage.
  EXPECT_EQ(info.U32(560), 20766u);
  EXPECT_EQ(info.U32(564), 30766u);
  EXPECT_EQ(info.U16(578), 1u);
  EXPECT_EQ(info.U32(580), 20766u);
  EXPECT_EQ(info.U32(584), 30766u);
  EXPECT_EQ(info.U32(596), (1u << 4) | (1u << 19));
  EXPECT_EQ(info.U32(600), 24u);
  EXPECT_EQ(info.Text(604), u"Simulation");
}

// Repeats a few rows of the address table through the module's entry point, with the same codes
// expected.
TEST_F(MemDriverTest, AddressCodes) {
  EXPECT_EQ(Check(u"D9999", DATATYPE_BYTE), 0);
  EXPECT_EQ(Check(u"D9999", DATATYPE_WORD), 5);
  EXPECT_EQ(Check(u"D9999.7", DATATYPE_DEFAULT), 0);
  EXPECT_EQ(Check(u"D10000", DATATYPE_DEFAULT), 5);
  EXPECT_EQ(Check(u"D0001 [2] [3]", DATATYPE_LONG), 0);
  EXPECT_EQ(Check(u"D9990 [10]", DATATYPE_WORD), 7);
  EXPECT_EQ(Check(u"RAMP (100, 0, 10, 1)", DATATYPE_DEFAULT), 1);
  // Belongs to the RAMP check just above; another failing check in between could replace the text.
  EXPECT_EQ(std::u16string(host_->Entry().GetLastAddressError()),
            u"Device address 'RAMP (100, 0, 10, 1)' contains a syntax error.");
}

// D registers are single bytes and a Word is little-endian: writing 0x1234 at D0100 puts 0x34 into
// D0100 and 0x12 into D0101.
TEST_F(MemDriverTest, WordAndByteViewsOverlap) {
  FakeTag& word = Add(u"Word", u"D0100", DATATYPE_WORD);
  FakeTag& low = Add(u"Low", u"D0100", DATATYPE_BYTE);
  FakeTag& high = Add(u"High", u"D0101", DATATYPE_BYTE);
  Reads({&word, &low, &high}, 50);
  EXPECT_EQ(Last(word), 0);
  ASSERT_TRUE(host_->WriteWord(word, 0x1234, 1));
  // Waits for the write to finish, so that the reads below cannot run ahead of it.
  ASSERT_TRUE(word.writes.WaitForCount(1));
  EXPECT_NE(word.writes.Events()[0].result, 0);
  // Repeated reads show that the values stay the same when they are read.
  for (int read = 0; read < 3; ++read) {
    Reads({&word, &low, &high}, 100);
    EXPECT_EQ(Last(word), 0x1234);
    EXPECT_EQ(Last(low), 0x34);
    EXPECT_EQ(Last(high), 0x12);
  }
  EXPECT_EQ(device_->errorStates.CountIf([](bool error) { return error; }), 0u);
}

TEST_F(MemDriverTest, ChannelPropertyRecordName) {
  std::unique_ptr<CCustomProp> prop(host_->Entry().CreateCustomProp(channel_, nullptr));
  ASSERT_NE(prop, nullptr);
  CMemFile file;
  prop->Save(&file);
  std::vector<BYTE> bytes = file.Detach();
  std::u16string name;
  // The name starts after 4 bytes and has 25 UTF-16 characters, so it fills bytes 4 to 53, low
  // byte first.
  for (std::size_t at = 4; at < 4 + 2 * 25; at += 2) name += static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
  EXPECT_EQ(name, u"MemBasedDriverChannelProp");
  // Skips 4 + 50 + 4 + 4 + 4 = 66 bytes; the rest is the path, two bytes to a character.
  const std::u16string data(reinterpret_cast<const char16_t*>(bytes.data() + 4 + 50 + 4 + 4 + 4),
                            (bytes.size() - 66) / 2);
  // Compares the file name alone, as the folder depends on the machine. Without a slash rfind
  // gives npos, and npos + 1 is 0, so the whole text would be compared.
  EXPECT_EQ(data.substr(data.rfind(u'/') + 1), u"MemoryDriverState.dat");
}

}  // namespace

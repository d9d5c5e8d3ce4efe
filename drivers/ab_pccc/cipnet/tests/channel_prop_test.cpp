// The channel settings record, which only marks the channel's record (a project without it
// loads from where it would have started), and the reports of the channel and device
// statistics when their settings objects go away.
#include "drivers/ab_pccc/cipnet/settings/channel_prop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tables/file_string.h"
#include "drivers/ab_pccc/cipnet/settings/device_prop.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"

namespace nx::cipnet {
namespace {

// The list lives as long as the process, so lines from one test stay in it until another clears
// it.
std::vector<std::u16string>& Logged() {
  static std::vector<std::u16string> lines;
  return lines;
}

// The lambda captures nothing; the text reaches the tests through Logged().
const DriverServices kLogging{.logText = [](const WCHAR* text, int) {
  Logged().emplace_back(text);
  return 1;
}};

// The name goes through WriteFileString, so a case spells out only the bytes that follow it.
std::vector<BYTE> Record(const CString& name, std::initializer_list<BYTE> after) {
  CMemFile file;
  WriteFileString(&file, name);
  std::vector<BYTE> bytes = file.Detach();
  bytes.insert(bytes.end(), after);
  return bytes;
}

TEST(CipnetChannelProp, RecordOfItsNameOrNone) {
  CLogixChannelProp prop(nullptr, nullptr, kLogging);
  CMemFile saved;
  prop.Save(&saved);
  const std::vector<BYTE> record = saved.Detach();
  EXPECT_EQ(record, Record(u"CLXE_Channel_Prop", {0, 0, 0, 0}));

  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    // For the first case that is 4 bytes of count, 17 characters of 2 bytes each and 4 zero bytes:
    // 4 + 34 + 4 = 42. The trailing 0x55 already belongs to the next record. A record that is not
    // the channel's own leaves the position at 0.
    ULONGLONG position;  // where the next record starts
  } cases[] = {
      {"its own record, the name in any case", Record(u"clxe_channel_prop", {0, 0, 0, 0, 0x55}), 42},
      {"another record", Record(u"Other", {1, 2}), 0},
      {"a count no name has", {0x00, 0x00, 0x01, 0x00, 0x41}, 0},
      {"a file that ends inside the name", {0x05, 0x00, 0x00, 0x00, 0x41}, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLogixChannelProp loaded(nullptr, nullptr, kLogging);
    CMemFile file(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
    // Load returns 1 in all four cases, so only the file position tells whether the record was
    // taken.
    EXPECT_EQ(loaded.Load(&file), 1);
    EXPECT_EQ(file.GetPosition(), c.position);
  }
}

TEST(CipnetChannelProp, StatisticsReportsWhenTheirObjectsGoAway) {
  Logged().clear();
  { CLogixChannelProp idle(nullptr, nullptr, kLogging); }
  kit::test::ModelDevice device(u"ControlLogix 5500");
  {
    // The report is written when `prop` is destroyed, so this block must close before the log is
    // checked.
    CLogixDeviceProp prop(&device, nullptr, kLogging);
    prop.SetPerformanceStatisticsEnabled(true);
    prop.StartStatistics(1000);
    prop.CountPacketSent();
  }
  ASSERT_EQ(Logged().size(), 18u) << "a device report; none for a block never started";
  EXPECT_EQ(Logged()[0], std::u16string(101, u'-'));
  EXPECT_TRUE(Logged()[1].starts_with(u"DEVICE ")) << nx::text::Utf16ToUtf8(Logged()[1]);
  EXPECT_EQ(Logged()[12], u"Packets Sent = 1");
  EXPECT_EQ(Logged()[14], u"Avg. Device Turn Around Time = 0 ms.");
  DriverStatistics().Clear();
}

}  // namespace
}  // namespace nx::cipnet

// The module as the server loads it, from a folder of the test's own holding the adapter
// library a case asks for: its information block, what it logs when no library binds, the
// device IDs and addresses it accepts with either library, the libraries it depends on, and
// the tag import it does not do.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/driver_info.h"
#include "drivers/modbus/common/mbplus/channel_settings.h"
#include "drivers/modbus/drv_memobus_plus/tests/stand_in_folder.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_device.h"
#include "platform/bytes/byte_reader.h"
#include "platform/mfc/cstring_array.h"

namespace nx::memobus_plus {
namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using test::Kind;
using test::StandInFolder;

class DriverTest : public ::testing::Test {
 protected:
  void StartWith(Kind kind) {
    m_host.reset();
    m_folder = std::make_unique<StandInFolder>(kind);
    m_host = std::make_unique<DriverHost>(m_folder->Module().c_str());
    ASSERT_TRUE(m_host->Start());
  }
  FakeChannel& Channel() {
    FakeChannel& channel = m_host->AddChannel(u"Channel1");
    static_cast<nx::mbplus::CMbpChannelSettings*>(channel.CustomProp())->SetAdapterNumber(0);
    return channel;
  }
  bool Starts(FakeChannel& channel) {
    try {
      m_host->StartChannel(channel);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  bool LoggedText(std::u16string_view part) const {
    return m_host->Log().CountIf([&](const auto& line) { return line.text.find(part) != std::u16string::npos; }) > 0;
  }
  bool IdValid(const WCHAR* id) {
    CString text(id);
    return m_host->Entry().IsDeviceIDValid(nullptr, u"Memobus", text, nullptr) != 0;
  }
  int Check(nx::driver_test::FakeDevice& device, const WCHAR* address, int type) {
    CString text(address);
    int access = -1;
    return m_host->Entry().IsAddressValid(&device, text, type, access, false, false);
  }

  std::unique_ptr<StandInFolder> m_folder;
  std::unique_ptr<DriverHost> m_host;
};

TEST_F(DriverTest, WithoutALibraryTheStartLogsWhyAndEveryChannelIsRefused) {
  StartWith(Kind::None);
  EXPECT_TRUE(LoggedText(
      u"Unable to start Memobus Plus Services.  Please make sure the Modicon MBP drivers are installed properly."));
  EXPECT_FALSE(Starts(Channel()));
}

TEST_F(DriverTest, EitherLibraryTakesTheSameDeviceIdsAndGlobalDataAddresses) {
  for (const Kind kind : {Kind::Mailbox, Kind::Netlib}) {
    StartWith(kind);
    FakeChannel& channel = Channel();
    ASSERT_TRUE(Starts(channel));
    EXPECT_FALSE(LoggedText(u"Unable to start Memobus Plus Services."));
    EXPECT_TRUE(IdValid(u"DS.1.0.0.0.0"));
    EXPECT_TRUE(IdValid(u"DM.5.0.0.0.0"));
    EXPECT_FALSE(IdValid(u"U.5.0.0.0.0"));
    EXPECT_FALSE(IdValid(u"S.5.0.0.0.0"));
    nx::driver_test::FakeDevice& device = channel.AddDevice(u"Node", u"Memobus", 1);
    device.SetStringId(u"DM.1.0.0.0.0");
    EXPECT_EQ(Check(device, u"G00001", DATATYPE_WORD), 0);
    EXPECT_EQ(Check(device, u"D10001", DATATYPE_DEFAULT), 0);
    nx::driver_test::FakeDevice& other = channel.AddDevice(u"Other", u"Another Model", 2);
    other.SetStringId(u"DM.1.0.0.0.0");
    EXPECT_EQ(Check(other, u"400001", DATATYPE_WORD), 4);
    m_host.reset();
  }
}

TEST_F(DriverTest, TheInformationBlockModelAndLibrariesThatShipWithTheDriver) {
  StartWith(Kind::Mailbox);
  std::vector<BYTE> block(kDriverInfoSize);
  block[0] = static_cast<BYTE>(kDriverInfoSize);  // the size word asks for the 1308-byte form
  block[1] = static_cast<BYTE>(kDriverInfoSize >> 8);
  ASSERT_NE(m_host->Entry().GetDriverInfo(block.data()), 0);
  nx::bytes::ByteReader in(block);
  _tagDRIVERINFO info;
  ASSERT_TRUE(ReadDriverInfo(in, info));
  EXPECT_EQ(std::u16string(info.szName), u"Yaskawa Memobus Plus");
  EXPECT_EQ(info.dwInterfaceType, 4u);
  EXPECT_EQ(info.dwMaxChannels, 32u);
  EXPECT_EQ(info.dwNumModels, 1u);
  EXPECT_EQ(info.dwDriverID, 3260u);
  const DWORD channelPages[] = {20181, 30181, 10101, 20101};
  const DWORD devicePages[] = {20181, 30181, 10102, 20102};
  EXPECT_TRUE(std::equal(std::begin(channelPages), std::end(channelPages), info.dwChannelPageIDs));
  EXPECT_TRUE(std::equal(std::begin(devicePages), std::end(devicePages), info.dwDevicePageIDs));
  EXPECT_EQ(info.wNumDeviceWizardPages, 2);
  EXPECT_EQ(info.wServerWord, 1);
  EXPECT_EQ(info.dwFlags, 0x40198u);
  EXPECT_EQ(info.dwFamilyID, 0u);
  EXPECT_EQ(std::u16string(info.szFamilyName), u"");
  EXPECT_EQ(m_host->Entry().GetModelIndex(u"Memobus"), 0);
  EXPECT_EQ(m_host->Entry().GetModelIndex(u"Modbus"), -1);
  CStringArray files;
  m_host->Entry().GetRuntimeFileDependencies(&files);
  ASSERT_EQ(files.GetSize(), 2);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(files[0])), u"memombxx.edl");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(files[1])), u"memobus_netlib_shim.edl");
}

TEST_F(DriverTest, ATagGenerationRequestDoesNothing) {
  StartWith(Kind::Mailbox);
  FakeChannel& channel = Channel();
  ASSERT_TRUE(Starts(channel));
  nx::driver_test::FakeDevice& device = channel.AddDevice(u"Node", u"Memobus", 1);
  m_host->Entry().AutoGenerateTagDatabase(&channel, &device);
  for (int i = 0; i < 50; ++i) m_host->Tick().Advance(10);
  EXPECT_FALSE(channel.generatedTags.WaitForCount(1, std::chrono::milliseconds(100)));
}

}  // namespace
}  // namespace nx::memobus_plus

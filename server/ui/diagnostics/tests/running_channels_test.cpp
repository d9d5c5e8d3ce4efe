// Several channels' diagnostics windows open at once while the channels run: each channel of
// the project's channel table runs the shipped Modbus ASCII driver over a socat
// pseudo-terminal pair against pymodbus's ASCII server, and the windows take the frames on
// the drivers' threads while this thread, as the user-interface thread, ticks, paints and
// closes them.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "platform/serial/port_names.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/resource_module.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/tags/tag_client_calls.h"
#include "server/ui/diagnostics/buffer_view.h"
#include "server/ui/diagnostics/diagnostics_ids.h"
#include "server/ui/diagnostics/status_view.h"
#include "server/ui/diagnostics/tests/diagnostics_test_support.h"
#include "tests/peers/pymodbus_server.h"
#include "tests/peers/socat_pair.h"

namespace nx::diagnostics::test {
namespace {

using nx::model::records_test::TestServer;
using nx::model::records_test::WatchingItem;

constexpr int kChannels = 3;
constexpr LONG kFirstPort = 21;
constexpr auto kDeadline = std::chrono::seconds(20);

// A holding register scanned for a client, as the project's item service makes it.
class ScannedTag final : public CTag {
 public:
  ScannedTag() : CTag(false) {
    SetName(u"400001");
    SetAddress(u"400001");
    SetRawDataType(DATATYPE_WORD);
    SetReadWrite(1);
    SetScanRate(50);
    SetFlag(kFlagValid | kFlagClientTag, true);
  }
};

// One channel's line: the pair of terminals and the server on the device's end.
struct Line {
  nx::serial::testing::SocatPair socat;
  std::unique_ptr<nx::modbus::test::PymodbusServer> server;
  CChannel* channel = nullptr;
  CTag* tag = nullptr;
  WatchingItem item;
};

class RunningChannels : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3 for pymodbus";
    for (int index = 0; index < kChannels; ++index) {
      Line& line = lines[static_cast<std::size_t>(index)];
      std::string why;
      if (!line.socat.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
      line.server = std::make_unique<nx::modbus::test::PymodbusServer>(NX_PYMODBUS_SERVER_SCRIPT, line.socat.PathB());
      ASSERT_TRUE(line.server->Started());
      nx::serial::SetPortPath(kFirstPort + index, line.socat.PathA());
    }
    server.application.channelTable = &table;
    driver.LoadDriver();
    for (int index = 0; index < kChannels; ++index) MakeChannel(index);
  }

  void TearDown() override {
    StopChannels();
    for (int index = 0; index < kChannels; ++index) {
      lines[static_cast<std::size_t>(index)].server.reset();
      nx::serial::SetPortPath(kFirstPort + index, "");
    }
  }

  void MakeChannel(int index) {
    Line& line = lines[static_cast<std::size_t>(index)];
    auto* channel = new CChannel();
    CString name;
    name.Format(u"Channel%d", index + 1);
    channel->SetName(name);
    ASSERT_EQ(table.AddChannel(channel, false, nullptr, nullptr, nullptr), 1);
    channel->SetDriver(&driver);
    _tagCOMPARAMS params;
    channel->GetCommParams(params);
    params.nPort = kFirstPort + index;
    params.dwBaudRate = 9600;
    params.nDataBits = 8;
    params.cParity = 'N';
    params.nStopBits = 1;
    channel->SetCommParams(params);
    channel->EnableDiagnostics(true);
    auto* device = new CDevice(&driver);
    device->SetName(u"Device1");
    device->SetModel(u"Modbus Ascii");
    device->SetId(1);
    ASSERT_EQ(channel->AddDevice(device, false, nullptr, nullptr), 1);
    ASSERT_TRUE(channel->IsStarted());
    line.channel = channel;
    line.tag = new ScannedTag();
    ASSERT_TRUE(device->AddClientTag(line.tag));
    line.item.SetChannel(channel);
    line.item.SetDevice(device);
    ASSERT_EQ(line.tag->AddClientItem(&line.item), 1);
    nx::model::SetClientItemActive(&line.item, true, nullptr);
  }

  // The clients let their tags go, then the channels stop (and give the tags back).
  void StopChannels() {
    for (Line& line : lines) {
      if (line.tag == nullptr) continue;
      nx::model::SetClientItemActive(&line.item, false, nullptr);
      line.tag->RemoveClientItem(&line.item);
      line.tag = nullptr;
    }
    table.Stop();
  }

  // Serves this thread's windows (timers, paints) until `done` or the deadline.
  static bool ServeUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    return nx::ui::RunMessageLoop([&] { return done() || std::chrono::steady_clock::now() > deadline; }) && done();
  }

  static bool ShowsTraffic(CChannelDiagnosticsFrame* frame) {
    CString sent;
    CString received;
    frame->GetStatusView()->GetDlgItemText(kSentBytesText, sent);
    frame->GetStatusView()->GetDlgItemText(kReceivedBytesText, received);
    return frame->GetBufferView()->GetTotalBytes() > 0 && sent != u"0" && received != u"0";
  }

  CChannelDiagnosticsFrame* Open(Line& line) {
    windows.last = nullptr;
    line.channel->ShowDiagnostics();
    return windows.last;
  }

  TempFolder folder;
  TestServer server;
  nx::test::ResourceApplication application = ApplicationWithProfile(folder);
  WindowServices windows;
  composition::ScopedServerHooks hooks{
      {.runtime = {&application, &server.eventLog, nullptr}, .records = &server.records, .channels = &windows}};
  nx::ui::ScopedResourceModule resources{nx::test::ServerResources()};
  std::array<Line, kChannels> lines;
  CDriver driver{NX_MODBUS_ASCII_MODULE};
  CChannelTable table;
};

TEST_F(RunningChannels, EachWindowShowsItsOwnChannelsTrafficWhileTheOthersRun) {
  std::vector<CChannelDiagnosticsFrame*> frames;
  for (Line& line : lines) {
    frames.push_back(Open(line));
    ASSERT_NE(frames.back(), nullptr);
  }
  ASSERT_TRUE(ServeUntil([&] {
    for (CChannelDiagnosticsFrame* frame : frames) {
      if (!ShowsTraffic(frame)) return false;
    }
    return true;
  })) << "every window shows sent and received bytes";
  for (CChannelDiagnosticsFrame* frame : frames) {
    const std::u16string text = frame->GetBufferView()->BufferText();
    EXPECT_NE(text.find(u"  TX: 3A "), std::u16string::npos) << "a request starts with ':'";
    EXPECT_NE(text.find(u"  RX: 3A "), std::u16string::npos) << "so does a reply";
  }

  // The user closes the first window and opens it again while the channels run.
  SendMessageW(frames[0]->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(lines[0].channel->AreDiagnosticsActive());
  frames[0] = Open(lines[0]);
  ASSERT_NE(frames[0], nullptr);
  // Another thread lets the second go, as a stop of the runtime does.
  const HWND second = frames[1]->m_hWnd;
  std::thread([&] { lines[1].channel->HideDiagnostics(); }).join();
  EXPECT_TRUE(ServeUntil([&] { return !IsWindow(second) && ShowsTraffic(frames[0]); }));
  // Stopping the channels closes the windows still open.
  StopChannels();
  for (Line& line : lines) EXPECT_FALSE(line.channel->AreDiagnosticsActive());
}

}  // namespace
}  // namespace nx::diagnostics::test

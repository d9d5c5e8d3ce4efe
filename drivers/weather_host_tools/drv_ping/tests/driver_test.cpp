// The ping module in the driver test host: this computer answers as it answers iputils' ping,
// an address of the test's own network namespace where no host answers fails the device once,
// a name that does not resolve is logged once, a missing library or echo function is logged at
// the start, and the new-device wizard's pages lead to the Status and RoundTripTime tags.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/test_host/running_tick.h"
#include "drivers/weather_host_tools/drv_ping/device_prop.h"
#include "platform/text/utf.h"
#include "platform/win/system_directory.h"
#include "tests/peers/net_namespace.h"
#include "tests/support/pump_until.h"
#include "tests/support/wait_until.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using namespace std::chrono_literals;

std::string Narrow(const std::u16string& text) { return nx::text::Utf16ToUtf8(text); }

// The host names' IPv4 addresses, as the server's resolver gives them.
int ResolveWithGetaddrinfo(std::u16string_view host, DWORD, std::vector<DWORD>& addresses) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(Narrow(std::u16string(host)).c_str(), nullptr, &hints, &found) != 0) return -1;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    addresses.push_back(reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
  }
  freeaddrinfo(found);
  return addresses.empty() ? -1 : 0;
}

// iputils' round-trip time to the host in ms; negative when it got no answer.
double IputilsPingMs(const char* host) {
  // One echo with a two-second wait; LC_ALL=C keeps the decimal point and the English text that
  // the pattern below looks for, so "time=0.045 ms" gives 0.045.
  const std::string command = std::string("LC_ALL=C ping -n -c 1 -W 2 ") + host + " 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return -1;
  std::string text;
  char chunk[512];
  while (fgets(chunk, sizeof(chunk), out) != nullptr) text += chunk;
  pclose(out);
  std::smatch match;
  if (!std::regex_search(text, match, std::regex("time=([0-9.]+) ms"))) return -1;
  return std::stod(match[1]);
}

// Gives each test a freshly loaded module with one channel. Run starts the tick, which then goes
// on by itself until Unload, so devices, frame recording and callbacks are set up before it; tags
// may be added while it runs.
class PingDriver : public ::testing::Test {
 protected:
  void SetUp() override { Load(PING_SYSTEM_DIR); }
  void TearDown() override { Unload(); }

  void Load(const char16_t* systemDirectory) {
    // Set before Start, because the driver builds the library's path and binds it only once, in
    // its start hook.
    folder_ = std::make_unique<nx::win::ScopedSystemDirectory>(systemDirectory);
    host_ = std::make_unique<DriverHost>(NX_PING_MODULE);
    host_->SetHostResolver(ResolveWithGetaddrinfo);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
  }
  void Unload() {
    // The tick stops before the host it drives goes, and the system directory is given back last.
    // The log is printed while the host still holds it.
    ticker_.reset();
    if (HasFailure() && host_) {
      for (const LogLine& line : host_->Log().Events()) std::cout << "log: " << Narrow(line.text) << "\n";
    }
    host_.reset();
    folder_.reset();
  }

  // The channel runs, and its tick on its own as the server's timer would run it.
  void Run() {
    host_->StartChannel(*channel_);
    ticker_ = std::make_unique<nx::driver_test::RunningTick>(host_->Tick());
  }

  FakeDevice& Device(const WCHAR* id, int attempts = 1, int timeoutMs = 1000) {
    FakeDevice& device = channel_->AddDevice(u"Device1", u"N/A", 1);
    device.SetStringId(id);
    device.attempts = attempts;
    device.requestTimeoutMs = timeoutMs;
    device.driverNum = 1;
    return device;
  }
  FakeTag& Tag(FakeDevice& device, const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device.AddTag(address, address, type, 100);
    tag.readWrite = 0;
    EXPECT_TRUE(host_->AddTag(tag)) << Narrow(address);
    host_->StartScan(tag);
    return tag;
  }
  // Counts lines with exactly this text, so a test can tell a failure logged once from one logged
  // on each block.
  std::size_t Logged(const std::u16string& text) const {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }

  std::unique_ptr<nx::win::ScopedSystemDirectory> folder_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  std::unique_ptr<nx::driver_test::RunningTick> ticker_;
};

TEST_F(PingDriver, ThisComputerAnswersAsItAnswersIputilsPing) {
  channel_->recordFrames = true;
  FakeDevice& device = Device(u"127.0.0.1");
  Run();
  FakeTag& status = Tag(device, u"Status", DATATYPE_DWORD);
  FakeTag& time = Tag(device, u"RoundTripTime", DATATYPE_LONG);
  // RoundTripTime is awaited first because its good quality proves an answer; Status is good even
  // when the host is silent, with 0 as its value.
  ASSERT_TRUE(time.reports.WaitFor([](const TagReport& r) { return r.good; }, 10s));
  const double iputils = IputilsPingMs("127.0.0.1");
  ASSERT_GE(iputils, 0) << "iputils' ping (package iputils-ping) got no answer";
  ASSERT_TRUE(status.reports.WaitFor([](const TagReport& r) { return r.good; }, 10s));
  const TagReport answered = status.reports.Events().front();
  EXPECT_EQ(answered.type, VT_UI4);
  EXPECT_EQ(answered.number, 1);
  const TagReport measured = time.reports.Events().front();
  EXPECT_EQ(measured.type, VT_I4);
  EXPECT_GE(measured.number, 0);
  // The driver counts whole milliseconds and measures at another moment than iputils, hence the
  // slack: with 0.05 ms from iputils, up to 10 passes.
  EXPECT_LE(measured.number, iputils + 10);
  // The diagnostics: the host and the type of service sent; the host, one reply, its status
  // (success) and its time received.
  EXPECT_EQ(channel_->txFrames.Events().front(), " 127.0.0.1 0");
  EXPECT_TRUE(std::regex_match(channel_->rxFrames.Events().front(), std::regex(R"( 127\.0\.0\.1 1 0 [0-9]+ )")))
      << channel_->rxFrames.Events().front();
  EXPECT_TRUE(device.errorStates.Events().empty() || !device.errorStates.Events().back());
}

TEST_F(PingDriver, AnAddressWhereNoHostAnswersFailsTheDeviceOnce) {
  std::string reason;
  // Needs the right to enter a private network; where that fails, the test is skipped rather than
  // failed. It comes before Run so that the first echo already leaves in that network.
  if (!nx::modbus_tcp::test::EnterPrivateNetwork(reason)) GTEST_SKIP() << reason;
  // A network of the namespace on its loopback, where no address is this computer's: its
  // packets come back to no one.
  ASSERT_EQ(std::system("ip route replace 10.78.0.0/24 dev lo"), 0);
  // Two echoes of 200 ms each make a failed block take about 0.4 s, so three reports fit well
  // within the 20 s below.
  FakeDevice& device = Device(u"10.78.0.9", 2, 200);
  Run();
  FakeTag& status = Tag(device, u"Status", DATATYPE_DWORD);
  FakeTag& time = Tag(device, u"RoundTripTime", DATATYPE_LONG);
  // Three reports let the failure repeat, without which the single log line checked below would
  // prove little.
  ASSERT_TRUE(status.reports.WaitForCount(3, 20s));
  for (const TagReport& r : status.reports.Events()) {
    // No answer is itself a value for Status, good and 0, while RoundTripTime has nothing to
    // report and goes bad.
    EXPECT_TRUE(r.good);
    EXPECT_EQ(r.number, 0);
  }
  ASSERT_TRUE(time.reports.WaitForCount(1, 5s));
  for (const TagReport& r : time.reports.Events()) EXPECT_FALSE(r.good);
  EXPECT_EQ(Logged(u"Device 'Channel1.Device1' is not responding."), 1u);
  EXPECT_TRUE(device.GetErrorState());
}

TEST_F(PingDriver, ANameThatDoesNotResolveIsLoggedOnceAndLeavesTheDeviceAlone) {
  // The top-level name "invalid" is reserved and never resolves, so the test does not hang on any
  // real host.
  FakeDevice& device = Device(u"no-such-host.invalid");
  Run();
  FakeTag& status = Tag(device, u"Status", DATATYPE_DWORD);
  FakeTag& time = Tag(device, u"RoundTripTime", DATATYPE_LONG);
  ASSERT_TRUE(status.reports.WaitForCount(3, 20s));
  for (const TagReport& r : status.reports.Events()) EXPECT_EQ(r.number, 0);
  ASSERT_TRUE(time.reports.WaitForCount(1, 5s));
  EXPECT_FALSE(time.reports.Events().front().good);
  EXPECT_EQ(Logged(u"The Device ID for 'Channel1.Device1' could not be resolved."), 1u);
  // Not even a cleared state is reported; a silent host, by contrast, puts the device in error, as
  // the test above shows.
  EXPECT_TRUE(device.errorStates.Events().empty());
  EXPECT_FALSE(device.GetErrorState());
}

TEST_F(PingDriver, AMissingLibraryOrEchoFunctionIsLoggedAtTheStartAndNothingIsRead) {
  struct Case {
    const char16_t* folder;
    std::u16string message;
  };
  const std::u16string absent = std::u16string(PING_TEST_MODULE_DIR) + u"/absent";
  // The first folder holds no library; in the second a file loads but lacks an echo function, so
  // the two steps of Bind fail in turn.
  const Case cases[] = {
      {absent.c_str(),
       u"Unable to load required file '" + absent + u"\\icmp.dll'. This driver will not be operational."},
      {PING_TEST_MODULE_DIR, u"Required functionality of icmp.dll is not found."},
  };
  for (const Case& c : cases) {
    // SetUp has already loaded a working module; it has to go before the case's folder can take
    // effect, as binding happens at the start.
    Unload();
    Load(c.folder);
    EXPECT_EQ(host_->Log().CountIf([&](const LogLine& l) { return l.text == c.message && l.eventType == 2; }), 1u)
        << Narrow(c.message);
    FakeDevice& device = Device(u"127.0.0.1");
    Run();
    FakeTag& status = Tag(device, u"Status", DATATYPE_DWORD);
    // A report that must not come cannot be awaited, so the tick simply gets some time in which it
    // could make one.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(status.reports.Count(), 0u);
  }
}

TEST_F(PingDriver, TheNewDeviceWizardLeadsToTheStatusAndRoundTripTimeTags) {
  std::vector<GeneratedTagEntry> entries;
  // Set before Run, since the running tick hands the tags over; entries is read only after
  // generatedTags has counted the container.
  channel_->onAddTags = [&](CTagDatabaseContainer* container) {
    for (int i = 0; i < container->GetCount(); ++i) {
      GeneratedTagEntry entry;
      container->GetTag(i, entry);
      entries.push_back(entry);
    }
  };
  FakeDevice& device = Device(u"127.0.0.1");
  auto& prop = *static_cast<nx::ping::CPingDeviceProp*>(device.CustomProp());
  EXPECT_TRUE(
      nx::driver_test::DriverPages({channel_, &device, &prop, false},
                                   [&](CDriverPageEntry* e) { return host_->Entry().AssignDevicePropSheet(e) != 0; })
          .Pages()
          .empty())
      << "the property sheet has no ping pages";

  const nx::driver_test::DriverPages pages(
      {channel_, &device, &prop, true, nx::driver_test::kServerPageBefore, nx::driver_test::kServerPageAfter},
      [&](CDriverPageEntry* e) { return host_->Entry().AssignDevicePropSheet(e) != 0; });
  ASSERT_EQ(pages.Templates(), (std::vector<UINT>{5100, 5101}));
  CPropertyPage before(nx::driver_test::kServerPageBefore);
  CPropertyPage after(nx::driver_test::kServerPageAfter);
  CPropertySheet wizard(u"New Device");
  wizard.SetWizardMode();
  wizard.AddPage(&before);
  for (CPropertyPage* page : pages.Pages()) wizard.AddPage(page);
  wizard.AddPage(&after);
  bool forward = false;
  bool backward = false;
  nx::ui::ScriptedDialogs dialogs{[&](CWnd&) {
    wizard.SetActivePage(&before);
    // Next opens page 5100, which marks the device and presses Next itself; its answer is the
    // server's page after, so 5101 is skipped. The driver's press is posted, so messages have to
    // be pumped until the page arrives.
    wizard.PressButton(PSBTN_NEXT);
    forward = nx::sync::testing::PumpMessagesUntil([&] { return wizard.GetActivePage() == &after; });
    // Back from the last page opens 5101, the page just before it in the sheet, which presses Back
    // and names the first page; 5100 is not passed again.
    wizard.PressButton(PSBTN_BACK);
    backward = nx::sync::testing::PumpMessagesUntil([&] { return wizard.GetActivePage() == &before; });
    wizard.EndDialog(ID_WIZFINISH);
  }};
  wizard.DoModal();
  EXPECT_TRUE(forward) << "Next passes the driver's pages";
  EXPECT_TRUE(backward) << "Back passes them too";
  EXPECT_TRUE(prop.IsGenerationPending());

  Run();
  ASSERT_TRUE(channel_->generatedTags.WaitForCount(1, 10s));
  // The tick has taken the mark, so later passes do not generate the tags again.
  EXPECT_FALSE(prop.IsGenerationPending());
  ASSERT_EQ(entries.size(), 2u);
  const struct {
    const char16_t* name;
    const char16_t* description;
    DATATYPE type;
  } expected[] = {{u"Status", u"Current status of the device.", DATATYPE_DWORD},
                  {u"RoundTripTime", u"Round trip time in milliseconds.", DATATYPE_LONG}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The tags lie at the top level with their name as address; access 0 is read only.
    EXPECT_EQ(std::u16string(entries[i].groupPath), u"");
    EXPECT_EQ(std::u16string(entries[i].name), expected[i].name);
    EXPECT_EQ(std::u16string(entries[i].address), expected[i].name);
    EXPECT_EQ(std::u16string(entries[i].description), expected[i].description);
    EXPECT_EQ(entries[i].dataType, expected[i].type);
    EXPECT_EQ(entries[i].scanRate, 100u);
    EXPECT_EQ(entries[i].access, 0u);
  }
}

}  // namespace

// The driver module as it ships, in the driver test host, with the real ADS wrapper beside it
// and the TcAdsDll stand-in behind it, against simulated ADS targets over TCP. The host's tick
// runs on its own, so that the device threads' pauses pass and reads fall due.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/protocols/ads/ams_frames.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/running_tick.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/twincat_optilogic/tests/sim/ads/ads_target.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/temp_folder.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace nx::adsdrv::rig {

inline constexpr std::uint32_t kMemory = 0x4020;
inline constexpr const WCHAR* kTwinCatPlc = u"TwinCAT PLC";
inline const nx::ads::AmsAddress kFirst{{5, 12, 34, 56, 1, 1}, 801};
inline const nx::ads::AmsAddress kSecond{{5, 12, 34, 57, 1, 1}, 801};

inline std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// One simulated controller on a port of its own; it can be stopped and started again there.
struct Controller {
  explicit Controller(const nx::ads::AmsAddress& address) : target(address) {
    target.AddArea(kMemory, 65536);
    server.emplace(simulator);
    port = server->Port();
  }
  void Stop() { server.reset(); }
  void Restart() { server.emplace(simulator, net::kLoopbackAddress, port); }

  sim::ads::AdsTarget target;
  sim::Simulator simulator{target};
  std::optional<sim::TcpServer> server;
  std::uint16_t port = 0;
};

class AdsRig : public wrapper_tests::WrapperTest {
 protected:
  AdsRig() {
    UseVendorLibrary(u"TcAdsDll", NX_TCADSDLL);
    const std::string routes = "5.12.34.56.1.1=127.0.0.1:" + std::to_string(first.port) +
                               ";5.12.34.57.1.1=127.0.0.1:" + std::to_string(second.port);
    driver_test::SetHostString(u"ADS", u"Routes", Wide(routes));
    driver_test::SetHostString(u"ADS", u"Local Net ID", u"127.0.0.1.1.1");
    std::filesystem::create_symlink(NX_ADSDRV_MODULE, folder.Os("adsdrv_u.dll"));
    std::filesystem::create_symlink(NX_ADSWRAP, folder.Os("adswrap.edl"));
    host = std::make_unique<driver_test::DriverHost>(folder.Wide("adsdrv_u.dll").c_str());
    channel = &host->AddChannel(u"Channel1");
    ticking = std::make_unique<driver_test::RunningTick>(host->Tick());
  }
  // The driver stops while the tick runs (its device threads pause on it), and the tick stops
  // before the host that owns it goes.
  ~AdsRig() override {
    if (host->IsStarted()) host->Stop();
    ticking.reset();
    host.reset();
  }

  driver_test::FakeDevice& AddDevice(const WCHAR* name, const WCHAR* netId, const WCHAR* model = kTwinCatPlc) {
    driver_test::FakeDevice& device = channel->AddDevice(name, model, static_cast<int>(devices.size()) + 1);
    device.SetStringId(netId);
    device.requestTimeoutMs = 2000;
    devices.push_back(&device);
    return device;
  }

  void Start() {
    ASSERT_TRUE(host->Start());
    host->StartChannel(*channel);
  }

  // A tag read every `scanMs` from now on.
  driver_test::FakeTag& Scan(driver_test::FakeDevice& device, const std::u16string& address,
                             DATATYPE type = DATATYPE_WORD, DWORD scanMs = 50) {
    names.push_back(Wide("T" + std::to_string(names.size())));
    driver_test::FakeTag& tag = device.AddTag(names.back().c_str(), address.c_str(), type, scanMs);
    EXPECT_TRUE(host->AddTag(tag));
    host->StartScan(tag);
    return tag;
  }

  // Runs `step` with the tick held still, so that the tags it starts fall due together.
  template <typename Step>
  void WithTickHeld(Step step) {
    ticking.reset();
    step();
    ticking = std::make_unique<driver_test::RunningTick>(host->Tick());
  }

  // Lines logged that hold `text`.
  std::size_t Logged(std::u16string_view text) const {
    return host->Log().CountIf(
        [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; });
  }

  static bool GoodReportOf(const driver_test::FakeTag& tag, double value) {
    return tag.reports.WaitFor([&](const driver_test::TagReport& r) { return r.good && r.number == value; });
  }

  Controller first{kFirst};
  Controller second{kSecond};
  TempFolder folder;
  std::unique_ptr<driver_test::DriverHost> host;
  driver_test::FakeChannel* channel = nullptr;
  std::vector<driver_test::FakeDevice*> devices;
  std::vector<std::u16string> names;
  std::unique_ptr<driver_test::RunningTick> ticking;
};

}  // namespace nx::adsdrv::rig

// A driver's receive path fuzzed through the driver test host, so that a driver's target is
// a set-up function and two lines. The module is loaded with its fake-port export, the
// target's set-up adds its channel, devices and tags, and each input is played as a run of
// commands (fuzz_script.h), each a head byte (the command in its top two bits, a count in the
// others) and its bytes:
//   0: the next `count` bytes arrive on the port at once, as one read would bring them;
//   1: the tick moves on by `tickStepMs` x `count` (time-outs, quiet lines, retries);
//   2: the target's own action with `count` (a write queued, a tag rescanned), when it has one;
//   3: the last frame the driver sent comes back, cut to `count` bytes (an echo, a stale
//      answer).
// Whatever arrives, the driver must neither crash nor read out of bounds; the rig checks
// nothing else. What the host records is dropped as it grows, so that memory stays flat over
// millions of inputs.
//
//   nx::sim::ReceivePathRig& Rig() {
//     static auto* const rig = new nx::sim::ReceivePathRig({.module = u"drv_x_fakeport_u.dll",
//                                                           .portFactoryExport = "XSetPortFactory"}, SetUp);
//     return *rig;
//   }
//   extern "C" int LLVMFuzzerInitialize(int*, char***) { Rig(); return 0; }
//   extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) { Rig().Play(d, n); return 0; }
//
// Header only: fuzz builds have the test host but not the simulator library.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "tests/sim/fuzz_script.h"

namespace nx::sim {

class ReceivePathRig {
 public:
  struct Options {
    const WCHAR* module = nullptr;
    const char* portFactoryExport = nullptr;
    DWORD tickStepMs = 5;
    int slot = 0;       // the driver slot whose port is fuzzed
    DWORD passMs = 10;  // the tick of each pass while the port is opened
    int passesToOpenThePort = 500;
  };
  // Adds the channels, devices and tags (through AddTag) and starts the channels; false when
  // the driver refused.
  using SetUp = std::function<bool(ReceivePathRig& rig)>;
  using Action = std::function<void(ReceivePathRig& rig, unsigned count)>;

  // Loads and starts the module and sets it up; traps when it cannot, since no input could
  // then reach the driver.
  ReceivePathRig(const Options& options, const SetUp& setUp, Action action = {})
      : m_options(options), m_action(std::move(action)) {
    m_host = std::make_unique<driver_test::DriverHost>(options.module, options.portFactoryExport);
    if (!m_host->Start() || !setUp(*this)) __builtin_trap();
    for (int pass = 0; pass < options.passesToOpenThePort && m_port == nullptr; ++pass) {
      m_host->Advance(options.passMs);
      m_port = m_host->Ports().PortOfSlot(options.slot);
    }
    if (m_port == nullptr) __builtin_trap();
  }

  driver_test::DriverHost& Host() { return *m_host; }
  driver_test::FakePort& Port() { return *m_port; }

  // A tag of `device`, added to the driver and (when `scanned`) scanned; its records and its
  // device's are trimmed with the host's.
  driver_test::FakeTag& AddTag(driver_test::FakeDevice& device, const WCHAR* address, DATATYPE type, bool scanned,
                               DWORD scanRateMs = 10) {
    driver_test::FakeTag& tag = device.AddTag(address, address, type, scanRateMs);
    m_host->AddTag(tag);
    if (scanned) m_host->StartScan(tag);
    m_tags.push_back(&tag);
    if (std::find(m_devices.begin(), m_devices.end(), &device) == m_devices.end()) m_devices.push_back(&device);
    return tag;
  }
  // A channel whose records are trimmed with the host's.
  driver_test::FakeChannel& AddChannel(const WCHAR* name) {
    driver_test::FakeChannel& channel = m_host->AddChannel(name);
    m_channels.push_back(&channel);
    return channel;
  }

  void Play(const std::uint8_t* data, std::size_t size) {
    Trim();
    PlayFuzzScript(
        data, size,
        [this](std::span<const std::uint8_t> bytes) {
          m_port->Deliver(driver_test::Bytes(bytes.begin(), bytes.end()));
        },
        [this](unsigned count) { m_host->Tick().Advance(static_cast<DWORD>(count) * m_options.tickStepMs); },
        [this](unsigned count) {
          if (m_action) m_action(*this, count);
        },
        [this](unsigned count) { m_port->Deliver(LastSent(count)); });
  }

 private:
  static constexpr std::size_t kEventsKept = 64;

  template <typename Event>
  static void Trim(driver_test::Recorder<Event>& recorder) {
    if (recorder.Count() > kEventsKept) recorder.Clear();
  }
  void Trim() {
    Trim(m_port->sent);
    Trim(m_port->rts);
    Trim(m_host->Ports().sent);
    Trim(m_host->Log());
    for (driver_test::FakeChannel* channel : m_channels) {
      Trim(channel->blockReads);
      Trim(channel->tagWrites);
    }
    for (driver_test::FakeDevice* device : m_devices) Trim(device->errorStates);
    for (driver_test::FakeTag* tag : m_tags) {
      Trim(tag->reports);
      Trim(tag->writes);
    }
  }
  driver_test::Bytes LastSent(std::size_t count) const {
    const auto frames = m_port->sent.Events();
    if (frames.empty()) return {};
    driver_test::Bytes bytes = frames.back().bytes;
    if (bytes.size() > count) bytes.resize(count);
    return bytes;
  }

  const Options m_options;
  const Action m_action;
  driver_test::TestRegistry m_registry;
  std::unique_ptr<driver_test::DriverHost> m_host;
  driver_test::FakePort* m_port = nullptr;
  std::vector<driver_test::FakeChannel*> m_channels;
  std::vector<driver_test::FakeDevice*> m_devices;
  std::vector<driver_test::FakeTag*> m_tags;
};

}  // namespace nx::sim

// A driver's receive path fuzzed through the driver test host, so that a driver's target is
// a set-up function and two lines. The module is loaded with its fake-port export, the
// target's set-up adds its channel, devices and tags, and each input is played as a run of
// commands (fuzz_script.h), each a head byte (the command in its top two bits, a count in the
// others) and its bytes:
//   0: the next `count` bytes arrive on the port at once, as one read would bring them;
//   1: the tick moves on by `tickStepMs` x `count` (time-outs, quiet lines, retries);
//   2: the target's own action with `count` (a write queued through QueueWrite, a tag
//      rescanned), when it has one;
//   3: the last frame the driver sent since the input before ended comes back, cut to
//      `count` bytes (an echo, a stale answer).
// Whatever arrives, the driver must neither crash nor read out of bounds; the rig checks
// nothing else. What the host recorded is dropped at the end of each input and the writes in
// flight are bounded, so that memory and the time an input takes stay flat over millions of
// inputs, and an input frees what it recorded: libFuzzer looks for leaks (a costly scan of the
// whole heap) after every input that allocated more than it freed.
//
//   NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_x_fakeport_u.dll",
//                                                                .portFactoryExport = "XSetPortFactory"}),
//                               SetUp, Action)
//
// Header only: fuzz builds have the test host but not the simulator library.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "tests/sim/fuzz_input_limit.h"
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
    // The longest input libFuzzer makes (its -max_len) unless its command line says: 0 leaves
    // its own (4 KiB at most). A driver that takes its line a byte at a time spends on a 4 KiB
    // input what a dozen short ones cost, and the driver's state goes on from one input to
    // the next anyway.
    std::size_t longestInput = 0;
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
  // The devices of the tags AddTag added.
  const std::vector<driver_test::FakeDevice*>& Devices() const { return m_devices; }

  // A tag of `device`, added to the driver and (when `scanned`) scanned; its records and its
  // device's are dropped with the host's.
  driver_test::FakeTag& AddTag(driver_test::FakeDevice& device, const WCHAR* address, DATATYPE type, bool scanned,
                               DWORD scanRateMs = 10, int readWrite = 1) {
    driver_test::FakeTag& tag = device.AddTag(address, address, type, scanRateMs);
    tag.readWrite = readWrite;
    m_host->AddTag(tag);
    if (scanned) m_host->StartScan(tag);
    m_tags.push_back(&tag);
    if (std::find(m_devices.begin(), m_devices.end(), &device) == m_devices.end()) m_devices.push_back(&device);
    return tag;
  }
  // Queues a write of `value` with `tag` (a tag of AddTag), unless kWritesInFlight writes the
  // rig queued are still unanswered. Inputs queue writes far faster than a line that seldom
  // answers completes them: a queue that only grew would slow every later input down.
  void QueueWrite(driver_test::FakeTag& tag, WORD value) {
    std::size_t answered = m_writesAnswered;
    for (driver_test::FakeTag* each : m_tags) answered += each->writes.Count();
    if (m_writesQueued - answered >= kWritesInFlight) return;
    if (m_host->WriteWord(tag, value, 1)) ++m_writesQueued;
  }
  // A channel whose records are dropped with the host's.
  driver_test::FakeChannel& AddChannel(const WCHAR* name) {
    driver_test::FakeChannel& channel = m_host->AddChannel(name);
    m_channels.push_back(&channel);
    return channel;
  }

  void Play(const std::uint8_t* data, std::size_t size) {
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
    Forget();
  }

 private:
  static constexpr std::size_t kWritesInFlight = 8;

  // Drops what the host recorded.
  void Forget() {
    m_port->sent.Clear();
    m_port->rts.Clear();
    m_host->Ports().sent.Clear();
    m_host->Log().Clear();
    for (driver_test::FakeChannel* channel : m_channels) {
      channel->blockReads.Clear();
      channel->tagWrites.Clear();
    }
    for (driver_test::FakeDevice* device : m_devices) device->errorStates.Clear();
    for (driver_test::FakeTag* tag : m_tags) {
      tag->reports.Clear();
      m_writesAnswered += tag->writes.Clear();
    }
  }
  driver_test::Bytes LastSent(std::size_t count) const {
    std::optional<driver_test::SentFrame> frame = m_port->sent.Last();
    if (!frame) return {};
    driver_test::Bytes bytes = std::move(frame->bytes);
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
  std::size_t m_writesQueued = 0;
  std::size_t m_writesAnswered = 0;  // besides those the tags' recorders hold
};

// The prelude of a target whose inputs are only the line's play.
inline std::size_t NoPrelude(ReceivePathRig&, std::span<const std::uint8_t>) { return 0; }

}  // namespace nx::sim

// The target's entry points on one rig, made at libFuzzer's initialisation with the options,
// the set-up and the action (which may be `{}`).
#define NX_RECEIVE_PATH_FUZZ_TARGET(options, setUp, action) \
  NX_RECEIVE_PATH_FUZZ_TARGET_WITH_PRELUDE(options, setUp, action, nx::sim::NoPrelude)

// The same for inputs that begin with a part the target takes first: `prelude(rig, input)`
// returns how many of the input's bytes it took; the rest is played.
#define NX_RECEIVE_PATH_FUZZ_TARGET_WITH_PRELUDE(options, setUp, action, prelude)     \
  namespace {                                                                         \
  nx::sim::ReceivePathRig& FuzzRig() {                                                \
    static auto* const rig = new nx::sim::ReceivePathRig(options, setUp, action);     \
    return *rig;                                                                      \
  }                                                                                   \
  }                                                                                   \
  extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {                      \
    nx::sim::LimitInputLength((options).longestInput, *argc, *argv);                  \
    FuzzRig();                                                                        \
    return 0;                                                                         \
  }                                                                                   \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    const std::size_t taken = std::min(size, prelude(FuzzRig(), {data, size}));       \
    FuzzRig().Play(data + taken, size - taken);                                       \
    return 0;                                                                         \
  }

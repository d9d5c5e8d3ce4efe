// The receive path of a serial driver as a port drives it, for fuzz targets: the driver module
// with the framework's fake port in the driver test host, while the input plays the line. The
// input is a run of commands, each a head byte (the command in its top two bits, a count in
// the others) and its bytes:
//   0: the next `count` bytes arrive on the port, at once, as one read would bring them;
//   1: the tick moves on by 5 x `count` ms (time-outs, the quiet line, retries);
//   2: a write of `count` is queued;
//   3: the last frame the driver sent comes back, cut to `count` bytes (an echo or a stale
//      answer).
// Whatever arrives, the driver must neither crash nor read out of bounds; the host checks
// nothing else.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/bytes/byte_reader.h"

namespace nx::kit::fuzz {

inline constexpr DWORD kScanRateMs = 10;
inline constexpr DWORD kTickStepMs = 5;
inline constexpr int kPassesToOpenThePort = 500;
// What the host records is dropped once it passes this many events, so that memory stays
// flat over millions of inputs.
inline constexpr std::size_t kEventsKept = 64;

struct SerialRig {
  nx::driver_test::TestRegistry registry;
  std::unique_ptr<nx::driver_test::DriverHost> host;
  nx::driver_test::FakeChannel* channel = nullptr;
  nx::driver_test::FakePort* port = nullptr;
  nx::driver_test::FakeTag* written = nullptr;  // the tag command 2 writes
  std::vector<nx::driver_test::FakeTag*> tags;
};

inline nx::driver_test::FakeTag& AddTag(SerialRig& rig, nx::driver_test::FakeDevice& device, const WCHAR* address,
                                        DATATYPE type, bool scanned) {
  nx::driver_test::FakeTag& tag = device.AddTag(address, address, type, kScanRateMs);
  rig.host->AddTag(tag);
  if (scanned) rig.host->StartScan(tag);
  rig.tags.push_back(&tag);
  return tag;
}

struct TagSpec {
  const WCHAR* address;
  DATATYPE type;
};

// What a driver's rig reads and writes: units 1 and 2 of one model on one channel (a 50 ms
// time-out, two attempts), scanned tags of each, and the tag that command 2 writes (unit 1).
struct RigPlan {
  const WCHAR* module;        // the driver with the fake-port export
  const char* factoryExport;  // that export
  const WCHAR* model;
  std::initializer_list<TagSpec> first;
  std::initializer_list<TagSpec> second;
  TagSpec written;
};

// The rig once the driver has opened its port, or nothing when it never does.
inline SerialRig* MakeRig(const RigPlan& plan) {
  auto rig = std::make_unique<SerialRig>();
  rig->host = std::make_unique<nx::driver_test::DriverHost>(plan.module, plan.factoryExport);
  if (!rig->host->Start()) return nullptr;
  nx::driver_test::FakeChannel& channel = rig->host->AddChannel(u"Channel1");
  rig->channel = &channel;
  auto& first = channel.AddDevice(u"Device1", plan.model, 1);
  auto& second = channel.AddDevice(u"Device2", plan.model, 2);
  for (auto* device : {&first, &second}) {
    device->requestTimeoutMs = 50;
    device->attempts = 2;
  }
  rig->host->StartChannel(channel);
  for (const TagSpec& tag : plan.first) AddTag(*rig, first, tag.address, tag.type, true);
  for (const TagSpec& tag : plan.second) AddTag(*rig, second, tag.address, tag.type, true);
  rig->written = &AddTag(*rig, first, plan.written.address, plan.written.type, false);
  for (int pass = 0; pass < kPassesToOpenThePort && rig->port == nullptr; ++pass) {
    rig->host->Advance(kScanRateMs);
    rig->port = rig->host->Ports().PortOfSlot(0);
  }
  return rig->port != nullptr ? rig.release() : nullptr;
}

template <typename Event>
void Trim(nx::driver_test::Recorder<Event>& recorder) {
  if (recorder.Count() > kEventsKept) recorder.Clear();
}

inline void TrimRecords(SerialRig& rig) {
  Trim(rig.port->sent);
  Trim(rig.host->Ports().sent);
  Trim(rig.host->Log());
  Trim(rig.channel->blockReads);
  Trim(rig.channel->tagWrites);
  for (nx::driver_test::FakeTag* tag : rig.tags) {
    Trim(tag->reports);
    Trim(tag->writes);
  }
}

inline std::vector<BYTE> LastSent(const nx::driver_test::FakePort& port, std::size_t count) {
  const auto frames = port.sent.Events();
  if (frames.empty()) return {};
  std::vector<BYTE> bytes = frames.back().bytes;
  if (bytes.size() > count) bytes.resize(count);
  return bytes;
}

inline void PlayLine(SerialRig& rig, const std::uint8_t* data, std::size_t size) {
  TrimRecords(rig);
  nx::bytes::ByteReader input(data, size);
  std::uint8_t head;
  while (input.u8(head)) {
    const std::size_t count = head & 0x3Fu;
    switch (head >> 6) {
      case 0: {
        std::vector<BYTE> bytes(std::min(count, input.remaining()));
        for (BYTE& byte : bytes) input.u8(byte);
        rig.port->Deliver(bytes);
        break;
      }
      case 1:
        rig.host->Tick().Advance(static_cast<DWORD>(count) * kTickStepMs);
        break;
      case 2:
        rig.host->WriteWord(*rig.written, static_cast<WORD>(count & 1), 1);
        break;
      default:
        rig.port->Deliver(LastSent(*rig.port, count));
        break;
    }
  }
}

}  // namespace nx::kit::fuzz

// The fuzz target's entry points over the rig `plan` makes (once, before the first input).
#define NX_SERIAL_DRIVER_FUZZ_TARGET(plan)                                            \
  namespace {                                                                         \
  nx::kit::fuzz::SerialRig& TheRig() {                                                \
    static nx::kit::fuzz::SerialRig* const rig = nx::kit::fuzz::MakeRig(plan);        \
    if (rig == nullptr) __builtin_trap();                                             \
    return *rig;                                                                      \
  }                                                                                   \
  }                                                                                   \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                                \
    TheRig();                                                                         \
    return 0;                                                                         \
  }                                                                                   \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    nx::kit::fuzz::PlayLine(TheRig(), data, size);                                    \
    return 0;                                                                         \
  }

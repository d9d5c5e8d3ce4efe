// The serial driver's receive path as a port drives it: the driver module in the driver test
// host, with the framework's fake port, reading blocks, coils, an array and a string from two
// units while the input plays the line. The input is a run of commands, each a head byte
// (the command in its top two bits, a count in the others) and its bytes:
//   0: the next `count` bytes arrive on the port, at once, as one read would bring them;
//   1: the tick moves on by 5 x `count` ms (time-outs, the quiet line, retries);
//   2: a write of `count` is queued;
//   3: the last frame the driver sent comes back, cut to `count` bytes (an echo or a stale
//      answer).
// Whatever arrives, the driver must neither crash nor read out of bounds; the host checks
// nothing else.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/bytes/byte_reader.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakePort;
using nx::driver_test::FakeTag;

constexpr DWORD kScanRateMs = 10;
constexpr DWORD kTickStepMs = 5;
constexpr int kPassesToOpenThePort = 500;

// What the host records is dropped once it passes this many events, so that memory stays
// flat over millions of inputs.
constexpr std::size_t kEventsKept = 64;

struct Rig {
  nx::driver_test::TestRegistry registry;
  std::unique_ptr<DriverHost> host;
  FakeChannel* channel = nullptr;
  FakePort* port = nullptr;
  FakeTag* written = nullptr;
  std::vector<FakeTag*> tags;
};

template <typename Event>
void Trim(nx::driver_test::Recorder<Event>& recorder) {
  if (recorder.Count() > kEventsKept) recorder.Clear();
}

void TrimRecords(Rig& rig) {
  Trim(rig.port->sent);
  Trim(rig.host->Ports().sent);
  Trim(rig.host->Log());
  Trim(rig.channel->blockReads);
  Trim(rig.channel->tagWrites);
  for (FakeTag* tag : rig.tags) {
    Trim(tag->reports);
    Trim(tag->writes);
  }
}

FakeTag& AddTag(Rig& rig, nx::driver_test::FakeDevice& device, const WCHAR* address, DATATYPE type, bool scanned) {
  FakeTag& tag = device.AddTag(address, address, type, kScanRateMs);
  rig.host->AddTag(tag);
  if (scanned) rig.host->StartScan(tag);
  rig.tags.push_back(&tag);
  return tag;
}

Rig* MakeRig() {
  auto rig = std::make_unique<Rig>();
  rig->host = std::make_unique<DriverHost>(u"drv_modbus_rtu_fakeport_u.dll", "ModbusRtuSetPortFactory");
  if (!rig->host->Start()) return nullptr;
  FakeChannel& channel = rig->host->AddChannel(u"Channel1");
  rig->channel = &channel;
  auto& first = channel.AddDevice(u"Device1", u"Modbus", 1);
  auto& second = channel.AddDevice(u"Device2", u"Modbus", 2);
  for (auto* device : {&first, &second}) {
    device->requestTimeoutMs = 50;
    device->attempts = 2;
  }
  rig->host->StartChannel(channel);
  AddTag(*rig, first, u"400001", DATATYPE_WORD, true);
  AddTag(*rig, first, u"400010", DATATYPE_FLOAT, true);
  AddTag(*rig, first, u"000001", DATATYPE_BOOLEAN, true);
  AddTag(*rig, first, u"000017#8", DATATYPE_WORD, true);
  AddTag(*rig, first, u"400020 [4]", DATATYPE_FLOAT_ARRAY, true);
  AddTag(*rig, first, u"400040.10H", DATATYPE_STRING, true);
  AddTag(*rig, second, u"300001", DATATYPE_DOUBLE, true);
  rig->written = &AddTag(*rig, first, u"400060.3", DATATYPE_BOOLEAN, false);
  for (int pass = 0; pass < kPassesToOpenThePort && rig->port == nullptr; ++pass) {
    rig->host->Advance(kScanRateMs);
    rig->port = rig->host->Ports().PortOfSlot(0);
  }
  return rig->port != nullptr ? rig.release() : nullptr;
}

Rig& TheRig() {
  static Rig* const rig = MakeRig();
  if (rig == nullptr) __builtin_trap();
  return *rig;
}

std::vector<BYTE> LastSent(const FakePort& port, std::size_t count) {
  const auto frames = port.sent.Events();
  if (frames.empty()) return {};
  std::vector<BYTE> bytes = frames.back().bytes;
  if (bytes.size() > count) bytes.resize(count);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheRig();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Rig& rig = TheRig();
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
  return 0;
}

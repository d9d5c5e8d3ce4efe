// Tag reads per second by the driver module as it ships against libmodbus's TCP server on
// loopback, with 1 and 64 devices on one channel (each device a server of its own): each device
// reads ten holding registers that lie in ten blocks of their own (block size 1); with the CPU
// each read takes. Beside it, in the same run, libmodbus's own client reads one server, one
// register after the other. Rates are on the real clock; the servers run in this process.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/test_host/device_settings_xml.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tag_read_bench.h"
#include "platform/text/utf.h"
#include "tests/peers/libmodbus_tcp_server.h"

// Last: libmodbus defines TRUE and FALSE as macros.
#include "tests/peers/libmodbus_client_bench.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;

constexpr int kTagsPerDevice = 10;
constexpr int kClientRunMs = 3000;
constexpr const char* kLoopback = "127.0.0.1";

std::u16string Number(int value) { return nx::text::Utf8ToUtf16(std::to_string(value)); }

std::unique_ptr<nx::modbus::test::LibmodbusTcpServer> Server() {
  return std::make_unique<nx::modbus::test::LibmodbusTcpServer>(kLoopback, 0, [](modbus_mapping_t& map) {
    for (int i = 0; i < kTagsPerDevice; ++i) map.tab_registers[i] = static_cast<std::uint16_t>(100 + i);
  });
}

// The device's port, registers read one at a time.
std::u16string SettingsXml(std::uint16_t port) {
  return u"<CustomDeviceProperties><TCPIPPort>" + Number(port) +
         u"</TCPIPPort><FirstWordLow>false</FirstWordLow><ZeroBased>true</ZeroBased>"
         u"<HoldingRegMaskWrites>false</HoldingRegMaskWrites></CustomDeviceProperties>"
         u"<BlockSizes><Holding>1</Holding></BlockSizes>";
}

void BM_TagReadsThroughTheDriver(benchmark::State& state) {
  const auto devices = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<nx::modbus::test::LibmodbusTcpServer>> servers;
  for (int d = 0; d < devices; ++d) servers.push_back(Server());
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) {
    state.SkipWithError("the driver did not load");
    return;
  }
  auto& channel = host.AddChannel(u"Channel1");
  std::vector<FakeTag*> tags;
  for (int d = 0; d < devices; ++d) {
    auto& device = channel.AddDevice((u"HC" + Number(d)).c_str(), u"HC900", d);
    device.SetStringId(u"127.0.0.1");
    device.requestTimeoutMs = 1000;
    if (!servers[static_cast<std::size_t>(d)]->Listening() ||
        !nx::driver_test::LoadDeviceSettings(device, SettingsXml(servers[static_cast<std::size_t>(d)]->Port()))) {
      state.SkipWithError("no server, or the device's settings were refused");
      return;
    }
    for (int t = 0; t < kTagsPerDevice; ++t) {
      const std::u16string address = u"4" + Number(100001 + t).substr(1);
      tags.push_back(&device.AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, 10));
    }
  }
  host.StartChannel(channel);
  host.ScanTags(tags);
  nx::driver_test::MeasureTagReads(state, host, tags, 1000);
  host.StopChannel(channel);
  host.Stop();
}

// libmodbus's reads of one register, one after the other, over a run of kClientRunMs.
void BM_LibmodbusClientReads(benchmark::State& state) {
  const auto server = Server();
  if (!server->Listening()) {
    state.SkipWithError("no server");
    return;
  }
  nx::modbus::test::MeasureLibmodbusClientReads(state, kLoopback, server->Port(), 1, kTagsPerDevice, "tag_reads_per_s",
                                                kClientRunMs);
}

BENCHMARK(BM_TagReadsThroughTheDriver)
    ->ArgName("devices")
    ->Arg(1)
    ->Arg(64)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibmodbusClientReads)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

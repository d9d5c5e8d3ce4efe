// Block reads per second by the driver module as it ships against libmodbus's TCP server on
// loopback: one device reads a block of ten holding registers (ten Word tags), with the CPU each
// read takes. Beside it, in the same run, libmodbus's own client reads the same ten registers,
// one read after the other. Rates are on the real clock; the server runs in this process.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/tables/record_fields.h"
#include "common/values/datatype.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tag_read_bench.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"
#include "tests/peers/libmodbus_tcp_server.h"

// Last: libmodbus defines TRUE and FALSE as macros.
#include "tests/peers/libmodbus_client_bench.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;
using nx::tables::records::Write;

constexpr int kTagsPerBlock = 10;
constexpr const char* kLoopback = "127.0.0.1";

std::u16string Number(int value) { return nx::text::Utf8ToUtf16(std::to_string(value)); }

std::unique_ptr<nx::modbus::test::LibmodbusTcpServer> Server() {
  return std::make_unique<nx::modbus::test::LibmodbusTcpServer>(kLoopback, 0, [](modbus_mapping_t& map) {
    for (int i = 0; i < kTagsPerBlock; ++i) map.tab_registers[i] = static_cast<std::uint16_t>(100 + i);
  });
}

// The device's record: block sizes of 32, the 1x32 format, the server's port.
void LoadSettings(CCustomProp* prop, std::uint16_t port) {
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, 0);
  for (int block = 0; block < 4; ++block) Write<std::int32_t>(&file, 32);
  Write<BYTE>(&file, 1);
  Write<std::int32_t>(&file, port);
  file.SeekToBegin();
  prop->Load(&file);
}

void BM_BlockReadsThroughTheDriver(benchmark::State& state) {
  const auto server = Server();
  DriverHost host(DRIVER_MODULE);
  if (!server->Listening() || !host.Start()) {
    state.SkipWithError("no server, or the driver did not load");
    return;
  }
  auto& channel = host.AddChannel(u"Channel1");
  auto& device = channel.AddDevice(u"Recorder", u"SV100", 0);
  device.SetStringId(u"127.0.0.1.0");
  device.requestTimeoutMs = 1000;
  LoadSettings(device.CustomProp(), server->Port());
  std::vector<FakeTag*> tags;
  for (int t = 0; t < kTagsPerBlock; ++t) {
    const std::u16string address = u"4" + Number(100001 + t).substr(1);
    tags.push_back(&device.AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, 10));
  }
  host.StartChannel(channel);
  host.ScanTags(tags);
  nx::driver_test::MeasureTagReads(state, host, tags, 1000);
  state.counters["block_reads_per_s"] = state.counters["tag_reads_per_s"] / kTagsPerBlock;
  host.StopChannel(channel);
  host.Stop();
}

void BM_LibmodbusClientBlockReads(benchmark::State& state) {
  const auto server = Server();
  if (!server->Listening()) {
    state.SkipWithError("no server");
    return;
  }
  nx::modbus::test::MeasureLibmodbusClientReads(state, kLoopback, server->Port(), kTagsPerBlock, 1,
                                                "block_reads_per_s");
}

BENCHMARK(BM_BlockReadsThroughTheDriver)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibmodbusClientBlockReads)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

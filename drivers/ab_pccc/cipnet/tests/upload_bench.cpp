// The upload of a controller project of 50,000 symbols (one DINT each, one program) from the
// Logix simulator over loopback, through a connection, then the parse of its symbol records
// alone, beside the npm st-ethernet-ip client's tag-list read of the same controller in the
// same run. Real time: the figures are the wall-clock of each read. The client's benchmark is
// skipped where Node.js or st-ethernet-ip is missing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/tests/connection_test_host.h"
#include "drivers/ab_pccc/cipnet/tests/sample_project.h"
#include "drivers/ab_pccc/cipnet/transport/logix_socket.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"
#include "drivers/protocols/enip/encapsulation.h"
#include "platform/bytes/byte_writer.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"

namespace {

using namespace nx;
using namespace nx::cipnet;

constexpr std::uint16_t kSymbols = 50000;

void FillController(sim::LogixSimulator& controller) {
  controller.SetDints("Counter", {42});
  sim::LogixProject& project = controller.Project();
  project.SetPageRecords(1000);
  for (std::uint16_t i = 1; i <= kSymbols; ++i) {
    project.AddSymbol(i, {"Tag" + std::to_string(i), 0xC4, {}, 0x100000u + 4u * i, 0});
  }
}

std::string AddressText(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

void BM_DriverUpload(benchmark::State& state) {
  sim::LogixSimulator controller;
  FillController(controller);
  sim::Simulator simulator{controller};
  sim::TcpServer server{simulator, sim::TestLoopbackAddress()};
  std::size_t symbols = 0;
  for (auto _ : state) {
    RecordingHost host;
    CVALSock socket(host, UploadingSettings(server.Endpoint()));
    // A read of Counter opens the connection, which uploads first.
    const auto read = std::make_shared<MessageRequest>(
        std::vector<std::uint8_t>{0x4C, 0x05, 0x91, 0x07, 'C', 'o', 'u', 'n', 't', 'e', 'r', 0x00, 0x01, 0x00});
    while (!socket.ProcessRequest(read, 2000, 1)) {
    }
    if (!host.WaitForUploads(1, std::chrono::minutes(5))) state.SkipWithError("the upload did not end");
    const std::unique_ptr<UploadState> project = host.TakeProject();
    symbols = project ? project->controller.symbols.size() : 0;
  }
  state.counters["symbols"] = static_cast<double>(symbols);
}

void BM_ParseSymbolRecords(benchmark::State& state) {
  std::vector<std::uint8_t> records;
  bytes::ByteWriter writer(records);
  for (std::uint32_t i = 1; i <= kSymbols; ++i) {
    const std::string name = "Tag" + std::to_string(i);
    writer.u32le(i);
    writer.u16le(0xC4);
    writer.u16le(0);
    for (int d = 0; d < 3; ++d) writer.u32le(0);
    writer.u16le(static_cast<std::uint16_t>(name.size()));
    writer.bytes(name.data(), name.size());
  }
  for (auto _ : state) {
    UploadState upload;
    benchmark::DoNotOptimize(ParseSymbolRecords(upload, records));
  }
}

void BM_StEthernetIpTagList(benchmark::State& state) {
  if (std::string(NX_NODE_PROGRAM).empty() ||
      !std::filesystem::exists(std::string(NX_ST_ETHERNET_IP_DIR) + "/node_modules/st-ethernet-ip")) {
    state.SkipWithError("no Node.js or st-ethernet-ip");
    return;
  }
  sim::LogixSimulator controller;
  FillController(controller);
  sim::Simulator simulator{controller};
  sim::TcpServer server{simulator, sim::TestLoopbackAddress(), enip::kEnipTcpPort};
  const std::string command = std::string(NX_NODE_PROGRAM) + " " + NX_ST_ETHERNET_IP_DIR + "/tag_list.js " +
                              AddressText(server.Endpoint().address) + " > /dev/null";
  for (auto _ : state) {
    if (test::RunCommand(command).status != 0) state.SkipWithError("st-ethernet-ip's read failed");
  }
}

BENCHMARK(BM_DriverUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ParseSymbolRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StEthernetIpTagList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// ReadProperty round trips a second from a device client to a device of @bacnet-js/client
// (tests/bacnet_js_device) on real sockets, beside that library's own client reading the same
// property from the same device in the same run, and their ratio. Real time: the figure is a
// rate of exchanges with another process.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include "drivers/bacnet/drv_bacnet_ip/device_client.h"
#include "drivers/bacnet/drv_bacnet_ip/tests/bacnet_js_device.h"

namespace {

using namespace nx::bacnet;

constexpr std::uint32_t kDeviceIp = 0x7F000002;  // 127.0.0.2
constexpr std::uint32_t kInstance = 5;
constexpr std::uint32_t kNodeIp = 0x7F000003;  // 127.0.0.3
constexpr int kLibraryReads = 2000;

// A UDP port free on the device's address (its next one is the library client's).
std::uint16_t FreeUdpPort() {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(kDeviceIp);
  socklen_t length = sizeof address;
  std::uint16_t port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(s);
  return port;
}

struct QuietEvents final : ClientEvents {
  bool read = false;
  void Log(UINT) override {}
  void LogRefusal(Refusal, std::uint8_t) override {}
  bool ErrorState() override { return false; }
  void SetErrorState(bool) override {}
  bool AcceptNotification(const CovNotification&) override { return false; }
  void OnNotification(const CovNotification&) override {}
  bool OnResult(TransactionPhase, ConfirmedRequest& request) override {
    const auto* answer = std::get_if<ReadPropertyRequest>(&request);
    read = answer != nullptr && answer->value.has_value();
    return read;
  }
  void OnCompleted(TransactionPhase, bool) override {}
};

void BM_ReadPropertyRoundTrips(benchmark::State& state) {
  if (!BacnetJsDevice::Installed()) {
    state.SkipWithError("no Node.js or @bacnet-js/client (scripts/setup-deps)");
    return;
  }
  const std::uint16_t port = FreeUdpPort();
  BacnetJsDevice device(kDeviceIp, port, kInstance);
  BacnetNode node;
  if (!device.Running() || !node.Open({.network = 1, .ip = kNodeIp, .port = port})) {
    state.SkipWithError("the device or the node did not start");
    return;
  }
  QuietEvents events;
  DeviceClient client(node, events);
  ConnectionSettings settings;
  settings.instance = kInstance;
  settings.deviceIp = kDeviceIp;
  settings.port = port;
  settings.timing = {3, 1000};
  client.RefreshSettings(settings);
  if (!client.Connected()) {
    state.SkipWithError("the device did not answer the capability reads");
    return;
  }
  ReadPropertyRequest read;
  read.object = {2, 1};
  read.property = 85;
  std::int64_t failed = 0;
  for (auto _ : state) {
    events.read = false;
    client.BeginRequest(read, ExpectedReply::ComplexAck, TransactionPhase::Read);
    while (client.Busy()) {
      client.Step();
      if (client.Busy()) std::this_thread::yield();
    }
    failed += events.read ? 0 : 1;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["round_trips_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  const double library = device.ClientRoundTripsPerSecond(kLibraryReads);
  state.counters["library_round_trips_per_s"] = library;
  state.counters["ratio_to_library"] =
      library > 0 ? benchmark::Counter(static_cast<double>(state.iterations()) / library, benchmark::Counter::kIsRate)
                  : benchmark::Counter(0);
}
BENCHMARK(BM_ReadPropertyRoundTrips)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

// A device client against a device of @bacnet-js/client (tests/bacnet_js_device) on real
// sockets, each beside that library's own client doing the same with the same device in the same
// run, and their ratio: ReadProperty round trips a second; present values of 1,000 analog values
// read a second, 16 to a ReadPropertyMultiple; COV notifications a second from bursts of 250
// after a subscription, with those lost. Real time: the figures are rates of exchanges with
// another process.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "drivers/bacnet/drv_bacnet_ip/device_client.h"
#include "drivers/bacnet/drv_bacnet_ip/tests/bacnet_js_device.h"

namespace {

using namespace nx::bacnet;

constexpr std::uint32_t kDeviceIp = 0x7F000002;  // 127.0.0.2
constexpr std::uint32_t kInstance = 5;
constexpr std::uint32_t kNodeIp = 0x7F000003;  // 127.0.0.3
constexpr int kLibraryReads = 2000;
constexpr int kTags = 1000;
constexpr int kLibraryRounds = 3;
constexpr int kBurst = 250;
constexpr std::uint32_t kProcessId = 1;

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
  int notifications = 0;
  void Log(UINT) override {}
  void LogRefusal(Refusal, std::uint8_t) override {}
  bool ErrorState() override { return false; }
  void SetErrorState(bool) override {}
  bool AcceptNotification(const CovNotification& notification) override { return notification.processId == kProcessId; }
  void OnNotification(const CovNotification&) override { ++notifications; }
  bool OnResult(TransactionPhase, ConfirmedRequest& request) override {
    if (const auto* single = std::get_if<ReadPropertyRequest>(&request)) {
      read = single->value.has_value();
    } else if (const auto* multiple = std::get_if<ReadPropertyMultipleRequest>(&request)) {
      read = !multiple->results.empty() && !multiple->error.Present();
    } else {
      read = true;
    }
    return read;
  }
  void OnCompleted(TransactionPhase, bool) override {}
};

// The device and a client bound to it, or the reason they are not.
struct Session {
  explicit Session(int burst = 1) : port(FreeUdpPort()), device(kDeviceIp, port, kInstance, burst) {
    if (!BacnetJsDevice::Installed()) {
      problem = "no Node.js or @bacnet-js/client (scripts/setup-deps)";
      return;
    }
    if (!device.Running() || !node.Open({.network = 1, .ip = kNodeIp, .port = port})) {
      problem = "the device or the node did not start";
      return;
    }
    ConnectionSettings settings;
    settings.instance = kInstance;
    settings.deviceIp = kDeviceIp;
    settings.port = port;
    settings.timing = {nx::kit::RequestAttempts(3), 1000};
    client.RefreshSettings(settings);
    if (!client.Connected()) problem = "the device did not answer the capability reads";
  }

  // Runs the request to its end; true when it was answered.
  bool Exchange(ConfirmedRequest request, ExpectedReply reply, TransactionPhase phase) {
    events.read = false;
    client.BeginRequest(std::move(request), reply, phase);
    while (client.Busy()) {
      client.Step();
      if (client.Busy()) std::this_thread::yield();
    }
    return events.read;
  }

  std::uint16_t port;
  BacnetJsDevice device;
  BacnetNode node;
  QuietEvents events;
  DeviceClient client{node, events};
  const char* problem = nullptr;
};

void SetRatio(benchmark::State& state, double ours, double library) {
  state.counters["library_per_s"] = library;
  state.counters["ratio_to_library"] =
      library > 0 ? benchmark::Counter(ours / library, benchmark::Counter::kIsRate) : benchmark::Counter(0);
}

void BM_ReadPropertyRoundTrips(benchmark::State& state) {
  Session session;
  if (session.problem != nullptr) return state.SkipWithError(session.problem);
  ReadPropertyRequest read;
  read.object = {2, 1};
  read.property = 85;
  std::int64_t failed = 0;
  for (auto _ : state) {
    failed += session.Exchange(read, ExpectedReply::ComplexAck, TransactionPhase::Read) ? 0 : 1;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["round_trips_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  SetRatio(state, static_cast<double>(state.iterations()), session.device.ClientRoundTripsPerSecond(kLibraryReads));
}
BENCHMARK(BM_ReadPropertyRoundTrips)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// One iteration reads the present values of the 1,000 analog values, 16 to a request.
void BM_ReadPropertyMultipleOf1000Tags(benchmark::State& state) {
  Session session;
  if (session.problem != nullptr) return state.SkipWithError(session.problem);
  std::vector<ReadPropertyMultipleRequest> batches;
  for (std::uint32_t first = 0; first < kTags; first += 16) {
    ReadPropertyMultipleRequest batch;
    for (std::uint32_t i = first; i < std::min<std::uint32_t>(first + 16, kTags); ++i) {
      batch.specifications.push_back({{2, i}, {{85, kNoIndex}}});
    }
    batches.push_back(std::move(batch));
  }
  std::int64_t failed = 0;
  for (auto _ : state) {
    for (const ReadPropertyMultipleRequest& batch : batches) {
      failed += session.Exchange(batch, ExpectedReply::ComplexAck, TransactionPhase::Read) ? 0 : 1;
    }
  }
  const double reads = static_cast<double>(state.iterations()) * kTags;
  state.SetItemsProcessed(static_cast<std::int64_t>(reads));
  state.counters["failed_requests"] = static_cast<double>(failed);
  state.counters["reads_per_s"] = benchmark::Counter(reads, benchmark::Counter::kIsRate);
  SetRatio(state, reads, session.device.ClientMultipleReadsPerSecond(kLibraryRounds));
}
BENCHMARK(BM_ReadPropertyMultipleOf1000Tags)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One iteration subscribes to an analog value and takes the burst of notifications that
// answers it (until all came or none for a second).
void BM_CovNotifications(benchmark::State& state) {
  Session session(kBurst);
  if (session.problem != nullptr) return state.SkipWithError(session.problem);
  SubscribeCovRequest subscribe;
  subscribe.processId = kProcessId;
  subscribe.object = {2, 1};
  std::int64_t lost = 0;
  for (auto _ : state) {
    session.events.notifications = 0;
    session.Exchange(subscribe, ExpectedReply::SimpleAck, TransactionPhase::Subscribe);
    auto last = std::chrono::steady_clock::now();
    int seen = 0;
    while (session.events.notifications < kBurst && std::chrono::steady_clock::now() - last < std::chrono::seconds(1)) {
      session.client.Step();
      if (session.events.notifications != seen) {
        seen = session.events.notifications;
        last = std::chrono::steady_clock::now();
      } else {
        std::this_thread::yield();
      }
    }
    lost += kBurst - session.events.notifications;
  }
  const double notifications = static_cast<double>(state.iterations()) * kBurst - static_cast<double>(lost);
  state.SetItemsProcessed(static_cast<std::int64_t>(notifications));
  state.counters["lost"] = static_cast<double>(lost);
  state.counters["notifications_per_s"] = benchmark::Counter(notifications, benchmark::Counter::kIsRate);
  const BacnetJsDevice::NotificationRate library = session.device.ClientNotificationsPerSecond(kBurst);
  state.counters["library_lost"] = kBurst - library.received;
  SetRatio(state, notifications, library.perSecond);
}
BENCHMARK(BM_CovNotifications)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

// ReadPropertyMultiple replies of 16 present values (16 analog inputs, one Real each) decoded
// per second by the codec, and by the @bacnet-js/client library (tests/bacnet_js) decoding the
// same bytes in the same run, its rate measured inside Node.js without its start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "drivers/protocols/bacnet/services.h"

namespace {

using namespace nx::bacnet;

// Each of the sixteen results takes 16 octets: five for the object identifier, one to open the
// result list, two for property 85, seven for the Real inside its tag 4 pair and one to close the
// list. The whole reply is therefore 256 octets. The values run from 20.25 to 24.0 in quarters,
// which a float holds exactly.
Bytes SixteenValueReply() {
  Bytes data;
  for (std::uint32_t instance = 1; instance <= 16; ++instance) {
    EncodeValue(data, Value::Object(0, instance), 0);
    EncodeOpeningTag(data, 1);
    EncodeValue(data, Value::Enumerated(85), 2);
    EncodeEnclosedValue(data, Value::Real(20.0f + static_cast<float>(instance) / 4), 4);
    EncodeClosingTag(data, 1);
  }
  return data;
}

void BM_CodecDecodesRpmReply(benchmark::State& state) {
  const Bytes reply = SixteenValueReply();
  for (auto _ : state) {
    ConfirmedRequest request = ReadPropertyMultipleRequest{};
    DecodeAck(request, true, nx::bytes::ByteReader(reply));
    // DecodeAck reports a reply it cannot parse through the request's error and still returns Ok,
    // so the number of results is what shows that the decode worked.
    if (std::get<ReadPropertyMultipleRequest>(request).results.size() != 16) state.SkipWithError("not 16 results");
    benchmark::DoNotOptimize(request);
  }
  state.counters["replies/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CodecDecodesRpmReply)->UseRealTime();

void BM_BacnetJsDecodesRpmReply(benchmark::State& state) {
  const std::string node = NX_NODE_PROGRAM;
  if (node.empty() || !std::filesystem::exists(NX_BACNET_JS_DIR "/node_modules/@bacnet-js/client")) {
    state.SkipWithError("no Node.js or @bacnet-js/client (scripts/setup-deps installs it)");
    return;
  }
  std::string hex;
  for (const std::uint8_t b : SixteenValueReply()) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", b);
    hex += pair;
  }
  double rate = 0;
  for (auto _ : state) {
    FILE* out = popen((node + " " NX_BACNET_JS_DIR "/codec.js bench " + hex + " 200000").c_str(), "r");
    char line[128] = {};
    const bool read = out != nullptr && std::fgets(line, sizeof line, out) != nullptr;
    if (out != nullptr) pclose(out);
    if (!read) {
      state.SkipWithError("the library did not run");
      return;
    }
    // The script prints a rate it measured itself, so the figure goes into the counter as it
    // stands, without kIsRate, and the time to start the process stays out of it.
    rate = std::strtod(line, nullptr);
  }
  state.counters["replies/s"] = rate;
}
// Each iteration starts a whole Node.js process, and the repetitions that matter happen inside the
// script, so one iteration is enough.
BENCHMARK(BM_BacnetJsDecodesRpmReply)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

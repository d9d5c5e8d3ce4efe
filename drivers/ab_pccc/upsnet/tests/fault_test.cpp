// The driver against a simulated agent misbehaving in every way the fault plan and the agent
// know, over UDP and over TCP, one case after another: whatever comes back, no tag ever reports
// a wrong value with good quality, and once the agent behaves again the driver reads it again.
// One object holds the value and another the count of requests served.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

#include "drivers/ab_pccc/upsnet/tests/ups_host.h"
#include "platform/text/utf.h"
#include "tests/sim/simulator.h"
#include "tests/sim/snmp/counting_snmp_agent.h"
#include "tests/sim/snmp/snmp_fault_cases.h"
#include "tests/sim/sockets.h"

namespace nx::upsnet::testing {
namespace {

std::u16string DottedName(std::span<const std::uint32_t> arcs) {
  std::string text;
  for (const std::uint32_t arc : arcs) text += (text.empty() ? "" : ".") + std::to_string(arc);
  return nx::text::Utf8ToUtf16(text);
}

class UpsFaultTest : public UpsHostTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool Tcp() const { return GetParam(); }
};

TEST_P(UpsFaultTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  sim::CountingSnmpAgent agent;
  sim::Simulator simulator(agent);
  const std::uint32_t address = sim::TestLoopbackAddress();
  sim::SocketServer server(simulator, Tcp(), address);
  StartHost();
  const std::string id = std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
                         std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
  FakeDevice* device =
      AddDevice(u"Device1", nx::text::Utf8ToUtf16(id), Settings(server.Port(), Tcp() ? u"TCP" : u"UDP"));
  device->attempts = 3;
  const std::u16string valueName = DottedName(sim::CountingSnmpAgent::kValueName);
  const std::u16string counterName = DottedName(sim::CountingSnmpAgent::kCounterName);
  FakeTag& value = Scan(*device, valueName.c_str(), DATATYPE_WORD, 50);
  FakeTag& counter = Scan(*device, counterName.c_str(), DATATYPE_WORD, 50);

  sim::RunFaultCases(
      {.simulator = simulator,
       .value = value,
       .counter = counter,
       .setValue = [&](std::uint16_t v) { agent.SetValue(v); },
       .run = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) { return Until(done, limit); },
       .poisoned = sim::CountingSnmpAgent::kPoisoned},
      sim::SnmpFaultCases(Tcp()));
}

INSTANTIATE_TEST_SUITE_P(Transports, UpsFaultTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tcp" : "Udp"; });

}  // namespace
}  // namespace nx::upsnet::testing

// The shipped module on a test host with one channel, and the Logix simulator it reads over a
// socket: devices and scanned tags of the channel, the test's tick, and the Multiple Service
// Packets the controller got.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/tests/connection_test_host.h"
#include "drivers/ab_pccc/cipnet/tests/npm_clients.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"
#include "drivers/protocols/enip/multiple_service.h"
#include "drivers/protocols/enip/tag_services.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"

namespace nx::cipnet {

// The embedded requests of every Multiple Service Packet the controller got connected.
inline std::vector<std::vector<std::vector<std::uint8_t>>> Packets(const sim::Simulator& simulator) {
  std::vector<std::vector<std::vector<std::uint8_t>>> packets;
  for (const std::vector<std::uint8_t>& frame : simulator.Record().BytesOf(sim::Direction::ToDevice)) {
    // SendUnitData: 24 header bytes, 16 of the two items' heads and the address, the sequence.
    constexpr std::size_t kMessage = 24 + 16 + 2 + 4;
    if (frame.size() < kMessage + 6 || frame[0] != 0x70 || frame[kMessage] != enip::kServiceMultipleServicePacket) {
      continue;
    }
    std::vector<std::span<const std::uint8_t>> embedded;
    const std::span<const std::uint8_t> rest(frame.data() + kMessage + 6, frame.size() - kMessage - 6);
    if (enip::SplitMultipleServiceRequest(rest, embedded) != enip::MultipleServiceError::Ok) continue;
    std::vector<std::vector<std::uint8_t>> services;
    for (const auto one : embedded) services.emplace_back(one.begin(), one.end());
    packets.push_back(std::move(services));
  }
  return packets;
}

// What the npm st-ethernet-ip client reads of the named tags from the simulator at `address`,
// one by one and as a tag group; `ok` false (with the client's output) when it failed.
struct ClientValues {
  bool ok = false;
  std::string output;
  std::map<std::string, double> single;
  std::map<std::string, double> group;
};
inline ClientValues StEthernetIpValues(std::uint32_t address, const std::vector<std::string>& names) {
  std::string command =
      std::string(NX_NODE_PROGRAM) + " " NX_ST_ETHERNET_IP_DIR "/read_values.js " + AddressText(address);
  for (const std::string& name : names) command += " '" + name + "'";
  const test::CommandRun run = test::RunCommand(command);
  ClientValues values;
  values.output = run.output;
  if (run.status != 0) return values;
  std::istringstream lines(run.output);
  for (std::string how, name, value; lines >> how >> name >> value;) {
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (*end != '\0') return values;
    (how == "group" ? values.group : values.single)[name] = number;
  }
  values.ok = true;
  return values;
}

// The last value of each of our tags (named by `names`, in their order) is the client's, read
// one by one and as a group. A true Boolean reaches the server as VARIANT_TRUE (-1); the client
// prints it as 1.
inline void ExpectClientValues(const ClientValues& client, const std::vector<std::string>& names,
                               const std::vector<driver_test::FakeTag*>& ours) {
  ASSERT_EQ(names.size(), ours.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_TRUE(client.single.contains(names[i]) && client.group.contains(names[i])) << client.output;
    const double value = ours[i]->reports.Events().back().number;
    const double ourValue = ours[i]->GetRawDataType() == DATATYPE_BOOLEAN ? (value != 0 ? 1 : 0) : value;
    EXPECT_DOUBLE_EQ(ourValue, client.single.at(names[i]));
    EXPECT_DOUBLE_EQ(ourValue, client.group.at(names[i]));
  }
}

class LogixModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host->Start());
    channel = &host->AddChannel(u"Channel1");
    host->StartChannel(*channel);
  }
  void TearDown() override { host.reset(); }

  driver_test::FakeDevice& AddDevice(const WCHAR* name, int id) {
    driver_test::FakeDevice& device = channel->AddDevice(name, u"ControlLogix 5500", id);
    device.SetStringId(LogixDeviceId(server.Endpoint().address).c_str());
    device.requestTimeoutMs = 300;
    device.attempts = 1;
    return device;
  }
  driver_test::FakeTag& Scan(driver_test::FakeDevice& device, const WCHAR* name, const WCHAR* address, DATATYPE type,
                             DWORD scanMs = 100) {
    driver_test::FakeTag& tag = device.AddTag(name, address, type, scanMs);
    tag.readWrite = 1;
    EXPECT_TRUE(host->AddTag(tag));
    host->StartScan(tag);
    return tag;
  }
  bool Until(const std::function<bool()>& done, std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      host->Tick().Advance(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  static bool Good(const driver_test::FakeTag& tag) {
    return tag.reports.CountIf([](const driver_test::TagReport& r) { return r.good; }) > 0;
  }

  sim::LogixSimulator controller;
  sim::Simulator simulator{controller};
  sim::TcpServer server{simulator, sim::TestLoopbackAddress(), 44818};
  driver_test::TestRegistry registry;
  std::unique_ptr<driver_test::DriverHost> host;
  driver_test::FakeChannel* channel = nullptr;
};

}  // namespace nx::cipnet

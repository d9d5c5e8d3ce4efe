// The recorder's frames exported for text2pcap and decoded by Debian's tshark: a Modbus TCP
// device's request and answer, recorded as they crossed a loopback connection, come out as a
// query and a response with the register value the device sent. Skipped where tshark is not
// installed.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "tests/sim/sockets.h"
#include "tests/support/temp_folder.h"

namespace nx::sim::test {
namespace {

using namespace std::chrono_literals;

// Answers every Modbus TCP request (12 bytes) with one holding register of 0x07E2 under the
// request's transaction number.
class OneRegister final : public Codec {
 public:
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override { return input.size() >= 12 ? 12 : 0; }
  Frames Answer(std::span<const std::uint8_t> request) override {
    return {{request[0], request[1], 0x00, 0x00, 0x00, 0x05, request[6], 0x03, 0x02, 0x07, 0xE2}};
  }
};

std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}

TEST(SimCaptureTest, TsharkDecodesTheRecordedFramesOfATcpDevice) {
  if (system("command -v tshark >/dev/null 2>&1 && command -v text2pcap >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "tshark is not installed";
  }
  OneRegister codec;
  Simulator simulator(codec);
  simulator.SetPlan(FaultPlan().On(2, {.kind = FaultKind::Split, .at = 9, .ms = 20}));
  TcpServer server(simulator, TestLoopbackAddress());
  ASSERT_TRUE(server.Listening());
  net::Socket client;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Tcp, client), 0);
  ASSERT_EQ(client.Connect(server.Endpoint(), 2s, nullptr), 0);
  for (std::uint8_t transaction = 1; transaction <= 2; ++transaction) {
    const Bytes request{0x00, transaction, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x00, 0x02, 0x00, 0x01};
    std::size_t sent = 0;
    ASSERT_EQ(client.SendAll(request.data(), request.size(), sent, 2s, nullptr), 0);
    Bytes answer(11);
    std::size_t have = 0;
    while (have < answer.size()) {
      std::size_t received = 0;
      ASSERT_EQ(client.Receive(answer.data() + have, answer.size() - have, received, 2s, nullptr), 0);
      ASSERT_NE(received, 0u);
      have += received;
    }
  }

  TempFolder folder;
  folder.WriteAll("frames.txt", simulator.Record().Text2pcapInput());
  const std::string text = folder.Os("frames.txt").string();
  const std::string capture = folder.Os("frames.pcapng").string();
  ASSERT_EQ(
      system(
          ("text2pcap -q -D -t '%H:%M:%S.%f' -T 50000,502 '" + text + "' '" + capture + "' >/dev/null 2>&1").c_str()),
      0)
      << folder.ReadAll("frames.txt");
  // One line a Modbus PDU: queries to port 502, responses from it (the split answer
  // reassembled), and no malformed packet.
  const std::string decoded = Output("tshark -r '" + capture +
                                     "' -Y modbus -T fields -e tcp.srcport -e mbtcp.trans_id -e modbus.func_code "
                                     "-e modbus.regval_uint16 -e _ws.malformed");
  EXPECT_EQ(decoded,
            "50000\t1\t3\t\t\n"
            "502\t1\t3\t2018\t\n"
            "50000\t2\t3\t\t\n"
            "502\t2\t3\t2018\t\n")
      << folder.ReadAll("frames.txt");
}

}  // namespace
}  // namespace nx::sim::test

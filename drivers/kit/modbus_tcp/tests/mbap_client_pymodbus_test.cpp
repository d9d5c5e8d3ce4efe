// The MBAP client against pymodbus's TCP and UDP servers (a third-party implementation of the
// protocol), each started by the test on loopback and stopped after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "drivers/kit/modbus_tcp/mbap_client.h"
#include "drivers/test_host/recorder.h"
#include "tests/peers/pymodbus_server.h"

namespace nx::modbus {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

class Owner final : public MbapClientOwner {
 public:
  void OnResponse(std::span<const std::uint8_t> pdu) override { responses.Add(Bytes(pdu.begin(), pdu.end())); }
  driver_test::Recorder<Bytes> responses;
};

// Posts one request and waits for its outcome.
Bytes Exchange(MbapClient& client, Owner& owner, const Bytes& pdu, const MbapDestination& to) {
  const std::size_t before = owner.responses.Count();
  if (!client.BuildRequest(pdu, to) || !owner.responses.WaitForCount(before + 1)) return {};
  return owner.responses.Events()[before];
}

void ReadAndWrite(bool udp) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "/usr/bin/python3 with pymodbus is not installed";
  test::PymodbusServer server(NX_PYMODBUS_SERVER_SCRIPT, udp ? net::Protocol::Udp : net::Protocol::Tcp);
  ASSERT_TRUE(server.Started());
  Owner owner;
  MbapClient client(owner, {.connectTimeoutS = 1, .udp = udp});
  ASSERT_TRUE(client.StartThread());
  // A loaded machine can keep the Python server from answering for a while.
  const MbapDestination to{.address = net::kLoopbackAddress, .port = server.Port(), .unit = 1, .replyTimeoutMs = 3000};

  const Bytes readThree{0x03, 0x00, 0x00, 0x00, 0x03};
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  Bytes reply;
  while (reply.empty() && std::chrono::steady_clock::now() < deadline) reply = Exchange(client, owner, readThree, to);
  ASSERT_EQ(reply, (Bytes{0x03, 0x06, 0x00, 100, 0x00, 101, 0x00, 102})) << "the server did not come up";

  const Bytes writeTwo{0x10, 0x00, 0x0A, 0x00, 0x02, 0x04, 0x12, 0x34, 0xAB, 0xCD};
  EXPECT_EQ(Exchange(client, owner, writeTwo, to), (Bytes{0x10, 0x00, 0x0A, 0x00, 0x02}));
  EXPECT_EQ(Exchange(client, owner, {0x03, 0x00, 0x0A, 0x00, 0x02}, to), (Bytes{0x03, 0x04, 0x12, 0x34, 0xAB, 0xCD}));
  EXPECT_EQ(Exchange(client, owner, {0x04, 0x00, 0x01, 0x00, 0x01}, to), (Bytes{0x04, 0x02, 0x03, 0xE9}));
  EXPECT_EQ(Exchange(client, owner, {0x05, 0x00, 0x03, 0xFF, 0x00}, to), (Bytes{0x05, 0x00, 0x03, 0xFF, 0x00}));
  EXPECT_EQ(Exchange(client, owner, {0x01, 0x00, 0x00, 0x00, 0x04}, to), (Bytes{0x01, 0x01, 0x0D}));
  EXPECT_EQ(client.BadReplies(), 0u);
}

TEST(MbapClientPymodbus, ReadsAndWritesOverTcp) { ReadAndWrite(false); }
TEST(MbapClientPymodbus, ReadsAndWritesOverUdp) { ReadAndWrite(true); }

}  // namespace
}  // namespace nx::modbus

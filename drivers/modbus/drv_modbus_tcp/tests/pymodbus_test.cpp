// The driver in the test host against pymodbus's TCP and UDP servers.
#include <unistd.h>

#include "drivers/modbus/drv_modbus_tcp/tests/driver_fixture.h"
#include "tests/peers/pymodbus_server.h"

namespace nx::modbus_tcp::test {
namespace {

using driver_test::FakeTag;
using driver_test::TagReport;

// Holds one shared body for both transports, so TCP and UDP are held to the same reads and the
// same write.
class TcpPymodbusTest : public TcpDriverTest {
 protected:
  // `protocol` only tells the server which transport to speak. The driver's side comes from the
  // device's settings, which have to agree before this is called.
  void ReadAndWrite(const char* protocol) {
    if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "/usr/bin/python3 with pymodbus is not installed";
    modbus::test::PymodbusServer server(NX_PYMODBUS_SERVER_SCRIPT, protocol, kPeerAddressText, kPeerPort);
    ASSERT_TRUE(server.Started());
    // The expected register values are 100 plus the register number less one: 400003 gives 102 and
    // 400099 gives 198. A read that is off by one register therefore fails.
    FakeTag& word = Scan(u"400003", DATATYPE_WORD);
    FakeTag& input = Scan(u"400099", DATATYPE_WORD);
    FakeTag& coil = Scan(u"000001", DATATYPE_BOOLEAN);
    FakeTag& pair = Scan(u"400011", DATATYPE_DWORD);
    // The server takes a moment to come up; the driver retries until it answers.
    ASSERT_TRUE(RunUntil(
        word, [](const TagReport& r) { return r.good && r.number == 102; }, std::chrono::seconds(15)))
        << "pymodbus did not answer";
    EXPECT_TRUE(RunUntil(input, [](const TagReport& r) { return r.good && r.number == 198; }));
    EXPECT_TRUE(RunUntil(coil, [](const TagReport& r) { return r.good && r.number != 0; }));
    // Written only after the reads have succeeded, so the connection is already up and the
    // 15-second allowance isn't needed again.
    EXPECT_TRUE(Write(pair, Number(0x12345678)));
    EXPECT_TRUE(RunUntil(pair, [](const TagReport& r) { return r.good && r.number == 0x12345678; }));
  }
};

TEST_F(TcpPymodbusTest, ReadsAndWritesOverTcp) { ReadAndWrite("tcp"); }

TEST_F(TcpPymodbusTest, ReadsAndWritesOverUdp) {
  // This has to come before the tags are scanned. The port is given along with the protocol
  // because an XML load resets missing elements to their defaults, which would bring back 502.
  LoadSettings(device_->CustomProp(), u"<Communications><Port>15020</Port><Protocol>UDP</Protocol></Communications>");
  ReadAndWrite("udp");
}

}  // namespace
}  // namespace nx::modbus_tcp::test

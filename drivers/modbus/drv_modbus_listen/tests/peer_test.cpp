// The driver module as it ships, with the framework's serial port on one end of a socat
// pseudo-terminal pair, and third-party masters on the other: libmodbus's RTU master in this
// process and mbpoll as a child process. They read and write the image the clients' tags see.
#include <gtest/gtest.h>
#include <stdio.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "drivers/modbus/drv_modbus_listen/settings.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/serial/port_names.h"
#include "tests/peers/socat_pair.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::modbus_listen {
namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;

// Each test links the driver's serial port to one end of the pair and a master to the other, then
// checks values both ways through tags. Tag values arrive only as the host is advanced, so they
// are polled with RunUntil. The masters' calls block the test thread, and no Advance is made until
// they return.
constexpr LONG kPort = 12;
constexpr DWORD kPassMs = 10;

class SlavePeerTest : public ::testing::Test {
 protected:
  // The order matters: the port path is set before the host starts, the line parameters before the
  // channel starts, and the master connects only once the probe tag shows that the port is open.
  void SetUp() override {
    std::string why;
    if (!socat_.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    nx::serial::SetPortPath(kPort, socat_.PathA());
    host_ = std::make_unique<DriverHost>(NX_MODBUS_LISTEN_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 19200;
    params.cParity = 'N';
    channel_->SetCommParams(params);
    device_ = &channel_->AddDevice(u"Device1", u"Modbus", 1);
    host_->StartChannel(*channel_);
    // Passes until the port is open: the first tag's read is answered.
    probe_ = &Tag(u"400100", DATATYPE_WORD);
    ASSERT_TRUE(RunUntil([&] { return Good(*probe_).has_value(); }));

    // Speed, parity and framing must agree with the channel's parameters above.
    master_ = modbus_new_rtu(socat_.PathB().c_str(), 19200, 'N', 8, 1);
    ASSERT_NE(master_, nullptr);
    modbus_set_slave(master_, 1);
    modbus_set_response_timeout(master_, 2, 0);
    ASSERT_EQ(modbus_connect(master_), 0);
  }
  // Runs after a skipped or failed SetUp too, hence the null check. The host goes before the path
  // is cleared, while the pair still exists.
  void TearDown() override {
    if (master_ != nullptr) {
      modbus_close(master_);
      modbus_free(master_);
    }
    host_.reset();
    nx::serial::SetPortPath(kPort, "");
  }

  FakeTag& Tag(const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device_->AddTag(address, address, type, 50);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }
  // Checks the condition before each pass, so one that already holds costs no time. Gives up after
  // ten seconds of real time or when Advance fails.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline || !host_->Advance(kPassMs)) return false;
    }
    return true;
  }
  // An empty result equals no number, so a comparison with a value also demands a good report. A
  // good 0 is still a result, which is why the probe is tested with has_value.
  static std::optional<double> Good(const FakeTag& tag) {
    const auto reports = tag.reports.Events();
    if (reports.empty() || !reports.back().good) return std::nullopt;
    return reports.back().number;
  }
  // mbpoll's output for `arguments` (and values to write) against the master's end of the line.
  std::string Mbpoll(const std::string& arguments, const std::string& values = "") {
    // The fixed options address from 0, poll once and wait two seconds for a reply. Error text is
    // folded into the output, so a failing test prints it.
    const std::string command = "mbpoll -m rtu -b 19200 -P none -a 1 -0 -1 -o 2 " + arguments + " " + socat_.PathB() +
                                (values.empty() ? "" : " -- " + values) + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // The exit status is not passed on; callers judge by the text.
    pclose(pipe);
    return output;
  }

  nx::driver_test::TestRegistry registry_;
  nx::serial::testing::SocatPair socat_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
  FakeTag* probe_ = nullptr;
  modbus_t* master_ = nullptr;
};

TEST_F(SlavePeerTest, LibmodbusReadsAndWritesTheImage) {
  FakeTag& word = Tag(u"400001", DATATYPE_WORD);
  FakeTag& coil = Tag(u"000005", DATATYPE_BOOLEAN);
  ASSERT_TRUE(host_->WriteWord(word, 0x1234, 1));
  ASSERT_TRUE(RunUntil([&] { return Good(word) == 0x1234; }));

  std::uint16_t registers[2] = {};
  ASSERT_EQ(modbus_read_registers(master_, 0, 2, registers), 2) << modbus_strerror(errno);
  EXPECT_EQ(registers[0], 0x1234);
  const std::uint16_t values[] = {0x0102, 0x0304};
  ASSERT_EQ(modbus_write_registers(master_, 10, 2, values), 2) << modbus_strerror(errno);
  ASSERT_EQ(modbus_write_bit(master_, 4, 1), 1) << modbus_strerror(errno);
  FakeTag& written = Tag(u"400011", DATATYPE_DWORD);
  // Registers 10 and 11 hold 0102 and 0304, low word first, giving 0x03040102. An empty optional
  // also differs from 0.0, so the last operand is what demands a good coil report.
  EXPECT_TRUE(RunUntil([&] { return Good(written) == 0x03040102 && Good(coil) != 0.0 && Good(coil); }));

  std::uint16_t none[1];
  // The image ends at address 9998, so 9999 is the first one refused.
  EXPECT_EQ(modbus_read_registers(master_, 9999, 1, none), -1);
  EXPECT_EQ(errno, EMBXILADD);
  EXPECT_EQ(modbus_read_registers(master_, 0, 2, registers), 2) << "the driver stays up";
}

TEST_F(SlavePeerTest, MbpollReadsAndWritesTheImage) {
  FakeTag& word = Tag(u"400003", DATATYPE_WORD);
  ASSERT_TRUE(host_->WriteWord(word, 777, 1));
  // The value must be in the image before mbpoll starts, since no pass is made while it runs.
  ASSERT_TRUE(RunUntil([&] { return Good(word) == 777; }));
  // The fixture's own master has this end open as well but makes no request in this test, so it
  // takes none of the reply bytes.
  const std::string read = Mbpoll("-r 2 -c 2");
  EXPECT_NE(read.find("[2]: \t777"), std::string::npos) << read;
  const std::string write = Mbpoll("-r 20", "4242");
  EXPECT_NE(write.find("Written 1 references"), std::string::npos) << write;
  FakeTag& written = Tag(u"400021", DATATYPE_WORD);
  EXPECT_TRUE(RunUntil([&] { return Good(written) == 4242; }));
}

}  // namespace
}  // namespace nx::modbus_listen

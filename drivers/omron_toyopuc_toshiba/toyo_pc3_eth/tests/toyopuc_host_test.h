// The fixture of the module's tests in the driver test host: the module as it ships, one channel,
// devices of a model on the simulated controller on loopback TCP (their Port set as an XML
// project sets it), tags read and written, and what went to the controller.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/toyopuc_controller.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_time_scan_test.h"
#include "platform/text/utf.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::toyopuc::eth {

inline constexpr auto Number = &sim::FakePortEngineTest::Number;
// The controller's spaces: the basic commands', a program number's (1-3), the extended areas'.
inline constexpr int kBasic = 0, kProgram1 = 1, kExtended = 4;

class ToyopucHostTest : public driver_test::RealTimeScanTest {
 protected:
  // The driver with one channel and one device of `model` whose ID is the controller's address
  // followed by `relays`.
  void Open(const WCHAR* model, const std::u16string& relays = u"") {
    host_.reset();
    host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    host_->StartChannel(*channel_);
    device_ = &AddDevice(u"PLC1", model, 0, ControllerId() + relays, server_.Port());
  }

  driver_test::FakeDevice& AddDevice(const WCHAR* name, const WCHAR* model, int number, const std::u16string& id,
                                     std::uint16_t port) {
    driver_test::FakeDevice& device = channel_->AddDevice(name, model, number);
    device.SetStringId(id.c_str());
    device.requestTimeoutMs = 200;
    device.attempts = 1;
    device.connectTimeoutS = 1;
    CXmlFile xml;
    const std::u16string body = u"<Device><Port>" + text::Utf8ToUtf16(std::to_string(port)) + u"</Port></Device>";
    EXPECT_TRUE(xml.OpenFragment(body.c_str()));
    EXPECT_TRUE(device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
    return device;
  }

  static std::u16string ControllerId() { return kit::FormatIpv4(sim::TestLoopbackAddress()); }

  driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type) {
    driver_test::FakeTag& tag = device_->AddTag(address, address, type, 100);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag)) << text::Utf16ToUtf8(address);
    return tag;
  }

  static bool Is(const driver_test::TagReport& report, double value) { return report.good && report.number == value; }
  bool Reads(const driver_test::FakeTag& tag, double value) {
    return GoodReport(tag, [value](const driver_test::TagReport& r) { return r.number == value; });
  }

  std::vector<sim::Bytes> Requests() const { return simulator_.Record().BytesOf(sim::Direction::ToDevice); }
  // The recorded requests from the `from`th on.
  std::vector<sim::RecordedFrame> RequestsFrom(std::size_t from) const {
    std::vector<sim::RecordedFrame> requests;
    for (const sim::RecordedFrame& frame : simulator_.Record().Events()) {
      if (frame.direction == sim::Direction::ToDevice) requests.push_back(frame);
    }
    requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(std::min(from, requests.size())));
    return requests;
  }

  sim::ToyopucController controller_;
  sim::Simulator simulator_{controller_};
  sim::TcpServer server_{simulator_, sim::TestLoopbackAddress(), 0};
};

}  // namespace nx::toyopuc::eth

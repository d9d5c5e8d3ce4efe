// The fixture of the module's tests in the driver test host: the module as it ships, one channel,
// devices of a model on the simulated controller on loopback UDP (their port set as an XML
// project sets it), tags read and written, and what went to the controller.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/toshiba_controller.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_time_scan_test.h"
#include "platform/text/utf.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::toshiba::eth {

class ToshibaHostTest : public driver_test::RealTimeScanTest {
 protected:
  void Open(const WCHAR* model = u"T3", int attempts = 1) {
    host_.reset();
    host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    host_->StartChannel(*channel_);
    device_ = &AddDevice(u"PLC1", model, 0, ControllerId(), server_.Port(), attempts);
  }

  driver_test::FakeDevice& AddDevice(const WCHAR* name, const WCHAR* model, int number, const std::u16string& id,
                                     std::uint16_t port, int attempts = 1) {
    driver_test::FakeDevice& device = channel_->AddDevice(name, model, number);
    device.SetStringId(id.c_str());
    device.requestTimeoutMs = 200;
    device.attempts = attempts;
    device.connectTimeoutS = 1;
    CXmlFile xml;
    const std::u16string body = u"<Device><Communications><Port>" + text::Utf8ToUtf16(std::to_string(port)) +
                                u"</Port></Communications></Device>";
    EXPECT_TRUE(xml.OpenFragment(body.c_str()));
    EXPECT_TRUE(device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
    return device;
  }

  static std::u16string ControllerId() { return kit::FormatIpv4(sim::TestLoopbackAddress()); }

  bool Reads(const driver_test::FakeTag& tag, double value) {
    return GoodReport(tag, [value](const driver_test::TagReport& r) { return r.number == value; });
  }

  std::vector<std::string> Requests(const sim::Simulator& simulator) const {
    std::vector<std::string> texts;
    for (const auto& frame : simulator.Record().BytesOf(sim::Direction::ToDevice)) {
      texts.emplace_back(frame.begin(), frame.end());
    }
    return texts;
  }
  std::vector<std::string> Requests() const { return Requests(simulator_); }

  sim::ToshibaController controller_{sim::ToshibaController::Model::T3, 1};
  sim::Simulator simulator_{controller_};
  sim::UdpServer server_{simulator_, sim::TestLoopbackAddress(), 0};
};

}  // namespace nx::toshiba::eth

// The Virel serial driver loaded in the driver test host on the fake port, with a simulated
// Modbus slave of station 1 (RTU or ASCII, as the channel's protocol) answering through a fault
// plan and a recorder, on the simulated tick.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/xml/xml_file.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port.h"
#include "tests/sim/modbus/serial_sim.h"
#include "tests/sim/simulator.h"

namespace nx::virel_serial {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using nx::sim::Fault;
using nx::sim::FaultKind;

inline constexpr DWORD kPassMs = 10;
// Data registers D0-D4095 sit at 0x1000-0x1FFF: the slave serves them and fails D4096 on
// (0x9000) with exception 2.
inline constexpr std::size_t kSlaveSize = 0x2000;

enum class Line { Rtu, Ascii };

inline std::string Narrow(const WCHAR* text) { return std::string(text, text + std::u16string_view(text).size()); }

// The channel's settings object loaded from the XML of its element.
inline bool LoadChannelXml(FakeChannel& channel, const std::u16string& body) {
  CXmlFile xml;
  const std::u16string text = u"<Channel>" + body + u"</Channel>";
  return xml.OpenFragment(text.c_str()) &&
         channel.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Channel", false), nullptr);
}

class VirelSerialTest : public ::testing::TestWithParam<Line> {
 protected:
  void SetUp() override {
    if (GetParam() == Line::Rtu) {
      slave_ = std::make_unique<nx::modbus::test::RtuSlave>(1, kSlaveSize);
    } else {
      slave_ = std::make_unique<nx::modbus::test::AsciiSlave>(1, kSlaveSize);
    }
    sim_ = std::make_unique<nx::sim::Simulator>(*slave_);
    host_ = std::make_unique<DriverHost>(u"drv_virel_serial_fakeport_u.dll", "VirelSerialSetPortFactory");
    host_->Ports().SetTimedResponder(nx::sim::OnFakePort(*sim_));
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    ASSERT_TRUE(LoadChannelXml(*channel_,
                               GetParam() == Line::Rtu ? u"<Protocol>RTU</Protocol>" : u"<Protocol>ASCII</Protocol>"));
    device_ = &channel_->AddDevice(u"Device1", u"R1 Series", 1);
    device_->requestTimeoutMs = 100;
    device_->attempts = 3;
    host_->StartChannel(*channel_);
  }

  FakeTag& Tag(const WCHAR* address, DATATYPE type, int readWrite = 1, DWORD rateMs = 100) {
    FakeTag& tag = device_->AddTag(address, address, type, rateMs);
    tag.readWrite = readWrite;
    EXPECT_TRUE(host_->AddTag(tag)) << Narrow(address);
    host_->StartScan(tag);
    return tag;
  }
  bool RunUntil(const std::function<bool()>& done, DWORD ms = 3000) {
    for (DWORD elapsed = 0; elapsed < ms; elapsed += kPassMs) {
      if (done()) return true;
      if (!host_->Advance(kPassMs)) return false;
    }
    return done();
  }
  static std::optional<double> LastGood(const FakeTag& tag) {
    std::optional<double> value;
    for (const TagReport& report : tag.reports.Events()) {
      if (report.good) value = report.number;
    }
    return value;
  }
  static bool AnyBad(const FakeTag& tag) {
    for (const TagReport& report : tag.reports.Events()) {
      if (!report.good) return true;
    }
    return false;
  }
  // Queues the write of `value` as `type` and runs until it completes; its result (1 success).
  int WriteAndWait(FakeTag& tag, VARTYPE type, double value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    VARIANT typed;
    VariantInit(&typed);
    VariantChangeType(&typed, &v, 0, type);
    const std::size_t before = tag.writes.Count();
    const bool queued = host_->Entry().WriteTag(&tag, &typed, 1) != 0;
    VariantClear(&typed);
    if (!queued) return -1;
    if (!RunUntil([&] { return tag.writes.Count() > before; })) return -2;
    return tag.writes.Events().back().result;
  }
  std::size_t LogCount(const std::u16string& text) const {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }
  // `fault` for the next request only.
  void MisbehaveOnce(const Fault& fault) { sim_->SetPlan(nx::sim::FaultPlan().On(sim_->Requests() + 1, fault)); }

  nx::modbus::test::SerialSlave& Slave() { return *slave_; }

  nx::driver_test::TestRegistry registry_;
  std::unique_ptr<nx::modbus::test::SerialSlave> slave_;
  std::unique_ptr<nx::sim::Simulator> sim_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

inline std::string LineName(const ::testing::TestParamInfo<Line>& info) {
  return info.param == Line::Rtu ? "Rtu" : "Ascii";
}

}  // namespace nx::virel_serial

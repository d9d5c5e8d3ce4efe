// The driver on the test host's fake port, which a simulated DF1 station answers on the
// simulated tick: the timer's passes move the tick on by a fixed step, so that times on the line
// (RTS, sends, answers) can be compared to the millisecond.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "common/contract/com_params.h"
#include "drivers/ab_pccc/serlink/channel_prop.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "tests/sim/fake_port.h"
#include "tests/sim/pccc/df1_slave.h"

namespace nx::serlink::test {

inline constexpr const WCHAR* kFakePortModule = u"serlink_fakeport_u.dll";
inline constexpr const char* kSetPortFactory = "SerlinkSetPortFactory";
inline constexpr DWORD kPassMs = 5;

class Df1FakeLineTest : public ::testing::Test {
 protected:
  explicit Df1FakeLineTest(nx::sim::Df1Mode mode = nx::sim::Df1Mode::FullDuplex)
      : slave_(plc_, 1, mode, nx::pccc::Df1Check::Crc) {
    plc_.AddFile(7, 64);
  }
  void TearDown() override {
    if (channel_ != nullptr) channel_->PaceTick(nullptr, 0);
    host_.reset();
  }

  void StartDriver(DWORD timeoutMs, int attempts) {
    host_ = std::make_unique<nx::driver_test::DriverHost>(kFakePortModule, kSetPortFactory);
    host_->Ports().SetTimedResponder(nx::sim::OnFakePort(simulator_));
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"SLC 5/05", 1);
    device_->requestTimeoutMs = timeoutMs;
    device_->attempts = attempts;
    host_->StartChannel(*channel_);
  }

  void ManualRts(DWORD waitMs, DWORD raiseMs, DWORD dropMs) {
    _tagCOMPARAMS params;
    channel_->GetCommParams(params);
    params.dwFlowControl = kFlowRtsManual;
    channel_->SetCommParams(params);
    channel_->rtsWaitMs = waitMs;
    channel_->rtsRaiseMs = raiseMs;
    channel_->rtsDropMs = dropMs;
  }

  nx::driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type) {
    nx::driver_test::FakeTag& tag = device_->AddTag(address, address, type, 100);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  nx::driver_test::TestRegistry registry_;
  nx::sim::PcccResponder plc_;
  nx::sim::Df1Slave slave_;
  nx::sim::Simulator simulator_{slave_};
  std::unique_ptr<nx::driver_test::DriverHost> host_;
  nx::driver_test::FakeChannel* channel_ = nullptr;
  nx::driver_test::FakeDevice* device_ = nullptr;
};

}  // namespace nx::serlink::test

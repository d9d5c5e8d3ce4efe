// The fixture the MELSEC Ethernet engine tests share: the driver module in the test host
// against a simulated `Controller` on a real socket, with its read/write tags, the requests it
// took, the check of one read and write of an address, and the fault cases every driver goes
// through. Each test adds how its devices are opened.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "drivers/test_host/real_time_scan_test.h"
#include "platform/text/utf.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/simulator.h"

namespace nx::mitsubishi {

inline constexpr auto Number = &sim::FakePortEngineTest::Number;
inline constexpr auto Text = &sim::FakePortEngineTest::Text;

inline std::uint32_t FloatBits(float value) { return std::bit_cast<std::uint32_t>(value); }

template <typename Controller>
class MelsecEngineTest : public driver_test::RealTimeScanTest {
 protected:
  // A tag read and written, added to the host without a scan.
  driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type) {
    driver_test::FakeTag& tag = device_->AddTag(address, address, type, 100);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag)) << text::Utf16ToUtf8(address);
    return tag;
  }

  std::vector<sim::Bytes> Requests() const { return simulator_.Record().BytesOf(sim::Direction::ToDevice); }

  // A case of `address` as `type`: the controller `set` first, a good report that matches
  // `read`, the `written` value's write succeeding, and the controller then as `stored` says.
  template <typename Case>
  void ExpectReadAndWrite(const Case& c) {
    c.set(controller_);
    driver_test::FakeTag& tag = Scan(c.address, c.type);
    ASSERT_TRUE(GoodReport(tag, c.read)) << simulator_.Record().Dump();
    EXPECT_EQ(Write(tag, c.written), true) << simulator_.Record().Dump();
    EXPECT_TRUE(c.stored(controller_)) << simulator_.Record().Dump();
  }

  // The fault cases on `value`, whose controller word `setValue` sets, with `counter` in a
  // block of its own counting the requests.
  void RunFaultCases(const driver_test::FakeTag& value, const driver_test::FakeTag& counter,
                     const std::function<void(std::uint16_t)>& setValue, const std::vector<sim::FaultCase>& cases) {
    sim::RunFaultCases(
        {.simulator = simulator_,
         .value = value,
         .counter = counter,
         .setValue = setValue,
         .run = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) { return Until(done, limit); }},
        cases);
  }

  Controller controller_;
  sim::Simulator simulator_{controller_};
};

}  // namespace nx::mitsubishi

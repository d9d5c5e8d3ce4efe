// The fault cases every driver goes through, with the controller's own: error codes, a refused
// write status, too few data, no final CR. No tag may read a wrong value with good quality, and
// the device must read again once the controller behaves.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "drivers/omron_toyopuc_toshiba/tosh_eth/tests/toshiba_host_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"

namespace nx::toshiba::eth {
namespace {

using sim::FaultKind;
using sim::ToshibaController;

class ToshibaFaultTest : public ToshibaHostTest {};

TEST_F(ToshibaFaultTest, NoWrongValueWithGoodQualityWhateverTheControllerAnswers) {
  Open(u"T3", 2);
  device_->requestTimeoutMs = 300;
  controller_.CountRequestsAt("D", 101);
  driver_test::FakeTag& value = Scan(u"D100", DATATYPE_WORD);
  driver_test::FakeTag& counter = Scan(u"D101", DATATYPE_WORD);
  const auto own = [](int kind, int code = 0) {
    return sim::Fault{.kind = FaultKind::OwnFault, .value = static_cast<std::uint8_t>(code), .custom = kind};
  };
  std::vector<sim::FaultCase> cases{
      {"an error code", {own(ToshibaController::kErrorCodeFault, 0x20)}},
      {"too few data", {own(ToshibaController::kShortFault)}},
      {"no final CR", {own(ToshibaController::kNoEndFault)}},
      {"a wrong checksum", {{.kind = FaultKind::BadCheck}}},
      {"a garbled head", {{.kind = FaultKind::Garble, .at = 1, .value = 0x01}}},
  };
  sim::RunFaultCases(
      {.simulator = simulator_,
       .value = value,
       .counter = counter,
       .setValue = [&](std::uint16_t v) { controller_.SetWord("D", 100, v); },
       .run = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) { return Until(done, limit); }},
      sim::SocketFaultCases(false, std::move(cases),
                            {own(ToshibaController::kErrorCodeFault, 0x31), {.kind = FaultKind::BadCheck}}));
}

}  // namespace
}  // namespace nx::toshiba::eth

// The fault cases every driver goes through, with the controller's own: error codes, a wrong
// echo, a wrong length field, a garbled head, through a relay hop too. No tag may read a wrong
// value with good quality, and the device must read again once the controller behaves.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/tests/toyopuc_host_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"

namespace nx::toyopuc::eth {
namespace {

using sim::FaultKind;
using sim::ToyopucController;

class ToyopucFaultTest : public ToyopucHostTest {};

TEST_F(ToyopucFaultTest, NoWrongValueWithGoodQualityWhateverTheControllerAnswers) {
  for (const char16_t* relays : {u"", u"[P1,L2,S3]"}) {
    SCOPED_TRACE(text::Utf16ToUtf8(relays));
    Open(u"PC3 Device", relays);
    device_->requestTimeoutMs = 300;
    device_->attempts = 2;
    controller_.CountRequestsIn(kProgram1, 0x2202);
    driver_test::FakeTag& value = Scan(u"P1-D0100", DATATYPE_WORD);
    driver_test::FakeTag& counter = Scan(u"P1-D0101", DATATYPE_WORD);
    const auto own = [](int kind, int code) {
      return sim::Fault{.kind = FaultKind::OwnFault, .value = static_cast<std::uint8_t>(code), .custom = kind};
    };
    const sim::Fault garbledHead{.kind = FaultKind::Garble, .at = 0, .value = 0x01};
    std::vector<sim::FaultCase> cases{
        {"an error code", {own(ToyopucController::kErrorCodeFault, 0x20)}},
        {"a wrong echo", {own(ToyopucController::kWrongEchoFault, 0x1F)}},
        {"a wrong length field", {{.kind = FaultKind::BadCheck}}},
        {"a garbled head", {garbledHead}},
    };
    // The relay's echo of its link byte (the protocol has no check code over the data).
    if (*relays != 0) cases.push_back({"a garbled relay echo", {{.kind = FaultKind::Garble, .at = 5, .value = 0x40}}});
    sim::RunFaultCases(
        {.simulator = simulator_,
         .value = value,
         .counter = counter,
         .setValue = [&](std::uint16_t v) { controller_.SetWord(kProgram1, 0x2200, v); },
         .run = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) { return Until(done, limit); }},
        sim::SocketFaultCases(
            true, std::move(cases),
            {own(ToyopucController::kErrorCodeFault, 0x31), {.kind = FaultKind::BadCheck}, garbledHead}));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace nx::toyopuc::eth

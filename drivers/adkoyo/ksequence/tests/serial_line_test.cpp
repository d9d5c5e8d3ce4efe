// The shipped module on a shared line of two simulated stations (see serial_line_suite.h).
#include <cstdint>

#include "drivers/adkoyo/common/tests/serial_line_suite.h"
#include "drivers/adkoyo/tests/sim/koyo/ksequence_station.h"

namespace nx::ksequence {

struct KSequenceLine {
  using Station = sim::KSequenceStation;
  static constexpr const WCHAR* kModule = DRIVER_MODULE;
  static constexpr char kParity = 'O';
  static constexpr const WCHAR* kSecondModel = u"DL-05";
  static constexpr std::uint16_t kV2000 = 0x0400;
  static constexpr std::uint16_t kC0 = 0x4180;
};

}  // namespace nx::ksequence

namespace nx::adkoyo::testing {
INSTANTIATE_TYPED_TEST_SUITE_P(KSequence, KoyoSerialLineTest, ::testing::Types<nx::ksequence::KSequenceLine>);
}  // namespace nx::adkoyo::testing

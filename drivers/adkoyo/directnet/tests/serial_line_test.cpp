// The shipped module on a shared line of two simulated stations (see serial_line_suite.h).
#include <cstdint>

#include "drivers/adkoyo/common/tests/serial_line_suite.h"
#include "drivers/adkoyo/tests/sim/koyo/directnet_station.h"

namespace nx::directnet {

struct DirectNetLine {
  using Station = sim::DirectNetStation;
  static constexpr const WCHAR* kModule = DRIVER_MODULE;
  static constexpr char kParity = 'N';
  static constexpr const WCHAR* kSecondModel = u"DL-260";
  static constexpr std::uint16_t kV2000 = 0x0401;
  static constexpr std::uint16_t kC0 = 0x4181;
};

}  // namespace nx::directnet

namespace nx::adkoyo::testing {
INSTANTIATE_TYPED_TEST_SUITE_P(DirectNet, KoyoSerialLineTest, ::testing::Types<nx::directnet::DirectNetLine>);
}  // namespace nx::adkoyo::testing

// Every text ID the driver names has its text in the driver's string table.
#include "tests/support/module_texts.h"

namespace {

const int kInThisModule = 0;

TEST(PingStrings, EveryNamedIdHasItsText) {
  nx::test::ExpectEveryNamedIdHasText(&kInThisModule, {"drivers/weather_host_tools/drv_ping/strings.h"});
}

}  // namespace

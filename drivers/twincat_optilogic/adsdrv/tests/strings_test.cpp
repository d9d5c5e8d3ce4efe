// Every text ID the driver names has its text in the driver's string table.
#include "tests/support/module_texts.h"

namespace {

const int kInThisModule = 0;

TEST(AdsStrings, EveryNamedIdHasItsText) {
  nx::test::ExpectEveryNamedIdHasText(&kInThisModule, {"drivers/twincat_optilogic/adsdrv/strings.h"});
}

}  // namespace

// Every text ID the advanced simulator names has its text in its string table.
#include "tests/support/module_texts.h"

namespace {

const int kInThisModule = 0;

TEST(AdvancedSimulatorStrings, EveryNamedIdHasItsText) {
  nx::test::ExpectEveryNamedIdHasText(&kInThisModule, {"drivers/dbsim/advsim/strings.h"});
}

}  // namespace

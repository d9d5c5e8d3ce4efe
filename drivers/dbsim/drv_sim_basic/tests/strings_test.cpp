// Every text ID the simulator names has its text in its string table.
#include "tests/support/module_texts.h"

namespace {

const int kInThisModule = 0;

TEST(SimulatorStrings, EveryNamedIdHasItsText) {
  nx::test::ExpectEveryNamedIdHasText(&kInThisModule, {"drivers/dbsim/sim_common/strings.h"});
}

}  // namespace

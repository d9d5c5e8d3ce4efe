// Every text ID the memory-based driver names or shares with the simulator has its text in
// its string table.
#include "tests/support/module_texts.h"

namespace {

const int kInThisModule = 0;

TEST(MemoryBasedStrings, EveryNamedIdHasItsText) {
  nx::test::ExpectEveryNamedIdHasText(
      &kInThisModule, {"drivers/simulation/drv_sim_basic/strings.h",
                       "drivers/simulation/drv_sim_basic/browse_strings.h", "drivers/simulation/memtags/strings.h"});
}

}  // namespace

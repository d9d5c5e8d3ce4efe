// Every text ID the memory-based driver names or shares with the simulator has its text in
// its string table.
#include "tests/support/module_texts.h"

namespace {

const int kInThisModule = 0;

TEST(MemoryBasedStrings, EveryNamedIdHasItsText) {
  nx::test::ExpectEveryNamedIdHasText(
      &kInThisModule, {"drivers/dbsim/sim_common/strings.h", "drivers/dbsim/sim_common/browse_strings.h",
                       "drivers/dbsim/memtags/strings.h"});
}

}  // namespace

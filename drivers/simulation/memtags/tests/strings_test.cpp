// Every text ID the memory-based driver names or shares with the simulator has its text in
// its string table.
#include "tests/support/module_texts.h"

namespace {

const int kInThisModule = 0;

TEST(MemoryBasedStrings, EveryNamedIdHasItsText) {
  nx::test::ExpectEveryNamedIdHasText(
      &kInThisModule, {"drivers/simulation/common/strings.h", "drivers/simulation/common/browse_strings.h",
                       "drivers/simulation/memtags/strings.h"});
}

}  // namespace

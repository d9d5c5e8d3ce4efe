// Every text ID the driver names has its text in the driver's string table.
#include "tests/support/module_texts.h"

namespace {

const int kInThisModule = 0;

TEST(MemobusPlusStrings, EveryNamedIdHasItsText) {
  nx::test::ExpectEveryNamedIdHasText(
      &kInThisModule, {"drivers/modbus/drv_memobus_plus/strings.h", "drivers/modbus/common/mbplus/messages.h"});
}

}  // namespace

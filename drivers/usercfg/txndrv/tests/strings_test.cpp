// Every text ID the user-configurable driver names has its text in its string table.
#include "tests/support/module_texts.h"

namespace {

const int kInThisModule = 0;

TEST(TxnDriverStrings, EveryNamedIdHasItsText) {
  nx::test::ExpectEveryNamedIdHasText(&kInThisModule, {"drivers/usercfg/txndrv/strings.h"});
}

}  // namespace

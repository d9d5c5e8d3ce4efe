#include <gtest/gtest.h>

#include "tests/support/module_texts.h"

namespace {

const int kInThisModule = 0;

TEST(OpcLinkStrings, EveryNamedIdHasItsText) {
  nx::test::ExpectEveryNamedIdHasText(&kInThisModule, {"drivers/clients/opclink/strings.h"});
}

}  // namespace

/*
 * Runs the shared check that the ids in this module's strings header have texts.
 */
#include <gtest/gtest.h>

#include "tests/support/module_texts.h"

namespace {

const int kInThisModule = 0;

TEST(DdeLinkStrings, EveryNamedIdHasItsText) {
  nx::test::ExpectEveryNamedIdHasText(&kInThisModule, {"drivers/clients/ddelink/strings.h"});
}

}  // namespace

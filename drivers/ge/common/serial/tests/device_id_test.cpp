/*
 * Checks the device ID length limits across model names.
 */
#include "drivers/ge/common/serial/device_id.h"

#include <gtest/gtest.h>

namespace nx::ge {
namespace {

TEST(GeSerialDeviceId, SixCharactersOnTheSmallModelsSevenOnTheOthers) {
  struct Case {
    const char16_t* model;
    const char16_t* id;
    bool valid;
  };
  // The "ge open" row shows that case is ignored in model names. An unknown model refuses seven
  // characters but accepts an empty ID.
  const Case cases[] = {
      {u"9030 - 311", u"ABCDEFG", false}, {u"9030 - 341", u"ABCDEFG", true}, {u"9030 - 311", u"ABCDEF", true},
      {u"GE Micro", u"ABCDEFG", false},   {u"ge open", u"ABCDEFG", true},    {u"GE OPEN", u"ABCDEFGH", false},
      {u"No Such", u"ABCDEFG", false},    {u"No Such", u"", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsGeSerialDeviceIdValid(c.model, c.id), c.valid);
}

}  // namespace
}  // namespace nx::ge

// Every text ID the driver names has its text, and each refusal reason its own.
#include "drivers/bacnet/drv_bacnet_ip/strings.h"

#include "tests/support/module_texts.h"

namespace nx::bacnet {
namespace {

const int kInThisModule = 0;

TEST(BacnetStrings, EveryNamedIdHasItsText) {
  test::ExpectEveryNamedIdHasText(&kInThisModule, {"drivers/bacnet/drv_bacnet_ip/strings.h"});
}

TEST(BacnetStrings, RefusalReasonsHaveTheirTexts) {
  struct Case {
    bool reject;
    unsigned reason;
    std::u16string text;
  };
  for (const Case& c :
       {Case{true, 0, u"Other"}, Case{true, 9, u"Unrecognized service"}, Case{true, 10, u"Unknown"},
        Case{false, 4, u"Segmentation not supported"}, Case{false, 5, u"Unknown"}, Case{false, 255, u"Unknown"}}) {
    EXPECT_EQ(resources::LoadStringOfModuleAt(&kInThisModule, strings::RefusalReasonText(c.reject, c.reason)), c.text)
        << c.reject << " " << c.reason;
  }
}

}  // namespace
}  // namespace nx::bacnet

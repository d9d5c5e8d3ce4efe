// Address checks through fn_IsAddressValid: trimming, the codes and their messages, the
// retry as Default, array types, and the offer of the model's help.
#include <gtest/gtest.h>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/tests/driver_fixture.h"
#include "platform/text/utf.h"
#include "platform/ui/message_box.h"

namespace driver_tests {
namespace {

class AddressCheckTest : public DriverTest {
 protected:
  void SetUp() override { LoadAndStart(); }

  struct Outcome {
    int code;
    std::u16string address;  // as the check left it
    int dataType;
    int access;
    std::u16string lastError;
  };

  Outcome Check(const WCHAR* text, int dataType, bool showHelp = false, bool retryDefault = false,
                int access = kAccessDriverChooses) {
    CString address(text);
    const int code = host_->Entry().IsAddressValid(device_, address, dataType, access, showHelp, retryDefault);
    return Outcome{code, static_cast<const WCHAR*>(address), dataType, access, host_->Entry().GetLastAddressError()};
  }
};

TEST_F(AddressCheckTest, CodesAndTheirMessages) {
  struct Case {
    const WCHAR* address;
    int dataType;
    int code;
    const WCHAR* message;
  };
  const Case cases[] = {
      {u"  ", DATATYPE_WORD, kAddressMissing, u"Missing address."},
      {u"", DATATYPE_WORD, kAddressMissing, u"Missing address."},
      {u"Q5", DATATYPE_WORD, kAddressSyntaxError, u"Device address 'Q5' contains a syntax error."},
      {u"R1000", DATATYPE_WORD, kAddressOutOfRange,
       u"Address 'R1000' is out of range for the specified device or register."},
      {u"R5", DATATYPE_FLOAT, kAddressBadDataType, u"Data type 'Float' is not valid for device address 'R5'."},
      {u"R5", DATATYPE_SHORT, kAddressValid, u""},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Check(c.address, c.dataType);
    EXPECT_EQ(outcome.code, c.code) << nx::text::Utf16ToUtf8(c.address);
    EXPECT_EQ(outcome.lastError, c.message) << nx::text::Utf16ToUtf8(c.address);
  }
}

TEST_F(AddressCheckTest, AddressIsTrimmedForTheCaller) {
  const Outcome outcome = Check(u" \tS7  ", DATATYPE_DEFAULT);
  EXPECT_EQ(outcome.code, kAddressValid);
  EXPECT_EQ(outcome.address, u"S7");
  EXPECT_EQ(outcome.dataType, DATATYPE_WORD);  // the driver chose for Default
  EXPECT_EQ(outcome.access, kAccessReadWrite);
}

TEST_F(AddressCheckTest, BadDataTypeIsRetriedAsDefaultWhenAsked) {
  const Outcome retried = Check(u"R5", DATATYPE_FLOAT, false, true);
  EXPECT_EQ(retried.code, kAddressValid);
  EXPECT_EQ(retried.dataType, DATATYPE_WORD);
  EXPECT_EQ(Check(u"R5", DATATYPE_FLOAT, false, false).code, kAddressBadDataType);
}

TEST_F(AddressCheckTest, ArrayTypesReachTheDriverAsTheirBaseType) {
  const Outcome outcome = Check(u"R5", DATATYPE_WORD_ARRAY);
  EXPECT_EQ(outcome.code, kAddressValid);
  EXPECT_EQ(outcome.dataType, DATATYPE_WORD);
}

TEST_F(AddressCheckTest, ErrorIsForgottenAfterAValidAddress) {
  ASSERT_EQ(Check(u"Q", DATATYPE_WORD).code, kAddressSyntaxError);
  EXPECT_EQ(Check(u"R1", DATATYPE_WORD).lastError, u"");
}

TEST_F(AddressCheckTest, HelpIsOfferedAndOpensTheModelsTopic) {
  nx::ui::ScriptedMessageBoxes boxes({IDYES, IDNO});
  Check(u"Q5", DATATYPE_WORD, true);
  Check(u"Q6", DATATYPE_WORD, true);
  const auto shown = boxes.Boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text,
            u"Device address 'Q5' contains a syntax error.\n\n"
            u"Do you need help specifying an address for the selected device?");
  EXPECT_EQ(shown[0].caption, test_driver::kDriverName);
  EXPECT_EQ(shown[0].style & MB_TYPEMASK, MB_YESNO);
  EXPECT_EQ(shown[0].style & MB_ICONMASK, MB_ICONQUESTION);
  // Yes to the first box only: the model's topic, context 1000 + the model's index 0.
  const auto help = host_->HelpRequests().Events();
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].command, 1u);
  EXPECT_EQ(help[0].data, 1000u);
}

}  // namespace
}  // namespace driver_tests

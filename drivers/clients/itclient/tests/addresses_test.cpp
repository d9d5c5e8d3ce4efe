// Tag addresses: the tag name, the mode suffix and its canonical form, the data types and the
// access on each model.
#include "drivers/clients/itclient/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::itclient {
namespace {

// Checks address parsing and the model lookup, without a test host. Each row of the table is one
// call of CheckAddress: the first four fields are its input, the rest the result it has to give.
// For a refused address the code alone is compared, so the remaining fields of such a row have no
// meaning. The second test covers the model names, whose index and read-only flag are looked up
// from the text.
struct AddressCase {
  std::u16string address;
  int dataType;
  int access;
  bool readOnlyModel;
  int code;
  std::u16string canonical;
  int suffix;
  int dataTypeAfter;
  int accessAfter;
};

TEST(InTouchAddresses, NamesSuffixesTypesAndAccess) {
  // The limit counts the tag name without its suffix: a name of kMaxTagName characters passes, and
  // one more character is refused with or without " P" after it.
  const std::u16string longest(kMaxTagName, u'a');
  const AddressCase cases[] = {
      {u"Tank1", 6, -1, false, kAddressValid, u"Tank1", kNoSuffix, 6, 1},
      {u"Tank1 p", 6, -1, false, kAddressValid, u"Tank1 P", kSuffixPoll, 6, 1},
      {u"Tank1   n  ", 6, -1, false, kAddressValid, u"Tank1 N", kSuffixNotify, 6, 1},
      {u"Tank1\tN", 6, -1, false, kAddressValid, u"Tank1 N", kSuffixNotify, 6, 1},
      {u"Tank1 X", 6, -1, false, kAddressOutOfRange, u"", kNoSuffix, 0, 0},
      {u"Tank1 P Q", 6, -1, false, kAddressOutOfRange, u"", kNoSuffix, 0, 0},
      {u"Tank1 PN", 6, -1, false, kAddressOutOfRange, u"", kNoSuffix, 0, 0},
      {u"<Use InTouch tag name for address> Long", 6, -1, false, kAddressOutOfRange, u"", kNoSuffix, 0, 0},
      {u"", 6, -1, false, kAddressOutOfRange, u"", kNoSuffix, 0, 0},
      {longest, 6, -1, false, kAddressValid, longest, kNoSuffix, 6, 1},
      {longest + u"a", 6, -1, false, kAddressOutOfRange, u"", kNoSuffix, 0, 0},
      {longest + u"a P", 6, -1, false, kAddressOutOfRange, u"", kNoSuffix, 0, 0},
      // Default validates as Long; Date and unknown types are refused, arrays have a code.
      {u"Tank1", -1, -1, false, kAddressValid, u"Tank1", kNoSuffix, 6, 1},
      {u"Tank1", 12, -1, false, kAddressBadDataType, u"", kNoSuffix, 0, 0},
      {u"Tank1", -2, -1, false, kAddressBadDataType, u"", kNoSuffix, 0, 0},
      {u"Tank1", 26, -1, false, kAddressNoArrays, u"", kNoSuffix, 0, 0},
      {u"Tank1", 0, 1, false, kAddressValid, u"Tank1", kNoSuffix, 0, 1},
      {u"Tank1", 11, 0, false, kAddressValid, u"Tank1", kNoSuffix, 11, 0},
      // The read-only model.
      {u"Tank1", 6, -1, true, kAddressValid, u"Tank1", kNoSuffix, 6, 0},
      {u"Tank1", 6, 1, true, kAddressReadOnly, u"", kNoSuffix, 0, 0},
      {u"Tank1", 6, 0, true, kAddressValid, u"Tank1", kNoSuffix, 6, 0},
  };
  for (const AddressCase& c : cases) {
    // The narrowing copy keeps the text readable because the addresses in the table are plain
    // ASCII.
    SCOPED_TRACE(std::string(c.address.begin(), c.address.end()) + " type " + std::to_string(c.dataType));
    const AddressCheck check = CheckAddress(c.address, c.dataType, c.access, c.readOnlyModel);
    // A wrong code ends the whole test here, since the other fields can't be judged without it;
    // the later rows are then not run.
    ASSERT_EQ(check.code, c.code);
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(check.canonical, c.canonical);
    EXPECT_EQ(check.suffix, c.suffix);
    EXPECT_EQ(check.dataType, c.dataTypeAfter);
    EXPECT_EQ(check.access, c.accessAfter);
  }
}

TEST(InTouchAddresses, ModelsAreFoundWithoutCase) {
  EXPECT_EQ(ModelIndex(u"InTouch"), 0);
  // Case is ignored but spacing is not: "intouch (read only)" is found at index 1, while
  // "ReadOnly" written as one word gives -1.
  EXPECT_EQ(ModelIndex(u"intouch (read only)"), 1);
  EXPECT_EQ(ModelIndex(u"InTouch (ReadOnly)"), -1);
  EXPECT_TRUE(IsReadOnlyModel(u"InTouch (Read Only)"));
  EXPECT_FALSE(IsReadOnlyModel(u"InTouch"));
}

}  // namespace
}  // namespace nx::itclient

// The counter address check: the grammar's valid and invalid forms, and the order of the
// access, type and length checks before it.
#include "drivers/weather_host_tools/drv_sysmon/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::sysmon {
namespace {

// An address that is not valid must give kAddressSyntaxError exactly; a refusal for another reason
// fails the test.
struct SyntaxCase {
  const char16_t* address;
  bool valid;
};

class SysMonAddressSyntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(SysMonAddressSyntax, AcceptsOnlyCounterPaths) {
  const SyntaxCase& c = GetParam();
  // A default type and an access of -1 get through the field checks, as the first FieldCase shows,
  // so the syntax alone decides the result.
  int type = DATATYPE_DEFAULT;
  int access = -1;
  EXPECT_EQ(CheckSysMonAddress(CString(c.address), type, access), c.valid ? kAddressValid : kAddressSyntaxError)
      << std::string(c.address, c.address + std::char_traits<char16_t>::length(c.address));
}

// The rows come in contrasting pairs. An index needs digits only: "svchost#2" passes, "a#" and
// "a#1b" do not. Parentheses may appear later in a counter name, as in "Read (x)", but may not
// start it, as in "\(c". A colon may stand inside an object name but not begin it. The hint prefix
// is refused only in capitals; in lower case it reads as part of an object name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SysMonAddressSyntax,
    ::testing::Values(SyntaxCase{u"Processor(_Total)\\% Processor Time", true},
                      SyntaxCase{u"Memory\\Available Bytes", true},
                      SyntaxCase{u"Thread(Idle/0#1)\\Context Switches/sec", true},
                      SyntaxCase{u"Process(svchost#2)\\Handle Count", true},
                      SyntaxCase{u"LogicalDisk(C:)\\Avg. Disk sec/Read (x)", true},
                      SyntaxCase{u" Memory \\ Available Bytes ", true}, SyntaxCase{u"Process(kworker/0:1)\\x", true},
                      // A backslash straight after the first one starts the counter name.
                      SyntaxCase{u"Memory\\\\", true}, SyntaxCase{u"Processor\\", false},
                      SyntaxCase{u"Processor()\\x", false}, SyntaxCase{u"Processor(_Total)x\\y", false},
                      SyntaxCase{u"Process(a#)\\x", false}, SyntaxCase{u"Process(a#1b)\\x", false},
                      SyntaxCase{u"Pro*cessor\\x", false}, SyntaxCase{u"Processor\\x*", false},
                      SyntaxCase{u"(a)\\b", false}, SyntaxCase{u"a(b)(c)\\d", false}, SyntaxCase{u"a(b(c)\\d", false},
                      SyntaxCase{u"a\\b\\c", false}, SyntaxCase{u"a(/b)\\c", false}, SyntaxCase{u"a(b/)\\c", false},
                      SyntaxCase{u"a(b/#1)\\c", false}, SyntaxCase{u"a(b)\\(c", false}, SyntaxCase{u"a(b)\\)c", false},
                      SyntaxCase{u":a\\b", false}, SyntaxCase{u"Memory", false}, SyntaxCase{u"Memory(x", false},
                      SyntaxCase{u"   ", false},
                      SyntaxCase{u"SYSMONHINT: object(parent/instance#index)\\counter  Long  Read Only", false},
                      SyntaxCase{u"SYSMONHINT:Memory\\Available Bytes", false},
                      SyntaxCase{u"sysmonhint:Memory\\Available Bytes", true}));

// The last two fields are what the check must leave in its type and access arguments, which it
// takes by reference and may fill in.
struct FieldCase {
  int length;
  int type;
  int access;
  int code;
  int typeAfter;
  int accessAfter;
};

class SysMonAddressFields : public ::testing::TestWithParam<FieldCase> {};

// A valid counter path padded with spaces to the case's length, so that only the field
// checks decide.
TEST_P(SysMonAddressFields, CheckAccessTypeAndLengthInOrder) {
  const FieldCase& c = GetParam();
  std::u16string text;
  // "a\b" is three characters, so a length of 1023 adds 1020 spaces. A case must use 0 or at least
  // 3: with 1 or 2 the unsigned subtraction would wrap to a huge count.
  if (c.length > 0) text = u"a\\b" + std::u16string(static_cast<size_t>(c.length) - 3, u' ');
  int type = c.type;
  int access = c.access;
  EXPECT_EQ(CheckSysMonAddress(CString(text.c_str()), type, access), c.code);
  EXPECT_EQ(type, c.typeAfter);
  EXPECT_EQ(access, c.accessAfter);
}

// 1023 characters is the longest address accepted; 1024 is out of range. The defaults are resolved
// even when the check fails: the empty address still turns the default type into double and -1
// into 0, and the refused WORD keeps its type while its access becomes 0.
INSTANTIATE_TEST_SUITE_P(Cases, SysMonAddressFields,
                         ::testing::Values(FieldCase{3, DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_DOUBLE, 0},
                                           FieldCase{3, DATATYPE_LONG, 0, kAddressValid, DATATYPE_LONG, 0},
                                           FieldCase{1023, DATATYPE_DOUBLE, 0, kAddressValid, DATATYPE_DOUBLE, 0},
                                           FieldCase{1024, DATATYPE_DOUBLE, 0, kAddressOutOfRange, DATATYPE_DOUBLE, 0},
                                           FieldCase{0, DATATYPE_DEFAULT, -1, kAddressMissing, DATATYPE_DOUBLE, 0},
                                           FieldCase{3, DATATYPE_WORD, -1, kAddressBadDataType, DATATYPE_WORD, 0},
                                           // Access is checked before the type and the length.
                                           FieldCase{0, DATATYPE_WORD, 1, kAddressReadOnly, DATATYPE_WORD, 1},
                                           FieldCase{0, DATATYPE_WORD, 0, kAddressBadDataType, DATATYPE_WORD, 0}));

// "Pro*cessor" has a forbidden character and no counter part, yet the field check accepts it, so
// callers that need the grammar checked must use CheckSysMonAddress.
TEST(SysMonAddressFields, LeaveTheSyntaxToTheFullCheck) {
  int type = DATATYPE_DEFAULT;
  int access = -1;
  EXPECT_EQ(CheckAddressFields(CString(u"Pro*cessor"), type, access), kAddressValid);
}

}  // namespace
}  // namespace nx::sysmon

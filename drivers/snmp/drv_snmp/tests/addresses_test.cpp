// The five address forms against the library and a MIB module of the tests' own (Debian ships
// none of the standard modules): the table of cases, the records they give, canonical texts
// that parse again to the same record, and a device of another model.
#include "drivers/snmp/drv_snmp/addresses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/snmp/drv_snmp/netsnmp_library.h"
#include "drivers/snmp/drv_snmp/tests/snmp_test_folder.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::snmp {
namespace {

// Runs ParseSnmpAddress over tables of cases and compares what comes back with each row. Parse
// hands the asked type and access to the parser in a fresh Result, where the parser leaves the
// resolved ones beside the record. Check compares that Result with its row, then parses the
// canonical text again to show that nothing was lost on the way. Record fields that the tables do
// not show are tested one by one after them. The MIB names resolve only because the environment
// here gives the library its folder before the first test runs.
class LibraryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The folder has to exist before its path can be handed to the library.
    m_folder = std::make_unique<test::SnmpTestFolder>();
    SetNetSnmpFolder(m_folder->WidePath());
  }
  void TearDown() override {
    // The reverse of SetUp: the library stops while the folder object it was pointed at still
    // exists.
    StopNetSnmp();
    m_folder.reset();
  }

 private:
  // Filled in SetUp and not on construction, because the environment object itself is built during
  // static initialisation, before main.
  std::unique_ptr<test::SnmpTestFolder> m_folder;
};
// The initialiser registers the environment before main starts, hence before RUN_ALL_TESTS.
// GoogleTest takes ownership of the pointer, so nothing here deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);

// Asked as a type, this leaves the choice to the parser: sysDescr then comes back as
// DATATYPE_STRING and sysServices as DATATYPE_LONG.
constexpr int D = DATATYPE_DEFAULT;
constexpr int kU = kAccessDriverChooses;
constexpr int kRO = kAccessReadOnly;
constexpr int kRW = kAccessReadWrite;

// Cuts each UTF-16 unit down to one char, which keeps ASCII text intact and nothing else. It
// serves labels and readable failure messages.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// A row that expects a refusal stops after `code`, since Check reads the last three fields only
// for a valid address.
struct Case {
  const char16_t* address;
  int askedType;
  int askedAccess;
  int code;
  int type = D;     // on code 0
  int access = kU;  // on code 0
  // Null skips the comparison with a fixed text; the canonical text must still survive the second
  // parse.
  const char16_t* canonical = nullptr;
};

// `type` and `access` go in as asked and come out as resolved, so a test sees both effects of one
// call.
struct Result {
  int code;
  int type;
  int access;
  CSnmpParsedAddress record;
};

// The default of 24 ports is what makes NA_BUIN_25 out of range in the analyst cases.
Result Parse(std::u16string_view address, int type, int access, std::int32_t ports = 24) {
  Result r{0, type, access, {}};
  r.code = ParseSnmpAddress({.modelName = kModelName, .analystPorts = ports}, address, r.type, r.access, r.record);
  return r;
}

// The second parse asks for the same type and access as the first, not the resolved ones. For
// example "1.3.6.1.2.1.1.3.0(PV)[4]" gives the canonical "1.3.6.1.2.1.1.3.0[4](PV)", and that text
// must yield an equal record and itself again.
void Check(const Case& c) {
  const Result r = Parse(c.address, c.askedType, c.askedAccess);
  const std::string label = Narrow(c.address);
  // A failed ASSERT leaves only this function, so the caller's loop goes on and the remaining rows
  // are still reported, each under its own address.
  ASSERT_EQ(r.code, c.code) << label;
  if (c.code != kAddressValid) return;
  EXPECT_EQ(r.type, c.type) << label;
  EXPECT_EQ(r.access, c.access) << label;
  const std::u16string canonical = CanonicalText(r.record);
  if (c.canonical != nullptr) {
    EXPECT_EQ(Narrow(canonical), Narrow(c.canonical)) << label;
  }
  // The canonical text parses again to the same record and text.
  const Result again = Parse(canonical, c.askedType, c.askedAccess);
  EXPECT_EQ(again.code, kAddressValid) << label;
  EXPECT_EQ(again.record, r.record) << label;
  EXPECT_EQ(CanonicalText(again.record), canonical) << label;
}

TEST(SnmpObjectAddresses, TypesAccessesAndSuffixesFollowTheMibNodeAndTheText) {
  // Suffix limits by example: "(MA)" stands for 5 points, "(MA999)" is accepted, "(MA1)" and
  // "(MA1000)" are refused. An array count has to start with a positive number, so "[4x]" reads as
  // 4 while "[0]", "[]" and "[-2]" fail. In the arc rows a first arc of 3 is refused, and 41 as
  // second arc is valid under 2 but not under 1.
  const Case kCases[] = {
      // sysUpTime: TimeTicks, read-only.
      {u"1.3.6.1.2.1.1.3.0", D, kU, kAddressValid, DATATYPE_DWORD, kRO, u"1.3.6.1.2.1.1.3.0"},
      {u".1.3.6.1.2.1.1.3.0", D, kU, kAddressValid, DATATYPE_DWORD, kRO, u".1.3.6.1.2.1.1.3.0"},
      {u"1.3.6.1.2.1.1.3.0", D, kRW, kAddressReadOnly},
      {u"NX-TEST-MIB::sysUpTime.0", D, kU, kAddressValid, DATATYPE_DWORD, kRO, u"NX-TEST-MIB::sysUpTime.0"},
      {u"sysUpTime.0", D, kU, kAddressValid, DATATYPE_DWORD, kRO, u"sysUpTime.0"},
      {u"OTHER-MIB::sysUpTime.0", D, kU, kAddressSyntaxError},
      // Spaces go; case stays.
      {u"1.3.6.1. 2.1.1.5.0", D, kU, kAddressValid, DATATYPE_DWORD, kU, u"1.3.6.1.2.1.1.5.0"},
      // sysDescr, an OCTET STRING.
      {u"1.3.6.1.2.1.1.1.0", D, kU, kAddressValid, DATATYPE_STRING, kRO},
      {u"1.3.6.1.2.1.1.1.0", DATATYPE_WORD, kU, kAddressBadDataType},
      {u"1.3.6.1.2.1.1.1.0", DATATYPE_SHORT, kU, kAddressBadDataType},
      {u"1.3.6.1.2.1.1.1.0", DATATYPE_LONG, kU, kAddressValid, DATATYPE_LONG, kRO},
      // sysContact, read-write; sysServices, an INTEGER.
      {u"1.3.6.1.2.1.1.4.0", D, kU, kAddressValid, DATATYPE_STRING, kRW},
      {u"1.3.6.1.2.1.1.4.0", D, kRO, kAddressValid, DATATYPE_STRING, kRO},
      {u"1.3.6.1.2.1.1.7.0", D, kU, kAddressValid, DATATYPE_LONG, kRO},
      // The arc rules.
      {u"3.1.2", D, kU, kAddressSyntaxError},
      {u"1.41.5", D, kU, kAddressSyntaxError},
      {u"2.41.5", D, kU, kAddressValid, DATATYPE_DWORD, kU},
      // An OID the tree does not know: DWord, the access as asked.
      {u"1.3.6.1.4.1.99999.1", D, kRW, kAddressValid, DATATYPE_DWORD, kRW},
      // Arrays and suffixes, in either order.
      {u"1.3.6.1.2.1.1.3.0[4](pv)", D, kRW, kAddressValid, DATATYPE_DWORD, kRO, u"1.3.6.1.2.1.1.3.0[4](PV)"},
      {u"1.3.6.1.2.1.1.3.0(PV)[4]", D, kRW, kAddressValid, DATATYPE_DWORD, kRO, u"1.3.6.1.2.1.1.3.0[4](PV)"},
      {u"1.3.6.1.2.1.1.3.0(dt)", D, kU, kAddressValid, DATATYPE_DWORD, kRO, u"1.3.6.1.2.1.1.3.0(DT)"},
      {u"1.3.6.1.2.1.1.3.0[0]", D, kU, kAddressSyntaxError},
      {u"1.3.6.1.2.1.1.3.0[]", D, kU, kAddressSyntaxError},
      {u"1.3.6.1.2.1.1.3.0[-2]", D, kU, kAddressSyntaxError},
      {u"1.3.6.1.2.1.1.3.0[4", D, kU, kAddressSyntaxError},
      {u"1.3.6.1.2.1.1.3.0[4x]", D, kU, kAddressValid, DATATYPE_DWORD, kRO, u"1.3.6.1.2.1.1.3.0[4]"},
      {u"1.3.6.1.2.1.1.3.0(MA)", D, kU, kAddressValid, DATATYPE_DWORD, kRO, u"1.3.6.1.2.1.1.3.0(MA5)"},
      {u"1.3.6.1.2.1.1.3.0(MA1)", D, kU, kAddressSyntaxError},
      {u"1.3.6.1.2.1.1.3.0(MA1000)", D, kU, kAddressSyntaxError},
      {u"1.3.6.1.2.1.1.3.0(MAX)", D, kU, kAddressSyntaxError},
      {u"1.3.6.1.2.1.1.3.0(MA999)", D, kU, kAddressValid, DATATYPE_DWORD, kRO, u"1.3.6.1.2.1.1.3.0(MA999)"},
      {u"1.3.6.1.2.1.1.3.0(MA)", DATATYPE_STRING, kU, kAddressBadDataType},
      {u"1.3.6.1.2.1.1.3.0()", D, kU, kAddressSyntaxError},
      {u"1.3.6.1.2.1.1.3.0(QQ)", D, kU, kAddressSyntaxError},
      {u"1.3.6.1.2.1.1.3.0(PV", D, kU, kAddressSyntaxError},
      // The trap suffix.
      {u"1.3.6.1.4.1.99999.2(T)", D, kU, kAddressValid, DATATYPE_BOOLEAN, kRW, u"1.3.6.1.4.1.99999.2(T)"},
      {u"1.3.6.1.4.1.99999.2(t)", DATATYPE_LONG, kRO, kAddressValid, DATATYPE_LONG, kRO, u"1.3.6.1.4.1.99999.2(T)"},
      {u"1.3.6.1.4.1.99999.2(T)", DATATYPE_FLOAT, kU, kAddressBadDataType},
      {u"1.3.6.1.4.1.99999.2[2](T)", D, kU, kAddressSyntaxError},
      {u"1.3.6.1.2.1.1.3.0(T)", D, kU, kAddressReadOnly},
      // Counter64 reads as Double whatever was asked.
      {u"1.3.6.1.2.1.2.6.1", DATATYPE_DWORD, kU, kAddressValid, DATATYPE_DOUBLE, kRO},
      {u"NX-TEST-MIB::testOctets64", D, kU, kAddressValid, DATATYPE_DOUBLE, kRO},
      // What the library does not parse.
      {u"not an oid", D, kU, kAddressSyntaxError},
      // Names the library would match as regular expressions with repetitions.
      {u"o/++++++++++++++++++++++++++++++++++++++++++++", D, kU, kAddressSyntaxError},
      {u"sys*Time.0", D, kU, kAddressSyntaxError},
      {u"sys{2}.0", D, kU, kAddressSyntaxError},
      // A quoted index closes its quote (the library reads an open one past the text's end).
      {u"sysUpTime.'a'", D, kU, kAddressValid, DATATYPE_DWORD, kRO, u"sysUpTime.'a'"},
      {u"sysUpTime.\"0", D, kU, kAddressSyntaxError},
      {u"2.'iEVENT", D, kU, kAddressSyntaxError},
      {u"[4]", D, kU, kAddressSyntaxError},
  };
  for (const Case& c : kCases) Check(c);
}

TEST(SnmpObjectAddresses, OidsOfMoreThan128SubIdentifiersAreRefused) {
  // Two sub-identifiers to begin with; the loop adds 126 more, for i from 2 to 127, which makes
  // exactly 128.
  std::u16string oid = u"1.3";
  for (int i = 2; i < 128; ++i) oid += u".1";
  EXPECT_EQ(Parse(oid, D, kU).code, kAddressValid);
  EXPECT_EQ(Parse(oid, D, kU).record.oidLength, 128);
  // One more arc gives 129, the first length over the limit.
  EXPECT_EQ(Parse(oid + u".1", D, kU).code, kAddressSyntaxError);
}

// A control character anywhere refuses an address of any form: read as a C string, a text
// with a NUL would name less than the address stored.
TEST(SnmpAddresses, ControlCharactersAreRefusedInEveryForm) {
  using namespace std::string_view_literals;
  // One valid address of each form. The sv literals carry their length, as the texts built from
  // them below must do once a NUL is inside.
  const std::u16string_view kValid[] = {u"1.3.6.1.2.1.1.3.0"sv, u"sysUpTime.0"sv, u"TRAP_V1:.1.3.6.1.4.1.9:G6:S3[0]"sv,
                                        u"EVENT_3_2"sv, u"_ScanRateFloor"sv};
  for (const std::u16string_view address : kValid) {
    // The untouched address must parse first; otherwise the refusals below could have a cause
    // other than the inserted character.
    ASSERT_EQ(Parse(address, D, kU).code, kAddressValid) << Narrow(address);
    // NUL, tab, newline, 0x1F as the last code before the space, and 0x7F, which lies above the
    // printable ASCII range. A plain space is different: the parser drops it.
    for (const char16_t control : {u'\0', u'\t', u'\n', u'\x1F', u'\x7F'}) {
      // Start, middle and end. "sysUpTime.0" has 11 characters, so its middle is 5 and the
      // character lands between "sysUp" and "Time.0".
      for (const std::size_t at : {std::size_t{0}, address.size() / 2, address.size()}) {
        std::u16string text(address);
        // The form with a count inserts a NUL like any other character, where a pointer to text
        // would end at it.
        text.insert(at, 1, control);
        EXPECT_EQ(Parse(text, D, kU).code, kAddressSyntaxError)
            << Narrow(address) << " with " << static_cast<int>(control) << " at " << at;
      }
    }
  }
}

TEST(SnmpObjectAddresses, RecordsCarryTheOidAndTheSuffix) {
  // Array and moving average in one address, to show that both suffixes are kept side by side in
  // the record.
  const Result r = Parse(u"1.3.6.1.2.1.1.3.0[4](MA10)", D, kU);
  ASSERT_EQ(r.code, kAddressValid);
  // The nine sub-identifiers of 1.3.6.1.2.1.1.3.0, indexed from 0: index 6 holds the 1 before the
  // 3, and index 8 the final instance 0.
  EXPECT_EQ(r.record.oidLength, 9);
  EXPECT_EQ(r.record.oid[8], 0u);
  EXPECT_EQ(r.record.oid[6], 1u);
  EXPECT_EQ(r.record.arrayFlag, 1);
  EXPECT_EQ(r.record.arrayCount, 4);
  EXPECT_EQ(r.record.derivedValue, kDerivedMovingAverage);
  EXPECT_EQ(r.record.movingAveragePoints, 10);
  EXPECT_EQ(r.record.mibNodeType, 8);  // TimeTicks
  // Stays at -1 for an ordinary object and becomes 1 for the trap address below.
  EXPECT_EQ(r.record.booleanMarker, -1);
  const Result t = Parse(u"1.3.6.1.4.1.9(T)", D, kU);
  EXPECT_EQ(t.record.trapFlag, 1);
  EXPECT_EQ(t.record.trapSuffixMarker, 1);
  // The suffix names no version and the record gets 1, while a TRAP_V1 address gets 0. These equal
  // the version numbers in SNMP messages, 0 for v1 and 1 for v2c.
  EXPECT_EQ(t.record.trapVersion, 1);
  EXPECT_EQ(t.record.booleanMarker, 1);
}

// Without a field index a trap address is a Boolean and read/write by default. With one it is
// read-only and the index sets the type, whatever was asked: "[5]" asked as Boolean comes back as
// DWord, "[3]" is Long, "[7]" is String. Empty brackets count as no index. A v1 address needs its
// G key, and G7 is refused; the v2c form needs the leading dot, which v1 can do without.
TEST(SnmpTrapAddresses, VersionsKeysAndFieldIndexes) {
  const Case kCases[] = {
      {u"trap_v1:.1.3.6.1.4.1.9:g6:s17", D, kU, kAddressValid, DATATYPE_BOOLEAN, kRW, u"TRAP_V1:.1.3.6.1.4.1.9:G6:S17"},
      {u"trap_v1:.1.3.6.1.4.1.9:g6:s17", D, kRO, kAddressValid, DATATYPE_BOOLEAN, kRO},
      {u"TRAP_V1:.1.3.6.1.4.1.9:S17", D, kU, kAddressSyntaxError},
      {u"TRAP_V1:.1.3.6.1.4.1.9:G7", D, kU, kAddressSyntaxError},
      {u"TRAP_V1:1.3.6.1.6.3.1.1.5.3:G2:P1025", D, kU, kAddressOutOfRange},
      {u"TRAP_V1:1.3.6.1.6.3.1.1.5.3:G2:P0", D, kU, kAddressOutOfRange},
      {u"TRAP_V1:1.3.6.1.6.3.1.1.5.3:G2:P12[8]", D, kU, kAddressValid, DATATYPE_STRING, kRO},
      {u"TRAP_V1:1.3.6.1.4.1.9:G0:P3", D, kU, kAddressSyntaxError},
      {u"TRAP_V1:1.3.6.1.4.1.9:G6:X3", D, kU, kAddressSyntaxError},
      {u"TRAP_V1:1.3.6.1.4.1.9:G6:S3x", D, kU, kAddressSyntaxError},
      {u"TRAP_V2C:1.3.6.1.6.3.1.1.5.3:P3", D, kU, kAddressSyntaxError},
      {u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.3:P3", D, kU, kAddressValid, DATATYPE_BOOLEAN, kRW},
      {u"TRAP_V2C:.1.3.6.1.4.1.9.9:P3[1]", D, kU, kAddressValid, DATATYPE_STRING, kRO},
      {u"TRAP_V2C:.1.3..6", D, kU, kAddressSyntaxError},
      {u"TRAP_V2C:.1.3.6.", D, kU, kAddressSyntaxError},
      {u"TRAP_V2C", D, kU, kAddressSyntaxError},
      {u"TRAP_V3:.1.3", D, kU, kAddressSyntaxError},
      {u"TRAP_V2C:.1.3.6.1.4.1.9[5]", DATATYPE_BOOLEAN, kU, kAddressValid, DATATYPE_DWORD, kRO,
       u"TRAP_V2C:.1.3.6.1.4.1.9[5]"},
      {u"TRAP_V2C:.1.3.6.1.4.1.9[5]", D, kRW, kAddressReadOnly},
      {u"TRAP_V2C:.1.3.6.1.4.1.9[12345]", D, kU, kAddressSyntaxError},
      {u"TRAP_V2C:.1.3.6.1.4.1.9[7]", D, kU, kAddressValid, DATATYPE_STRING, kRO},
      {u"TRAP_V2C:.1.3.6.1.4.1.9[]", D, kU, kAddressValid, DATATYPE_BOOLEAN, kRW},
      {u"TRAP_V2C:.1.3.6.1.4.1.9[3]", D, kU, kAddressValid, DATATYPE_LONG, kRO},
      {u"TRAP_V2C:.1.3.6.1.4.1.9[1][2]", D, kU, kAddressSyntaxError},
      {u"TRAP_V2C:.1.3.6.1.4.1.9[2]x", D, kU, kAddressSyntaxError},
  };
  for (const Case& c : kCases) Check(c);
  // Each v1 key once in a single address, so that a value stored in the wrong field shows up.
  const Result r = Parse(u"TRAP_V1:.1.3.6.1.6.3.1.1.5.3:G2:S4:P12[8]", D, kU);
  EXPECT_EQ(r.record.trapVersion, 0);
  EXPECT_EQ(r.record.trapGeneric, 2);
  EXPECT_EQ(r.record.trapSpecific, 4);
  EXPECT_EQ(r.record.trapPort, 12);
  // The field index shares this member with the element count of object addresses: "[8]" here is
  // field 8, not eight elements.
  EXPECT_EQ(r.record.arrayCount, 8);
  // The leading dot adds no sub-identifier: 1.3.6.1.6.3.1.1.5.3 has ten.
  EXPECT_EQ(r.record.oidLength, 10);
}

// Event texts are read-only Strings even when Long is asked, and leading zeros stay in the
// canonical text, as in EVENT_001_002. Analyst ports are written with two digits, so NA_BUIN_5
// becomes NA_BUIN_05. The code for a bad port depends on the object: with 24 ports NA_BUIN_25 is
// out of range but NA_BUSTAT_25 is a syntax error. "(max)" and an unclosed "(MA" both end as
// "(MA)", while "(MA5)" is refused.
TEST(SnmpEventAnalystAndInternalAddresses, FormsTypesAndRanges) {
  const Case kCases[] = {
      {u"EVENT_COUNT", D, kRW, kAddressValid, DATATYPE_DWORD, kRW, u"EVENT_COUNT"},
      {u"event_count", DATATYPE_STRING, kU, kAddressValid, DATATYPE_DWORD, kRW, u"EVENT_COUNT"},
      {u"event_2", DATATYPE_LONG, kU, kAddressValid, DATATYPE_STRING, kRO, u"EVENT_2"},
      {u"EVENT_2", D, kRW, kAddressReadOnly},
      {u"EVENT_0", D, kU, kAddressSyntaxError},
      {u"EVENT_", D, kU, kAddressSyntaxError},
      {u"EVENT_2_", D, kU, kAddressSyntaxError},
      {u"EVENT_2_0", D, kU, kAddressSyntaxError},
      {u"EVENT_2_FLD", D, kU, kAddressSyntaxError},
      {u"EVENT_2_3_4", D, kU, kAddressSyntaxError},
      {u"EVENT_2_FLDCNT", D, kU, kAddressValid, DATATYPE_DWORD, kRO, u"EVENT_2_FLDCNT"},
      {u"EVENT_001_002", D, kU, kAddressValid, DATATYPE_STRING, kRO, u"EVENT_001_002"},
      {u"EVENT_ 3 _ 2", D, kU, kAddressValid, DATATYPE_STRING, kRO, u"EVENT_3_2"},
      // NetworkAnalystNumPorts 24.
      {u"NA_BUIN_5", D, kU, kAddressValid, DATATYPE_DOUBLE, kRO, u"NA_BUIN_05"},
      {u"na_buin_ 5", D, kU, kAddressValid, DATATYPE_DOUBLE, kRO, u"NA_BUIN_05"},
      {u"NA_BUIN_25", D, kU, kAddressOutOfRange},
      {u"NA_BUIN_250", D, kU, kAddressOutOfRange},
      {u"NA_BUIN_0", D, kU, kAddressOutOfRange},
      {u"NA_BUIN", D, kU, kAddressOutOfRange},
      {u"NA_BUSTAT_25", D, kU, kAddressSyntaxError},
      {u"NA_BUSTAT", D, kU, kAddressSyntaxError},
      {u"NA_BUSTAT_12", D, kU, kAddressValid, DATATYPE_DOUBLE, kRO, u"NA_BUSTAT_12"},
      {u"NA_BUSWITCHSTAT", D, kU, kAddressValid, DATATYPE_DOUBLE, kRO, u"NA_BUSWITCHSTAT"},
      {u"NA_BUSWITCHSTAT_3", D, kU, kAddressSyntaxError},
      {u"NA_BUOUT_2(max)", D, kU, kAddressValid, DATATYPE_DOUBLE, kRO, u"NA_BUOUT_02(MA)"},
      {u"NA_BUOUT_2(MA", D, kU, kAddressValid, DATATYPE_DOUBLE, kRO, u"NA_BUOUT_02(MA)"},
      {u"NA_BUIN_2(MA5)", D, kU, kAddressSyntaxError},
      {u"NA_BUIN_2(XY)", D, kU, kAddressSyntaxError},
      {u"NA_BUIN_2(MA)x", D, kU, kAddressSyntaxError},
      {u"NA_BUSTAT_2(MA)", D, kU, kAddressSyntaxError},
      {u"NA_FOO_2", D, kU, kAddressSyntaxError},
      {u"NA_BUIN_02", DATATYPE_DWORD, kU, kAddressBadDataType},
      {u"NA_BUIN_02", D, kRW, kAddressReadOnly},
      {u"_scanratefloor", DATATYPE_DWORD, kU, kAddressValid, DATATYPE_DWORD, kRO, u"_ScanRateFloor"},
      {u"_ScanRateFloor", D, kU, kAddressValid, DATATYPE_LONG, kRO, u"_ScanRateFloor"},
      {u"_ScanRateFloorLock", DATATYPE_LONG, kU, kAddressBadDataType},
      {u"_ScanRateFloorLock", D, kRW, kAddressReadOnly},
      {u"_SCANRATEFLOORLOCK", D, kU, kAddressValid, DATATYPE_BOOLEAN, kRO, u"_ScanRateFloorLock"},
      {u"_Other", D, kU, kAddressSyntaxError},
  };
  for (const Case& c : kCases) Check(c);
  // An unknown object name of 65 letters has to end in the same syntax error as the short
  // NA_FOO_2.
  std::u16string letters(65, u'A');
  EXPECT_EQ(Parse(u"NA_" + letters, D, kU).code, kAddressSyntaxError);
  const Result analyst = Parse(u"NA_BUOUT_7(MA)", D, kU);
  EXPECT_EQ(analyst.record.analystObject, kAnalystOutbound);
  EXPECT_EQ(analyst.record.analystPort, 7);
  EXPECT_EQ(analyst.record.derivedValue, kDerivedMovingAverage);
  // Analyst averages carry no number of points, so this stays 0, unlike the 5 an object address
  // gets for a bare "(MA)".
  EXPECT_EQ(analyst.record.movingAveragePoints, 0);
  const Result event = Parse(u"EVENT_001_002", D, kU);
  // Numbers count from 1 in the text and from 0 in the record: "001" is stored as 0 and "002" as
  // 1. Code that turns a record back into an event number has to add one.
  EXPECT_EQ(event.record.eventNumber, 0);
  EXPECT_EQ(event.record.eventField, 1);
  EXPECT_EQ(Parse(u"EVENT_2_FLDCNT", D, kU).record.countFlag, 1);
}

// Object, event, analyst and internal addresses all get the same code here, so the model name
// decides before the form of the text matters.
TEST(SnmpAddresses, ADeviceOfAnotherModelRefusesEveryAddress) {
  for (const char16_t* address : {u"1.3.6.1.2.1.1.3.0", u"EVENT_COUNT", u"NA_BUIN_1", u"_ScanRateFloor"}) {
    int type = D;
    int access = kU;
    CSnmpParsedAddress record;
    EXPECT_EQ(ParseSnmpAddress({.modelName = u"Other Model", .analystPorts = 24}, address, type, access, record),
              kAddressModelNotServed);
  }
  // Case is ignored but the whole name has to match: "Managed" alone finds no model.
  EXPECT_EQ(ModelIndex(u"MANAGED DEVICE"), 0);
  EXPECT_EQ(ModelIndex(u"Managed"), -1);
  // "Generic" in any case is mapped to the served model, whose own name maps to itself; a name it
  // does not know comes back unchanged.
  EXPECT_EQ(NewModelName(u"gEnErIc"), kModelName);
  EXPECT_EQ(NewModelName(u"Managed Device"), kModelName);
  EXPECT_EQ(NewModelName(u"Other"), u"Other");
}

TEST(SnmpAddresses, TheModelHasEightHintsAndTwoInternalTags) {
  CModelInfo info;
  // Both functions fill the same object, and hints and tags are counted separately.
  AddSnmpAddressHints(info);
  AddSnmpInternalTags(info);
  // Asserted and not just expected, because the indexes 0 and 7 below are valid only with eight
  // hints.
  ASSERT_EQ(info.GetNumHints(), 8u);
  EXPECT_EQ(std::u16string(info.GetHint(0).GetText()), u"1.3.[x.x.x....] String");
  EXPECT_EQ(std::u16string(info.GetHint(7).GetText()), u"Symbolic::OID Short");
  ASSERT_EQ(info.GetNumTags(), 2u);
  EXPECT_EQ(std::u16string(info.GetTag(1).GetText()), u"_ScanRateFloorLock");
}

}  // namespace
}  // namespace nx::snmp

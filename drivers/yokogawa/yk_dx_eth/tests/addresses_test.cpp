// The DX driver's addresses by its tables and models: the canonical text, data type, access,
// block kind, write command and place of each valid one, the code of each refused one; and the
// block key of the channel records.
#include <gtest/gtest.h>

#include <string>

#include "drivers/yokogawa/common/recorder/tests/address_cases.h"
#include "drivers/yokogawa/yk_dx_eth/tables.h"

namespace nx::yokogawa::yk_dx_eth {
namespace {

using recorder::RecorderAddress;
using Case = recorder::test::AddressCase;
using recorder::test::Narrow;

// Positions in kModels, counted from 0. A row added or removed before one of them shifts it
// without a compile error, and the cases would then run against another model.
constexpr int DX102 = 0, DX104 = 1, DX112 = 3, DX200S123 = 13, DX1012 = 17, DX2010 = 20;

// Asks for no certain type, so the check answers with the table's own: "CH01" comes back as a
// double and "Date" as a string. A case that names a type tests whether that type is accepted.
constexpr int kDefault = recorder::test::kAnyType;
// Leaves the access to the driver, which answers 0 for "CH01" and 1 for "CH101". Asking for
// read-write where the tables allow reading only is refused with kAddressReadOnly.
constexpr int kAny = recorder::test::kAnyAccess;

// The channel limits come from the model rows. DX102 has 2 and 34, so "CH3" falls into the gap
// before 31 and "CH35" lies past the end. Communication data is limited by the model too: DX112
// ends at 42, which leaves 42 - 30 = 12 numbers, so "CD12" is valid and "CD13" is not.
TEST(DxAddresses, ChecksAndRewritesByTheModel) {
  // Seven characters and 63 more make 70, beyond the 63 that are kept. What is left still has a
  // tail of "x" after "PV", matches no suffix and has to be refused, not shortened to a valid
  // "CH01.PV".
  const std::u16string seventy = u"CH01.PV" + std::u16string(63, u'x');
  // A case gives the model, the text, the type and access asked for and the expected code. A valid
  // one goes on with the canonical text, type, access, block kind, write command (-1 for none),
  // place, and the setpoint number or alarm mask. Setpoints lie 8 bytes apart from place 2, so
  // "ASP2" is at 2 + 8 = 10. Alarm levels take a nibble each: levels 1 and 2 share byte 2, levels
  // 3 and 4 byte 3, and the even level has the mask 0xF0.
  const Case cases[] = {
      // Channel values: the name's case and the number's digits normalised.
      {DX112, u"ch1.pv", kDefault, kAny, kAddressValid, u"CH01.PV", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DX112, u"CH1", kDefault, kAny, kAddressValid, u"CH01", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DX112, u"CH 0 1 . P V", kDefault, kAny, kAddressValid, u"CH01.PV", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DX112, u"CH01", DATATYPE_FLOAT, kAny, kAddressValid, u"CH01", DATATYPE_FLOAT, 0, 1, -1, 4},
      {DX112, u"CH01", DATATYPE_DOUBLE_ARRAY, kAny, kAddressValid, u"CH01", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DX112, u"CH01", DATATYPE_LONG, kAny, kAddressBadDataType},
      {DX112, u"CH01", kDefault, kAccessReadWrite, kAddressReadOnly},
      {DX2010, u"CH101", kDefault, kAny, kAddressValid, u"CH101", DATATYPE_DOUBLE, 1, 1, 8, 4},
      {DX2010, u"CH101.PV", kDefault, kAccessReadWrite, kAddressValid, u"CH101.PV", DATATYPE_DOUBLE, 1, 1, 8, 4},
      {DX2010, u"CH101.unit", kDefault, kAny, kAddressValid, u"CH101.unit", DATATYPE_STRING, 0, 22, -1, 0},
      // Channel ranges: 1 to N and 31 to M on the DX100, 60 and 101 to 270 on the extended DX200.
      {DX102, u"CH35", kDefault, kAny, kAddressOutOfRange},
      {DX102, u"CH31", kDefault, kAny, kAddressValid, u"CH31", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DX102, u"CH34", kDefault, kAny, kAddressValid, u"CH34", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DX102, u"CH3", kDefault, kAny, kAddressOutOfRange},
      {DX102, u"CH0", kDefault, kAny, kAddressOutOfRange},
      {DX200S123, u"CH61", kDefault, kAny, kAddressOutOfRange},
      {DX200S123, u"CH60", kDefault, kAny, kAddressValid, u"CH60", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DX200S123, u"CH270", kDefault, kAny, kAddressValid, u"CH270", DATATYPE_DOUBLE, 1, 1, 8, 4},
      {DX200S123, u"CH271", kDefault, kAny, kAddressOutOfRange},
      {DX1012, u"CH124", kDefault, kAny, kAddressValid, u"CH124", DATATYPE_DOUBLE, 1, 1, 8, 4},
      {DX1012, u"CH201", kDefault, kAny, kAddressOutOfRange},
      {DX2010, u"CH440", kDefault, kAny, kAddressValid, u"CH440", DATATYPE_DOUBLE, 1, 1, 8, 4},
      {DX2010, u"CH161", kDefault, kAny, kAddressOutOfRange},
      // Alarms: the summary word, a level's nibble, and the setpoints of the alarm block.
      {DX112, u"CH01.alarm", kDefault, kAny, kAddressValid, u"CH01.alarm", DATATYPE_SHORT, 0, 1, -1, 2},
      {DX112, u"CH01.alarm3", kDefault, kAny, kAddressValid, u"CH01.alarm3", DATATYPE_SHORT, 0, 1, -1, 3, 0x0F},
      {DX112, u"CH01.alarm2", DATATYPE_BYTE, kAny, kAddressValid, u"CH01.alarm2", DATATYPE_BYTE, 0, 1, -1, 2, 0xF0},
      {DX112, u"CH01.alarm4", DATATYPE_WORD, kAny, kAddressValid, u"CH01.alarm4", DATATYPE_WORD, 0, 1, -1, 3, 0xF0},
      {DX112, u"CH01.alarm5", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"CH01.alarm0", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"CH01.ASP2", kDefault, kAny, kAddressValid, u"CH01.ASP2", DATATYPE_DOUBLE, 1, 2, 0, 10, 2},
      {DX112, u"CH01.ASP", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"CH01.PV2", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"CH01.AlarmType2.String", kDefault, kAny, kAddressValid, u"CH01.AlarmType2.String", DATATYPE_STRING, 0,
       2, -1, 50, 2},
      {DX112, u"ch01.alarmtype2.num", kDefault, kAny, kAddressValid, u"CH01.AlarmType2.Num", DATATYPE_SHORT, 0, 2, -1,
       42, 2},
      {DX112, u"CH01.AlarmType2", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"CH01.AlarmType2.Name", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"CH01.PV.Num", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"CH01.scale_Hi", kDefault, kAny, kAddressValid, u"CH01.scale_Hi", DATATYPE_DOUBLE, 0, 21, -1, 5},
      {DX112, u"CH01.Precision", DATATYPE_WORD, kAny, kAddressValid, u"CH01.Precision", DATATYPE_WORD, 0, 24, -1, 0},
      {DX112, u"CH01.nothing", kDefault, kAny, kAddressSyntaxError},
      // The range items of channels, with and without a channel.
      {DX112, u"CH.High", kDefault, kAny, kAddressValid, u"CH.High", DATATYPE_SHORT, 0, 17, -1, 10},
      {DX112, u"CH.PV", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"cha.high", kDefault, kAny, kAddressValid, u"CHA.High", DATATYPE_SHORT, 0, 17, -1, 10},
      {DX112, u"CHA01", kDefault, kAny, kAddressOutOfRange},
      {DX112, u"CHA.PV", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"CHE.Low", kDefault, kAny, kAddressValid, u"CHE.Low", DATATYPE_SHORT, 0, 17, -1, 11},
      {DX112, u"CHE.Low", kDefault, kAccessReadWrite, kAddressReadOnly},
      // Items of the device, commands and their types and access.
      {DX112, u"date", kDefault, kAny, kAddressValid, u"Date", DATATYPE_STRING, 0, 16},
      {DX112, u"Date", DATATYPE_WORD, kAny, kAddressBadDataType},
      {DX112, u"Date01", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"Model.PV", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"Model", kDefault, kAccessReadWrite, kAddressReadOnly},
      {DX112, u"MathControl", DATATYPE_WORD, kAny, kAddressBadDataType},
      {DX112, u"MathControl", DATATYPE_SHORT, kAny, kAddressValid, u"MathControl", DATATYPE_SHORT, 1, 20, 2},
      {DX112, u"AlarmReset", kDefault, kAny, kAddressValid, u"AlarmReset", DATATYPE_BOOLEAN, 1, 20, 3},
      {DX112, u"CD01", DATATYPE_DOUBLE, kAny, kAddressBadDataType},
      {DX112, u"CD1", kDefault, kAny, kAddressValid, u"CD01", DATATYPE_FLOAT, 1, 7, 1},
      {DX112, u"CD12", kDefault, kAny, kAddressValid, u"CD12", DATATYPE_FLOAT, 1, 7, 1},
      {DX112, u"CD13", kDefault, kAny, kAddressOutOfRange},
      {DX2010, u"CD60", kDefault, kAny, kAddressValid, u"CD60", DATATYPE_FLOAT, 1, 7, 1},
      {DX112, u"Opmode_freeze", kDefault, kAny, kAddressValid, u"Opmode_freeze", DATATYPE_BOOLEAN, 1, 20, 14},
      {DX112, u"OPMODE_CLEAR", kDefault, kAny, kAddressValid, u"Opmode_clear", DATATYPE_BOOLEAN, 1, 20, 15},
      {DX112, u"Opmode_sleep", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"Command", kDefault, kAny, kAddressValid, u"Command", DATATYPE_STRING, 1, 19, 4},
      // Messages and groups: the DX1000 and DX2000 families only.
      {DX104, u"SG1", kDefault, kAny, kAddressOutOfRange},
      {DX2010, u"SG5", kDefault, kAny, kAddressValid, u"SG05", DATATYPE_STRING, 1, 20, 10},
      {DX2010, u"SG05.ignored", kDefault, kAny, kAddressValid, u"SG05", DATATYPE_STRING, 1, 20, 10},
      {DX2010, u"SG101", kDefault, kAny, kAddressOutOfRange},
      {DX2010, u"MS100", kDefault, kAny, kAddressValid, u"MS100", DATATYPE_SHORT, 1, 20, 11},
      {DX2010, u"BJ3.7", kDefault, kAny, kAddressValid, u"BJ3.7", DATATYPE_STRING, 1, 20, 12},
      {DX2010, u"BJ3.11", kDefault, kAny, kAddressOutOfRange},
      {DX2010, u"BJ3.7.1", kDefault, kAny, kAddressSyntaxError},
      {DX2010, u"BJ3", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"BJ3.7", kDefault, kAny, kAddressOutOfRange},
      // Blanks, empty text, the 63-character cut and a model the driver does not have.
      {DX112, u"", kDefault, kAny, kAddressSyntaxError},
      {DX112, u"   ", kDefault, kAny, kAddressSyntaxError},
      {DX112, seventy, kDefault, kAny, kAddressSyntaxError},
      {DX112, u"Nothing", kDefault, kAny, kAddressSyntaxError},
      {-1, u"CH01", kDefault, kAny, kAddressOutOfRange},
      {-1, u"Date", kDefault, kAny, kAddressValid, u"Date", DATATYPE_STRING, 0, 16},
  };
  // Places 10 and 11 expected for "High" and "Low", and 5 for "scale_Hi", equal the positions of
  // their rows in kSuffixes, so reordering that table shows up here. With model -1 a channel is
  // out of range, as no row gives its limits, while "Date" needs no limits and stays valid.
  recorder::test::ExpectAddressCases(kTables, kModels, cases);
}

// The canonical text of a valid address is itself valid and rewrites to itself.
TEST(DxAddresses, TheCanonicalTextChecksAsItself) {
  // The texts cover the forms that are rewritten: letter case, padded numbers ("sg5" becomes
  // "SG05"), a group with its item and a suffix with a sub-suffix. They are checked on DX2010
  // because the DX112 refuses messages and groups.
  for (const std::u16string_view text : {u"ch1.pv", u"CH101", u"BJ3.7", u"ch01.alarmtype2.num", u"cha.low", u"sg5"}) {
    int type = DATATYPE_DEFAULT;
    int access = kAccessDriverChooses;
    RecorderAddress first;
    // An assertion ends the whole test here, not only this round, since the canonical text of a
    // refused address would mean nothing.
    ASSERT_EQ(recorder::CheckRecorderAddress(kTables, kModels, DX2010, text, type, access, first), kAddressValid);
    const std::u16string canonical = recorder::CanonicalText(kTables, first);
    RecorderAddress again;
    // Type and access are set back so that the second check starts from the same request as the
    // first, whatever the first one left in them.
    type = DATATYPE_DEFAULT;
    access = kAccessDriverChooses;
    ASSERT_EQ(recorder::CheckRecorderAddress(kTables, kModels, DX2010, canonical, type, access, again), kAddressValid);
    // Compares the second rewriting with the first: a rewriting that added a zero or changed a
    // letter each time would pass both checks above and fail here.
    EXPECT_EQ(recorder::CanonicalText(kTables, again), canonical);
  }
}

// Records of one suffix of one device share a block, each at its channel's offset.
TEST(DxAddresses, ChannelRecordsArePlacedInTheirDevicesBlock) {
  using recorder::test::ChannelBlockKey;
  // Hides the file's address Case inside this test; here a case is a placed tag with its expected
  // block key, offset and size.
  struct Case {
    std::u16string_view text;
    int device;
    DWORD key;
    int offset;
    int size;
  };
  // Offsets count from channel 1 in whole records: channel 10 stands at 9 * 12 = 108, and the
  // setpoint record of channel 2 at 1 * 58. "CH01.PV" and a plain "CH10" of the same device have
  // different keys, as the key includes the suffix, so they are read in separate blocks.
  const Case cases[] = {
      {u"CH01.PV", 3, ChannelBlockKey(3, 0, 1), 0, 12},
      {u"CH10", 3, ChannelBlockKey(3, 0, 0), 9 * 12, 12},
      {u"CH440.alarm2", 1023, ChannelBlockKey(1023, 0, 3), 439 * 12, 12},
      {u"CH02.ASP4", 7, ChannelBlockKey(7, 0, 4), 58, 58},
  };
  for (const Case& c : cases) {
    // The model is DX2010 throughout, as its channels reach 440; the device number only goes into
    // the key.
    const CScanTag record = recorder::test::PlacedTag(kTables, kModels, DX2010, c.text, c.device);
    EXPECT_TRUE(record.flags.blockable) << Narrow(c.text);
    EXPECT_EQ(record.blockKey1, c.key) << Narrow(c.text);
    EXPECT_EQ(record.offset, c.offset) << Narrow(c.text);
    EXPECT_EQ(record.dataSize, c.size) << Narrow(c.text);
  }
  // The record keeps the channel number itself, 7, and not the zero-based index that its offset is
  // made from.
  EXPECT_EQ(recorder::RecorderFieldsOf(recorder::test::PlacedTag(kTables, kModels, DX2010, u"CH07", 0)).number, 7);
  // Items served on their own: no key, their kind's data length.
  const CScanTag host = recorder::test::PlacedTag(kTables, kModels, DX2010, u"HostName", 2);
  // Without this flag a record is not merged into a block with others, so its key stays 0 and its
  // size comes from kDataLengths: entry 10, the kind of "HostName", is 65.
  EXPECT_FALSE(host.flags.blockable);
  EXPECT_EQ(host.blockKey1, 0u);
  EXPECT_EQ(host.dataSize, 65);
  EXPECT_EQ(recorder::RecorderFieldsOf(host).blockKind, 10);
}

}  // namespace
}  // namespace nx::yokogawa::yk_dx_eth

// The CX driver's addresses by its tables and models: the canonical text, data type, access,
// request type, write command and value offset of each valid one, the code of each refused
// one, where block members sit, and a stored address the check refuses.
#include "drivers/yokogawa/yk_cx_eth/addresses.h"

#include <gtest/gtest.h>

#include <string_view>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/yokogawa/common/recorder/tests/narrow.h"
#include "drivers/yokogawa/yk_cx_eth/tables.h"
#include "drivers/yokogawa/yk_cx_eth/tag_fields.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

using recorder::test::Narrow;

// Model numbers as CheckCxAddress takes them. The channels, loops and digital points allowed
// depend on the model, so the same text can be valid for one and refused for another. The row with
// model -1 shows that a number outside the models gives kAddressOutOfRange.
constexpr int CX1006 = 0, CX1206 = 1, CX2010 = 2, CX2020 = 3, CX2610 = 8, CX2620 = 9;
// Asks the check to choose the type: CH31 comes back as DATATYPE_DOUBLE and CH01.alarm2 as
// DATATYPE_SHORT. A row that names a type tests whether the item takes it.
constexpr int kDefault = DATATYPE_DEFAULT;
// Leaves the access to the check, which answers kRO or kRW. Asking for kAccessReadWrite on a
// read-only item gives kAddressReadOnly, as the rows for Model and DI001 show.
constexpr int kAny = kAccessDriverChooses;
constexpr int kRO = kAccessReadOnly, kRW = kAccessReadWrite;

// The first four members go into the check, code is the expected result, and the rest are compared
// just for a valid address, so a refused row ends at its code. Rows are filled by position: a
// member inserted between others shifts the values of the existing rows.
struct Case {
  int model;
  std::u16string_view text;
  int type;
  int access;
  int code;
  std::u16string_view canonical = u"";
  int typeOut = -1;
  int accessOut = 0;
  int request = -1;
  // Stays -1 for an item without a write command, as in the kRO rows. 0 is a real command, the one
  // expected for CH02.ASP3.
  int writeCommand = -1;
  // Counted from the start of the record, before the tag is placed in a block. In measured data
  // the value is at 6, which leaves the last 8 bytes of the 14-byte record for it, and alarm n is
  // at 1 + n, so alarm2 is at 3.
  int offset = 0;
  // Given for request 1 alone; the other valid rows expect 0. A channel uses its own number, while
  // a loop has three in a row for PV, SP and OUT: LP02.SP is 101 + 3 * 1 + 1 = 105 and LPE16.PV is
  // 201 + 3 * 15 = 246.
  int dataNumber = 0;
};

// Runs each row through CheckCxAddress and compares what it hands back. The row's text is added to
// each failure, since the line number alone would not tell which row failed.
void ExpectCases(std::span<const Case> cases) {
  for (const Case& c : cases) {
    // The check takes type and access by reference and replaces the requested values with the
    // chosen ones, so it works on copies of the const row.
    int type = c.type;
    int access = c.access;
    CxAddress a;
    const int code = CheckCxAddress(c.model, c.text, type, access, a);
    // A wrong code ends the whole table, because the outputs below have no meaning without the
    // expected code. The later comparisons use EXPECT, so one row can report several differences.
    ASSERT_EQ(code, c.code) << Narrow(c.text);
    if (code != kAddressValid) continue;
    EXPECT_EQ(CanonicalCxText(a), c.canonical) << Narrow(c.text);
    EXPECT_EQ(type, c.typeOut) << Narrow(c.text);
    EXPECT_EQ(access, c.accessOut) << Narrow(c.text);
    EXPECT_EQ(a.request, c.request) << Narrow(c.text);
    EXPECT_EQ(a.writeCommand, c.writeCommand) << Narrow(c.text);
    EXPECT_EQ(a.offset, c.offset) << Narrow(c.text);
    EXPECT_EQ(a.dataNumber, c.dataNumber) << Narrow(c.text);
  }
}

// Covers upper and lower case, padding (ch1 becomes CH01), ranges with gaps and types an item
// refuses. CH25 is refused on CX2010 although CH31 is valid on every model, so the channel numbers
// are not one continuous range. CHA takes High but no channel number.
TEST(CxAddresses, ChannelsAndTheDevicesItems) {
  // An alarm set point's offset follows from its number: CH02.ASP3 is at 2 + (3 - 1) * 8 = 18. The
  // channel does not enter into it, as it decides the record and not the place inside it.
  const Case cases[] = {
      // Math channel 31 on every model; the measuring and math limits of the model.
      {CX1006, u"CH31", kDefault, kAny, kAddressValid, u"CH31", DATATYPE_DOUBLE, kRO, 1, -1, 6, 31},
      {CX2620, u"CH31", kDefault, kAny, kAddressValid, u"CH31", DATATYPE_DOUBLE, kRO, 1, -1, 6, 31},
      {CX2010, u"CH25", kDefault, kAny, kAddressOutOfRange},
      {CX1006, u"CH43", kDefault, kAny, kAddressOutOfRange},
      {CX2020, u"CH60", kDefault, kAny, kAddressValid, u"CH60", DATATYPE_DOUBLE, kRO, 1, -1, 6, 60},
      {-1, u"CH01", kDefault, kAny, kAddressOutOfRange},
      {CX1006, u"ch1.alarm2", kDefault, kAny, kAddressValid, u"CH01.alarm2", DATATYPE_SHORT, kRO, 1, -1, 3, 1},
      {CX1006, u"CH01.alarm", kDefault, kAny, kAddressValid, u"CH01.alarm", DATATYPE_DWORD, kRO, 1, -1, 2, 1},
      {CX1006, u"CH01.alarm", DATATYPE_WORD, kAny, kAddressValid, u"CH01.alarm", DATATYPE_WORD, kRO, 1, -1, 2, 1},
      {CX1006, u"CH01.alarm5", kDefault, kAny, kAddressSyntaxError},
      {CX1006, u"CH01.alarm1.2", kDefault, kAny, kAddressSyntaxError},
      {CX1006, u"CH02.ASP3", kDefault, kAny, kAddressValid, u"CH02.ASP3", DATATYPE_DOUBLE, kRW, 2, 0, 18},
      {CX1006, u"CH01.PV", DATATYPE_FLOAT, kAny, kAddressValid, u"CH01.PV", DATATYPE_FLOAT, kRO, 1, -1, 6, 1},
      {CX1006, u"CH01.scale_Hi", kDefault, kAny, kAddressValid, u"CH01.scale_Hi", DATATYPE_DOUBLE, kRO, 34, -1, 5},
      {CX1006, u"CH01.tag", kDefault, kAny, kAddressValid, u"CH01.tag", DATATYPE_STRING, kRO, 31},
      {CX1006, u"CH.High", kDefault, kAny, kAddressValid, u"CH.High", DATATYPE_SHORT, kRO, 30, -1, 10},
      {CX1006, u"CH.PV", kDefault, kAny, kAddressSyntaxError},
      {CX1006, u"CHA01", kDefault, kAny, kAddressOutOfRange},
      {CX1006, u"CHA.High", kDefault, kAny, kAddressValid, u"CHA.High", DATATYPE_SHORT, kRO, 30, -1, 10},
      {CX1006, u"MathControl", DATATYPE_WORD, kAny, kAddressValid, u"MathControl", DATATYPE_WORD, kRW, 33, 2},
      {CX1006, u"CD01", DATATYPE_DOUBLE, kAny, kAddressBadDataType},
      {CX1006, u"CD12", kDefault, kAny, kAddressValid, u"CD12", DATATYPE_FLOAT, kRW, 14, 1},
      {CX1006, u"CD13", kDefault, kAny, kAddressOutOfRange},
      {CX2020, u"CD30", kDefault, kAny, kAddressValid, u"CD30", DATATYPE_FLOAT, kRW, 14, 1},
      {CX1006, u"Date.x", kDefault, kAny, kAddressSyntaxError},
      {CX1006, u"Date", DATATYPE_BOOLEAN, kAny, kAddressBadDataType},
      {CX1006, u"date", kDefault, kAny, kAddressValid, u"Date", DATATYPE_STRING, kRO, 29},
      {CX1006, u"Command", kDefault, kAny, kAddressValid, u"Command", DATATYPE_STRING, kRW, 32, 9},
      {CX1006, u"RESET", kDefault, kAny, kAddressValid, u"RESET", DATATYPE_BOOLEAN, kRW, 33, 10},
      {CX1006, u"SetTime", kDefault, kAny, kAddressValid, u"SetTime", DATATYPE_BOOLEAN, kRW, 33, 12},
      {CX1006, u"IP", kDefault, kAny, kAddressValid, u"IP", DATATYPE_STRING, kRO, 38},
      {CX1006, u"Model", kDefault, kAccessReadWrite, kAddressReadOnly},
      {CX1006, u"Nothing", kDefault, kAny, kAddressSyntaxError},
  };
  ExpectCases(cases);
}

// A loop without an item means its PV, so LP01 and LP01.PV expect the same request, offset and
// data number. A number after the item selects a set: LP01.SP reads the current set point with
// request 1, while LP01.SP.8 reads request 7 at 10 + 7 * 8 = 66, yet both write with command 4. PV
// takes no such number, and a trailing dot is a syntax error.
TEST(CxAddresses, Loops) {
  const Case cases[] = {
      {CX2010, u"LP01", kDefault, kAny, kAddressOutOfRange},
      {CX2010, u"LPE16.PV", kDefault, kAny, kAddressValid, u"LPE16.PV", DATATYPE_DOUBLE, kRO, 1, -1, 6, 246},
      {CX1006, u"LPE05.PV", kDefault, kAny, kAddressOutOfRange},
      {CX1206, u"LP01", kDefault, kAny, kAddressValid, u"LP01", DATATYPE_DOUBLE, kRO, 1, -1, 6, 101},
      {CX1206, u"lp2.sp", kDefault, kAny, kAddressValid, u"LP02.SP", DATATYPE_DOUBLE, kRW, 1, 4, 6, 105},
      {CX1206, u"LP01.OUT", kDefault, kAny, kAddressValid, u"LP01.OUT", DATATYPE_DOUBLE, kRW, 1, 17, 6, 103},
      {CX1206, u"LP01.SP.8", kDefault, kAny, kAddressValid, u"LP01.SP.8", DATATYPE_DOUBLE, kRW, 7, 4, 66},
      {CX1206, u"LP01.SP.9", kDefault, kAny, kAddressSyntaxError},
      {CX1206, u"LP01.SP.Num", kDefault, kAny, kAddressValid, u"LP01.SP.Num", DATATYPE_SHORT, kRW, 8, 16, 2},
      {CX1206, u"LP01.PV.Num", kDefault, kAny, kAddressSyntaxError},
      {CX1206, u"LP01.OUT.unit", kDefault, kAny, kAddressValid, u"LP01.OUT.unit", DATATYPE_STRING, kRO, 35, -1, 2},
      {CX1206, u"LP01.SP.unit.2", kDefault, kAny, kAddressSyntaxError},
      {CX1206, u"LP01.PV.3", kDefault, kAny, kAddressSyntaxError},
      {CX1206, u"LP01.PID", kDefault, kAny, kAddressSyntaxError},
      {CX1206, u"LP01.PID.P", kDefault, kAny, kAddressValid, u"LP01.PID.P", DATATYPE_DOUBLE, kRW, 3, 5, 20},
      {CX1206, u"LP02.PID.D.8", kDefault, kAny, kAddressValid, u"LP02.PID.D.8", DATATYPE_DOUBLE, kRW, 5, 7, 84},
      {CX1206, u"LP01.PID.Num", kDefault, kAny, kAddressValid, u"LP01.PID.Num", DATATYPE_SHORT, kRO, 8, -1, 4},
      {CX1206, u"LP01.PID.Num.1", kDefault, kAny, kAddressSyntaxError},
      {CX1206, u"LP01.PID.P.", kDefault, kAny, kAddressSyntaxError},
      {CX1206, u"LP01.PID.Px", kDefault, kAny, kAddressSyntaxError},
      {CX1006, u"LPE01.ASP1", kDefault, kAny, kAddressSyntaxError},
      {CX1206, u"LP01.ASP1.2", kDefault, kAny, kAddressValid, u"LP01.ASP1.2", DATATYPE_DOUBLE, kRW, 6, 8, 84},
      {CX1206, u"LP01.ASP4", kDefault, kAny, kAddressValid, u"LP01.ASP4", DATATYPE_DOUBLE, kRW, 6, 8, 44},
      {CX1206, u"LP01.alarm3", kDefault, kAny, kAddressValid, u"LP01.alarm3", DATATYPE_SHORT, kRO, 1, -1, 4, 101},
      {CX1206, u"LP01.alarm3.1", kDefault, kAny, kAddressSyntaxError},
      {CX1006, u"LPE01.PV.1", kDefault, kAny, kAddressSyntaxError},
      {CX1206, u"LP01.RUN", kDefault, kAny, kAddressValid, u"LP01.RUN", DATATYPE_BOOLEAN, kRW, 9, 14, 2},
      {CX1206, u"LP01.Mode", DATATYPE_WORD, kAny, kAddressValid, u"LP01.Mode", DATATYPE_WORD, kRW, 9, 13, 6},
      {CX1206, u"LP01.RUN.unit", kDefault, kAny, kAddressSyntaxError},
      {CX1206, u"LP02.RUR", kDefault, kAny, kAddressValid, u"LP02.RUR", DATATYPE_DOUBLE, kRW, 27, 19, 2},
      {CX1206, u"LP01.RDR", kDefault, kAny, kAddressValid, u"LP01.RDR", DATATYPE_DOUBLE, kRW, 28, 20, 2},
      {CX1206, u"LP01.PV", kDefault, kAny, kAddressValid, u"LP01.PV", DATATYPE_DOUBLE, kRO, 1, -1, 6, 101},
      {CX1206, u"LP01.PV", kDefault, kAccessReadWrite, kAddressReadOnly},
      {CX1206, u"LP01.scale_Lo", kDefault, kAny, kAddressValid, u"LP01.scale_Lo", DATATYPE_DOUBLE, kRO, 34, -1, 6},
      {CX1206, u"LP01.tag", kDefault, kAny, kAddressValid, u"LP01.tag", DATATYPE_STRING, kRO, 31, -1, 0},
      {CX2010, u"LP.High", kDefault, kAny, kAddressValid, u"LP.High", DATATYPE_SHORT, kRO, 30, -1, 10},
      {CX2010, u"LPE.Low", kDefault, kAny, kAddressValid, u"LPE.Low", DATATYPE_SHORT, kRO, 30, -1, 11},
      {CX2010, u"LPE.PV", kDefault, kAny, kAddressSyntaxError},
      {CX2610, u"LP06.Precision", kDefault, kAny, kAddressValid, u"LP06.Precision", DATATYPE_SHORT, kRO, 37},
  };
  ExpectCases(cases);
}

// Inputs, outputs, relays and switches share request 15, and the writable ones, DO and SW, share
// write command 18. Numbers are padded to three digits, so do6 becomes DO006. A CX2020 accepts
// DI206 but refuses DI050 and DI100, so a plain upper limit would not do.
TEST(CxAddresses, DigitalPointsRelaysAndSwitches) {
  const Case cases[] = {
      {CX1006, u"DI001", kDefault, kAny, kAddressValid, u"DI001", DATATYPE_BOOLEAN, kRO, 15},
      {CX1006, u"DI001", kDefault, kAccessReadWrite, kAddressReadOnly},
      {CX1006, u"DO003", kDefault, kAny, kAddressValid, u"DO003", DATATYPE_BOOLEAN, kRW, 15, 18},
      {CX1006, u"do6", kDefault, kAny, kAddressValid, u"DO006", DATATYPE_BOOLEAN, kRW, 15, 18},
      {CX1006, u"DI007", kDefault, kAny, kAddressOutOfRange},
      {CX2020, u"DI050", kDefault, kAny, kAddressOutOfRange},
      {CX2020, u"DI100", kDefault, kAny, kAddressOutOfRange},
      {CX2020, u"DI206", kDefault, kAny, kAddressValid, u"DI206", DATATYPE_BOOLEAN, kRO, 15},
      {CX2020, u"DO107", kDefault, kAny, kAddressOutOfRange},
      {CX2020, u"DI", kDefault, kAny, kAddressOutOfRange},
      {CX2020, u"DI001.PV", kDefault, kAny, kAddressSyntaxError},
      {CX2020, u"RI012", kDefault, kAny, kAddressValid, u"RI012", DATATYPE_BOOLEAN, kRO, 15},
      {CX2020, u"RO013", kDefault, kAny, kAddressOutOfRange},
      {CX1006, u"RI001", kDefault, kAny, kAddressOutOfRange},
      {CX1006, u"SW018", kDefault, kAny, kAddressValid, u"SW018", DATATYPE_BOOLEAN, kRW, 15, 18},
      {CX1006, u"SW019", kDefault, kAny, kAddressOutOfRange},
      {CX2020, u"SW036", kDefault, kAny, kAddressValid, u"SW036", DATATYPE_BOOLEAN, kRW, 15, 18},
      {CX2020, u"SW001", DATATYPE_SHORT, kAny, kAddressBadDataType},
  };
  ExpectCases(cases);
}

// Checks an address and places it as a tag of the given device. EXPECT is used because ASSERT
// returns without a value and cannot stand in a function that returns one; after a failed check
// the placement still runs and the test goes on.
CScanTag Placed(int model, std::u16string_view text, int device) {
  int type = kDefault;
  int access = kAny;
  CxAddress address;
  EXPECT_EQ(CheckCxAddress(model, text, type, access, address), kAddressValid) << Narrow(text);
  CScanTag record;
  PlaceCxTag(record, address, device);
  return record;
}

TEST(CxAddresses, BlockMembersSitInTheirRecords) {
  // Channels 1 to 60 in one measured-data block, each record 14 bytes; a loop's data in the
  // block of its data number.
  const CScanTag ch20 = Placed(CX2020, u"CH20", 2);
  EXPECT_TRUE(ch20.flags.blockable);
  // Channel 20 is the twentieth record of a block that starts at channel 1, so 19 records of 14
  // bytes lie before it: 266.
  EXPECT_EQ(ch20.offset, 19 * 14);
  EXPECT_EQ(ch20.dataSize, 14);
  const CScanTag loop = Placed(CX1206, u"LP01.SP", 2);
  // Device number and request type are the same for both tags, so the keys differ by the block's
  // first record: 1 for CH20 and 61 for data number 102.
  EXPECT_NE(loop.blockKey1, ch20.blockKey1);
  // LP01.SP has data number 102. With 60 records a block, it falls in the one from 61 to 120, at
  // 41 * 14 = 574.
  EXPECT_EQ(loop.offset, (102 - 61) * 14);
  EXPECT_EQ(CxFieldsOf(loop).dataNumber, 102);
  // A loop's set points per PID number: six 74-byte records a block.
  const CScanTag setpoint = Placed(CX2610, u"LP06.SP.3", 2);
  // Only the loop number moves the record: loop 6 follows five others, at 370. The 3 of SP.3
  // selects a value inside the 74-byte record.
  EXPECT_EQ(setpoint.offset, 5 * 74);
  EXPECT_EQ(setpoint.dataSize, 74);
  // The digital status: one record of the device, whatever point.
  EXPECT_EQ(Placed(CX2020, u"DO003", 2).blockKey1, Placed(CX2020, u"SW030", 2).blockKey1);
  // The ramp rates of all loops in one reply.
  const CScanTag ramp = Placed(CX2610, u"LP03.RUR", 2);
  // The whole reply is one record, so the loop's place goes into the value's offset: two loops of
  // 4 bytes before loop 3, plus the 2 that the address check gives for RUR, makes 10.
  EXPECT_EQ(CxFieldsOf(ramp).offset, 2 * 4 + 2);
  // Six loops of 4 bytes each.
  EXPECT_EQ(ramp.dataSize, 24);
  const CScanTag command = Placed(CX1006, u"Command", 2);
  // Command is read on its own, so its data size is the 1024 bytes of its request type and not a
  // record's size.
  EXPECT_FALSE(command.flags.blockable);
  EXPECT_EQ(command.dataSize, 1024);
}

}  // namespace
}  // namespace nx::yokogawa::yk_cx_eth

/*
 * Holds the constant tables by which the shared recorder code checks an address, places it in a
 * block and picks its write command. A prefix row gives the block kind of an address, a suffix row
 * can replace it, and a model row limits the channel numbers. kTables ties the address tables
 * together, and its block numbers have to agree with the rows.
 */
#include "drivers/yokogawa/yk_dx_eth/tables.h"

namespace nx::yokogawa::yk_dx_eth {
namespace {

using namespace recorder;
using namespace recorder::table_rows;

// The fourth value is the block kind and the fifth the write command: "CD" is read as kind 7 and
// written by command 1.
constexpr PrefixRow kPrefixes[] = {
    {u"CH", kDefault, kReadOnly, 1, kNone, PrefixForm::Channel},
    {u"CHA", kDefault, kReadOnly, 1, kNone, PrefixForm::Range},
    {u"Date", kString, kReadOnly, 16, kNone},
    {u"Time", kString, kReadOnly, 16, kNone},
    {u"Model", kString, kReadOnly, 0, kNone},
    {u"Admin", kBoolean, kReadOnly, 9, kNone},
    {u"CD", kFloat, kReadWrite, 7, 1, PrefixForm::CommData},
    {u"MathControl", kShort, kWriteOnly, 20, 2},
    {u"AlarmReset", kBoolean, kWriteOnly, 20, 3},
    {u"RESET", kBoolean, kWriteOnly, 20, 5},
    {u"Command", kString, kReadWrite, 19, 4},
    {u"PreScreen", kBoolean, kWriteOnly, 20, 6},
    {u"HostName", kString, kReadOnly, 10, kNone},
    {u"IP", kString, kReadOnly, 25, kNone},
    {u"SerialNumber", kString, kReadOnly, 11, kNone},
    {u"SetTime", kBoolean, kWriteOnly, 20, 7},
    {u"CHE", kDefault, kReadWrite, 1, 8, PrefixForm::Range},
    {u"DisplayRate", kShort, kWriteOnly, 20, 9, PrefixForm::Plain, false},
    {u"SG", kString, kWriteOnly, 20, 10, PrefixForm::Message},
    {u"MS", kShort, kWriteOnly, 20, 11, PrefixForm::Message},
    {u"BJ", kString, kWriteOnly, 20, 12, PrefixForm::Group},
    {u"Opmode_normal", kBoolean, kWriteOnly, 20, 13},
    {u"Opmode_freeze", kBoolean, kWriteOnly, 20, 14},
    {u"Opmode_clear", kBoolean, kWriteOnly, 20, 15},
};

// A row's position counts: the block key tested for "CH10" ends in 0, for "CH01.PV" in 1 and for
// an "ASP" in 4, so a row put in between moves the later ones. The two "alarm" rows differ by
// form, the first without a number and the second with a level from 1 to 4.
constexpr SuffixRow kSuffixes[] = {
    {u"", kDouble, kReadOnly, 4, kNone, kNone},
    {u"PV", kDouble, kReadOnly, 4, kNone, kNone},
    {u"alarm", kShort, kReadOnly, 2, kNone, kNone, SuffixForm::AlarmWord},
    {u"alarm", kShort, kReadOnly, 2, kNone, kNone, SuffixForm::AlarmLevel},
    {u"ASP", kDouble, kReadWrite, 2, 2, 0, SuffixForm::Setpoint},
    {u"scale_Hi", kDouble, kReadOnly, 10, 21, kNone},
    {u"scale_Lo", kDouble, kReadOnly, 2, 21, kNone},
    {u"unit", kString, kReadOnly, 4, 22, kNone},
    {u"tag", kString, kReadOnly, 0, 18, kNone},
    {u"status", kString, kReadOnly, 2, 23, kNone},
    {u"High", kShort, kReadOnly, 0, 17, kNone, SuffixForm::Limit},
    {u"Low", kShort, kReadOnly, 0, 17, kNone, SuffixForm::Limit},
    {u"Precision", kShort, kReadOnly, 0, 24, kNone},
    {u"AlarmType", kShort, kReadOnly, 34, 2, kNone, SuffixForm::AlarmType},
};

// These follow a numbered "AlarmType" only: "CH01.AlarmType2.Num" is valid, "CH01.PV.Num" is not.
constexpr SubSuffixRow kSubSuffixes[] = {
    {u"Num", kShort, kReadOnly, 34, 2},
    {u"String", kString, kReadOnly, 42, 2},
};

// The data length of a tag read on its own, by block kind (-1: the kind has no such tags).
constexpr int kDataLengths[] = {16, 12, 58, -1, -1, -1, -1,   4,  -1, 1,  65, 65, -1,
                                -1, -1, -1, 16, 2,  16, 1024, -1, 8,  16, 16, 2,  65};

}  // namespace

// A device's model is an index into this array, so the order is fixed. DX102 with 2 and 34 has
// channels 1 to 2 and 31 to 34; the extended row with 270 and 60 has 1 to 60 and 101 to 270.
constexpr std::array<recorder::RecorderModel, kModelCount> kModels{{
    {u"DX102", 2, 34},
    {u"DX104", 4, 34},
    {u"DX106", 6, 42},
    {u"DX112", 12, 42},
    {u"DX204", 4, 38},
    {u"DX208", 8, 38},
    {u"DX210", 10, 60},
    {u"DX220", 20, 60},
    {u"DX230", 30, 60},
    {u"MV100", 12, 42},
    {u"MV200", 30, 60},
    {u"DX100-S120", 12, 42},
    {u"DX200-S120", 30, 60},
    {u"DX200-S123", 270, 60, ChannelLayout::Extended},
    {u"DX1002", 2, 12, ChannelLayout::Large1000},
    {u"DX1004", 4, 12, ChannelLayout::Large1000},
    {u"DX1006", 6, 24, ChannelLayout::Large1000},
    {u"DX1012", 12, 24, ChannelLayout::Large1000},
    {u"DX2004", 4, 12, ChannelLayout::Large2000},
    {u"DX2008", 8, 12, ChannelLayout::Large2000},
    {u"DX2010", 10, 60, ChannelLayout::Large2000},
    {u"DX2020", 20, 60, ChannelLayout::Large2000},
    {u"DX2030", 30, 60, ChannelLayout::Large2000},
    {u"DX2040", 40, 60, ChannelLayout::Large2000},
    {u"DX2048", 48, 60, ChannelLayout::Large2000},
}};

// The setpoint record's 58 bytes are also entry 2 of kDataLengths, and both have to change
// together. From channel 101 on a measured value is writable, by command 8, although the "CH" row
// itself is read-only.
constexpr recorder::AddressTables kTables{
    .prefixes = kPrefixes,
    .suffixes = kSuffixes,
    .subSuffixes = kSubSuffixes,
    .forms = {.underscoreJoin = true, .groupChannel = true, .subSuffix = true},
    .measuredBlock = 1,
    .setpointBlock = 2,
    .setpointRecordBytes = 58,
    .limitBlock = 17,
    .scaleBlock = 21,
    .dataLengths = kDataLengths,
    .writableFromChannel = 101,
    .highChannelWrite = 8,
};

}  // namespace nx::yokogawa::yk_dx_eth

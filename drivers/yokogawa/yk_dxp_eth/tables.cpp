/*
 * Holds the constant data from which the recorder library parses and places DXP addresses. A
 * prefix row gives an address its type, access, block kind and write command, and a suffix row can
 * replace them and adds a place in the record. The block kind then selects the tag's length.
 */
#include "drivers/yokogawa/yk_dxp_eth/tables.h"

namespace nx::yokogawa::yk_dxp_eth {
namespace {

using namespace recorder;
using namespace recorder::table_rows;

// The last two numbers are the block kind and the write command: "CD" has 7 and 1, "SetTime" 16
// and 7.
constexpr PrefixRow kPrefixes[] = {
    {u"CH", kDefault, kReadOnly, 1, kNone, PrefixForm::Channel},
    {u"CHA", kDefault, kReadOnly, 1, kNone, PrefixForm::Range},
    {u"Date", kString, kReadOnly, 12, kNone},
    {u"Time", kString, kReadOnly, 12, kNone},
    {u"Model", kString, kReadOnly, 0, kNone},
    {u"Admin", kBoolean, kReadOnly, 8, kNone},
    {u"CD", kFloat, kReadWrite, 7, 1, PrefixForm::CommData},
    {u"MathControl", kShort, kWriteOnly, 16, 2},
    {u"AlarmReset", kBoolean, kWriteOnly, 16, 3},
    {u"RESET", kBoolean, kWriteOnly, 16, 5},
    {u"Command", kString, kReadWrite, 15, 4},
    {u"PreScreen", kBoolean, kWriteOnly, 16, 6},
    {u"HostName", kString, kReadOnly, 9, kNone},
    {u"IP", kString, kReadOnly, 21, kNone},
    {u"SerialNumber", kString, kReadOnly, 10, kNone},
    {u"SetTime", kBoolean, kWriteOnly, 16, 7},
};

// The two "alarm" rows differ in form: one serves "CH01.alarm", the other a numbered level such as
// "CH01.alarm3".
constexpr SuffixRow kSuffixes[] = {
    {u"", kDouble, kReadOnly, 4, kNone, kNone},
    {u"PV", kDouble, kReadOnly, 4, kNone, kNone},
    {u"alarm", kShort, kReadOnly, 2, kNone, kNone, SuffixForm::AlarmWord},
    {u"alarm", kShort, kReadOnly, 2, kNone, kNone, SuffixForm::AlarmLevel},
    {u"ASP", kDouble, kReadWrite, 2, 2, 0, SuffixForm::Setpoint},
    {u"scale_Hi", kDouble, kReadOnly, 10, 17, kNone},
    {u"scale_Lo", kDouble, kReadOnly, 2, 17, kNone},
    {u"unit", kString, kReadOnly, 4, 18, kNone},
    {u"tag", kString, kReadOnly, 0, 14, kNone},
    {u"status", kString, kReadOnly, 2, 19, kNone},
    {u"High", kShort, kReadOnly, 0, 13, kNone, SuffixForm::Limit},
    {u"Low", kShort, kReadOnly, 0, 13, kNone, SuffixForm::Limit},
    {u"Precision", kShort, kReadOnly, 0, 20, kNone},
};

// The data length of a tag read on its own, by block kind (-1: the kind has no such tags).
constexpr int kDataLengths[] = {16, 12, 34, -1, -1, -1, -1, 4, 1, 65, 65, -1, 16, 2, 16, 1024, -1, 8, 16, 16, 2, 65};

}  // namespace

// The order is the model index. For the DXP100, 12 and 42 admit CH01 to CH12 and CH31 to CH42, and
// CD01 to CD12.
constexpr std::array<recorder::RecorderModel, kModelCount> kModels{{
    {u"DXP100", 12, 42},
    {u"DXP200", 30, 60},
}};

constexpr recorder::AddressTables kTables{
    .prefixes = kPrefixes,
    .suffixes = kSuffixes,
    .forms = {},
    .measuredBlock = 1,
    .setpointBlock = 2,
    .setpointRecordBytes = 34,
    .limitBlock = 13,
    .scaleBlock = 17,
    .dataLengths = kDataLengths,
    .levelHintsByRange = true,
};

}  // namespace nx::yokogawa::yk_dxp_eth

/*
 * Holds the MW100's address forms, its one model and its modules as constant data. An address is a
 * prefix row, for channels with a suffix row and for alarm types with a sub-suffix row after it;
 * kTables gathers the three lists with the data lengths. Other code finds rows by position as well
 * as by name, so a row's place matters.
 */
#include "drivers/yokogawa/yk_mw_eth/tables.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

using namespace recorder;
using namespace recorder::table_rows;

// The channel rows must stay at the positions kCh and kCha, by which the hints tell them from the
// rest. In the number after the block, each read-only row has kNone and each writable row a number
// of its own. Write-only rows repeat kWriteOnly where the others name the block they are read
// from.
constexpr PrefixRow kPrefixes[] = {
    {u"CH", kDefault, kReadOnly, kMeasuredBlock, kNone, PrefixForm::Channel},
    {u"CHA", kDefault, kReadOnly, kMeasuredBlock, kNone, PrefixForm::Channel},
    {u"Date", kString, kReadOnly, kDateTime, kNone},
    {u"Time", kString, kReadOnly, kDateTime, kNone},
    {u"Model", kString, kReadOnly, kModelRead, kNone},
    {u"CD", kFloat, kReadWrite, kCommData, 1, PrefixForm::CommData},
    {u"MathControl", kShort, kWriteOnly, kWriteOnly, 2},
    {u"OperationCtrl", kShort, kWriteOnly, kWriteOnly, 3},
    {u"AlarmReset", kBoolean, kWriteOnly, kWriteOnly, 5},
    {u"ClearError", kBoolean, kWriteOnly, kWriteOnly, 6},
    {u"RESET", kBoolean, kWriteOnly, kWriteOnly, 8},
    {u"Command", kString, kReadWrite, kCommandReply, 7},
    {u"HostName", kString, kReadOnly, kHostNameRead, kNone},
    {u"IP", kString, kReadOnly, kAddressRead, kNone},
    {u"SerialNumber", kString, kReadOnly, kSerialRead, kNone},
    {u"SetTime", kBoolean, kWriteOnly, kWriteOnly, 9},
};

// The first two rows make "CH001" and "CH001.PV" the same value. The name "alarm" stands twice and
// is told apart by its form: "CH001.alarm" is the word, "CH001.alarm1" a level. DI to PWM must
// stay together, since the hints skip them as one range for math channels.
constexpr SuffixRow kSuffixes[] = {
    {u"", kDouble, kReadOnly, 4, kNone, kNone},
    {u"PV", kDouble, kReadOnly, 4, kNone, kNone},
    {u"alarm", kShort, kReadOnly, 2, kNone, kNone, SuffixForm::AlarmWord},
    {u"alarm", kShort, kReadOnly, 2, kNone, kNone, SuffixForm::AlarmLevel},
    {u"ASP", kDouble, kReadWrite, 2, kAlarmSettings, 0, SuffixForm::Setpoint},
    {u"DI", kBoolean, kReadOnly, 0, kNone, kNone},
    {u"DO", kBoolean, kReadWrite, 0, kOutputStates, 11},
    {u"AOVolt", kFloat, kReadWrite, 0, kOutputBlock, 10},
    {u"AOmA", kFloat, kReadWrite, 0, kOutputBlock, 10},
    {u"PWM", kFloat, kReadWrite, 0, kOutputBlock, 10},
    {u"scale_Hi", kDouble, kReadOnly, 10, kScales, kNone},
    {u"scale_Lo", kDouble, kReadOnly, 2, kScales, kNone},
    {u"unit", kString, kReadOnly, 4, kUnitRead, kNone},
    {u"tag", kString, kReadOnly, 0, kTagRead, kNone},
    {u"status", kString, kReadOnly, 2, kStatusRead, kNone},
    {u"High", kShort, kReadOnly, 0, kLimits, kNone, SuffixForm::Limit},
    {u"Low", kShort, kReadOnly, 0, kLimits, kNone, SuffixForm::Limit},
    {u"Precision", kShort, kReadOnly, 0, kPrecisionRead, kNone},
    {u"AlarmType", kShort, kReadOnly, 34, kAlarmSettings, kNone, SuffixForm::AlarmType},
};

// Third part of an alarm type's address, as in "CH001.AlarmType1.Num".
constexpr SubSuffixRow kSubSuffixes[] = {
    {u"Num", kShort, kReadOnly, 34, kAlarmSettings},
    {u"String", kString, kReadOnly, 42, kAlarmSettings},
};

// The data length of a tag read on its own, by block kind (-1: read in blocks, or a write-only
// control that keeps its own size).
constexpr int kDataLengths[] = {16, -1, -1, 34, -1, -1, -1,   -1, -1, -1, -1, 4, -1,
                                65, 65, -1, 16, 2,  16, 2048, -1, 8,  16, 16, 2, 65};

}  // namespace

// The second count limits the communication data as well as the math channels in the hints.
constexpr std::array<RecorderModel, 1> kModels{{{u"MW100", kMeasuringChannels, kMathChannels}}};

// FindModule gives out positions in this list, so inserting a row shifts the later ones. Some
// models are listed with the kind None: they are found, but have no input or output kind. The size
// is written out, and too few rows would still compile, with blank ones at the end.
constexpr std::array<ModuleRow, 13> kModules{{
    {"-------------", ModuleKind::None},
    {"MX110-UNV-M10", ModuleKind::UniversalInput},
    {"MX110-UNV-M10/NC", ModuleKind::UniversalInput},
    {"MX110-UNV-H04", ModuleKind::UniversalInput},
    {"MX110-V4R-M06", ModuleKind::None},
    {"MX112-B12-M04", ModuleKind::None},
    {"MX112-B35-M04", ModuleKind::None},
    {"MX112-NDI-M04", ModuleKind::None},
    {"MX115-D05-H10", ModuleKind::DigitalInput},
    {"MX115-D05-H10/NC", ModuleKind::DigitalInput},
    {"MX125-MKC-M10", ModuleKind::DigitalOutput},
    {"MX120-VAO-M08", ModuleKind::AnalogOutput},
    {"MX120-PWM-M08", ModuleKind::PulseWidthOutput},
}};

// Compares the whole text, case included: "MX115-D05-H10/NC" gives 9 and not the 8 of the shorter
// name. An unknown model gives no value, which differs from position 0, the row of dashes.
std::optional<int> FindModule(std::string_view model) {
  for (std::size_t i = 0; i < kModules.size(); ++i) {
    if (kModules[i].model == model) return static_cast<int>(i);
  }
  return std::nullopt;
}

// The data lengths are looked up by block kind, so a new kind needs its entry at the matching
// position. The subSuffix form admits the third address part that alarm types use.
constexpr AddressTables kTables{
    .prefixes = kPrefixes,
    .suffixes = kSuffixes,
    .subSuffixes = kSubSuffixes,
    .forms = {.subSuffix = true},
    .measuredBlock = kMeasuredBlock,
    .setpointBlock = kNone,
    .limitBlock = kLimits,
    .scaleBlock = kScales,
    .dataLengths = kDataLengths,
};

}  // namespace nx::yokogawa::yk_mw_eth

#include "drivers/yokogawa/yk_cx_eth/tables.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

using namespace recorder;
using namespace recorder::table_rows;

constexpr PrefixRow kKinds[] = {
    {u"CH", kDefault, kReadOnly, kMeasured, kNone, PrefixForm::Channel},
    {u"CHA", kDefault, kReadOnly, kMeasured, kNone, PrefixForm::Range},
    {u"LP", kDefault, kReadOnly, kMeasured, kNone, PrefixForm::Own},
    {u"LPE", kDefault, kReadOnly, kMeasured, kNone, PrefixForm::Own},
    {u"Date", kString, kReadOnly, kDateTime, kNone},
    {u"Time", kString, kReadOnly, kDateTime, kNone},
    {u"Model", kString, kReadOnly, kSystemConfig, kNone},
    {u"Admin", kBoolean, kReadOnly, kUserLevel, kNone},
    {u"CD", kFloat, kReadWrite, kCommData, 1, PrefixForm::CommData},
    {u"MathControl", kShort, kWriteOnly, kWriteOnlyRead, 2},
    {u"AlarmReset", kBoolean, kWriteOnly, kWriteOnlyRead, 3},
    {u"RESET", kBoolean, kWriteOnly, kWriteOnlyRead, 10},
    {u"Command", kString, kReadWrite, kCommandReply, 9},
    {u"PreScreen", kBoolean, kWriteOnly, kWriteOnlyRead, 11},
    {u"HostName", kString, kReadOnly, kHostName, kNone},
    {u"IP", kString, kReadOnly, kAddressRead, kNone},
    {u"SerialNumber", kString, kReadOnly, kSerialNumber, kNone},
    {u"SetTime", kBoolean, kWriteOnly, kWriteOnlyRead, 12},
    {u"DI", kBoolean, kReadOnly, kDigital, kNone, PrefixForm::Own},
    {u"DO", kBoolean, kReadWrite, kDigital, 18, PrefixForm::Own},
    {u"RI", kBoolean, kReadOnly, kDigital, kNone, PrefixForm::Own},
    {u"RO", kBoolean, kReadWrite, kDigital, 18, PrefixForm::Own},
    {u"SW", kBoolean, kReadWrite, kDigital, 18, PrefixForm::Own},
};

constexpr SuffixRow kChannelItems[] = {
    {u"", kDouble, kReadOnly, 6, kNone, kNone},
    {u"PV", kDouble, kReadOnly, 6, kNone, kNone},
    {u"alarm", kDWord, kReadOnly, 2, kNone, kNone, SuffixForm::AlarmWord},
    {u"alarm", kShort, kReadOnly, 2, kNone, kNone, SuffixForm::AlarmLevel},
    {u"ASP", kDouble, kReadWrite, 2, kAlarmSetpoints, 0, SuffixForm::Setpoint},
    {u"scale_Hi", kDouble, kReadOnly, 0, kScales, kNone},
    {u"scale_Lo", kDouble, kReadOnly, 0, kScales, kNone},
    {u"unit", kString, kReadOnly, 0, kUnitRead, kNone},
    {u"tag", kString, kReadOnly, 0, kTagRead, kNone},
    {u"status", kString, kReadOnly, 0, kStatusRead, kNone},
    {u"High", kShort, kReadOnly, 0, kLimitsRead, kNone, SuffixForm::Limit},
    {u"Low", kShort, kReadOnly, 0, kLimitsRead, kNone, SuffixForm::Limit},
    {u"Precision", kShort, kReadOnly, 0, kPrecisionRead, kNone},
};

constexpr LoopItemRow kLoopItemRows[] = {
    {u"", kDouble, kReadOnly, kMeasured, kNone, LoopLevel::None},
    {u"PV", kDouble, kReadOnly, kMeasured, kNone, LoopLevel::Value},
    {u"OUT", kDouble, kReadWrite, kMeasured, 17, LoopLevel::Value},
    {u"SP", kDouble, kReadWrite, kMeasured, 4, LoopLevel::Value},
    {u"PID", kDouble, kReadOnly, kNone, kNone, LoopLevel::Pid},
    {u"RUN", kBoolean, kWriteOnly, kLoopModes, 14},
    {u"Remote", kBoolean, kWriteOnly, kLoopModes, 15},
    {u"Mode", kShort, kWriteOnly, kLoopModes, 13},
    {u"RUR", kDouble, kReadWrite, kRampUp, 19},
    {u"RDR", kDouble, kReadWrite, kRampDown, 20},
};

constexpr LevelItemRow kValueItemRows[] = {
    {u"unit", kString, kReadOnly, kUnitRead, 0},       {u"tag", kString, kReadOnly, kTagRead, 0},
    {u"status", kString, kReadOnly, kStatusRead, 0},   {u"Precision", kShort, kReadOnly, kPrecisionRead, 0},
    {u"Num", kShort, kReadWrite, kLoopNumbers, 2, 16},
};

constexpr LevelItemRow kPidItemRows[] = {
    {u"P", kDouble, kReadWrite, kProportional, 20, 5},
    {u"I", kDouble, kReadWrite, kIntegral, 20, 6},
    {u"D", kDouble, kReadWrite, kDerivative, 20, 7},
    {u"Num", kShort, kReadOnly, kLoopNumbers, 4},
};

// The data length of a tag read on its own, by request type (-1: read in blocks).
constexpr int kDataLengths[] = {16, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   -1, 4, -1, 1,  65, 65, -1,
                                -1, -1, -1, -1, -1, -1, -1, -1, -1, 16, 2,  16, 1024, -1, 8, 16, 16, 2,  65};

}  // namespace

constexpr std::array<RecorderModel, kModelCount> kModels{{
    {u"CX1006", 6, 42},
    {u"CX1206", 6, 42},
    {u"CX2010", 10, 60},
    {u"CX2020", 20, 60},
    {u"CX2210", 10, 60},
    {u"CX2220", 20, 60},
    {u"CX2410", 10, 60},
    {u"CX2420", 20, 60},
    {u"CX2610", 10, 60},
    {u"CX2620", 20, 60},
}};

constexpr std::array<CxLimits, kModelCount> kLimits{{
    {-1, 4, 6, 18, -1},
    {2, 4, 6, 18, -1},
    {-1, 16, 206, 36, 12},
    {-1, 16, 206, 36, 12},
    {2, 16, 206, 36, 12},
    {2, 16, 206, 36, 12},
    {4, 16, 206, 36, 12},
    {4, 16, 206, 36, 12},
    {6, 16, 206, 36, 12},
    {6, 16, 206, 36, 12},
}};

constexpr AddressTables kTables{
    .prefixes = kKinds,
    .suffixes = kChannelItems,
    .forms = {.subSuffix = true, .lastNumber = true, .characters = 64},
    .measuredBlock = kMeasured,
    .setpointBlock = kAlarmSetpoints,
    .setpointRecordBytes = 34,
    .limitBlock = kLimitsRead,
    .scaleBlock = kScales,
    .dataLengths = kDataLengths,
    .levelHintsByRange = true,
    .typesByDefault = true,
};

constexpr std::span<const LoopItemRow> kLoopItems{kLoopItemRows};
constexpr std::span<const LevelItemRow> kValueItems{kValueItemRows};
constexpr std::span<const LevelItemRow> kPidItems{kPidItemRows};

}  // namespace nx::yokogawa::yk_cx_eth

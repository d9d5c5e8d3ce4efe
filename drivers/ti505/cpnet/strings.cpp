// The 505 Ethernet driver's string table.
#include "drivers/ti505/cpnet/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ti505::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kSummaryPort, u"\r\nPort Number: %d"},
    {strings::kSummaryProtocol, u"\r\nIP Protocol: %s"},
    {strings::kSummaryRequestSize, u"\r\nRequest size in bytes: %d\r\n"},
    {strings::kSummaryWordBitOrder, u"\r\nBit Order for V, K, WX, WY: %s"},
    {strings::kSummaryLoopAlarmBitOrder, u"\r\nBit Order for Loops/Alarms: %s"},
    {strings::kSummaryBitBase, u"\r\nBit Addressing Base: %d-Based\r\n"},
    {strings::kBitOneIsMsb, u"Bit 1 Is MSB"},
    {strings::kBitOneIsLsb, u"Bit 1 Is LSB"},
    {strings::kSummaryCampProtocol, u"\r\n505 Protocol: %s\r\n"},
    {strings::kTi565Supported, u"TI565 Supported.\r\n"},
    {strings::kTi565NotSupported, u"TI565 Not Supported.\r\n"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace

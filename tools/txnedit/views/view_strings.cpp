// The string table of the profile tree and the step list, with the validation's texts.
#include "tools/txnedit/views/view_strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::txnedit::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceNotRemovable, u"Device is not removable."},
    {strings::kTransactionsNotRemovable, u"Transactions are not removable."},
    {strings::kNoMoreGroupLevels, u"Cannot add another level of groups."},
    {strings::kNoCopyOfDevice, u"Cannot Cut/Copy/Paste Device"},
    {strings::kNoCopyOfTransactions, u"Cannot Cut/Copy/Paste Transactions."},
    {strings::kNoWriteDataHere, u"Cannot paste Write Data command into this transaction."},
    {strings::kNoModifyByteHere, u"Cannot paste Modify Byte command into this transaction."},
    {strings::kNoUpdateTagHere, u"Cannot paste Update Tag command into this transaction."},
    {strings::kNoFunctionBlockHere, u"Cannot paste Insert Function Block command into this transaction."},
    {strings::kNoCacheWriteValueHere, u"Cannot paste Cache Write Value command into this transaction."},
    {strings::kDeleteWord, u"Delete"},
    {strings::kDeleteCommands, u"Delete selected command(s)?"},
    {10019, u"First command in an unsolicited transaction must be a 'Read Response'."},
    {10020, u"Must transmit before read in step"},
    {10021, u"Must read response before test in step"},
    {10022, u"Must write something to write buffer before transmit in step"},
    {10024, u"Must write something before check sum in step"},
    {10025, u"Specified label not found in step"},
    {10026, u"Specified tag to update not found in step"},
    {10034, u"Must write something before modify byte in step"},
    {10044, u"Must write something before test in step"},
    {10046, u"Duplicate label in step"},
    {10055, u"Must read response before handling escape characters in step."},
    {10056, u"Must write something before handling escape characters in step."},
    {10072, u"Must write something before compare in step."},
    {10073, u"Must read something before compare in step."},
    {10077, u"Must transmit something before cache write value in step."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

// The 3964R driver's string table.
#include "drivers/siemens/drv_s5_3964r/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::s5_3964r::strings;

// The placeholders must match the arguments of the calls in number, order and type, which the
// compiler cannot check here. The read and write errors take the code twice, then address and
// device: code 10 prints as 0x0A (10). The bad block text takes address, length and device
// instead, so LogOnce treats it apart. The range texts take the lower and the upper limit. The
// first entry uses an ID of the framework, whose wording this driver supplies.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kReadError, u"Read request returned error code '0x%02X (%d)'  for address '%s' on device '%s'."},
    {strings::kWriteError, u"Write request returned error code '0x%02X (%d)' for address '%s' on device '%s'."},
    {strings::kBadBlock,
     u"Bad block starting at '%s' for a length of '%d' on device '%s'.  The block has been deactivated."},
    {strings::kUsingBcc, u"\r\nUsing BCC (3964R)\r\n"},
    {strings::kNotUsingBcc, u"\r\nNot using BCC (3964)\r\n"},
    {strings::kCpuNumber, u"CPU number:"},
    {strings::kNoCpuNumber, u"CPU number not specified\r\n"},
    {strings::kHandshakeByte, u"Handshaking byte:"},
    {strings::kHandshakeBit, u"Handshaking bit:"},
    {strings::kNoHandshake, u"Handshaking not specified\r\n"},
    {strings::kReversed, u"Byte order reversed (HI - LO)\r\n"},
    {strings::kNotReversed, u"Byte order not reversed (LO - HI)\r\n"},
    {strings::kFullLengthStrings, u"\r\nPass full length strings to clients\r\n"},
    {strings::kTerminatedStrings, u"\r\nStrings passed to clients are terminated at first null\r\n"},
    {strings::kNullReplacement, u"Replace null characters with:"},
    {strings::kDriverName, u"drv_s5_3964r"},
    {strings::kFamilyName, u"Siemens"},
    {strings::kCpuNumberRange, u"CPU number must be between %d and %d."},
    {strings::kHandshakeByteRange, u"Handshake byte must be between %d and %d."},
    {strings::kHandshakeBitRange, u"Handshake bit must be between %d and %d."},
};

// Hands the table over during static initialization, so the texts can be looked up by ID later.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace

// The S7 listener driver's string table.
#include "drivers/siemens/drv_s7_listen/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::s7listen::strings;

// Pairs each ID with its text. The placeholders must agree in number, order and type with what the
// callers pass: kFrameRefused takes the controller's address, then a reason. The reasons therefore
// start in lower case and have no full stop, since they are set between "was refused: " and the
// closing "." of that sentence.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"drv_s7_listen"},
    {strings::kFamilyName, u"Siemens"},
    {strings::kListenFailed, u"Failure to start unsolicited communications on Port %d."},
    {strings::kFrameRefused, u"A frame from the controller at %s was refused: %s."},
    {strings::kReasonPacketLength,
     u"its TPKT length is below 7 or beyond what the connection takes, and the connection was closed"},
    {strings::kReasonPacketCutOff, u"the rest of the packet did not arrive in time, and the connection was closed"},
    {strings::kReasonUnknownTpdu, u"its TPDU type is unknown, and an error TPDU was sent"},
    {strings::kReasonBadRequest, u"its connection request is malformed, and the connection was closed"},
    {strings::kReasonRefusedRequest,
     u"its connection request asks for a class or parameter that is not supported, and an error TPDU was sent"},
    {strings::kReasonNotLastUnit, u"its data TPDU is not the last unit of its message, and an error TPDU was sent"},
    {strings::kReasonBadJobHeader, u"its S7 header is incomplete, and the connection was closed"},
    {strings::kReasonNotS7, u"it carries no S7 message, and it was not answered"},
    {strings::kLineBreak, u"\r\n"},
    {strings::kSummaryPort, u"Port Number: %d"},
    {strings::kSummaryRack, u"CPU Rack Number: %d"},
    {strings::kSummarySlot, u"CPU Slot Number: %d"},
    {strings::kRackSlotTaken, u"Unable to change the rack/slot value. A device ('%s') with that value already exists."},
};

// Registers the table when its constructor runs during static initialization, so no code has to
// call it by name. kStrings is constexpr and thus complete by then, whatever the order in which
// other objects are initialized.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace

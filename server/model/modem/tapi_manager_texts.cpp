// The line manager's messages, state names and event names.
#include "platform/resources/string_table.h"
#include "server/model/modem/tapi_manager_impl.h"

namespace nx::model {
namespace {

using namespace tapi_text;

// Holds the texts behind the line manager's message IDs and hands them to the string table.
// LogTapiMessage takes variable arguments that are not checked against the format, so a text's
// placeholders must keep the order and type its callers pass: kMsgDialing takes the number and
// then the line name, giving "Dialing '5551234' on modem line 'Modem A'." The option and port
// texts are pieces of one report and carry their own separators, so ", compression" can follow the
// rate directly.
constexpr resources::StringEntry kStrings[] = {
    {kMsgOpenFailed, u"Unable to open modem line '%s' (error 0x%08X)."},
    {kMsgCannotMakeCalls, u"Modem line '%s' cannot make calls."},
    {kMsgLineFailure, u"Modem line '%s' failed or was closed by the telephony service."},
    {kMsgMakeCallRefused, u"The call on modem line '%s' was refused by the telephony service."},
    {kMsgInitializeFailed, u"Unable to initialize the telephony service: no modem lines are available."},
    {kMsgDevConfigRefused, u"Modem line '%s' did not accept its device configuration."},
    {kMsgReinitialize, u"The telephony service asked for re-initialization; the modem lines are read again."},
    {kMsgDialing, u"Dialing '%s' on modem line '%s'."},
    {kMsgCallEnded, u"The call on modem line '%s' has ended."},
    {kMsgDroppingCall, u"Dropping the call in progress on modem line '%s'."},
    {kMsgCallInfo, u"Modem line '%s' connected at %d bps."},
    {kMsgBusy, u"Modem line '%s': the called number is busy."},
    {kMsgNoAnswer, u"Modem line '%s': the called number does not answer."},
    {kMsgNoDialTone, u"Modem line '%s': no dial tone."},
    {kMsgBadAddress, u"Modem line '%s': the number cannot be dialed."},
    {kMsgDisconnectedOther, u"Modem line '%s': the call was disconnected."},
    {kMsgRemoteHangUp, u"Modem line '%s': the remote side hung up."},
    {kMsgIncomingCall, u"Incoming call on modem line '%s'."},
    {kMsgLineOpened, u"Modem line '%s' opened."},
    {kMsgLineClosed, u"Modem line '%s' closed."},
    {kTextPortRate, u"Negotiated rate %d bps"},
    {kTextCompression, u", compression"},
    {kTextErrorControl, u", error control"},
    {kTextHardwareFlow, u", hardware flow control"},
    {kTextSoftwareFlow, u", software flow control"},
    {kTextForcedErrorControl, u", forced error control"},
    {kTextNoModemSettings, u"No modem settings"},
    {kTextPortSettings, u"; port settings: "},
    {kMsgCallInfoUnavailable, u"No call information for modem line '%s'."},
    {kFirstStateName + 1, u"Closed"},
    {kFirstStateName + 2, u"Open"},
    {kFirstStateName + 3, u"Calling"},
    {kFirstStateName + 4, u"Dialing"},
    {kFirstStateName + 5, u"Answering"},
    {kFirstStateName + 6, u"Connected"},
    {kFirstStateName + 7, u"Busy"},
    {kFirstStateName + 8, u"Dropping"},
    {kFirstStateName + 9, u"Closing"},
    {kFirstStateName + 10, u"Hanging up"},
    {kFirstEventName + 1, u"Line closed"},
    {kFirstEventName + 2, u"Line opened"},
    {kFirstEventName + 3, u"Connected"},
    {kFirstEventName + 4, u"Call ended"},
    {kFirstEventName + 5, u"Disconnected"},
    {kFirstEventName + 6, u"No answer"},
    {kFirstEventName + 7, u"Busy"},
    {kFirstEventName + 8, u"No dial tone"},
    {kFirstEventName + 9, u"Incoming call"},
    {kFirstEventName + 10, u"Dialing"},
    {kFirstEventName + 11, u"Bad number"},
    {kFirstEventName + 12, u"Line failed"},
    {kFirstEventName + 13, u"Call refused"},
    {kFirstEventName + 14, u"Event 14"},
};
// kStrings is a compile-time constant, so it is complete before this constructor is handed it,
// whatever the order in which files are initialized. The object is needed for its constructor
// alone; its value is never read.
const resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

// Does nothing at run time. A linker taking this code from a static library leaves out an object
// file that nobody refers to, and the registrar with it; a call to this function is such a
// reference and keeps the texts in the program.
void UseTapiManagerTexts() { static_cast<void>(kStringTable); }

}  // namespace nx::model

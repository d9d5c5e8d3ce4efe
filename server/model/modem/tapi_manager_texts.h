// The texts of the line manager by ID: messages, texts of its call reports and the names
// of line states and line events.
#pragma once

#include "platform/win/types.h"

namespace nx::model::tapi_text {
enum : UINT {
  kMsgOpenFailed = 1831,       // line name, telephony error
  kMsgCannotMakeCalls = 2103,  // line name
  kMsgLineFailure = 2104,      // line name
  kMsgMakeCallRefused = 2107,  // line name
  kMsgInitializeFailed = 2815,
  kMsgDevConfigRefused = 2855,  // line name
  kMsgReinitialize = 3803,
  kMsgDialing = 3810,            // number, line name
  kMsgCallEnded = 3811,          // line name
  kMsgDroppingCall = 3812,       // line name
  kMsgCallInfo = 3813,           // line name, rate
  kMsgBusy = 3814,               // line name
  kMsgNoAnswer = 3815,           // line name
  kMsgNoDialTone = 3816,         // line name
  kMsgBadAddress = 3817,         // line name
  kMsgDisconnectedOther = 3818,  // line name
  kMsgRemoteHangUp = 3819,       // line name
  kMsgIncomingCall = 3820,       // line name
  kMsgLineOpened = 3822,         // line name
  kMsgLineClosed = 3823,         // line name
  kTextPortRate = 3830,          // negotiated rate
  kTextCompression = 3831,
  kTextErrorControl = 3832,
  kTextHardwareFlow = 3833,
  kTextSoftwareFlow = 3834,
  kTextForcedErrorControl = 3835,
  kTextNoModemSettings = 3836,
  kTextPortSettings = 3837,
  kMsgCallInfoUnavailable = 3839,  // line name
  // The names of the line states 1 to 10 and of the line events 1 to 14, in that order.
  kFirstStateName = 7001,
  kLastStateName = 7010,
  kFirstEventName = 7021,
  kLastEventName = 7034,
};
}  // namespace nx::model::tapi_text

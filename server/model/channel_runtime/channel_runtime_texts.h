// The messages of running channels and the channel table, by ID.
#pragma once

#include "platform/win/types.h"

namespace nx::model {

enum ChannelRuntimeTextId : UINT {
  kEvtNoModemLine = 1836,              // channel name
  kEvtAddChannelFailed = 1837,         // no arguments
  kEvtTagGenerationFailed = 2001,      // device's qualified name
  kEvtTagGenerationFailedWith = 2002,  // device's qualified name, the driver's text
  kMsgDeviceIdOutOfRange = 2809,       // model name, lowest ID, highest ID
  kMsgDeviceIdInvalid = 2810,          // model name
  kMsgTooManyChannels = 2811,          // driver name
  kMsgModelAloneOnChannel = 2851,      // model name
  kMsgModelsCannotShare = 2852,        // model name, other device's model name
  kEvtModemLineSwitched = 2854,        // channel name, line name
  kEvtTagGenerationDone = 3849,        // device's qualified name
};

}  // namespace nx::model

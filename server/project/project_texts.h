// The project's texts by message ID (in the resource file): its events and captions.
#pragma once

#include "platform/win/types.h"

namespace nx::project {

enum ProjectTextId : UINT {
  kEvtUnknownTopic = 1870,         // topic name
  kEvtWriteReadOnly = 2818,        // tag name
  kEvtWriteRefused = 2850,         // tag name
  kEvtWriteDeviceDisabled = 2880,  // tag name
  kTextDefaultTitle = 5181,
  // Descriptions of the item properties of a scaled tag.
  kTextRawLow = 5230,
  kTextRawHigh = 5231,
  kTextScaledLow = 5232,
  kTextScaledHigh = 5233,
  kTextClampLow = 5234,
  kTextClampHigh = 5235,
  kTextUnits = 5243,
  kTextScalingType = 5244,
  kTextNegateValue = 5311,
};

}  // namespace nx::project

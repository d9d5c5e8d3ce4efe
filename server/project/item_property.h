// One item property of a tag as the project lists it for a client: the property's ID, its
// value and its description text (empty for the standard properties).
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/tags/value.h"

namespace nx::project {

// The item property IDs of a tag: the standard ones below 5000, the server's own from 5000.
enum ItemPropertyId : DWORD {
  kPropertyEuUnits = 100,
  kPropertyItemDescription = 101,
  kPropertyHighEu = 102,
  kPropertyLowEu = 103,
  kPropertyHighInstrumentRange = 104,
  kPropertyLowInstrumentRange = 105,
  kPropertyScalingType = 5000,
  kPropertyClampHigh = 5001,
  kPropertyClampLow = 5002,
  kPropertyTopic = 5003,
  kPropertyNegateValue = 5004,
  kPropertyAddress = 5005,
};

struct ItemProperty {
  DWORD id;
  CValue value;
  CString description;
};

}  // namespace nx::project

// The server's texts for tags, scalings, tag groups and tag tables, by message ID: property
// tag names, CSV column titles and the messages and events of the tag code. The column
// titles are the CSV header, so their wording must not change. (The scaling type and access
// texts are enumeration names: driver_host/enumeration_names.h.)
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::model {

enum TagTextId : UINT {
  // Message boxes of the CSV import.
  kMsgCsvTitleTooLong = 1821,
  kMsgCsvUnknownTitle = 1822,
  kMsgCsvDuplicateTitle = 1823,
  kMsgCsvNoTitles = 1824,
  kMsgCsvCannotCreateTag = 1825,
  kMsgCsvFieldTooLong = 1826,
  kMsgCsvCannotAddTag = 1827,
  // Events and messages.
  kEvtCsvTagWithoutName = 2827,
  kEvtAddressInvalid = 2838,
  kEvtScalingInvalid = 2846,
  kMsgGroupsTooDeep = 2848,
  kEvtCsvBadGroupName = 2873,
  // CSV column titles.
  kTitleTagName = 5191,
  kTitleDescription = 5192,
  kTitleDataType = 5193,
  kTitleAddress = 5194,
  kTitleScanRate = 5195,
  kTitleClientAccess = 5196,
  kTitleScaling = 5226,
  kTitleRawLow = 5230,
  kTitleRawHigh = 5231,
  kTitleScaledLow = 5232,
  kTitleScaledHigh = 5233,
  kTitleClampLow = 5234,
  kTitleClampHigh = 5235,
  kTitleScaledDataType = 5236,
  kTitleUnits = 5243,
  kTitleRespectDataType = 5263,
  kTitleNegateValue = 5311,
  // Property tag names.
  kPropAddress = 7700,
  kPropDescription = 7701,
  kPropRawDataType = 7702,
  kPropClientAccess = 7703,
  kPropScalingType = 7704,
  kPropScalingRawLow = 7705,
  kPropScalingRawHigh = 7706,
  kPropScalingScaledDataType = 7707,
  kPropScalingScaledLow = 7708,
  kPropScalingScaledHigh = 7709,
  kPropScalingClampLow = 7710,
  kPropScalingClampHigh = 7711,
  kPropName = 7712,
  kPropScalingUnits = 7713,
  kPropScalingNegateValue = 7714,
};

// The text of a message of the server's message table; empty when there is none.
CString TagText(UINT id);

}  // namespace nx::model

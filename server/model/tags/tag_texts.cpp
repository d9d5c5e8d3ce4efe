#include "server/model/tags/tag_texts.h"

#include "platform/resources/string_table.h"
#include "server/model/driver_host/server_strings.h"

namespace nx::model {
namespace {

constexpr resources::StringEntry kStrings[] = {
    {kMsgCsvTitleTooLong, u"A column title in the header of the CSV file is too long."},
    {kMsgCsvUnknownTitle, u"The header of the CSV file holds the unknown column title '%s'."},
    {kMsgCsvDuplicateTitle, u"The column title '%s' appears more than once in the header of the CSV file."},
    {kMsgCsvNoTitles, u"The header of the CSV file holds no column titles."},
    {kMsgCsvCannotCreateTag, u"Unable to create a tag while importing the CSV file."},
    {kMsgCsvFieldTooLong, u"A field in row %d of the CSV file is too long."},
    {kMsgCsvCannotAddTag, u"Row %d of the CSV file: unable to add the tag '%s'."},
    {kEvtCsvTagWithoutName, u"CSV import, line %d: the tag name '%s' is not valid."},
    {kEvtAddressInvalid, u"Validation error on '%s': %s"},
    {kEvtScalingInvalid, u"Validation error on '%s': invalid scaling parameters."},
    {kMsgGroupsTooDeep, u"Tag groups cannot be nested more than eight levels deep."},
    {kEvtCsvBadGroupName, u"CSV import, line %d: the tag group name '%s' is not valid."},
    {kTitleTagName, u"Tag Name"},
    {kTitleDescription, u"Description"},
    {kTitleDataType, u"Data Type"},
    {kTitleAddress, u"Address"},
    {kTitleScanRate, u"Scan Rate"},
    {kTitleClientAccess, u"Client Access"},
    {kTitleScaling, u"Scaling"},
    {kTitleRawLow, u"Raw Low"},
    {kTitleRawHigh, u"Raw High"},
    {kTitleScaledLow, u"Scaled Low"},
    {kTitleScaledHigh, u"Scaled High"},
    {kTitleClampLow, u"Clamp Low"},
    {kTitleClampHigh, u"Clamp High"},
    {kTitleScaledDataType, u"Scaled Data Type"},
    {kTitleUnits, u"Eng Units"},
    {kTitleRespectDataType, u"Respect Data Type"},
    {kTitleNegateValue, u"Negate Value"},
    {kPropAddress, u"_Address"},
    {kPropDescription, u"_Description"},
    {kPropRawDataType, u"_RawDataType"},
    {kPropClientAccess, u"_ClientAccess"},
    {kPropScalingType, u"_ScalingType"},
    {kPropScalingRawLow, u"_ScalingRawLow"},
    {kPropScalingRawHigh, u"_ScalingRawHigh"},
    {kPropScalingScaledDataType, u"_ScalingScaledDataType"},
    {kPropScalingScaledLow, u"_ScalingScaledLow"},
    {kPropScalingScaledHigh, u"_ScalingScaledHigh"},
    {kPropScalingClampLow, u"_ScalingClampLow"},
    {kPropScalingClampHigh, u"_ScalingClampHigh"},
    {kPropName, u"_Name"},
    {kPropScalingUnits, u"_ScalingUnits"},
    {kPropScalingNegateValue, u"_ScalingNegateValue"},
};
const resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

CString TagText(UINT id) {
  // The texts of this table join the server's message table (the scaling type and access
  // texts are among the driver host's texts); keep the table linked wherever texts are read.
  static_cast<void>(kStringTable);
  return host::ServerText(id);
}

}  // namespace nx::model

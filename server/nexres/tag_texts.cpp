// The texts of tags, tag groups and tag tables: the CSV column titles (the CSV header, so
// their wording never changes), the property tag names and the messages of the tag code.
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {1821, u"A column title in the header of the CSV file is too long."},
    {1822, u"The header of the CSV file holds the unknown column title '%s'."},
    {1823, u"The column title '%s' appears more than once in the header of the CSV file."},
    {1824, u"The header of the CSV file holds no column titles."},
    {1825, u"Unable to create a tag while importing the CSV file."},
    {1826, u"A field in row %d of the CSV file is too long."},
    {1827, u"Row %d of the CSV file: unable to add the tag '%s'."},
    {2827, u"CSV import, line %d: the tag name '%s' is not valid."},
    {2838, u"Validation error on '%s': %s"},
    {2846, u"Validation error on '%s': invalid scaling parameters."},
    // Tag groups and computed tag groups alike.
    {2848, u"The group cannot be added: the groups would be nested too deeply."},
    {2873, u"CSV import, line %d: the tag group name '%s' is not valid."},
    {5191, u"Tag Name"},
    {5192, u"Description"},
    {5193, u"Data Type"},
    {5194, u"Address"},
    {5195, u"Scan Rate"},
    {5196, u"Client Access"},
    {5226, u"Scaling"},
    {5230, u"Raw Low"},
    {5231, u"Raw High"},
    {5232, u"Scaled Low"},
    {5233, u"Scaled High"},
    {5234, u"Clamp Low"},
    {5235, u"Clamp High"},
    {5236, u"Scaled Data Type"},
    {5243, u"Eng Units"},
    {5263, u"Respect Data Type"},
    {5311, u"Negate Value"},
    {7700, u"_Address"},
    {7701, u"_Description"},
    {7702, u"_RawDataType"},
    {7703, u"_ClientAccess"},
    {7704, u"_ScalingType"},
    {7705, u"_ScalingRawLow"},
    {7706, u"_ScalingRawHigh"},
    {7707, u"_ScalingScaledDataType"},
    {7708, u"_ScalingScaledLow"},
    {7709, u"_ScalingScaledHigh"},
    {7710, u"_ScalingClampLow"},
    {7711, u"_ScalingClampHigh"},
    {7712, u"_Name"},
    {7713, u"_ScalingUnits"},
    {7714, u"_ScalingNegateValue"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

/*
 * Holds the project's English texts by message ID and looks one up on request.
 */
#include "server/project/project_texts.h"

#include "platform/resources/string_table.h"

namespace nx::project {

namespace {

constexpr resources::StringEntry kStrings[] = {
    {kEvtUnknownTopic, u"The topic '%s' is not defined."},
    {kEvtWriteReadOnly, u"Unable to write to '%s'. The tag is read only."},
    {kEvtWriteRefused, u"Unable to write to '%s'. The write was not accepted."},
    {kEvtWriteDeviceDisabled, u"Unable to write to '%s'. The device is disabled."},
    {kTextDefaultTitle, u"Untitled project"},
    {kTextRawLow, u"Raw low"},
    {kTextRawHigh, u"Raw high"},
    {kTextScaledLow, u"Scaled low"},
    {kTextScaledHigh, u"Scaled high"},
    {kTextClampLow, u"Clamp low"},
    {kTextClampHigh, u"Clamp high"},
    {kTextUnits, u"Units"},
    {kTextScalingType, u"Scaling type"},
    {kTextNegateValue, u"Negate value"},
};
const resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

CString ProjectText(UINT id) {
  // The address of an object in this module tells the lookup whose strings to search. An ID
  // without a text gives an empty string, and a "%s" in the text is returned as it stands, for the
  // caller to fill in.
  const auto text = resources::LoadStringOfModuleAt(&kStringTable, id);
  return text ? CString(text->c_str()) : CString();
}

}  // namespace nx::project

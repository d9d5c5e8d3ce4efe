// The texts of the event log, its settings page and its view.
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {1903, u"Unable to save the event log as the text file '%s'."},
    {1985, u"The file '%s' is not an event log. It was kept as '%s' and a new event log was started."},
    {5141, u"Event Log Files (*.log)|*.log|All Files (*.*)|*.*||"},
    {5158, u"User Name"},
    {5160, u"Date"},
    {5161, u"Time"},
    {5166, u"Message"},
    {5177, u"Source"},
    {5210, u"Keep logging, overwriting the oldest events"},
    {5212, u"Stop logging"},
    {5213, u"The event log is full. No more events are logged."},
    {5221, u"The log holds more events than the new maximum. The oldest events will be removed. Continue?"},
    {5237, u"Arial"},
    {5238, u"Arial"},
    {5239, u"Bold"},
    {5240, u"Italic"},
    {5241, u"Regular"},
    {5242, u"The sum of '%s' and '%s' may not exceed %.2f inches."},
    {5251, u"Type"},
    {5260, u"%s"},
    {5309, u"txt"},
    {5310, u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"},
    {5312, u"log"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

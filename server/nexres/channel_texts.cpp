// The messages of running channels, the channel table and tag generation.
#include "platform/resources/string_table.h"

namespace {

// Holds the numbered messages about channels, devices and tag generation and registers them as one
// table. Some come in two forms, chosen by what is known: 2002 adds a reason that 2001 lacks, and
// 2809 names the permitted ID range, lowest value first, where 2810 gives only the model.
constexpr nx::resources::StringEntry kStrings[] = {
    {1836, u"Channel '%s' has no modem line on this computer: its modem is switched off."},
    {1837, u"The channel could not be added."},
    {2001, u"Automatic tag generation failed for device '%s'."},
    {2002, u"Automatic tag generation failed for device '%s': %s"},
    {2809, u"The device ID is not valid for model '%s': it must lie between %d and %d."},
    {2810, u"The device ID is not valid for model '%s'."},
    {2811, u"Driver '%s' already serves the most channels it allows."},
    {2851, u"A device of model '%s' must be the only device on its channel."},
    {2852, u"A device of model '%s' cannot share its channel with a device of model '%s'."},
    {2854, u"Channel '%s' now uses the modem line '%s'."},
    {3849, u"Automatic tag generation finished for device '%s'."},
};
// A message added to the array is covered without a change here.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

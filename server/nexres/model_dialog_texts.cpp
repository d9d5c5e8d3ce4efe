// The texts of the object model's dialogs: the tag group name dialog, the address hint dialog
// and the phone book dialogs (whose "Description" column title, 5185, is the user list's, in user_texts.cpp).
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {2821, u"Another tag group here already has this name. Please enter a different name."},
    {5118, u"Group"},
    {5153, u"New Tag Group"},
    // The address hint dialog: the list's column titles, the filter's first choice, a form that
    // reads arrays.
    {5390, u"Address"},
    {5391, u"Data Types"},
    {5392, u"Arrays"},
    {5393, u"Example"},
    {5394, u"All data types"},
    {5395, u"[rows][columns]"},
    // The phone book dialogs.
    {5200, u"Name"},
    {5205, u"Number"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

// The texts of the user and user list dialogs.
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {2840, u"Enter a user name."},
    {2841, u"The password and its confirmation differ."},
    {2842, u"The user name '%s' is already in use."},
    {2856, u"Enter a password for the user."},
    {5185, u"Description"},
    {5209, u"Delete the selected user?"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

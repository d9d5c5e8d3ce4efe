// The texts and bitmaps of the configuration window's controls, drag cursors, shortcut and
// small dialogs.
#include "platform/resources/string_table.h"
#include "platform/ui/bitmap_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    // Refused log-ins (warnings in the event log).
    {2960, u"Log-in refused for user '%s' (failed attempt %d)."},
    {2961, u"The log-in dialog closed after %d failed attempts."},
    {5000,
     u"No technical support file (technicalsupport.rtf in the program folder) is installed with this server. See "
     u"the documentation shipped with the server, or contact your distributor with the server's version and the "
     u"event log."},
    {5134, u"Version"},
    {5277, u"A shortcut to the project '%s' was created."},
    {5278, u"The shortcut to the project '%s' could not be created."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

// The check box and radio button images of the tri-state tree, for light and dark
// backgrounds: four images of 16 pixels each.
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {{487, {64, 16}}, {488, {64, 16}}};
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

}  // namespace

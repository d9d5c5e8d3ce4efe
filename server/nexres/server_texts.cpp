// The server's message and caption texts by ID. The ID's range gives a message's event
// type: 1000-1999 errors, 2000-2999 warnings, 3000-3999 information, 4000-4999 the fourth
// type; 5000-5999 captions, titles, headings, choices and questions.
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    // The driver host.
    {1816, u"The drivers '%s' (%s) and (%s) have the same name. No driver was loaded."},
    {1908, u"Unable to open the help file '%s'."},
    {2839, u"Unable to load driver '%s'."},
    {2843, u"Unable to load driver '%s' to check the address."},
    {3807, u"Driver '%s' loaded."},
    {3808, u"Starting driver '%s'."},
    {3809, u"Stopping driver '%s'."},
    {3824, u"Driver '%s' unloaded."},
    {3848, u"Generating tags for device '%s'."},
    // The settings.
    {1863, u"The changes take effect the next time the server starts."},
    {1924, u"Endpoint URL"},
    {1925, u"Security Policy"},
    {1926, u"Security Mode"},
    {2113, u"The default project '%s' cannot be opened. Keep it anyway?"},
    {2890, u"Enter the URL of the endpoint."},
    {2891, u"The endpoint '%s' is already in the list."},
    {5137, u"Server Projects (*.opf)|*.opf|All Files (*.*)|*.*||"},
    {5156, u"Settings"},
    {5174, u"opf"},
    {5295, u"Default Project"},
    // The choices of the "Exit Options" list of the "General" page.
    {5900, u"Ask whether to save, answering No after the time-out"},
    {5901, u"Ask whether to save"},
    {5902, u"Save without asking"},
    {5903, u"Discard without asking"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

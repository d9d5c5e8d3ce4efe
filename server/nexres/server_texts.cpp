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
    {2900, u"No help is installed for this driver: its help file '%s' is missing."},
    {3807, u"Driver '%s' loaded."},
    {3808, u"Starting driver '%s'."},
    {3809, u"Stopping driver '%s'."},
    {3824, u"Driver '%s' unloaded."},
    {3848, u"Generating tags for device '%s'."},
    // The plug-in hosts and the identity of the server.
    {1869, u"Unable to add item '%s' for a FastDDE/SuiteLink client."},
    {1872, u"Unable to add item '%s' for a NIO client."},
    {1912, u"The project names an unknown plug-in '%s'."},
    {1922, u"Unable to add item '%s' for the Oracle connector."},
    {1960, u"The plug-in '%s' failed in '%s'."},
    {1961, u"The plug-in '%s' did not return from '%s' within %u seconds. It is no longer called."},
    {1962, u"The plug-in '%s' does not export '%s'. It is not loaded."},
    {1963, u"The plug-in '%s' cannot be loaded from '%s'."},
    {5051, u"Starting plug-in '%s'."},
    {5052, u"Stopping plug-in '%s'."},
    {5053, u"The plug-in '%s' failed to start."},
    {5172, u"Untitled"},
    {8500, u"OPC DX"},
    {8600, u"Data Logger"},
    {8601, u"Oracle Connector"},
    {8603, u"OPC UA"},
    {20008, u"nexhost"},
    {20009, u"NexhostMainWindow"},
    {20014, u"Valdora.Plexaro.V4"},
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
    // The DDE server.
    {2004, u"Network DDE is not available: the DDE topics are not shared, and only local DDE clients are served."},
    {2837, u"Enter a DDE service name."},
    {20015, u"nexdde"},
    // The choices of the "Exit Options" list of the "General" page.
    {5900, u"Ask, then No after the time-out"},
    {5901, u"Ask whether to save"},
    {5902, u"Save without asking"},
    {5903, u"Discard without asking"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

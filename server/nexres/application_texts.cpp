// The texts of the application object: its identity, start-up, shut-down and commands.
#include "platform/resources/string_table.h"

namespace {

// Defines the application object's numbered texts and hands the table to a registrar object at
// namespace scope, so no function here has to be called. The %s, %d and %u marks in a text fix the
// kind and order of the values it takes: 5284 filled with 'a' and 'b' gives 'a [b]'. Entry 5206 is
// a file filter of description|pattern pairs closed by a double bar, so a new file type needs both
// its parts before that end.
constexpr nx::resources::StringEntry kStrings[] = {
    {1801, u"No driver was found in the drivers folder."},
    {1802, u"The server did not stop within %s seconds. It ends without releasing what still runs."},
    {1804, u"The project could not be saved and stays open with its changes; the server goes on running."},
    {1834, u"Unable to load the user table 'userinfo.dat'."},
    {1868, u"Unable to start the OPC test client '%s' (error %u)."},
    {1888, u"Unable to start the data exchange client '%s' (error %u)."},
    {2871, u"Unable to start the server as a service."},
    {2881, u"The server stopped with unsaved changes to the project '%s'. The changes are lost."},
    {3840, u"User '%s' logged in."},
    {3841, u"User '%s' logged out."},
    {3843, u"DDE clients are connected. Disconnect them before restarting the DDE server."},
    {3844, u"The server is ready. The configuration page is at %s"},
    {5173, u"The project has changed. Save the changes?"},
    {5180, u"%d client(s) are connected. Disconnect them?"},
    {5206, u"Server Projects (*.opf)|*.opf|XML Projects (*.xml)|*.xml|Older Projects (*.kdp)|*.kdp||"},
    {5207, u"A project saved in the older form keeps only its channels, devices and tags. Save it anyway?"},
    {5223, u"Clear every event of the event log?"},
    {5283, u"[%s]"},
    {5284, u"%s [%s]"},
    {5286, u"%d client(s) are connected, FastDDE/SuiteLink clients among them. Disconnect them?"},
    {20001, u"Valdora"},
    {20003, u"nexhost"},
    {20007, u"{7D3C6A2E-5B1F-4E8A-9C4D-2F6B8E1A3C57}"},
    {20010, u"nexhost"},
    {20011, u"Plexaro communications server"},
    {20012, u"Plexaro project"},
    {20013, u"Starting the server %s."},
};
// Names the array above it, so it has to stay below it; the unnamed namespace lets other files use
// the same two names.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

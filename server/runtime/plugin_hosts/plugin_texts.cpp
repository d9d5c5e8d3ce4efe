#include "server/runtime/plugin_hosts/plugin_texts.h"

#include "platform/resources/string_table.h"
#include "server/model/driver_host/server_strings.h"

namespace nx::plugins {
namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {1863, u"The changes take effect the next time the server starts."},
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
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

CString PlugInText(UINT id) { return nx::host::ServerText(id); }

}  // namespace nx::plugins

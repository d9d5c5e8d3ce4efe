#include "server/runtime/plugin_hosts/plugin_texts.h"

#include "server/model/driver_host/server_strings.h"

namespace nx::plugins {

CString PlugInText(UINT id) { return nx::model::host::ServerText(id); }

}  // namespace nx::plugins

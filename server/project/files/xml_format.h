// Names of the XML project document: the server's namespace prefix and schema file.
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::project::files {

// The server's schema name: the prefix of its elements and the base name of its schema file.
inline constexpr const WCHAR* kServerSchema = u"nexhost";
inline constexpr const WCHAR* kServerSchemaFile = u"nexhost.xsd";

}  // namespace nx::project::files

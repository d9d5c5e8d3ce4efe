#include "server/model/tags/tag_texts.h"

#include "server/model/driver_host/server_strings.h"

namespace nx::model {
// The scaling type and access texts are the model's enumeration names, the others the
// resource file's texts: the server's texts find both.
CString TagText(UINT id) { return host::ServerText(id); }

}  // namespace nx::model

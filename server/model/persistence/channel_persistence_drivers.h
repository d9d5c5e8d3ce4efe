// Finding the driver a stored channel names. Some drivers were renamed: projects that name
// them by their old names load with the new ones.
#pragma once

#include "platform/mfc/cstring.h"

class CDriver;

namespace nx::model {

enum class ProjectForm { Binary, Xml };

// The driver's present name for a stored name (case ignored). XML projects, which came
// later, know only some of the old names.
CString CurrentDriverName(const CString& stored, ProjectForm form);

// The installed driver of that name; none is logged with the name.
CDriver* FindInstalledDriver(const CString& name);

}  // namespace nx::model

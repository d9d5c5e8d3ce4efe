// Where the driver's help file lies: help/<name>.chm in the driver module's folder, the name
// being the module's file name up to its last '_' ("cipnet_u.dll" has "cipnet.chm").
#pragma once

#include <string>
#include <string_view>

namespace nx::cipnet {

std::u16string HelpFilePath(std::u16string_view modulePath);

}  // namespace nx::cipnet

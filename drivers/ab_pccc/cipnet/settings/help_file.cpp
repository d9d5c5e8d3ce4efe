/*
 * Builds the path from the module path alone, without checking that the file exists.
 */
#include "drivers/ab_pccc/cipnet/settings/help_file.h"

#include "platform/paths/paths.h"

namespace nx::cipnet {

std::u16string HelpFilePath(std::u16string_view modulePath) {
  const std::u16string_view file = nx::paths::FileName(modulePath);
  // Without a '_' the whole file name stays, extension included: "cipnet.dll" gives
  // "cipnet.dll.chm".
  const std::u16string name = std::u16string(file.substr(0, file.rfind(u'_'))) + u".chm";
  return nx::paths::Join(nx::paths::Join(nx::paths::Folder(modulePath), u"help"), name);
}

}  // namespace nx::cipnet

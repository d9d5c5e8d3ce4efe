// The driver's string table.
#include "drivers/twincat_optilogic/adsdrv/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::adsdrv::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kUnableToLoad, u"Unable to load '%s'."},
    {strings::kUnableToImport, u"Unable to import from '%s'."},
    {strings::kPortOpenFailed, u"Port open failed with Error Code '%d'."},
    {strings::kDriverName, u"Beckhoff TwinCAT"},
    {strings::kMemoryAllocationError, u"Memory allocation error."},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

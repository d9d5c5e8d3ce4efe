// The simulator's string table (the framework's own messages come with the framework).
#include "drivers/dbsim/sim_common/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::dbsim::strings;

// The %s places are filled at run time and must stay. The Enabled text ends in a line break
// because the data file line is appended straight after it.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kNoDataFile, u"Please enter a data file."},
    {strings::kDataFileNotUnique, u"Please enter a unique data file."},
    {strings::kLoadFailed, u"Could not load item state data. Reason: %s"},
    {strings::kSaveFailed, u"Could not save item state data. Reason: %s"},
    {strings::kNoDeviceMemory, u"Could not allocate memory for simulated device."},
    {strings::kDriverName, u"Simulator"},
    {strings::kPersistenceEnabled, u"\r\nItem persistence: Enabled\r\n"},
    {strings::kPersistenceDisabled, u"\r\nItem persistence: Disabled\r\n"},
    {strings::kPersistenceDataFile, u"Item persistence data file: '%s'"},
};
// Registers the table during static initialization, so the texts can be looked up by number
// without any call from the driver.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

// The memory-based driver's string table (the framework's own messages come with the
// framework).
#include "drivers/dbsim/sim_common/strings.h"

#include "drivers/dbsim/memtags/strings.h"
#include "drivers/dbsim/sim_common/browse_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace mem = nx::memtags::strings;
namespace strings = nx::dbsim::strings;

// The load and save messages take a reason, which mem_persistence.cpp hands to the log separately;
// kNoDeviceMemory and the three mem:: reasons serve as such reasons. The tests compare several of
// these texts letter for letter, including the two spaces in the cleared reason, so a change of
// wording must be made there too.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kNoDataFile, u"Please enter a data file."},
    {strings::kDataFileNotUnique, u"Please enter a unique data file."},
    {strings::kLoadFailed, u"Could not load item state data. Reason: %s"},
    {strings::kSaveFailed, u"Could not save item state data. Reason: %s"},
    {strings::kNoDeviceMemory, u"Could not allocate memory for memory-based device."},
    {mem::kRestored, u"Item state data restored."},
    {strings::kDriverName, u"Memory Based"},
    {strings::kPersistenceEnabled, u"\r\nItem persistence: Enabled\r\n"},
    {strings::kPersistenceDisabled, u"\r\nItem persistence: Disabled\r\n"},
    {strings::kPersistenceDataFile, u"Item persistence data file: '%s'"},
    {strings::kBrowseFilter, u"Data Persistence File (*.DAT)|*.DAT|(*.*)|*.*|"},
    {strings::kBrowseTitle, u"Select Storage Location"},
    {mem::kCrcFailedReason, u"The persistence file failed CRC validation."},
    {mem::kNotLoadedReason, u"The persistence file could not be loaded."},
    {mem::kClearedReason, u"Persistent items were not restored.  All data has been cleared."},
    {mem::kFamilyName, u"Simulation"},
};
// Registers the table during static initialization, so the texts can be looked up by ID without a
// call from the driver's own code.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

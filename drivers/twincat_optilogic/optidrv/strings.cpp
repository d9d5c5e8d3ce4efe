// The OptiLogic driver's string table.
#include "drivers/twincat_optilogic/optidrv/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::optilogic::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kFrameErrors, u"Frame received from device '%s' contains errors."},
    {strings::kWriteFrameErrors, u"Write to address '%s' failed.  Frame received from device '%s' contains errors."},
    {strings::kPanelNotSupported,
     u"Panel w/ type='0x%x', subtype='%d' is currently not supported.  Contact technical support."},
    {strings::kModuleNotSupported,
     u"Module in slot '%d' w/ type='0x%x', subtype='%d' is currently not supported.  Contact technical support."},
    {strings::kBaseNotSupported,
     u"Base w/ type='%d', Major ver.='%d', Minor ver.='%d'  is currently not supported.  Contact technical support."},
    {strings::kNoPanel, u"Panel module referenced in address '%s' on device '%s' does not exist."},
    {strings::kNoSlotModule, u"Slot module referenced in address '%s' on device '%s' does not exist."},
    {strings::kPanelAddressType, u"Address '%s' contains an invalid address type for panel module '%s', device '%s'."},
    {strings::kModuleAddressType,
     u"Address '%s' contains an invalid address type for module '%s', slot '%d', device '%s'."},
    {strings::kModuleOutOfRange, u"Address '%s' is out of range for module '%s' in slot '%d', device '%s'."},
    {strings::kPanelOutOfRange, u"Address '%s' is out of range for panel module '%s', device '%s'."},
    {strings::kNoBase, u"Base module referenced in address '%s' on device '%s' does not exist."},
    {strings::kWritePanelAddressType,
     u"Write rejected.  Address '%s' contains an invalid address type for panel module '%s', device '%s'."},
    {strings::kWriteModuleAddressType,
     u"Write rejected.  Address '%s' contains an invalid address type for module '%s', slot '%d', device '%s'."},
    {strings::kWriteModuleOutOfRange,
     u"Write rejected.  Address '%s' is out of range for module '%s' in slot '%d', device '%s'."},
    {strings::kWritePanelOutOfRange,
     u"Write rejected.  Address '%s' is out of range for panel module '%s', device '%s'."},
    {strings::kModuleError, u"'%s' module in slot '%d' returned an error with value = '%d'."},
    {strings::kPanelError, u"Panel module '%s' returned an error with value = '%d'."},
    {strings::kPortError, u"Port '%d' of module '%s' in slot '%d' returned an error with value = '%d'."},
    {strings::kModuleWriteFailed, u"Write failed.  '%s' module in slot '%d' returned an error with value = '%d'."},
    {strings::kPanelWriteFailed, u"Write Failed. Panel module '%s' returned an error with value = '%d'."},
    {strings::kPortWriteFailed,
     u"Write failed.  Port '%d' of module '%s' in slot '%d' returned an error with value = '%d'."},
    {strings::kMemoryAllocationError, u"Memory allocation error"},
    {strings::kBaseConfigFailed, u"Failed to read base configuration"},
    {strings::kDriverName, u"Optimation OptiLogic"},
    {strings::kDeviceIdHint, u"Type the controller's IP address and unit number: 192.168.1.10:5."},
    {strings::kNoDescription, u"No Description Available"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace

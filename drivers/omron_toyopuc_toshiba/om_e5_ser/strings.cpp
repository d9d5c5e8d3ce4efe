// The E5 driver's string table.
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::omron::e5ser::strings;

// The texts are found by ID, so an ID must match its use elsewhere. Log loads the error texts;
// they are passed to Format as arguments, and the tag's device and address are put after them.
// LogEndCode reaches the communications errors by adding 0 to 5 to the first ID, so 2501 to 2506
// must stay consecutive and in this order. The parameter texts are loaded by FillE5ModelInfo
// through each parameter's description ID and follow the mnemonic in the hint. The address message
// takes the address first, then the device.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kRamError, u"DEVICE ERROR -  No longer reading PV data due to device failure (RAM data error)"},
    {strings::kConverterError,
     u"DEVICE ERROR -  No longer reading PV data due to device failure (A to D converter error)"},
    {strings::kSensorError, u"DEVICE ERROR -  No longer reading PV data (sensor error detected)"},
    {strings::kLocalMode, u"COMMUNICATIONS ERROR (device in local mode or auto tuning)"},
    {2501, u"COMMUNICATIONS ERROR (parity)"},
    {2502, u"COMMUNICATIONS ERROR (framing)"},
    {2503, u"COMMUNICATIONS ERROR (register overrun)"},
    {2504, u"COMMUNICATIONS ERROR (check sum)"},
    {2505, u"COMMUNICATIONS ERROR (format)"},
    {2506, u"COMMUNICATIONS ERROR (device rejected data)"},
    {strings::kOverflow, u"DEVICE ERROR -  Overflow error"},
    {strings::kUnderflow, u"DEVICE ERROR - Underflow error"},
    {strings::kFamilyName, u"Omron"},
    {strings::kDriverName, u"Omron E5"},
    {4602, u"Alarm 1 set temp"},
    {4603, u"Alarm 2 set temp"},
    {4604, u"Input Shift"},
    {4605, u"Proportional Band"},
    {4606, u"Reset Time"},
    {4607, u"Rate Time"},
    {4608, u"SP Limit Low"},
    {4609, u"SP Limit High"},
    {4613, u"Output"},
    {4614, u"Input Type"},
    {4615, u"Process Value"},
    {4616, u"Auto-Tune in progress"},
    {4617, u"Alarm 1 Mode"},
    {4618, u"Alarm 2 Mode"},
    {4619, u"Control Mode"},
    {4620, u"Output Operation"},
    {4621, u"Input Shift  Display"},
    {4622, u"Diplay Unit"},
    {4623, u"PID Display"},
    {4624, u"Output Type"},
    {4625, u"Set Value"},
    {4626, u"Remote mode"},
    {4627, u"RAM Mode"},
    {4628, u"Alarm 1 Output status"},
    {4629, u"Alarm 2 Output status"},
    {4630, u"Shift Set Input"},
    {4645, u"Heater Burnout"},
    {4647, u"RAM Backup"},
    {4648, u"Output Mode Shift"},
    {4649, u"Heater Burnout alarm set temp"},
    {4650, u"Heater Current"},
    {4651, u"Cooling Coefficient"},
    {4652, u"Dead Band"},
    {4653, u"Fuzzy intensity"},
    {4654, u"Fuzzy Scale 1"},
    {4655, u"Fuzzy Scale 2"},
    {4656, u"Initial status"},
};

// Being a namespace-scope object, it registers the table when the module's statics are
// initialised, with no call from the driver. It must come after kStrings.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace

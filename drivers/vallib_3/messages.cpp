// The framework's messages, which every driver module carries in its string table with the
// same numbers and texts, and the logging, message box and help services.
#include <cstdarg>
#include <string>

#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/resources/string_table.h"
#include "platform/text/format.h"
#include "platform/ui/message_box.h"

namespace {

// The placeholders are a contract with the callers, whose variable arguments must match them in
// order and type. Text 1005, for example, needs a UTF-16 string and two ints. Changing a
// placeholder here means changing each call that logs the ID.
constexpr nx::resources::StringEntry kFrameworkStrings[] = {
    {nx::framework_strings::kFrameworkVersion, u"4.8.12.15"},
    {nx::framework_strings::kImportNotFound, u"Imported function '%s' could not be found."},
    {nx::framework_strings::kPortInUse, u"%s is in use by another application."},
    {nx::framework_strings::kCommParametersFailed, u"Unable to set comm parameters on COM%d [OS Error == %d]"},
    {nx::framework_strings::kDriverFailedToInitialize, u"Driver failed to initialize."},
    {nx::framework_strings::kInternalError,
     u"Internal driver error in module %s, line %d [OS Error == %d]. Contact Valdora technical support."},
    {nx::framework_strings::kIoThreadFailed, u"Unable to create serial I/O thread."},
    {nx::framework_strings::kPortMissing, u"%s does not exist."},
    {nx::framework_strings::kPortOpenFailed, u"Error opening %s [OS Error == %d]"},
    {nx::framework_strings::kWinsockMissing,
     u"Winsock V1.1 or higher must be installed to use Ethernet Encapsulation mode."},
    {nx::framework_strings::kWinsockStartupFailed, u"Winsock initialization failed (OS Error = %d)"},
    {nx::framework_strings::kWinsockCleanupFailed, u"Winsock shut down failed (OS Error = %d)"},
    {nx::framework_strings::kAdapterBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {nx::framework_strings::kAdapterPortBindFailed,
     u"Unable to bind to adapter '%s' on port '%d' on channel '%s'. Please make sure each channel has a "
     u"unique NIC/Port pair configured."},
    {nx::framework_strings::kDeviceNotResponding, u"Device '%s' is not responding."},
    {nx::framework_strings::kDeviceNotRespondingAt, u"Device '%s' is not responding (requests go to %s)."},
    {nx::framework_strings::kCommunicationsError, u"Communications error on COM%d [%s]"},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {nx::framework_strings::kAddressSyntaxError, u"Device address '%s' contains a syntax error."},
    {nx::framework_strings::kAddressBadDataType, u"Data type '%s' is not valid for device address '%s'."},
    {nx::framework_strings::kAddressReadOnly, u"Device address '%s' is read-only."},
    {nx::framework_strings::kModelNotSupported, u"The model name '%s' is not supported by this driver."},
    {nx::framework_strings::kAddressOutOfRange, u"Address '%s' is out of range for the specified device or register."},
    {nx::framework_strings::kAddressNotSupportedByModel, u"Device address '%s' is not supported by model '%s'."},
    {nx::framework_strings::kAddressMissing, u"Missing address."},
    {nx::framework_strings::kPageInUse, u"Items on this page may not be changed while the driver is processing tags."},
    {nx::framework_strings::kUnableToWrite, u"Unable to write to address '%s' on device '%s.'"},
    {nx::framework_strings::kArraySizeOutOfRange, u"Array size is out of range for address '%s.'"},
    {nx::framework_strings::kNoArrays, u"Array support is not available for the specified address:  '%s'."},
    {nx::framework_strings::kReceivedLengthMismatch,
     u"Received data length of %u bytes does not match expected length of %u bytes."},
    {nx::framework_strings::kTagGenerationFailed, u"Tag generation initialization failed."},
    {nx::framework_strings::kOfferAddressHelp, u"\n\nDo you need help specifying an address for the selected device?"},
};
// Its construction registers the table, so the texts can be found by ID without a call from the
// driver.
const nx::resources::StringTableRegistrar kFrameworkStringTable{kFrameworkStrings};

// Messages are cut to this many characters.
constexpr std::size_t kMaxMessageUnits = 511;

// Maps the range of an ID to the event type of the log: 1004 gives 2, 2001 gives 1 and 4000 gives
// 3. Whatever lies outside the three ranges, such as 3001, gives 0, the type under which the
// version text is logged.
int EventTypeOf(UINT id) {
  if (id >= 1000 && id <= 1999) return 2;
  if (id >= 2000 && id <= 2999) return 1;
  if (id >= 4000 && id <= 4999) return 3;
  return 0;
}

// Uses the same first two ranges as EventTypeOf, but has no case for the 4000s, which share the
// information icon with everything else.
UINT IconOf(UINT id) {
  if (id >= 1000 && id <= 1999) return MB_ICONSTOP;
  if (id >= 2000 && id <= 2999) return MB_ICONEXCLAMATION;
  return MB_ICONINFORMATION;
}

// Counts UTF-16 units: a text of 600 is cut to 511, and one of 511 or fewer comes back unchanged.
std::u16string Limited(std::u16string text) {
  if (text.size() > kMaxMessageUnits) text.resize(kMaxMessageUnits);
  return text;
}

// Text `id` of the driver's string table formatted with the arguments; the placeholder
// when the driver object is gone or the text is missing.
std::u16string FormatMessageText(UINT id, va_list args) {
  std::optional<std::u16string> format;
  // The resource handle comes from the driver object, so without one the lookup is skipped and the
  // format stays empty.
  if (GetDriverModule() != nullptr) format = nx::resources::LoadString(FwGetResourceHandle(), id);
  if (!format) return nx::resources::MissingTextPlaceholder(id);
  // The limit applies twice, to the format and to the result, because the arguments can lengthen
  // it: a format of 500 units with a name of 100 put in would otherwise exceed 511.
  return Limited(nx::text::FormatV(Limited(std::move(*format)).c_str(), args));
}

}  // namespace

int FwLogMessage(UINT id, ...) {
  va_list args;
  va_start(args, id);
  // The formatted text is held in a local, so the pointer passed on stays valid for the whole log
  // call.
  const std::u16string text = FormatMessageText(id, args);
  va_end(args);
  return FwLogText(text.c_str(), EventTypeOf(id));
}

// For text that is already complete: the ID supplies only the event type, and nothing is
// formatted, so a percent sign in the text comes out as it is. Null is logged as an empty text.
int FwLogMessageText(UINT id, const WCHAR* text) {
  return FwLogText(Limited(text != nullptr ? text : u"").c_str(), EventTypeOf(id));
}

void LogTagAddressNotValid(const CScanTag& record, const WCHAR* address) {
  CString device;
  record.GetDeviceName(device);
  // Variable arguments undergo no conversion to the type a placeholder expects, hence the explicit
  // cast of the device name to a character pointer and the empty text in place of a null address.
  FwLogMessage(nx::framework_strings::kAddressNotValid, address != nullptr ? address : u"",
               static_cast<const WCHAR*>(device));
}

// The format comes from the caller and not from the string table, so there is no ID to derive a
// type from and the event type is fixed at 3. The result is cut to the usual limit.
int FwLogFormatted(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  const std::u16string text = Limited(nx::text::FormatV(format, args));
  va_end(args);
  return FwLogText(text.c_str(), 3);
}

// The log functions above all end here. Without a driver object the text is dropped and the result
// is 0, which lets code log while the module is being loaded or released.
int FwLogText(const WCHAR* text, int eventType) {
  CDriverModule* module = GetDriverModule();
  return module != nullptr ? module->LogText(text, eventType) : 0;
}

int FwMessageBox(UINT id, ...) {
  CDriverModule* module = GetDriverModule();
  // With no driver object no box is shown, and -1 keeps that apart from the number of a pressed
  // button.
  if (module == nullptr) return -1;
  va_list args;
  va_start(args, id);
  const std::u16string text = FormatMessageText(id, args);
  va_end(args);
  return module->MessageBox(text.c_str(), nullptr, MB_OK | IconOf(id));
}

int FwShowHelp(UINT command, DWORD contextId) {
  CDriverModule* module = GetDriverModule();
  return module != nullptr ? module->ShowHelp(command, contextId) : 0;
}

// Null when there is no driver object; FormatMessageText checks for that before it asks for the
// handle.
HINSTANCE FwGetResourceHandle() {
  CDriverModule* module = GetDriverModule();
  return module != nullptr ? module->GetInstance() : nullptr;
}

// The framework's messages, which every driver module carries in its string table with the
// same numbers and texts, and the logging, message box and help services.
#include <cstdarg>
#include <string>

#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/string_table.h"
#include "platform/text/format.h"
#include "platform/ui/message_box.h"

namespace {

constexpr nx::resources::StringEntry kFrameworkStrings[] = {
    {1000, u"4.8.12.15"},
    {1001, u"Imported function '%s' could not be found."},
    {1002, u"%s is in use by another application."},
    {1003, u"Unable to set comm parameters on COM%d [OS Error == %d]"},
    {1004, u"Driver failed to initialize."},
    {1005, u"Internal driver error in module %s, line %d [OS Error == %d]. Contact Valdora technical support."},
    {1006, u"Unable to create serial I/O thread."},
    {1007, u"%s does not exist."},
    {1008, u"Error opening %s [OS Error == %d]"},
    {1009, u"Winsock V1.1 or higher must be installed to use Ethernet Encapsulation mode."},
    {1010, u"Winsock initialization failed (OS Error = %d)"},
    {1011, u"Winsock shut down failed (OS Error = %d)"},
    {1012, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {1013,
     u"Unable to bind to adapter '%s' on port '%d' on channel '%s'. Please make sure each channel has a "
     u"unique NIC/Port pair configured."},
    {2001, u"Device '%s' is not responding."},
    {2002, u"Communications error on COM%d [%s]"},
    {2003, u"Address '%s' is not valid on device '%s'."},
    {2004, u"Device address '%s' contains a syntax error."},
    {2005, u"Data type '%s' is not valid for device address '%s'."},
    {2006, u"Device address '%s' is read-only."},
    {2007, u"The model name '%s' is not supported by this driver."},
    {2008, u"Address '%s' is out of range for the specified device or register."},
    {2009, u"Device address '%s' is not supported by model '%s'."},
    {2010, u"Missing address."},
    {2011, u"Items on this page may not be changed while the driver is processing tags."},
    {2012, u"Unable to write to address '%s' on device '%s.'"},
    {2013, u"Array size is out of range for address '%s.'"},
    {2014, u"Array support is not available for the specified address:  '%s'."},
    {2015, u"Received data length of %u bytes does not match expected length of %u bytes."},
    {2016, u"Tag generation initialization failed."},
    {3001, u"\n\nDo you need help specifying an address for the selected device?"},
};
const nx::resources::StringTableRegistrar kFrameworkStringTable{kFrameworkStrings};

// Messages are cut to this many characters.
constexpr std::size_t kMaxMessageUnits = 511;

int EventTypeOf(UINT id) {
  if (id >= 1000 && id <= 1999) return 2;
  if (id >= 2000 && id <= 2999) return 1;
  if (id >= 4000 && id <= 4999) return 3;
  return 0;
}

UINT IconOf(UINT id) {
  if (id >= 1000 && id <= 1999) return MB_ICONSTOP;
  if (id >= 2000 && id <= 2999) return MB_ICONEXCLAMATION;
  return MB_ICONINFORMATION;
}

std::u16string Limited(std::u16string text) {
  if (text.size() > kMaxMessageUnits) text.resize(kMaxMessageUnits);
  return text;
}

// Text `id` of the driver's string table formatted with the arguments; the placeholder
// when the driver object is gone or the text is missing.
std::u16string FormatMessageText(UINT id, va_list args) {
  std::optional<std::u16string> format;
  if (GetDriverModule() != nullptr) format = nx::resources::LoadString(FwGetResourceHandle(), id);
  if (!format) return nx::resources::MissingTextPlaceholder(id);
  return Limited(nx::text::FormatV(Limited(std::move(*format)).c_str(), args));
}

}  // namespace

int FwLogMessage(UINT id, ...) {
  va_list args;
  va_start(args, id);
  const std::u16string text = FormatMessageText(id, args);
  va_end(args);
  return FwLogText(text.c_str(), EventTypeOf(id));
}

int FwLogFormatted(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  const std::u16string text = Limited(nx::text::FormatV(format, args));
  va_end(args);
  return FwLogText(text.c_str(), 3);
}

int FwLogText(const WCHAR* text, int eventType) {
  CDriverModule* module = GetDriverModule();
  return module != nullptr ? module->LogText(text, eventType) : 0;
}

int FwMessageBox(UINT id, ...) {
  CDriverModule* module = GetDriverModule();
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

HINSTANCE FwGetResourceHandle() {
  CDriverModule* module = GetDriverModule();
  return module != nullptr ? module->GetInstance() : nullptr;
}

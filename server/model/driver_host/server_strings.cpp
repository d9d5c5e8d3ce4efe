#include "server/model/driver_host/server_strings.h"

#include "platform/resources/string_table.h"
#include "server/model/driver_host/runtime_services.h"

namespace nx::model::host {
namespace {

// The enumeration names are stored in XML projects: they never change once released, so
// they stay with the model that writes them. The messages are in the resource file.
constexpr nx::resources::StringEntry kStrings[] = {
    {1893, u"Write All Values for All Tags"},
    {1894, u"Write Only Latest Value for Non-Boolean Tags"},
    {1895, u"Write Only Latest Value for All Tags"},
    {1896, u"UDP"},
    {1897, u"TCP/IP"},
    {1898, u"Decimal"},
    {1899, u"Octal"},
    {1900, u"Hex"},
    {5123, u"None"},
    {5124, u"RTS"},
    {5125, u"DTR"},
    {5126, u"RTS, DTR"},
    {5127, u"RTS Always"},
    {5128, u"RTS Manual"},
    {5129, u"COM %d"},
    {5188, u"Read Only"},
    {5189, u"Read/Write"},
    {5227, u"Linear"},
    {5228, u"Square Root"},
    {5267, u"Delete on Create"},
    {5268, u"Overwrite as Necessary"},
    {5269, u"Do not Overwrite"},
    {5270, u"Do not Overwrite, Log Error"},
    {5271, u"Do Not Generate on Startup"},
    {5272, u"Always Generate on Startup"},
    {5273, u"Generate on First Startup"},
    {5279, u"Ethernet Encapsulation"},
    {5302, u"Unsolicited Listener"},
    {5353, u"Odd"},
    {5354, u"Even"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

std::optional<CString> LoadServerText(UINT id) {
  const HMODULE resourceModule = App().GetResourceModule();
  std::optional<std::u16string> text = nx::resources::LoadString(resourceModule, id);
  if (!text && resourceModule != nullptr) text = nx::resources::LoadString(nullptr, id);
  if (!text) return std::nullopt;
  return CString(text->c_str());
}

CString ServerText(UINT id) { return LoadServerText(id).value_or(CString()); }

}  // namespace nx::model::host

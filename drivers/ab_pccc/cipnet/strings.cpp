// The ControlLogix Ethernet driver's string table.
#include "drivers/ab_pccc/cipnet/strings.h"

#include <string>
#include <vector>

#include "drivers/protocols/pccc/slc_modules.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::cipnet::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {nx::framework_strings::kPageInUse, u"Items on this page may not be changed while the driver is processing tags."},
    {strings::kDebugMessage, u"Debug Msg:  Function: %s  Synopsis: %s."},
    {strings::kDriverName, u"ControlLogix Ethernet"},
    {strings::kFamilyName, u"Allen-Bradley"},
    {strings::kSlotSummary, u"Number of slots configured: %d\r\nTotal input words: %d\r\nTotal output words: %d"},
    {strings::kLineEnd, u"\r\n"},
    {strings::kRule, u"---------------------------------------------------------------------------------"},
    {strings::kSummaryPort, u"Port Number: %d"},
    {strings::kSummaryWatchdog, u"Inactivity Watchdog: %d seconds"},
    {strings::kSummaryBlockSize, u"Array Block Size: %d"},
    {strings::kSummaryDefaultType, u"DefaultType: %s"},
    {strings::kSummaryStatistics, u"Enable Performance Statistics: %s"},
    {strings::kSummaryAddressing, u"Addressing Type: %s"},
    {strings::kSummaryDatabase, u"Database Settings"},
    {strings::kSummaryImportType, u"Import Type: %s"},
    {strings::kSummaryOffline, u"Offline Settings"},
    {strings::kSummaryFileName, u"Database File Name: %s"},
    {strings::kSummaryDescriptions, u"Display Descriptions: %s"},
    {strings::kSummaryOptions, u"Options"},
    {strings::kSummaryNameLimit, u"Impose 31 Character Limit: %s"},
    {strings::kSummaryHierarchy, u"Tag Hierarchy: %s"},
    {strings::kSummaryFiltering, u"Filtering"},
    {strings::kSummaryArrayLimit, u"Impose Array Limit: %s"},
    {strings::kSummaryElementLimit, u"Array Element Limit: %d"},
    {strings::kSummaryRequestSize, u"Request size in bytes: %d"},
    {strings::kSummaryBlockWrites, u"Block Write Applicable Function Files: %s"},
    {strings::kYes, u"Yes"},
    {strings::kNo, u"No"},
    {strings::kImportOnline, u"Online"},
    {strings::kImportOffline, u"Offline"},
    {strings::kHierarchyCondensed, u"Condensed"},
    {strings::kHierarchyExpanded, u"Expanded"},
    {strings::kProtocolSymbolic, u"Symbolic"},
    {strings::kProtocolPhysicalNonBlocking, u"Physical Non-Blocking"},
    {strings::kProtocolPhysicalBlocking, u"Physical Blocking"},
    {strings::kTrue, u"true"},
    {strings::kFalse, u"false"},
    {strings::kSlotColumn, u"Slot"},
    {strings::kModuleColumn, u"Module"},
    {strings::kBlockSizeInUse, u"Block request size may not be changed while the driver is processing tags."},
    {strings::kWatchdogInUse, u"Inactivity watchdog may not be changed while the driver is processing tags."},
    {strings::kImportFileFilter, u"RSLogix 5000 Import/Export Files (*.L5K)|*.L5K|(*.*)|*.*|"},
    {strings::kImportFileTitle, u"Import Tags from L5K"},
    {strings::kNoModule, u"<No Module>"},
    {strings::kGenericModule, u"Generic (Input words: %d, Output words: %d)"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

// The catalogue's names, but for the modules this driver words its own way.
struct OwnModuleName {
  int index;
  const char16_t* text;
};
constexpr OwnModuleName kOwnModuleNames[] = {
    {71, u"1746-INI4I 4 Ch. Analog Isol. Current Input"},
    {72, u"1746-INI4VI 4 Ch. Analog Isol. Volt./Current Input"},
    {73, u"1746-INO4I 4 Ch. Analog Isol. Current Output"},
    {74, u"1746-INO4VI 4 Ch. Analog Isol. Volt./Current Output"},
    {75, u"1746-INT4 4 Ch. Analog Isol. Thermocouple Input"},
    {76, u"1746-NT8 8 Ch. Analog Thermocouple Input"},
    {79, u"1747-MNET MNET Network Comm. Module"},
    {81, u"1747-QV Open Loop Velocity Control Module"},
    {84, u"1747-SDN DeviceNet Scanner"},
    {86, u"1203-SM1 SCANport Comm. Module - Basic"},
    {87, u"1203-SM1 SCANport Comm. Module - Enhanced"},
};

const std::vector<nx::resources::StringEntry>& ModuleNameEntries() {
  static const std::vector<std::u16string> names = [] {
    std::vector<std::u16string> all;
    for (int i = 0; i < nx::pccc::kSlcModuleCount; ++i) {
      const std::string_view name = nx::pccc::SlcModuleAt(i).name;
      all.emplace_back(name.begin(), name.end());
    }
    for (const OwnModuleName& own : kOwnModuleNames) all[static_cast<std::size_t>(own.index)] = own.text;
    return all;
  }();
  static const std::vector<nx::resources::StringEntry> entries = [] {
    std::vector<nx::resources::StringEntry> all;
    for (std::size_t i = 0; i < names.size(); ++i) {
      all.push_back({strings::kModuleNames + static_cast<UINT>(i), names[i].c_str()});
    }
    return all;
  }();
  return entries;
}

const nx::resources::StringTableRegistrar kModuleNameRegistrar{ModuleNameEntries()};

}  // namespace

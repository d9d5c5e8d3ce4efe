// The driver's string table.
#include "drivers/snmp/drv_snmp/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = snmp::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kLowResources, u"Could not import or generate tags due to low system resources."},
    {strings::kAnalystNotEnabled, u"Network Analyst tags not enabled for device %s"},
    {strings::kDriverName, u"SNMP"},
    {strings::kFamilyName, u"Network Management"},
    {strings::kSummaryCommunications,
     u"\r\nSNMP Version: %s\r\nPort: %d\r\nProtocol: %s\r\nCommunity: %s\r\nMax items per request: %d\r\nPost error "
     u"message for non-existent tags: %s\r\n"},
    {strings::kSummaryTraps,
     u"\r\nTrap Notifications: %s\r\nTrap Port: %d\r\nTrap Protocol: %s\r\nTrap Community: %s\r\nTrap Events to "
     u"collect: %d\r\nBreak events into %d fields\r\n"},
    {strings::kSummaryAnalyst,
     u"\r\nNetwork Analyst: %s\r\nNumber of ports: %d\r\nPort status 0 limit: %d\r\nPort status 1 limit: "
     u"%d\r\nPoints in moving average: %d\r\nExcluded ports: %s\r\n"},
    {strings::kSummaryFloor, u"\r\nScan Rate Floor: %d milliseconds (%slocked)\r\n"},
    {strings::kSummaryNoFloor, u"\r\nScan Rate Floor: Disabled\r\n"},
    {strings::kSummaryNoTraps, u"\r\nTrap Notifications: Disabled\r\n"},
    {strings::kSummaryUnlocked, u"un"},
    {strings::kSummaryNoAnalyst, u"\r\nNetwork Analyst: Disabled\r\n"},
    {strings::kSummaryTemplate, u"\r\nDevice template: %s\r\n"},
    {strings::kTcp, u"TCP"},
    {strings::kUdp, u"UDP"},
    {strings::kEnabled, u"Enabled"},
    {strings::kDisabled, u"Disabled"},
    {strings::kVersion1, u"Version 1"},
    {strings::kVersion2c, u"Version 2c"},
    {strings::kVersion3, u"Version 3"},
    {strings::kTemplateSwitch, u"Ethernet Switch"},
    {strings::kTemplateSinglePhaseUps, u"Single-phase UPS"},
    {strings::kTemplateThreePhaseUps, u"Three-phase UPS"},
    {strings::kTemplateOther, u"Other Device"},
    {strings::kTemplateNone, u"None"},
    {strings::kTemplatePorts, u"Number of ports: %d\r\n"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

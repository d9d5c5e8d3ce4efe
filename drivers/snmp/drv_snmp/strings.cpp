// The driver's string table.
#include "drivers/snmp/drv_snmp/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::snmp::strings;

// Pairs a text ID with its wording. The %s and %d marks are filled by position, so changing their
// number, kind or order means changing the code that formats that ID. Agent error status s sits at
// kFirstErrorStatus + s - 1: status 2 is 2531, the text about a name that does not exist. Status 1
// takes two strings, while statuses 2 to 17 take three with the address first, so one shared
// argument list does not fit them all. In kSummaryFloor the piece "%slocked" reads "unlocked" when
// given kSummaryUnlocked and "locked" when given an empty string.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the agent's IP address or host name: 192.168.1.20 or switch7.example.com."},
    {strings::kLowResources, u"Could not import or generate tags due to low system resources."},
    {strings::kAnalystNotEnabled, u"Network Analyst tags not enabled for device %s"},
    {strings::kSessionNotOpened, u"'%s.%s': unable to open a SNMP session to host '%s' on port %d, using protocol %s"},
    {strings::kNoTrapListener,
     u"'%s.%s': Unable to establish a trap listener on port %d, using protocol %s.  No trap events will be received."},
    {strings::kHostNotResolved,
     u"'%s.%s': unable to resolve the address for host '%s'.  No SNMP session was established."},
    {strings::kAnalystNotSupported, u"Network Analyst tags not supported on device %s"},
    {strings::kRequestNotSent, u"Failed to send request for address '%s' in device '%s'"},
    {strings::kFirstErrorStatus,
     u"The response message for the current transaction on '%s.%s' would have been too large, and has been "
     u"discarded by the remote device."},
    {strings::kFirstErrorStatus + 1,
     u"The remote device reports that the requested name '%s' does not exist on '%s.%s'."},
    {strings::kFirstErrorStatus + 2, u"Address %s in '%s.%s' contains a bad value"},
    {strings::kFirstErrorStatus + 3, u"Address '%s' on '%s.%s' is read-only"},
    {strings::kFirstErrorStatus + 4, u"Address '%s' on '%s.%s' has reported an unknown error"},
    {strings::kFirstErrorStatus + 5, u"Access to address '%s' on '%s.%s' is not permitted"},
    {strings::kFirstErrorStatus + 6, u"Address '%s' on '%s.%s' has the wrong datatype specified"},
    {strings::kFirstErrorStatus + 7, u"Data for address '%s' on '%s.%s' has the wrong length"},
    {strings::kFirstErrorStatus + 8, u"Data for address '%s' on '%s.%s' has the wrong encoding"},
    {strings::kFirstErrorStatus + 9, u"Data for address '%s' on '%s.%s' has the wrong value"},
    {strings::kFirstErrorStatus + 10, u"No permission to create address '%s' on '%s.%s'"},
    {strings::kFirstErrorStatus + 11, u"Data for address '%s' on '%s.%s' has an inconsistent value"},
    {strings::kFirstErrorStatus + 12, u"Address '%s' on '%s.%s' is unavailable"},
    {strings::kFirstErrorStatus + 13, u"Commit action for address '%s' '%s.%s' has failed"},
    {strings::kFirstErrorStatus + 14, u"Undo action for address '%s' on '%s.%s' has failed"},
    {strings::kFirstErrorStatus + 15, u"Authorization for address '%s' on '%s.%s' has failed"},
    {strings::kFirstErrorStatus + 16, u"Address '%s' on '%s.%s' is not writable"},
    {strings::kTransactionNotSent, u"Unable to send transaction: %s"},
    {strings::kNoSuchInstance, u"The remote device reports no such instance of the requested name '%s' on '%s.%s'."},
    {strings::kNoSuchObject, u"The remote device reports no such object named '%s' on '%s.%s'."},
    {strings::kAnalystCounters, u"'%s.%s' is using %s counters for Network Analysis"},
    {strings::kSessionNotValid, u"The SNMP session is no longer valid"},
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
    {strings::kGroupSystem,
     u"The System group contains OIDs for system identification, type of system, uptime, location and contact "
     u"information. All SNMP devices must implement the System group."},
    {strings::kGroupSystem + 1,
     u"The Interfaces group contains tables of information on the device's network interfaces.  This includes "
     u"interface type, speed and connection status, as well as counters for several types of traffic that pass "
     u"across the interfaces.  All SNMP devices must implement the Interfaces group."},
    {strings::kGroupSystem + 2,
     u"The Address Translation group contains one table which is the union across all interfaces of the "
     u"translation tables for converting a NetworkAddress (e.g., an IP address) into a subnetwork-specific "
     u"address(\"Physical Address\"). While required for SNMP devices, this table is depracated in favor of the "
     u"individual translation tables for each network protocol."},
    {strings::kGroupSystem + 3,
     u"The IP group contains information about the Internet Protocol implementation of the SNMP device, including "
     u"routing information and statistics.  All SNMP devices must implement the IP group."},
    {strings::kGroupSystem + 4,
     u"The ICMP group contains counters for each class of Internet Control Message Protocol packet handled by the "
     u"device.  All SNMP devices must implement the ICMP group."},
    {strings::kGroupSystem + 5,
     u"The TCP group holds information about TCP (Transmission Control Protocol) traffic and connections to and "
     u"from the device.  Information about connections in progress is transient, lasting only as long as the "
     u"connection.  All SNMP devices that use TCP must implement the TCP group."},
    {strings::kGroupSystem + 6,
     u"The UDP group holds information about UDP (User Datagram Protocol) traffic, including any UDP listener "
     u"processes.  All SNMP devices that use UDP must implement the UDP group."},
    {strings::kTagsCreated, u"Created %d tags for device '%s'"},
    {strings::kEventCountDescription, u"Number of trap events received"},
    {strings::kEventDescription, u"Combined fields for event %d"},
    {strings::kEventFieldCountDescription, u"Number of fields parsed for event %d"},
    {strings::kEventFieldDescription, u"Field %d of event %d"},
    {strings::kSwitchStatusDescription,
     u"Overall switch status based on the individual status of each port in the switch"},
    {strings::kInboundDescription, u"Inbound percent bandwidth utilization on port %d"},
    {strings::kInboundAverageDescription, u"Moving average of inbound percent bandwidth utilization on port %d"},
    {strings::kOutboundDescription, u"Outbound percent bandwidth utilization on port %d"},
    {strings::kOutboundAverageDescription, u"Moving average of outbound percent bandwidth utilization on port %d"},
    {strings::kPortStatusDescription, u"Inbound bandwidth utilization status on port %d"},
    {strings::kTemplateSwitch, u"Ethernet Switch"},
    {strings::kTemplateSinglePhaseUps, u"Single-phase UPS"},
    {strings::kTemplateThreePhaseUps, u"Three-phase UPS"},
    {strings::kTemplateOther, u"Other Device"},
    {strings::kTemplateNone, u"None"},
    {strings::kTemplatePorts, u"Number of ports: %d\r\n"},
    {strings::kModulePresent,
     u"MIB Module %s is already present in the repository, dated %s.\r\nNew module dated %s.\r\nReplace this "
     u"module?"},
    {strings::kImportFailed, u"MIB import failed: %s"},
    {strings::kPortsOutOfRange, u"Number of ports must be 0 - 99"},
    {strings::kDeviceIdInvalid,
     u"'%s' is not a valid SNMP device ID. Type the agent's IPv4 address, such as 192.168.1.20 (its last number "
     u"neither 0 nor 255), or its host name."},
    {strings::kModulesNotInstalled,
     u"These MIB modules are not installed in the MIB repository (%s) and are left out: %s.\r\nAdd a module's "
     u"file with Add to use it."},
};

// Hands kStrings to the string table support when this namespace-scope object is constructed, as
// part of static initialization. Nothing here uses the object by name, but it is the only user of
// kStrings, so removing it as unused would cut the texts off from their IDs. It must stay below
// the array it refers to, and code that runs during static initialization of other sources cannot
// count on it having been constructed yet.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

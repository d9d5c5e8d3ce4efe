/*
 * Builds the fixed tables of SNMP objects that a device template offers, and answers lookups for
 * templates and MIB groups. Small arrays of rows, cut at the places where the templates differ,
 * are joined at compile time into one table per template, each closed by an all-zero row.
 * TemplateTable hands out a bare pointer to such a table, so that closing row is the only sign of
 * its end. Template indexes also select a display text and a list of MIB modules, and these
 * answers have to be kept in step with the rows by hand. The group functions turn a bit number or
 * a list entry into an entry of kGroups or a module name. The data is constant, so the lookups
 * share no changing state.
 */
#include "drivers/snmp/drv_snmp/templates.h"

#include <algorithm>
#include <array>

#include "drivers/snmp/drv_snmp/strings.h"

namespace nx::snmp {
namespace {

// Of rows for lines 1, 2 and 3 of each object, those of line 1.
template <std::size_t Count>
constexpr std::array<TemplateItem, Count / 3> FirstLines(const std::array<TemplateItem, Count>& rows) {
  // The division drops a remainder: 12 rows give 4 and 9 rows give 3, but 10 rows would also give
  // 3 and silently lose the last one. The input length therefore has to be a multiple of three.
  std::array<TemplateItem, Count / 3> first{};
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = rows[i * 3];
  return first;
}

// The rows, in pieces the tables share. The descriptions of the standard modules are not at
// hand in this tree, so every row's description is empty (README.md).
constexpr auto kSystemRows = std::to_array<TemplateItem>({
    {u"sysDescr", u"RFC1213-MIB", u".1.3.6.1.2.1.1.1.0", 0, 1, 4, u""},
    {u"sysObjectID", u"RFC1213-MIB", u".1.3.6.1.2.1.1.2.0", 0, 1, 6, u""},
    {u"sysUpTime", u"RFC1213-MIB", u".1.3.6.1.2.1.1.3.0", 0, 1, 11, u""},
    {u"sysContact", u"RFC1213-MIB", u".1.3.6.1.2.1.1.4.0", 0, 0, 4, u""},
    {u"sysName", u"RFC1213-MIB", u".1.3.6.1.2.1.1.5.0", 0, 0, 4, u""},
    {u"sysLocation", u"RFC1213-MIB", u".1.3.6.1.2.1.1.6.0", 0, 0, 4, u""},
    {u"sysServices", u"RFC1213-MIB", u".1.3.6.1.2.1.1.7.0", 0, 1, 1, u""},
    {u"ifNumber", u"RFC1213-MIB", u".1.3.6.1.2.1.2.1.0", 0, 1, 1, u""},
});
// Patterns for the 22 columns of the interface table, one set per port. The name pads the port to
// two digits and the OID does not: port 7 gives ifIndex.07 with .1.3.6.1.2.1.2.2.1.1.7. Both texts
// of a row need the same number, and rows without a % mark, such as the system ones, stand for the
// device as a whole. The other-device table copies these rows and changes the one at position 0,
// so ifIndex must stay first.
constexpr auto kSwitchInterfaceRows = std::to_array<TemplateItem>({
    {u"ifIndex.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.1.%d", 0, 1, 1, u""},
    {u"ifDescr.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.2.%d", 0, 1, 4, u""},
    {u"ifType.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.3.%d", 0, 1, 1, u""},
    {u"ifMtu.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.4.%d", 0, 1, 1, u""},
    {u"ifSpeed.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.5.%d", 0, 1, 10, u""},
    {u"ifPhysAddress.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.6.%d", 0, 1, 4, u""},
    {u"ifAdminStatus.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.7.%d", 0, 0, 1, u""},
    {u"ifOperStatus.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.8.%d", 0, 1, 1, u""},
    {u"ifLastChange.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.9.%d", 0, 1, 11, u""},
    {u"ifInOctets.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.10.%d", 0, 1, 9, u""},
    {u"ifInUcastPkts.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.11.%d", 0, 1, 9, u""},
    {u"ifInNUcastPkts.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.12.%d", 0, 1, 9, u""},
    {u"ifInDiscards.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.13.%d", 0, 1, 9, u""},
    {u"ifInErrors.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.14.%d", 0, 1, 9, u""},
    {u"ifInUnknownProtos.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.15.%d", 0, 1, 9, u""},
    {u"ifOutOctets.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.16.%d", 0, 1, 9, u""},
    {u"ifOutUcastPkts.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.17.%d", 0, 1, 9, u""},
    {u"ifOutNUcastPkts.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.18.%d", 0, 1, 9, u""},
    {u"ifOutDiscards.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.19.%d", 0, 1, 9, u""},
    {u"ifOutErrors.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.20.%d", 0, 1, 9, u""},
    {u"ifOutQLen.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.21.%d", 0, 1, 10, u""},
    {u"ifSpecific.%02d", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.22.%d", 0, 1, 6, u""},
});
// The other-device table names its first interface row without the dot.
constexpr auto kOtherInterfaceRows = [] {
  // The source array is constant, so the lambda changes a copy; the switch table keeps its own
  // spelling. The lambda runs at compile time because its result initializes a constexpr variable.
  auto rows = kSwitchInterfaceRows;
  // Addresses the row by position, so a row inserted above ifIndex in the switch array would be
  // the one renamed. For port 3 the result is ifIndex03, next to ifDescr.03 from the untouched
  // second row.
  rows[0].name = u"ifIndex%02d";
  return rows;
}();
// The same 22 columns as the switch rows, but with interface 1 written into name and OID, so there
// is no port mark to fill and the rows are usable as they stand. The names have no dot before the
// number, as in ifDescr01. A column added to the switch rows does not appear here by itself.
constexpr auto kUpsInterfaceRows = std::to_array<TemplateItem>({
    {u"ifIndex01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.1.1", 0, 1, 1, u""},
    {u"ifDescr01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.2.1", 0, 1, 4, u""},
    {u"ifType01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.3.1", 0, 1, 1, u""},
    {u"ifMtu01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.4.1", 0, 1, 1, u""},
    {u"ifSpeed01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.5.1", 0, 1, 10, u""},
    {u"ifPhysAddress01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.6.1", 0, 1, 4, u""},
    {u"ifAdminStatus01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.7.1", 0, 0, 1, u""},
    {u"ifOperStatus01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.8.1", 0, 1, 1, u""},
    {u"ifLastChange01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.9.1", 0, 1, 11, u""},
    {u"ifInOctets01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.10.1", 0, 1, 9, u""},
    {u"ifInUcastPkts01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.11.1", 0, 1, 9, u""},
    {u"ifInNUcastPkts01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.12.1", 0, 1, 9, u""},
    {u"ifInDiscards01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.13.1", 0, 1, 9, u""},
    {u"ifInErrors01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.14.1", 0, 1, 9, u""},
    {u"ifInUnknownProtos01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.15.1", 0, 1, 9, u""},
    {u"ifOutOctets01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.16.1", 0, 1, 9, u""},
    {u"ifOutUcastPkts01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.17.1", 0, 1, 9, u""},
    {u"ifOutNUcastPkts01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.18.1", 0, 1, 9, u""},
    {u"ifOutDiscards01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.19.1", 0, 1, 9, u""},
    {u"ifOutErrors01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.20.1", 0, 1, 9, u""},
    {u"ifOutQLen01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.21.1", 0, 1, 10, u""},
    {u"ifSpecific01", u"RFC1213-MIB", u".1.3.6.1.2.1.2.2.1.22.1", 0, 1, 6, u""},
});
// The single values 1 to 19 of the IP group; the closing .0 in the OID is SNMP's instance of an
// object that is not in a table. The piece stops before the group's tables at 20 to 22, because
// the UPS templates take these values but not those tables.
constexpr auto kIpRows = std::to_array<TemplateItem>({
    {u"ipForwarding", u"RFC1213-MIB", u".1.3.6.1.2.1.4.1.0", 0, 0, 1, u""},
    {u"ipDefaultTTL", u"RFC1213-MIB", u".1.3.6.1.2.1.4.2.0", 0, 0, 1, u""},
    {u"ipInReceives", u"RFC1213-MIB", u".1.3.6.1.2.1.4.3.0", 0, 1, 9, u""},
    {u"ipInHdrErrors", u"RFC1213-MIB", u".1.3.6.1.2.1.4.4.0", 0, 1, 9, u""},
    {u"ipInAddrErrors", u"RFC1213-MIB", u".1.3.6.1.2.1.4.5.0", 0, 1, 9, u""},
    {u"ipForwDatagrams", u"RFC1213-MIB", u".1.3.6.1.2.1.4.6.0", 0, 1, 9, u""},
    {u"ipInUnknownProtos", u"RFC1213-MIB", u".1.3.6.1.2.1.4.7.0", 0, 1, 9, u""},
    {u"ipInDiscards", u"RFC1213-MIB", u".1.3.6.1.2.1.4.8.0", 0, 1, 9, u""},
    {u"ipInDelivers", u"RFC1213-MIB", u".1.3.6.1.2.1.4.9.0", 0, 1, 9, u""},
    {u"ipOutRequests", u"RFC1213-MIB", u".1.3.6.1.2.1.4.10.0", 0, 1, 9, u""},
    {u"ipOutDiscards", u"RFC1213-MIB", u".1.3.6.1.2.1.4.11.0", 0, 1, 9, u""},
    {u"ipOutNoRoutes", u"RFC1213-MIB", u".1.3.6.1.2.1.4.12.0", 0, 1, 9, u""},
    {u"ipReasmTimeout", u"RFC1213-MIB", u".1.3.6.1.2.1.4.13.0", 0, 1, 1, u""},
    {u"ipReasmReqds", u"RFC1213-MIB", u".1.3.6.1.2.1.4.14.0", 0, 1, 9, u""},
    {u"ipReasmOKs", u"RFC1213-MIB", u".1.3.6.1.2.1.4.15.0", 0, 1, 9, u""},
    {u"ipReasmFails", u"RFC1213-MIB", u".1.3.6.1.2.1.4.16.0", 0, 1, 9, u""},
    {u"ipFragOKs", u"RFC1213-MIB", u".1.3.6.1.2.1.4.17.0", 0, 1, 9, u""},
    {u"ipFragFails", u"RFC1213-MIB", u".1.3.6.1.2.1.4.18.0", 0, 1, 9, u""},
    {u"ipFragCreates", u"RFC1213-MIB", u".1.3.6.1.2.1.4.19.0", 0, 1, 9, u""},
});
// Columns of the address, route and address translation tables (ip 20, 21 and 22). Their rows are
// indexed by IP addresses that differ from device to device, so no fixed index can be written and
// the OID stops at the column. The fourth value is 1 here, matching the .01 in the names, where
// the single values have 0. Only the switch and other-device tables take this piece.
constexpr auto kIpTableRows = std::to_array<TemplateItem>({
    {u"ipAdEntAddr.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.20.1.1", 1, 1, 8, u""},
    {u"ipAdEntIfIndex.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.20.1.2", 1, 1, 1, u""},
    {u"ipAdEntNetMask.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.20.1.3", 1, 1, 8, u""},
    {u"ipAdEntBcastAddr.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.20.1.4", 1, 1, 1, u""},
    {u"ipAdEntReasmMaxSize.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.20.1.5", 1, 1, 1, u""},
    {u"ipRouteDest.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.21.1.1", 1, 0, 8, u""},
    {u"ipRouteIfIndex.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.21.1.2", 1, 0, 1, u""},
    {u"ipRouteMetric1.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.21.1.3", 1, 0, 1, u""},
    {u"ipRouteMetric2.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.21.1.4", 1, 0, 1, u""},
    {u"ipRouteMetric3.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.21.1.5", 1, 0, 1, u""},
    {u"ipRouteMetric4.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.21.1.6", 1, 0, 1, u""},
    {u"ipRouteNextHop.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.21.1.7", 1, 0, 8, u""},
    {u"ipRouteType.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.21.1.8", 1, 0, 1, u""},
    {u"ipRouteProto.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.21.1.9", 1, 1, 1, u""},
    {u"ipRouteAge.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.21.1.10", 1, 0, 1, u""},
    {u"ipRouteMask.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.21.1.11", 1, 0, 8, u""},
    {u"ipRouteMetric5.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.21.1.12", 1, 0, 1, u""},
    {u"ipRouteInfo.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.21.1.13", 1, 1, 6, u""},
    {u"ipNetToMediaIfIndex.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.22.1.1", 1, 0, 1, u""},
    {u"ipNetToMediaPhysAddress.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.22.1.2", 1, 0, 4, u""},
    {u"ipNetToMediaNetAddress.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.22.1.3", 1, 0, 8, u""},
    {u"ipNetToMediaType.01", u"RFC1213-MIB", u".1.3.6.1.2.1.4.22.1.4", 1, 0, 1, u""},
});
// Begins with ipRoutingDiscards, which belongs to the IP group but has number 23, after the IP
// tables; keeping it here lets the pieces join in OID order with or without kIpTableRows. The ICMP
// values 1 to 26 and the TCP values 1 to 12 follow. The piece ends there because the TCP
// connection table is number 13 and the UPS templates leave it out.
constexpr auto kIcmpTcpRows = std::to_array<TemplateItem>({
    {u"ipRoutingDiscards", u"RFC1213-MIB", u".1.3.6.1.2.1.4.23.0", 0, 1, 9, u""},
    {u"icmpInMsgs", u"RFC1213-MIB", u".1.3.6.1.2.1.5.1.0", 0, 1, 9, u""},
    {u"icmpInErrors", u"RFC1213-MIB", u".1.3.6.1.2.1.5.2.0", 0, 1, 9, u""},
    {u"icmpInDestUnreachs", u"RFC1213-MIB", u".1.3.6.1.2.1.5.3.0", 0, 1, 9, u""},
    {u"icmpInTimeExcds", u"RFC1213-MIB", u".1.3.6.1.2.1.5.4.0", 0, 1, 9, u""},
    {u"icmpInParmProbs", u"RFC1213-MIB", u".1.3.6.1.2.1.5.5.0", 0, 1, 9, u""},
    {u"icmpInSrcQuenchs", u"RFC1213-MIB", u".1.3.6.1.2.1.5.6.0", 0, 1, 9, u""},
    {u"icmpInRedirects", u"RFC1213-MIB", u".1.3.6.1.2.1.5.7.0", 0, 1, 9, u""},
    {u"icmpInEchos", u"RFC1213-MIB", u".1.3.6.1.2.1.5.8.0", 0, 1, 9, u""},
    {u"icmpInEchoReps", u"RFC1213-MIB", u".1.3.6.1.2.1.5.9.0", 0, 1, 9, u""},
    {u"icmpInTimestamps", u"RFC1213-MIB", u".1.3.6.1.2.1.5.10.0", 0, 1, 9, u""},
    {u"icmpInTimestampReps", u"RFC1213-MIB", u".1.3.6.1.2.1.5.11.0", 0, 1, 9, u""},
    {u"icmpInAddrMasks", u"RFC1213-MIB", u".1.3.6.1.2.1.5.12.0", 0, 1, 9, u""},
    {u"icmpInAddrMaskReps", u"RFC1213-MIB", u".1.3.6.1.2.1.5.13.0", 0, 1, 9, u""},
    {u"icmpOutMsgs", u"RFC1213-MIB", u".1.3.6.1.2.1.5.14.0", 0, 1, 9, u""},
    {u"icmpOutErrors", u"RFC1213-MIB", u".1.3.6.1.2.1.5.15.0", 0, 1, 9, u""},
    {u"icmpOutDestUnreachs", u"RFC1213-MIB", u".1.3.6.1.2.1.5.16.0", 0, 1, 9, u""},
    {u"icmpOutTimeExcds", u"RFC1213-MIB", u".1.3.6.1.2.1.5.17.0", 0, 1, 9, u""},
    {u"icmpOutParmProbs", u"RFC1213-MIB", u".1.3.6.1.2.1.5.18.0", 0, 1, 9, u""},
    {u"icmpOutSrcQuenchs", u"RFC1213-MIB", u".1.3.6.1.2.1.5.19.0", 0, 1, 9, u""},
    {u"icmpOutRedirects", u"RFC1213-MIB", u".1.3.6.1.2.1.5.20.0", 0, 1, 9, u""},
    {u"icmpOutEchos", u"RFC1213-MIB", u".1.3.6.1.2.1.5.21.0", 0, 1, 9, u""},
    {u"icmpOutEchoReps", u"RFC1213-MIB", u".1.3.6.1.2.1.5.22.0", 0, 1, 9, u""},
    {u"icmpOutTimestamps", u"RFC1213-MIB", u".1.3.6.1.2.1.5.23.0", 0, 1, 9, u""},
    {u"icmpOutTimestampReps", u"RFC1213-MIB", u".1.3.6.1.2.1.5.24.0", 0, 1, 9, u""},
    {u"icmpOutAddrMasks", u"RFC1213-MIB", u".1.3.6.1.2.1.5.25.0", 0, 1, 9, u""},
    {u"icmpOutAddrMaskReps", u"RFC1213-MIB", u".1.3.6.1.2.1.5.26.0", 0, 1, 9, u""},
    {u"tcpRtoAlgorithm", u"RFC1213-MIB", u".1.3.6.1.2.1.6.1.0", 0, 1, 1, u""},
    {u"tcpRtoMin", u"RFC1213-MIB", u".1.3.6.1.2.1.6.2.0", 0, 1, 1, u""},
    {u"tcpRtoMax", u"RFC1213-MIB", u".1.3.6.1.2.1.6.3.0", 0, 1, 1, u""},
    {u"tcpMaxConn", u"RFC1213-MIB", u".1.3.6.1.2.1.6.4.0", 0, 1, 1, u""},
    {u"tcpActiveOpens", u"RFC1213-MIB", u".1.3.6.1.2.1.6.5.0", 0, 1, 9, u""},
    {u"tcpPassiveOpens", u"RFC1213-MIB", u".1.3.6.1.2.1.6.6.0", 0, 1, 9, u""},
    {u"tcpAttemptFails", u"RFC1213-MIB", u".1.3.6.1.2.1.6.7.0", 0, 1, 9, u""},
    {u"tcpEstabResets", u"RFC1213-MIB", u".1.3.6.1.2.1.6.8.0", 0, 1, 9, u""},
    {u"tcpCurrEstab", u"RFC1213-MIB", u".1.3.6.1.2.1.6.9.0", 0, 1, 10, u""},
    {u"tcpInSegs", u"RFC1213-MIB", u".1.3.6.1.2.1.6.10.0", 0, 1, 9, u""},
    {u"tcpOutSegs", u"RFC1213-MIB", u".1.3.6.1.2.1.6.11.0", 0, 1, 9, u""},
    {u"tcpRetransSegs", u"RFC1213-MIB", u".1.3.6.1.2.1.6.12.0", 0, 1, 9, u""},
});
// Columns of the TCP connection table. An agent indexes it by both addresses and both ports of a
// connection, and its rows come and go with the connections, so the OID again stops at the column
// and the fourth value is 1. The UPS tables skip this piece.
constexpr auto kTcpConnRows = std::to_array<TemplateItem>({
    {u"tcpConnState.01", u"RFC1213-MIB", u".1.3.6.1.2.1.6.13.1.1", 1, 0, 1, u""},
    {u"tcpConnLocalAddress.01", u"RFC1213-MIB", u".1.3.6.1.2.1.6.13.1.2", 1, 1, 8, u""},
    {u"tcpConnLocalPort.01", u"RFC1213-MIB", u".1.3.6.1.2.1.6.13.1.3", 1, 1, 1, u""},
    {u"tcpConnRemAddress.01", u"RFC1213-MIB", u".1.3.6.1.2.1.6.13.1.4", 1, 1, 8, u""},
    {u"tcpConnRemPort.01", u"RFC1213-MIB", u".1.3.6.1.2.1.6.13.1.5", 1, 1, 1, u""},
});
// Picks up the TCP group after its connection table, at 14 and 15, and goes on with the UDP values
// 1 to 4. It is separate from kIcmpTcpRows only so that kTcpConnRows can stand between the two.
constexpr auto kTcpUdpRows = std::to_array<TemplateItem>({
    {u"tcpInErrs", u"RFC1213-MIB", u".1.3.6.1.2.1.6.14.0", 0, 1, 9, u""},
    {u"tcpOutRsts", u"RFC1213-MIB", u".1.3.6.1.2.1.6.15.0", 0, 1, 9, u""},
    {u"udpInDatagrams", u"RFC1213-MIB", u".1.3.6.1.2.1.7.1.0", 0, 1, 9, u""},
    {u"udpNoPorts", u"RFC1213-MIB", u".1.3.6.1.2.1.7.2.0", 0, 1, 9, u""},
    {u"udpInErrors", u"RFC1213-MIB", u".1.3.6.1.2.1.7.3.0", 0, 1, 9, u""},
    {u"udpOutDatagrams", u"RFC1213-MIB", u".1.3.6.1.2.1.7.4.0", 0, 1, 9, u""},
});
// The UDP listener table, number 5 of its group, indexed in the agent by local address and port.
// Like the other tables with such an index it goes into the switch and other-device tables only.
constexpr auto kUdpTableRows = std::to_array<TemplateItem>({
    {u"udpLocalAddress.01", u"RFC1213-MIB", u".1.3.6.1.2.1.7.5.1.1", 1, 1, 8, u""},
    {u"udpLocalPort.01", u"RFC1213-MIB", u".1.3.6.1.2.1.7.5.1.2", 1, 1, 1, u""},
});
// The EGP values 1 to 4, which the four templates share; the neighbour table comes next in OID
// order and is a piece of its own.
constexpr auto kEgpRows = std::to_array<TemplateItem>({
    {u"egpInMsgs", u"RFC1213-MIB", u".1.3.6.1.2.1.8.1.0", 0, 1, 9, u""},
    {u"egpInErrors", u"RFC1213-MIB", u".1.3.6.1.2.1.8.2.0", 0, 1, 9, u""},
    {u"egpOutMsgs", u"RFC1213-MIB", u".1.3.6.1.2.1.8.3.0", 0, 1, 9, u""},
    {u"egpOutErrors", u"RFC1213-MIB", u".1.3.6.1.2.1.8.4.0", 0, 1, 9, u""},
});
// The 15 columns of the EGP neighbour table, which the agent indexes by the neighbour's address.
// It sits between kEgpRows and kEgpSnmpRows in the two templates that have it; the UPS templates
// go straight from one to the other.
constexpr auto kEgpNeighRows = std::to_array<TemplateItem>({
    {u"egpNeighState.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.1", 1, 1, 1, u""},
    {u"egpNeighAddr.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.2", 1, 1, 8, u""},
    {u"egpNeighAs.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.3", 1, 1, 1, u""},
    {u"egpNeighInMsgs.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.4", 1, 1, 9, u""},
    {u"egpNeighInErrs.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.5", 1, 1, 9, u""},
    {u"egpNeighOutMsgs.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.6", 1, 1, 9, u""},
    {u"egpNeighOutErrs.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.7", 1, 1, 9, u""},
    {u"egpNeighInErrMsgs.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.8", 1, 1, 9, u""},
    {u"egpNeighOutErrMsgs.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.9", 1, 1, 9, u""},
    {u"egpNeighStateUps.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.10", 1, 1, 9, u""},
    {u"egpNeighStateDowns.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.11", 1, 1, 9, u""},
    {u"egpNeighIntervalHello.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.12", 1, 1, 1, u""},
    {u"egpNeighIntervalPoll.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.13", 1, 1, 1, u""},
    {u"egpNeighMode.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.14", 1, 1, 1, u""},
    {u"egpNeighEventTrigger.01", u"RFC1213-MIB", u".1.3.6.1.2.1.8.5.1.15", 1, 0, 1, u""},
});
// Starts with egpAs, number 6 of the EGP group, because it follows the neighbour table. The SNMP
// group then runs from 1 to 30 without 7 and 23: the standard leaves these two numbers unused, so
// the gaps are not lost rows.
constexpr auto kEgpSnmpRows = std::to_array<TemplateItem>({
    {u"egpAs", u"RFC1213-MIB", u".1.3.6.1.2.1.8.6.0", 0, 1, 1, u""},
    {u"snmpInPkts", u"RFC1213-MIB", u".1.3.6.1.2.1.11.1.0", 0, 1, 9, u""},
    {u"snmpOutPkts", u"RFC1213-MIB", u".1.3.6.1.2.1.11.2.0", 0, 1, 9, u""},
    {u"snmpInBadVersions", u"RFC1213-MIB", u".1.3.6.1.2.1.11.3.0", 0, 1, 9, u""},
    {u"snmpInBadCommunityNames", u"RFC1213-MIB", u".1.3.6.1.2.1.11.4.0", 0, 1, 9, u""},
    {u"snmpInBadCommunityUses", u"RFC1213-MIB", u".1.3.6.1.2.1.11.5.0", 0, 1, 9, u""},
    {u"snmpInASNParseErrs", u"RFC1213-MIB", u".1.3.6.1.2.1.11.6.0", 0, 1, 9, u""},
    {u"snmpInTooBigs", u"RFC1213-MIB", u".1.3.6.1.2.1.11.8.0", 0, 1, 9, u""},
    {u"snmpInNoSuchNames", u"RFC1213-MIB", u".1.3.6.1.2.1.11.9.0", 0, 1, 9, u""},
    {u"snmpInBadValues", u"RFC1213-MIB", u".1.3.6.1.2.1.11.10.0", 0, 1, 9, u""},
    {u"snmpInReadOnlys", u"RFC1213-MIB", u".1.3.6.1.2.1.11.11.0", 0, 1, 9, u""},
    {u"snmpInGenErrs", u"RFC1213-MIB", u".1.3.6.1.2.1.11.12.0", 0, 1, 9, u""},
    {u"snmpInTotalReqVars", u"RFC1213-MIB", u".1.3.6.1.2.1.11.13.0", 0, 1, 9, u""},
    {u"snmpInTotalSetVars", u"RFC1213-MIB", u".1.3.6.1.2.1.11.14.0", 0, 1, 9, u""},
    {u"snmpInGetRequests", u"RFC1213-MIB", u".1.3.6.1.2.1.11.15.0", 0, 1, 9, u""},
    {u"snmpInGetNexts", u"RFC1213-MIB", u".1.3.6.1.2.1.11.16.0", 0, 1, 9, u""},
    {u"snmpInSetRequests", u"RFC1213-MIB", u".1.3.6.1.2.1.11.17.0", 0, 1, 9, u""},
    {u"snmpInGetResponses", u"RFC1213-MIB", u".1.3.6.1.2.1.11.18.0", 0, 1, 9, u""},
    {u"snmpInTraps", u"RFC1213-MIB", u".1.3.6.1.2.1.11.19.0", 0, 1, 9, u""},
    {u"snmpOutTooBigs", u"RFC1213-MIB", u".1.3.6.1.2.1.11.20.0", 0, 1, 9, u""},
    {u"snmpOutNoSuchNames", u"RFC1213-MIB", u".1.3.6.1.2.1.11.21.0", 0, 1, 9, u""},
    {u"snmpOutBadValues", u"RFC1213-MIB", u".1.3.6.1.2.1.11.22.0", 0, 1, 9, u""},
    {u"snmpOutGenErrs", u"RFC1213-MIB", u".1.3.6.1.2.1.11.24.0", 0, 1, 9, u""},
    {u"snmpOutGetRequests", u"RFC1213-MIB", u".1.3.6.1.2.1.11.25.0", 0, 1, 9, u""},
    {u"snmpOutGetNexts", u"RFC1213-MIB", u".1.3.6.1.2.1.11.26.0", 0, 1, 9, u""},
    {u"snmpOutSetRequests", u"RFC1213-MIB", u".1.3.6.1.2.1.11.27.0", 0, 1, 9, u""},
    {u"snmpOutGetResponses", u"RFC1213-MIB", u".1.3.6.1.2.1.11.28.0", 0, 1, 9, u""},
    {u"snmpOutTraps", u"RFC1213-MIB", u".1.3.6.1.2.1.11.29.0", 0, 1, 9, u""},
    {u"snmpEnableAuthenTraps", u"RFC1213-MIB", u".1.3.6.1.2.1.11.30.0", 0, 0, 1, u""},
});
// These four rows share one OID, that of the SNMP group itself, and differ in name and fourth
// value. The values 0 to 3 are the generic trap numbers of SNMPv1: coldStart 0, warmStart 1,
// linkDown 2, linkUp 3. A fourth value of 0 therefore does not by itself mean a single value with
// a complete OID, and an OID alone does not identify a row. The sixth value 13 occurs in no other
// piece.
constexpr auto kTrapRows = std::to_array<TemplateItem>({
    {u"coldStart", u"RFC1213-MIB", u".1.3.6.1.2.1.11", 0, 0, 13, u""},
    {u"warmStart", u"RFC1213-MIB", u".1.3.6.1.2.1.11", 1, 0, 13, u""},
    {u"linkDown", u"RFC1213-MIB", u".1.3.6.1.2.1.11", 2, 0, 13, u""},
    {u"linkUp", u"RFC1213-MIB", u".1.3.6.1.2.1.11", 3, 0, 13, u""},
});
constexpr auto kSwitchModuleRows = std::to_array<TemplateItem>({
    {u"etherStatsIndex.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.1.%d", 0, 1, 1, u""},
    {u"etherStatsDataSource.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.2.%d", 0, 0, 6, u""},
    {u"etherStatsDropEvents.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.3.%d", 0, 1, 9, u""},
    {u"etherStatsOctets.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.4.%d", 0, 1, 9, u""},
    {u"etherStatsPkts.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.5.%d", 0, 1, 9, u""},
    {u"etherStatsBroadcastPkts.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.6.%d", 0, 1, 9, u""},
    {u"etherStatsMulticastPkts.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.7.%d", 0, 1, 9, u""},
    {u"etherStatsCRCAlignErrors.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.8.%d", 0, 1, 9, u""},
    {u"etherStatsUndersizePkts.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.9.%d", 0, 1, 9, u""},
    {u"etherStatsOversizePkts.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.10.%d", 0, 1, 9, u""},
    {u"etherStatsFragments.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.11.%d", 0, 1, 9, u""},
    {u"etherStatsJabbers.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.12.%d", 0, 1, 9, u""},
    {u"etherStatsCollisions.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.13.%d", 0, 1, 9, u""},
    {u"etherStatsPkts64Octets.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.14.%d", 0, 1, 9, u""},
    {u"etherStatsPkts65to127Octets.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.15.%d", 0, 1, 9, u""},
    {u"etherStatsPkts128to255Octets.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.16.%d", 0, 1, 9, u""},
    {u"etherStatsPkts256to511Octets.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.17.%d", 0, 1, 9, u""},
    {u"etherStatsPkts512to1023Octets.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.18.%d", 0, 1, 9, u""},
    {u"etherStatsPkts1024to1518Octets.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.19.%d", 0, 1, 9, u""},
    {u"etherStatsOwner.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.20.%d", 0, 0, 4, u""},
    {u"etherStatsStatus.%02d", u"RMON-MIB", u".1.3.6.1.2.1.16.1.1.1.21.%d", 0, 0, 1, u""},
    {u"dot1dDeviceCapabilities", u"P-BRIDGE-MIB", u".1.3.6.1.2.1.17.6.1.1.1.0", 0, 1, 4, u""},
    {u"dot1dTrafficClassesEnabled", u"P-BRIDGE-MIB", u".1.3.6.1.2.1.17.6.1.1.2.0", 0, 0, 1, u""},
    {u"dot1dGmrpStatus", u"P-BRIDGE-MIB", u".1.3.6.1.2.1.17.6.1.1.3.0", 0, 0, 1, u""},
    {u"dot1dPortCapabilities%02d", u"P-BRIDGE-MIB", u".1.3.6.1.2.1.17.6.1.1.4.1.1.%d", 0, 1, 4, u""},
    {u"dot1dPortGarpJoinTime%02d", u"P-BRIDGE-MIB", u".1.3.6.1.2.1.17.6.1.3.1.1.1.%d", 0, 0, 1, u""},
    {u"dot1dPortGarpLeaveTime%02d", u"P-BRIDGE-MIB", u".1.3.6.1.2.1.17.6.1.3.1.1.2.%d", 0, 0, 1, u""},
    {u"dot1dPortGarpLeaveAllTime%02d", u"P-BRIDGE-MIB", u".1.3.6.1.2.1.17.6.1.3.1.1.3.%d", 0, 0, 1, u""},
    {u"dot1dPortGmrpStatus%02d", u"P-BRIDGE-MIB", u".1.3.6.1.2.1.17.6.1.4.1.1.1.%d", 0, 0, 1, u""},
    {u"dot1dPortGmrpFailedRegistrations%02d", u"P-BRIDGE-MIB", u".1.3.6.1.2.1.17.6.1.4.1.1.2.%d", 0, 1, 9, u""},
    {u"dot1dPortGmrpLastPduOrigin%02d", u"P-BRIDGE-MIB", u".1.3.6.1.2.1.17.6.1.4.1.1.3.%d", 0, 1, 4, u""},
    {u"dot1qForwardAllPorts01", u"BRIDGE-MIB", u".1.3.6.1.2.1.17.7.1.2.4.1.1.1", 0, 1, 4, u""},
    {u"dot1qForwardAllStaticPorts01", u"BRIDGE-MIB", u".1.3.6.1.2.1.17.7.1.2.4.1.2.1", 0, 0, 4, u""},
    {u"dot1qForwardAllForbiddenPorts01", u"BRIDGE-MIB", u".1.3.6.1.2.1.17.7.1.2.4.1.3.1", 0, 0, 4, u""},
    {u"dot1qForwardUnregisteredPorts01", u"BRIDGE-MIB", u".1.3.6.1.2.1.17.7.1.2.5.1.1.1", 0, 1, 4, u""},
    {u"dot1qForwardUnregisteredStaticPorts01", u"BRIDGE-MIB", u".1.3.6.1.2.1.17.7.1.2.5.1.2.1", 0, 0, 4, u""},
    {u"dot1qForwardUnregisteredForbiddenPorts01", u"BRIDGE-MIB", u".1.3.6.1.2.1.17.7.1.2.5.1.3.1", 0, 0, 4, u""},
    {u"ifMauIfIndex.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.2.1.1.1.%d.1", 0, 1, 1, u""},
    {u"ifMauIndex.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.2.1.1.2.%d.1", 0, 1, 1, u""},
    {u"ifMauType.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.2.1.1.3.%d.1", 0, 1, 6, u""},
    {u"ifMauStatus.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.2.1.1.4.%d.1", 0, 0, 1, u""},
    {u"ifMauMediaAvailable.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.2.1.1.5.%d.1", 0, 1, 1, u""},
    {u"ifMauMediaAvailableStateExits.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.2.1.1.6.%d.1", 0, 1, 9, u""},
    {u"ifMauJabberState.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.2.1.1.7.%d.1", 0, 1, 1, u""},
    {u"ifMauJabberingStateEnters.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.2.1.1.8.%d.1", 0, 1, 9, u""},
    {u"ifMauFalseCarriers.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.2.1.1.9.%d.1", 0, 1, 9, u""},
    {u"ifMauTypeList.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.2.1.1.10.%d.1", 0, 1, 1, u""},
    {u"ifMauDefaultType.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.2.1.1.11.%d.1", 0, 0, 6, u""},
    {u"ifMauAutoNegSupported.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.2.1.1.12.%d.1", 0, 1, 1, u""},
    {u"ifMauAutoNegAdminStatus.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.5.1.1.1.%d.1", 0, 0, 1, u""},
    {u"ifMauAutoNegRemoteSignaling.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.5.1.1.2.%d.1", 0, 1, 1, u""},
    {u"ifMauAutoNegConfig.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.5.1.1.4.%d.1", 0, 1, 1, u""},
    {u"ifMauAutoNegCapability.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.5.1.1.5.%d.1", 0, 1, 1, u""},
    {u"ifMauAutoNegCapAdvertised.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.5.1.1.6.%d.1", 0, 0, 1, u""},
    {u"ifMauAutoNegCapReceived.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.5.1.1.7.%d.1", 0, 1, 1, u""},
    {u"ifMauAutoNegRestart.%02d.01", u"MAU-MIB", u".1.3.6.1.2.1.26.5.1.1.8.%d.1", 0, 0, 1, u""},
});
// Identification, battery and the first two input values. upsInputNumLines is last on purpose of
// order: the per-line input rows have the next OIDs, and the one-line or three-line variant is
// joined right behind this piece.
constexpr auto kUpsIdentRows = std::to_array<TemplateItem>({
    {u"upsIdentManufacturer", u"UPS-MIB", u".1.3.6.1.2.1.33.1.1.1.0", 0, 1, 4, u""},
    {u"upsIdentModel", u"UPS-MIB", u".1.3.6.1.2.1.33.1.1.2.0", 0, 1, 4, u""},
    {u"upsIdentUPSSoftwareVersion", u"UPS-MIB", u".1.3.6.1.2.1.33.1.1.3.0", 0, 1, 4, u""},
    {u"upsIdentAgentSoftwareVersion", u"UPS-MIB", u".1.3.6.1.2.1.33.1.1.4.0", 0, 1, 4, u""},
    {u"upsIdentName", u"UPS-MIB", u".1.3.6.1.2.1.33.1.1.5.0", 0, 0, 4, u""},
    {u"upsIdentAttachedDevices", u"UPS-MIB", u".1.3.6.1.2.1.33.1.1.6.0", 0, 0, 4, u""},
    {u"upsBatteryStatus", u"UPS-MIB", u".1.3.6.1.2.1.33.1.2.1.0", 0, 1, 1, u""},
    {u"upsSecondsOnBattery", u"UPS-MIB", u".1.3.6.1.2.1.33.1.2.2.0", 0, 1, 1, u""},
    {u"upsEstimatedMinutesRemaining", u"UPS-MIB", u".1.3.6.1.2.1.33.1.2.3.0", 0, 1, 1, u""},
    {u"upsEstimatedChargeRemaining", u"UPS-MIB", u".1.3.6.1.2.1.33.1.2.4.0", 0, 1, 1, u""},
    {u"upsBatteryVoltage", u"UPS-MIB", u".1.3.6.1.2.1.33.1.2.5.0", 0, 1, 1, u""},
    {u"upsBatteryCurrent", u"UPS-MIB", u".1.3.6.1.2.1.33.1.2.6.0", 0, 1, 1, u""},
    {u"upsBatteryTemperature", u"UPS-MIB", u".1.3.6.1.2.1.33.1.2.7.0", 0, 1, 1, u""},
    {u"upsInputLineBads", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.1.0", 0, 1, 9, u""},
    {u"upsInputNumLines", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.2.0", 0, 1, 1, u""},
});
// The output values that do not depend on a line. They are apart from the line rows because both
// UPS templates share them, while the number of lines differs.
constexpr auto kUpsOutputRows = std::to_array<TemplateItem>({
    {u"upsOutputSource", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.1.0", 0, 1, 1, u""},
    {u"upsOutputFrequency", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.2.0", 0, 1, 1, u""},
    {u"upsOutputNumLines", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.3.0", 0, 1, 1, u""},
});
// The bypass values common to both UPS templates; the per-line bypass rows follow them in the
// joined table.
constexpr auto kUpsBypassRows = std::to_array<TemplateItem>({
    {u"upsBypassFrequency", u"UPS-MIB", u".1.3.6.1.2.1.33.1.5.1.0", 0, 1, 1, u""},
    {u"upsBypassNumLines", u"UPS-MIB", u".1.3.6.1.2.1.33.1.5.2.0", 0, 1, 1, u""},
});
// Ends both UPS tables with alarms, tests, shutdown control and configuration. The alarm table's
// rows appear and vanish with the alarms, so its OIDs stop at the column and the fourth value
// counts 1 to 50 in step with the name: upsAlarmDescr07 and upsAlarmDescr08 have the same OID and
// the values 7 and 8. Name and fourth value must be changed together. For more than 50 alarms both
// the Descr and the Time run have to grow.
constexpr auto kUpsAlarmConfigRows = std::to_array<TemplateItem>({
    {u"upsAlarmsPresent", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.1.0", 0, 1, 10, u""},
    {u"upsAlarmDescr01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 1, 1, 6, u""},
    {u"upsAlarmDescr02", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 2, 1, 6, u""},
    {u"upsAlarmDescr03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 3, 1, 6, u""},
    {u"upsAlarmDescr04", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 4, 1, 6, u""},
    {u"upsAlarmDescr05", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 5, 1, 6, u""},
    {u"upsAlarmDescr06", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 6, 1, 6, u""},
    {u"upsAlarmDescr07", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 7, 1, 6, u""},
    {u"upsAlarmDescr08", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 8, 1, 6, u""},
    {u"upsAlarmDescr09", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 9, 1, 6, u""},
    {u"upsAlarmDescr10", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 10, 1, 6, u""},
    {u"upsAlarmDescr11", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 11, 1, 6, u""},
    {u"upsAlarmDescr12", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 12, 1, 6, u""},
    {u"upsAlarmDescr13", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 13, 1, 6, u""},
    {u"upsAlarmDescr14", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 14, 1, 6, u""},
    {u"upsAlarmDescr15", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 15, 1, 6, u""},
    {u"upsAlarmDescr16", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 16, 1, 6, u""},
    {u"upsAlarmDescr17", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 17, 1, 6, u""},
    {u"upsAlarmDescr18", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 18, 1, 6, u""},
    {u"upsAlarmDescr19", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 19, 1, 6, u""},
    {u"upsAlarmDescr20", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 20, 1, 6, u""},
    {u"upsAlarmDescr21", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 21, 1, 6, u""},
    {u"upsAlarmDescr22", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 22, 1, 6, u""},
    {u"upsAlarmDescr23", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 23, 1, 6, u""},
    {u"upsAlarmDescr24", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 24, 1, 6, u""},
    {u"upsAlarmDescr25", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 25, 1, 6, u""},
    {u"upsAlarmDescr26", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 26, 1, 6, u""},
    {u"upsAlarmDescr27", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 27, 1, 6, u""},
    {u"upsAlarmDescr28", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 28, 1, 6, u""},
    {u"upsAlarmDescr29", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 29, 1, 6, u""},
    {u"upsAlarmDescr30", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 30, 1, 6, u""},
    {u"upsAlarmDescr31", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 31, 1, 6, u""},
    {u"upsAlarmDescr32", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 32, 1, 6, u""},
    {u"upsAlarmDescr33", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 33, 1, 6, u""},
    {u"upsAlarmDescr34", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 34, 1, 6, u""},
    {u"upsAlarmDescr35", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 35, 1, 6, u""},
    {u"upsAlarmDescr36", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 36, 1, 6, u""},
    {u"upsAlarmDescr37", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 37, 1, 6, u""},
    {u"upsAlarmDescr38", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 38, 1, 6, u""},
    {u"upsAlarmDescr39", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 39, 1, 6, u""},
    {u"upsAlarmDescr40", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 40, 1, 6, u""},
    {u"upsAlarmDescr41", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 41, 1, 6, u""},
    {u"upsAlarmDescr42", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 42, 1, 6, u""},
    {u"upsAlarmDescr43", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 43, 1, 6, u""},
    {u"upsAlarmDescr44", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 44, 1, 6, u""},
    {u"upsAlarmDescr45", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 45, 1, 6, u""},
    {u"upsAlarmDescr46", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 46, 1, 6, u""},
    {u"upsAlarmDescr47", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 47, 1, 6, u""},
    {u"upsAlarmDescr48", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 48, 1, 6, u""},
    {u"upsAlarmDescr49", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 49, 1, 6, u""},
    {u"upsAlarmDescr50", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.2", 50, 1, 6, u""},
    {u"upsAlarmTime01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 1, 1, 11, u""},
    {u"upsAlarmTime02", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 2, 1, 11, u""},
    {u"upsAlarmTime03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 3, 1, 11, u""},
    {u"upsAlarmTime04", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 4, 1, 11, u""},
    {u"upsAlarmTime05", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 5, 1, 11, u""},
    {u"upsAlarmTime06", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 6, 1, 11, u""},
    {u"upsAlarmTime07", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 7, 1, 11, u""},
    {u"upsAlarmTime08", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 8, 1, 11, u""},
    {u"upsAlarmTime09", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 9, 1, 11, u""},
    {u"upsAlarmTime10", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 10, 1, 11, u""},
    {u"upsAlarmTime11", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 11, 1, 11, u""},
    {u"upsAlarmTime12", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 12, 1, 11, u""},
    {u"upsAlarmTime13", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 13, 1, 11, u""},
    {u"upsAlarmTime14", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 14, 1, 11, u""},
    {u"upsAlarmTime15", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 15, 1, 11, u""},
    {u"upsAlarmTime16", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 16, 1, 11, u""},
    {u"upsAlarmTime17", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 17, 1, 11, u""},
    {u"upsAlarmTime18", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 18, 1, 11, u""},
    {u"upsAlarmTime19", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 19, 1, 11, u""},
    {u"upsAlarmTime20", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 20, 1, 11, u""},
    {u"upsAlarmTime21", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 21, 1, 11, u""},
    {u"upsAlarmTime22", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 22, 1, 11, u""},
    {u"upsAlarmTime23", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 23, 1, 11, u""},
    {u"upsAlarmTime24", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 24, 1, 11, u""},
    {u"upsAlarmTime25", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 25, 1, 11, u""},
    {u"upsAlarmTime26", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 26, 1, 11, u""},
    {u"upsAlarmTime27", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 27, 1, 11, u""},
    {u"upsAlarmTime28", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 28, 1, 11, u""},
    {u"upsAlarmTime29", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 29, 1, 11, u""},
    {u"upsAlarmTime30", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 30, 1, 11, u""},
    {u"upsAlarmTime31", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 31, 1, 11, u""},
    {u"upsAlarmTime32", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 32, 1, 11, u""},
    {u"upsAlarmTime33", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 33, 1, 11, u""},
    {u"upsAlarmTime34", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 34, 1, 11, u""},
    {u"upsAlarmTime35", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 35, 1, 11, u""},
    {u"upsAlarmTime36", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 36, 1, 11, u""},
    {u"upsAlarmTime37", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 37, 1, 11, u""},
    {u"upsAlarmTime38", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 38, 1, 11, u""},
    {u"upsAlarmTime39", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 39, 1, 11, u""},
    {u"upsAlarmTime40", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 40, 1, 11, u""},
    {u"upsAlarmTime41", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 41, 1, 11, u""},
    {u"upsAlarmTime42", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 42, 1, 11, u""},
    {u"upsAlarmTime43", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 43, 1, 11, u""},
    {u"upsAlarmTime44", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 44, 1, 11, u""},
    {u"upsAlarmTime45", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 45, 1, 11, u""},
    {u"upsAlarmTime46", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 46, 1, 11, u""},
    {u"upsAlarmTime47", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 47, 1, 11, u""},
    {u"upsAlarmTime48", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 48, 1, 11, u""},
    {u"upsAlarmTime49", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 49, 1, 11, u""},
    {u"upsAlarmTime50", u"UPS-MIB", u".1.3.6.1.2.1.33.1.6.2.1.3", 50, 1, 11, u""},
    {u"upsTestId", u"UPS-MIB", u".1.3.6.1.2.1.33.1.7.1.0", 0, 0, 6, u""},
    {u"upsTestSpinLock", u"UPS-MIB", u".1.3.6.1.2.1.33.1.7.2.0", 0, 0, 1, u""},
    {u"upsTestResultsSummary", u"UPS-MIB", u".1.3.6.1.2.1.33.1.7.3.0", 0, 1, 1, u""},
    {u"upsTestResultsDetail", u"UPS-MIB", u".1.3.6.1.2.1.33.1.7.4.0", 0, 1, 4, u""},
    {u"upsTestStartTime", u"UPS-MIB", u".1.3.6.1.2.1.33.1.7.5.0", 0, 1, 11, u""},
    {u"upsTestElapsedTime", u"UPS-MIB", u".1.3.6.1.2.1.33.1.7.6.0", 0, 1, 11, u""},
    {u"upsShutdownType", u"UPS-MIB", u".1.3.6.1.2.1.33.1.8.1.0", 0, 0, 1, u""},
    {u"upsShutdownAfterDelay", u"UPS-MIB", u".1.3.6.1.2.1.33.1.8.2.0", 0, 0, 1, u""},
    {u"upsStartupAfterDelay", u"UPS-MIB", u".1.3.6.1.2.1.33.1.8.3.0", 0, 0, 1, u""},
    {u"upsRebootWithDuration", u"UPS-MIB", u".1.3.6.1.2.1.33.1.8.4.0", 0, 0, 1, u""},
    {u"upsAutoRestart", u"UPS-MIB", u".1.3.6.1.2.1.33.1.8.5.0", 0, 0, 1, u""},
    {u"upsConfigInputVoltage", u"UPS-MIB", u".1.3.6.1.2.1.33.1.9.1.0", 0, 0, 1, u""},
    {u"upsConfigInputFreq", u"UPS-MIB", u".1.3.6.1.2.1.33.1.9.2.0", 0, 0, 1, u""},
    {u"upsConfigOutputVoltage", u"UPS-MIB", u".1.3.6.1.2.1.33.1.9.3.0", 0, 0, 1, u""},
    {u"upsConfigOutputFreq", u"UPS-MIB", u".1.3.6.1.2.1.33.1.9.4.0", 0, 0, 1, u""},
    {u"upsConfigOutputVA", u"UPS-MIB", u".1.3.6.1.2.1.33.1.9.5.0", 0, 1, 1, u""},
    {u"upsConfigOutputPower", u"UPS-MIB", u".1.3.6.1.2.1.33.1.9.6.0", 0, 1, 1, u""},
    {u"upsConfigLowBattTime", u"UPS-MIB", u".1.3.6.1.2.1.33.1.9.7.0", 0, 0, 1, u""},
    {u"upsConfigAudibleStatus", u"UPS-MIB", u".1.3.6.1.2.1.33.1.9.8.0", 0, 0, 1, u""},
    {u"upsConfigLowVoltageTransferPoint", u"UPS-MIB", u".1.3.6.1.2.1.33.1.9.9.0", 0, 0, 1, u""},
    {u"upsConfigHighVoltageTransferPoint", u"UPS-MIB", u".1.3.6.1.2.1.33.1.9.10.0", 0, 0, 1, u""},
});
constexpr auto kUpsInput3Rows = std::to_array<TemplateItem>({
    {u"upsInputFrequency01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.3.1.2.1", 0, 1, 1, u""},
    {u"upsInputFrequency02", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.3.1.2.2", 0, 1, 1, u""},
    {u"upsInputFrequency03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.3.1.2.3", 0, 1, 1, u""},
    {u"upsInputVoltage01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.3.1.3.1", 0, 1, 1, u""},
    {u"upsInputVoltage02", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.3.1.3.2", 0, 1, 1, u""},
    {u"upsInputVoltage03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.3.1.3.3", 0, 1, 1, u""},
    {u"upsInputCurrent01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.3.1.4.1", 0, 1, 1, u""},
    {u"upsInputCurrent02", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.3.1.4.2", 0, 1, 1, u""},
    {u"upsInputCurrent03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.3.1.4.3", 0, 1, 1, u""},
    {u"upsInputTruePower01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.3.1.5.1", 0, 1, 1, u""},
    {u"upsInputTruePower02", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.3.1.5.2", 0, 1, 1, u""},
    {u"upsInputTruePower03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.3.3.1.5.3", 0, 1, 1, u""},
});
constexpr auto kUpsInput1Rows = FirstLines(kUpsInput3Rows);
// Voltage, current, power and percent load of the three output lines, in the same grouping by
// object that FirstLines needs.
constexpr auto kUpsOutput3Rows = std::to_array<TemplateItem>({
    {u"upsOutputVoltage01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.4.1.2.1", 0, 1, 1, u""},
    {u"upsOutputVoltage02", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.4.1.2.2", 0, 1, 1, u""},
    {u"upsOutputVoltage03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.4.1.2.3", 0, 1, 1, u""},
    {u"upsOutputCurrent01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.4.1.3.1", 0, 1, 1, u""},
    {u"upsOutputCurrent02", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.4.1.3.2", 0, 1, 1, u""},
    {u"upsOutputCurrent03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.4.1.3.3", 0, 1, 1, u""},
    {u"upsOutputPower01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.4.1.4.1", 0, 1, 1, u""},
    {u"upsOutputPower02", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.4.1.4.2", 0, 1, 1, u""},
    {u"upsOutputPower03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.4.1.4.3", 0, 1, 1, u""},
    {u"upsOutputPercentLoad01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.4.1.5.1", 0, 1, 1, u""},
    {u"upsOutputPercentLoad02", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.4.1.5.2", 0, 1, 1, u""},
    {u"upsOutputPercentLoad03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.4.4.1.5.3", 0, 1, 1, u""},
});
// Leaves upsOutputVoltage01, upsOutputCurrent01, upsOutputPower01 and upsOutputPercentLoad01.
constexpr auto kUpsOutput1Rows = FirstLines(kUpsOutput3Rows);
// Only three objects per line here, so nine rows; the grouping in threes is what counts for
// FirstLines, not the number of objects.
constexpr auto kUpsBypass3Rows = std::to_array<TemplateItem>({
    {u"upsBypassVoltage01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.5.3.1.2.1", 0, 1, 1, u""},
    {u"upsBypassVoltage02", u"UPS-MIB", u".1.3.6.1.2.1.33.1.5.3.1.2.2", 0, 1, 1, u""},
    {u"upsBypassVoltage03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.5.3.1.2.3", 0, 1, 1, u""},
    {u"upsBypassCurrent01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.5.3.1.3.1", 0, 1, 1, u""},
    {u"upsBypassCurrent02", u"UPS-MIB", u".1.3.6.1.2.1.33.1.5.3.1.3.2", 0, 1, 1, u""},
    {u"upsBypassCurrent03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.5.3.1.3.3", 0, 1, 1, u""},
    {u"upsBypassPower01", u"UPS-MIB", u".1.3.6.1.2.1.33.1.5.3.1.4.1", 0, 1, 1, u""},
    {u"upsBypassPower02", u"UPS-MIB", u".1.3.6.1.2.1.33.1.5.3.1.4.2", 0, 1, 1, u""},
    {u"upsBypassPower03", u"UPS-MIB", u".1.3.6.1.2.1.33.1.5.3.1.4.3", 0, 1, 1, u""},
});
// Takes rows 0, 3 and 6, so the single-phase table gets three bypass rows.
constexpr auto kUpsBypass1Rows = FirstLines(kUpsBypass3Rows);

// The pieces one after the other, and the all-zero row that ends a table.
template <std::size_t... Counts>
constexpr auto Join(const std::array<TemplateItem, Counts>&... pieces) {
  // The size is the sum of the pieces plus one, and the empty braces zero the elements. The extra
  // element is never written, which is how the closing row comes about; without the zeroing or the
  // + 1 a reader of the table would run past its end. The four pieces of 8, 22, 19 and 39 rows,
  // for example, would make 89 elements.
  std::array<TemplateItem, (Counts + ... + 1)> table{};
  // The index where the next piece goes. The fold below copies a piece and then adds its length,
  // and the comma operator fixes that order and takes the pieces from left to right. With
  // kSystemRows first, its 8 rows fill 0 to 7, the next piece starts at 8, and after 22 interface
  // rows the index is 30.
  std::size_t at = 0;
  ((std::copy(pieces.begin(), pieces.end(), table.begin() + static_cast<std::ptrdiff_t>(at)), at += Counts), ...);
  // By now the index equals the number of copied rows and points at the untouched last element.
  // For the other-device table that is 175 in an array of 176.
  return table;
}

// 231 rows and the closing one. The pieces are listed in OID order, with the trap rows between the
// RFC1213 objects and the switch's own modules. Readers see the rows in exactly this order, so
// moving a piece changes the order for them too.
constexpr auto kSwitchRows =
    Join(kSystemRows, kSwitchInterfaceRows, kIpRows, kIpTableRows, kIcmpTcpRows, kTcpConnRows, kTcpUdpRows,
         kUdpTableRows, kEgpRows, kEgpNeighRows, kEgpSnmpRows, kTrapRows, kSwitchModuleRows);
// Compared with the switch, the tables for IP, TCP connections, UDP listeners and EGP neighbours
// are left out, and so are the traps. What remains has a fixed interface 1 instead of port marks,
// followed by the UPS-MIB rows: 280 rows before the closing one.
constexpr auto kSinglePhaseUpsRows =
    Join(kSystemRows, kUpsInterfaceRows, kIpRows, kIcmpTcpRows, kTcpUdpRows, kEgpRows, kEgpSnmpRows, kUpsIdentRows,
         kUpsInput1Rows, kUpsOutputRows, kUpsOutput1Rows, kUpsBypassRows, kUpsBypass1Rows, kUpsAlarmConfigRows);
// Differs from the single-phase table in three pieces only, the line rows for input, output and
// bypass. They add 8, 8 and 6 rows, which makes 302. A change to the list of shared pieces has to
// be made in both definitions.
constexpr auto kThreePhaseUpsRows =
    Join(kSystemRows, kUpsInterfaceRows, kIpRows, kIcmpTcpRows, kTcpUdpRows, kEgpRows, kEgpSnmpRows, kUpsIdentRows,
         kUpsInput3Rows, kUpsOutputRows, kUpsOutput3Rows, kUpsBypassRows, kUpsBypass3Rows, kUpsAlarmConfigRows);
// The switch's list without kSwitchModuleRows and with the interface rows whose first name lacks
// the dot. Its 175 rows all come from RFC1213-MIB.
constexpr auto kOtherDeviceRows =
    Join(kSystemRows, kOtherInterfaceRows, kIpRows, kIpTableRows, kIcmpTcpRows, kTcpConnRows, kTcpUdpRows,
         kUdpTableRows, kEgpRows, kEgpNeighRows, kEgpSnmpRows, kTrapRows);

// The position is the group's number less one, so MibGroupOf depends on this order and entries
// must not be sorted or inserted in the middle. The display name is more than a label:
// ModuleOfListEntry cuts the module out of it, so it has to end with a blank, the module name and
// one closing bracket. The module is also given on its own in the second value, and the two must
// agree. The text IDs rise in the same order as the entries.
constexpr MibGroup kGroups[kMibGroupCount] = {
    {u"System (from RFC1213-MIB)", u"RFC1213-MIB", strings::kGroupSystem, u"sys"},
    {u"Interfaces (from IF-MIB)", u"IF-MIB", strings::kGroupSystem + 1, u"if"},
    {u"AT (from RFC1213-MIB)", u"RFC1213-MIB", strings::kGroupSystem + 2, u"at"},
    {u"IP (from IP-MIB)", u"IP-MIB", strings::kGroupSystem + 3, u"ip"},
    {u"ICMP (from RFC1213-MIB)", u"RFC1213-MIB", strings::kGroupSystem + 4, u"icmp"},
    {u"TCP (from TCP-MIB)", u"TCP-MIB", strings::kGroupSystem + 5, u"tcp"},
    {u"UDP (from UDP-MIB)", u"UDP-MIB", strings::kGroupSystem + 6, u"udp"},
};

}  // namespace

// Returns the first row of a template's table, or null when the index has none. The length is not
// passed on: the caller walks until the all-zero row, after checking for null. The rows are
// constants of static storage, so the pointer stays valid for the whole run and must not be freed.
// Rows with % marks still need a port number put into both name and OID.
const TemplateItem* TemplateTable(std::int32_t index) {
  // The index is a plain number, not an enumeration, so the compiler does not point out a template
  // that has no case here. A new template needs a case in this switch and, if it names modules, in
  // TemplateModules, besides its display text.
  switch (index) {
    // The plain name is the template index; strings::kTemplateSwitch is something else, the text
    // ID 7008.
    case kTemplateSwitch:
      return kSwitchRows.data();
    case kTemplateSinglePhaseUps:
      return kSinglePhaseUpsRows.data();
    case kTemplateThreePhaseUps:
      return kThreePhaseUpsRows.data();
    case kTemplateOtherDevice:
      return kOtherDeviceRows.data();
    // Negative and unknown numbers end here as well, so a stored index needs no range check before
    // the call, only a null check after it.
    default:
      return nullptr;
  }
}

// Relies on the template names having consecutive IDs in index order: 0 gives 7008 "Ethernet
// Switch", 3 gives 7011 "Other Device" and 4 gives 7012 "None". The index is not checked and has
// to lie in 0 to 4, because the neighbouring IDs belong to other texts: 5 would give 7013, the
// description of the System group.
UINT TemplateTextId(std::int32_t index) { return strings::kTemplateSwitch + static_cast<UINT>(index); }

// Lists the MIB modules that go with a template. The names are spelled as in the second value of
// the rows, and nothing ties the two together at compile time, so they are kept equal by hand. The
// caller gets a list of its own and may change it.
std::vector<std::u16string> TemplateModules(std::int32_t index) {
  switch (index) {
    case kTemplateSwitch:
      // RFC1213-MIB covers the shared pieces, the other four cover kSwitchModuleRows. The order is
      // not that of the rows.
      return {u"RFC1213-MIB", u"MAU-MIB", u"P-BRIDGE-MIB", u"BRIDGE-MIB", u"RMON-MIB"};
    // The two UPS templates share one answer because they differ in the number of lines, not in
    // the modules their rows come from.
    case kTemplateSinglePhaseUps:
    case kTemplateThreePhaseUps:
      return {u"RFC1213-MIB", u"UPS-MIB"};
    // The other-device template also ends here, although it has a table. An empty list therefore
    // does not mean that TemplateTable returns null for the same index.
    default:
      return {};
  }
}

// Group numbers start at 1: 1 is System, 4 is IP and 7 is UDP. Number 0 and numbers above
// kMibGroupCount give null. The range is tested before the array is touched, and the 1 is taken
// off only for the access. The result points into the constant array and is not the caller's to
// free.
const MibGroup* MibGroupOf(int bit) { return bit >= 1 && bit <= kMibGroupCount ? &kGroups[bit - 1] : nullptr; }

// Accepts the two kinds of text an entry can be, a group's display name or a plain module name,
// and answers with a module name for both: "TCP (from TCP-MIB)" gives "TCP-MIB", and "UPS-MIB"
// comes back unchanged. An entry that matches no group is passed through without a check that such
// a module exists.
std::u16string ModuleOfListEntry(std::u16string_view entry) {
  for (const MibGroup& group : kGroups) {
    // The whole text must match, including case and blanks; "ip (from IP-MIB)" is no group and
    // would be returned as it is.
    if (entry != group.displayName) continue;
    const std::u16string_view name = group.displayName;
    // Searches from the end because the display name has two blanks. In "IP (from IP-MIB)" they
    // are at 2 and 8, and only the one at 8 stands right before the module; starting from the
    // first would give "(from IP-MIB".
    const std::size_t blank = name.rfind(u' ');
    // The 2 takes off the blank itself, as its position counts from zero, and the closing bracket.
    // For "IP (from IP-MIB)", 16 characters with the blank at 8, this is 6 characters from
    // position 9: "IP-MIB".
    return std::u16string(name.substr(blank + 1, name.size() - blank - 2));
  }
  // Makes a copy, so the result does not depend on the text behind the caller's view. An empty
  // entry gives an empty string.
  return std::u16string(entry);
}

}  // namespace nx::snmp

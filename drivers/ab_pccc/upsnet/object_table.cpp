#include "drivers/ab_pccc/upsnet/object_table.h"

#include <array>
#include <string>

#include "common/contract/model_info.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/protocols/snmp_ber/ber.h"

namespace nx::upsnet {
namespace {

constexpr int kTrapArgumentsGroup = 43;
constexpr int kSystemTrapsGroup = 45;
constexpr DWORD kGeneratedScanRateMs = 100;

// The standard MIB-II objects and the UPS objects whose identity is fixed, by name. Rows of the
// interface table are those of its first interface, the instance in their identifier.
constexpr UpsObjectRow kRows[] = {
    {u"icmpInAddrMaskReps", u"1.3.6.1.2.1.5.13.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpInAddrMasks", u"1.3.6.1.2.1.5.12.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpInDestUnreachs", u"1.3.6.1.2.1.5.3.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpInEchoReps", u"1.3.6.1.2.1.5.9.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpInEchos", u"1.3.6.1.2.1.5.8.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpInErrors", u"1.3.6.1.2.1.5.2.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpInMsgs", u"1.3.6.1.2.1.5.1.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpInParmProbs", u"1.3.6.1.2.1.5.5.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpInRedirects", u"1.3.6.1.2.1.5.7.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpInSrcQuenchs", u"1.3.6.1.2.1.5.6.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpInTimeExcds", u"1.3.6.1.2.1.5.4.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpInTimestampReps", u"1.3.6.1.2.1.5.11.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpInTimestamps", u"1.3.6.1.2.1.5.10.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpOutAddrMaskReps", u"1.3.6.1.2.1.5.26.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpOutAddrMasks", u"1.3.6.1.2.1.5.25.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpOutDestUnreachs", u"1.3.6.1.2.1.5.16.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpOutEchoReps", u"1.3.6.1.2.1.5.22.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpOutEchos", u"1.3.6.1.2.1.5.21.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpOutErrors", u"1.3.6.1.2.1.5.15.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpOutMsgs", u"1.3.6.1.2.1.5.14.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpOutParmProbs", u"1.3.6.1.2.1.5.18.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpOutRedirects", u"1.3.6.1.2.1.5.20.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpOutSrcQuenchs", u"1.3.6.1.2.1.5.19.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpOutTimeExcds", u"1.3.6.1.2.1.5.17.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpOutTimestampReps", u"1.3.6.1.2.1.5.24.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"icmpOutTimestamps", u"1.3.6.1.2.1.5.23.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ifAdminStatus.01", u"1.3.6.1.2.1.2.2.1.7.1", 1, 0, true, DATATYPE_LONG, ber::kInteger},
    {u"ifDescr.01", u"1.3.6.1.2.1.2.2.1.2.1", 1, 0, false, DATATYPE_STRING, ber::kOctetString},
    {u"ifInDiscards.01", u"1.3.6.1.2.1.2.2.1.13.1", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ifInErrors.01", u"1.3.6.1.2.1.2.2.1.14.1", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ifInNUcastPkts.01", u"1.3.6.1.2.1.2.2.1.12.1", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ifInOctets.01", u"1.3.6.1.2.1.2.2.1.10.1", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ifInUcastPkts.01", u"1.3.6.1.2.1.2.2.1.11.1", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ifInUnknownProtos.01", u"1.3.6.1.2.1.2.2.1.15.1", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ifIndex.01", u"1.3.6.1.2.1.2.2.1.1.1", 1, 0, false, DATATYPE_LONG, ber::kInteger},
    {u"ifLastChange.01", u"1.3.6.1.2.1.2.2.1.9.1", 1, 0, false, DATATYPE_DWORD, ber::kTimeTicks},
    {u"ifMtu.01", u"1.3.6.1.2.1.2.2.1.4.1", 1, 0, false, DATATYPE_LONG, ber::kInteger},
    {u"ifNumber", u"1.3.6.1.2.1.2.1.0", 1, 0, false, DATATYPE_LONG, ber::kInteger},
    {u"ifOperStatus.01", u"1.3.6.1.2.1.2.2.1.8.1", 1, 0, false, DATATYPE_LONG, ber::kInteger},
    {u"ifOutDiscards.01", u"1.3.6.1.2.1.2.2.1.19.1", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ifOutErrors.01", u"1.3.6.1.2.1.2.2.1.20.1", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ifOutNUcastPkts.01", u"1.3.6.1.2.1.2.2.1.18.1", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ifOutOctets.01", u"1.3.6.1.2.1.2.2.1.16.1", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ifOutQLen.01", u"1.3.6.1.2.1.2.2.1.21.1", 1, 0, false, DATATYPE_DWORD, ber::kGauge32},
    {u"ifOutUcastPkts.01", u"1.3.6.1.2.1.2.2.1.17.1", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ifPhysAddress.01", u"1.3.6.1.2.1.2.2.1.6.1", 1, 0, false, DATATYPE_STRING, ber::kOctetString},
    {u"ifSpecific.01", u"1.3.6.1.2.1.2.2.1.22.1", 1, 0, false, DATATYPE_STRING, ber::kObjectId},
    {u"ifSpeed.01", u"1.3.6.1.2.1.2.2.1.5.1", 1, 0, false, DATATYPE_DWORD, ber::kGauge32},
    {u"ifType.01", u"1.3.6.1.2.1.2.2.1.3.1", 1, 0, false, DATATYPE_LONG, ber::kInteger},
    {u"ipDefaultTTL", u"1.3.6.1.2.1.4.2.0", 1, 0, true, DATATYPE_LONG, ber::kInteger},
    {u"ipForwDatagrams", u"1.3.6.1.2.1.4.6.0", 1, 0, false, DATATYPE_DWORD, ber::kInteger},
    {u"ipForwarding", u"1.3.6.1.2.1.4.1.0", 1, 0, true, DATATYPE_LONG, ber::kInteger},
    {u"ipFragCreates", u"1.3.6.1.2.1.4.19.0", 1, 0, false, DATATYPE_DWORD, ber::kInteger},
    {u"ipFragFails", u"1.3.6.1.2.1.4.18.0", 1, 0, false, DATATYPE_DWORD, ber::kInteger},
    {u"ipFragOKs", u"1.3.6.1.2.1.4.17.0", 1, 0, false, DATATYPE_DWORD, ber::kInteger},
    {u"ipInAddrErrors", u"1.3.6.1.2.1.4.5.0", 1, 0, false, DATATYPE_DWORD, ber::kInteger},
    {u"ipInDelivers", u"1.3.6.1.2.1.4.9.0", 1, 0, false, DATATYPE_DWORD, ber::kInteger},
    {u"ipInDiscards", u"1.3.6.1.2.1.4.8.0", 1, 0, false, DATATYPE_DWORD, ber::kInteger},
    {u"ipInHdrErrors", u"1.3.6.1.2.1.4.4.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ipInReceives", u"1.3.6.1.2.1.4.3.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ipInUnknownProtos", u"1.3.6.1.2.1.4.7.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ipOutDiscards", u"1.3.6.1.2.1.4.11.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ipOutNoRoutes", u"1.3.6.1.2.1.4.12.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ipOutRequests", u"1.3.6.1.2.1.4.10.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ipReasmFails", u"1.3.6.1.2.1.4.16.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ipReasmOKs", u"1.3.6.1.2.1.4.15.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ipReasmReqds", u"1.3.6.1.2.1.4.14.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"ipReasmTimeout", u"1.3.6.1.2.1.4.13.0", 1, 0, false, DATATYPE_LONG, ber::kInteger},
    {u"ipRoutingDiscards", u"1.3.6.1.2.1.4.23.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"mtrapargsString", u"1.3.6.1.4.1.318.2.3.3.0", 43, 0, false, DATATYPE_STRING, ber::kOctetString},
    {u"receiverAddr.01", u"1.3.6.1.4.1.318.2.1.2.1.2", 44, 1, true, DATATYPE_STRING, ber::kIpAddress},
    {u"receiverAddr.02", u"1.3.6.1.4.1.318.2.1.2.1.2", 44, 2, true, DATATYPE_STRING, ber::kIpAddress},
    {u"receiverAddr.03", u"1.3.6.1.4.1.318.2.1.2.1.2", 44, 3, true, DATATYPE_STRING, ber::kIpAddress},
    {u"receiverAddr.04", u"1.3.6.1.4.1.318.2.1.2.1.2", 44, 4, true, DATATYPE_STRING, ber::kIpAddress},
    {u"snmpEnableAuthenTraps", u"1.3.6.1.2.1.11.30.0", 1, 0, true, DATATYPE_LONG, ber::kInteger},
    {u"snmpInASNParseErrs", u"1.3.6.1.2.1.11.6.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInBadCommunityNames", u"1.3.6.1.2.1.11.4.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInBadCommunityUses", u"1.3.6.1.2.1.11.5.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInBadValues", u"1.3.6.1.2.1.11.10.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInBadVersions", u"1.3.6.1.2.1.11.3.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInGenErrs", u"1.3.6.1.2.1.11.12.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInGetNexts", u"1.3.6.1.2.1.11.16.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInGetRequests", u"1.3.6.1.2.1.11.15.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInGetResponses", u"1.3.6.1.2.1.11.18.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInNoSuchNames", u"1.3.6.1.2.1.11.9.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInPkts", u"1.3.6.1.2.1.11.1.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInReadOnlys", u"1.3.6.1.2.1.11.11.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInSetRequests", u"1.3.6.1.2.1.11.17.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInTooBigs", u"1.3.6.1.2.1.11.8.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInTotalReqVars", u"1.3.6.1.2.1.11.13.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInTotalSetVars", u"1.3.6.1.2.1.11.14.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpInTraps", u"1.3.6.1.2.1.11.19.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpOutBadValues", u"1.3.6.1.2.1.11.22.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpOutGenErrs", u"1.3.6.1.2.1.11.24.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpOutGetNexts", u"1.3.6.1.2.1.11.26.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpOutGetRequests", u"1.3.6.1.2.1.11.25.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpOutGetResponses", u"1.3.6.1.2.1.11.28.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpOutNoSuchNames", u"1.3.6.1.2.1.11.21.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpOutPkts", u"1.3.6.1.2.1.11.2.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpOutSetRequests", u"1.3.6.1.2.1.11.27.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpOutTooBigs", u"1.3.6.1.2.1.11.20.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"snmpOutTraps", u"1.3.6.1.2.1.11.29.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"sysContact", u"1.3.6.1.2.1.1.4.0", 1, 0, true, DATATYPE_STRING, ber::kOctetString},
    {u"sysDescr", u"1.3.6.1.2.1.1.1.0", 1, 0, false, DATATYPE_STRING, ber::kOctetString},
    {u"sysLocation", u"1.3.6.1.2.1.1.6.0", 1, 0, true, DATATYPE_STRING, ber::kOctetString},
    {u"sysName", u"1.3.6.1.2.1.1.5.0", 1, 0, true, DATATYPE_STRING, ber::kOctetString},
    {u"sysObjectID", u"1.3.6.1.2.1.1.2.0", 1, 0, false, DATATYPE_STRING, ber::kObjectId},
    {u"sysServices", u"1.3.6.1.2.1.1.7.0", 1, 0, false, DATATYPE_LONG, ber::kInteger},
    {u"sysTrap", u"1.3.6.1.2.1.11", 45, 0, false, DATATYPE_LONG, ber::kInteger},
    {u"sysUpTime", u"1.3.6.1.2.1.1.3.0", 1, 0, false, DATATYPE_DWORD, ber::kTimeTicks},
    {u"tcpActiveOpens", u"1.3.6.1.2.1.6.5.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"tcpAttemptFails", u"1.3.6.1.2.1.6.7.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"tcpCurrEstab", u"1.3.6.1.2.1.6.9.0", 1, 0, false, DATATYPE_DWORD, ber::kGauge32},
    {u"tcpEstabResets", u"1.3.6.1.2.1.6.8.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"tcpInErrs", u"1.3.6.1.2.1.6.14.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"tcpInSegs", u"1.3.6.1.2.1.6.10.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"tcpMaxConn", u"1.3.6.1.2.1.6.4.0", 1, 0, false, DATATYPE_LONG, ber::kInteger},
    {u"tcpOutRsts", u"1.3.6.1.2.1.6.15.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"tcpOutSegs", u"1.3.6.1.2.1.6.11.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"tcpPassiveOpens", u"1.3.6.1.2.1.6.6.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"tcpRetransSegs", u"1.3.6.1.2.1.6.12.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"tcpRtoAlgorithm", u"1.3.6.1.2.1.6.1.0", 1, 0, false, DATATYPE_LONG, ber::kInteger},
    {u"tcpRtoMax", u"1.3.6.1.2.1.6.3.0", 1, 0, false, DATATYPE_LONG, ber::kInteger},
    {u"tcpRtoMin", u"1.3.6.1.2.1.6.2.0", 1, 0, false, DATATYPE_LONG, ber::kInteger},
    {u"udpInDatagrams", u"1.3.6.1.2.1.7.1.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"udpInErrors", u"1.3.6.1.2.1.7.3.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"udpNoPorts", u"1.3.6.1.2.1.7.2.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"udpOutDatagrams", u"1.3.6.1.2.1.7.4.0", 1, 0, false, DATATYPE_DWORD, ber::kCounter32},
    {u"upsAdvBatteryCapacity", u"1.3.6.1.4.1.318.1.1.1.2.2.1.0", 10, 0, false, DATATYPE_DWORD, ber::kGauge32},
    {u"upsAdvControlFlashAndBeep", u"1.3.6.1.4.1.318.1.1.1.6.2.5.0", 16, 0, true, DATATYPE_LONG, ber::kInteger},
    {u"upsAdvIdentFirmwareRevision", u"1.3.6.1.4.1.318.1.1.1.1.2.1.0", 2, 0, false, DATATYPE_STRING, ber::kOctetString},
};

constexpr std::array<std::u16string_view, 46> kGroupPaths = {
    u"",
    u"System\\SystemMgmt",
    u"UPS\\UPSIdent",
    u"UPS\\UPSSyncControl",
    u"UPS\\UPSState",
    u"UPS\\UPSOutlet",
    u"UPS\\UPSDiagnostic",
    u"UPS\\UPSDiagnostic\\Subsystem",
    u"UPS\\UPSDiagnostic\\External Devices",
    u"UPS\\UPSDiagnostic\\Com Bus",
    u"UPS\\UPSBattery",
    u"UPS\\UPSInput",
    u"UPS\\UPSOutput",
    u"UPS\\UPSCnfg",
    u"UPS\\UPSCnfg\\Basic",
    u"UPS\\UPSCnfg\\Advanced",
    u"UPS\\UPSControl",
    u"UPS\\UPSTest",
    u"UPS\\UPSPhase",
    u"UPS\\UPSExtEnvironment",
    u"UPS\\UPSExtEnvironment\\Config",
    u"UPS\\UPSExtEnvironment\\Status",
    u"UPS\\UPSIntegratedEnvironment",
    u"UPS\\UPSIntegratedEnvironment\\Config",
    u"UPS\\UPSIntegratedEnvironment\\Status",
    u"UPS\\UPSEnvironMgmtSystem",
    u"UPS\\UPSRackPDU",
    u"UPS\\MasterSwitch",
    u"UPS\\UPSDM3Ident",
    u"UPS\\UPSDM3Ident\\Config",
    u"UPS\\UPSDM3Ident\\Status",
    u"UPS\\UPSATS",
    u"UPS\\UPSATS\\Calibration",
    u"UPS\\UPSATS\\Config",
    u"UPS\\UPSATS\\Status",
    u"UPS\\UPSATS\\Control",
    u"UPS\\UPSDCMIM2",
    u"UPS\\UPSDCMIM2\\Config",
    u"UPS\\UPSDCMIM2\\Control",
    u"UPS\\UPSDCMIM2\\Status",
    u"UPS\\UPSPNS",
    u"UPS\\UPSRackRemovalUnit",
    u"UPS\\UPSEnvironment",
    u"UPS\\UPSTraps",
    u"UPS\\UPSTraps\\Config",
    u"System\\SystemTraps",
};

// The data types a Generic device's hints offer, in their order.
constexpr DATATYPE kGenericHintTypes[] = {DATATYPE_STRING, DATATYPE_DWORD, DATATYPE_WORD, DATATYPE_SHORT};

std::u16string Decimal(int value) {
  std::u16string text;
  for (const char c : std::to_string(value)) text += static_cast<char16_t>(c);
  return text;
}

// The address of a row's tag.
std::u16string RowAddress(const UpsObjectRow& row) {
  return std::u16string(row.oid) + (IsTrapGroup(row.group) ? u":TV" : u":" + Decimal(row.index));
}

// A row's name as a tag name: every '.' becomes '_'.
std::u16string TagName(std::u16string_view name) {
  std::u16string text(name);
  for (char16_t& c : text) {
    if (c == u'.') c = u'_';
  }
  return text;
}

}  // namespace

std::span<const UpsObjectRow> UpsObjectTable() { return kRows; }

std::u16string_view UpsGroupPath(int group) {
  return group >= 0 && group < static_cast<int>(kGroupPaths.size()) ? kGroupPaths[static_cast<std::size_t>(group)]
                                                                    : std::u16string_view{};
}

bool IsTrapGroup(int group) { return group == kTrapArgumentsGroup || group == kSystemTrapsGroup; }

void AddAddressHints(int model, CModelInfo& info) {
  if (model == 0) {
    for (const UpsObjectRow& row : kRows) {
      const std::u16string hint =
          std::u16string(row.oid) + u":" + Decimal(row.index) + u" <" + DataTypeName(row.dataType) + u">";
      info.AddHint(hint.c_str(), row.dataType, row.writable);
    }
    return;
  }
  for (const char16_t* form : {u":n < ", u":TV < "}) {
    for (const DATATYPE type : kGenericHintTypes) {
      const std::u16string hint = std::u16string(u"1.3.[x.x.x....]") + form + DataTypeName(type) + u">";
      info.AddHint(hint.c_str(), type, true);
    }
  }
}

void GenerateUpsTags(nx::kit::TagBuilder& builder) {
  for (const UpsObjectRow& row : kRows) {
    const std::u16string group(UpsGroupPath(row.group));
    builder.Add(CString(group.c_str()), CString(TagName(row.name).c_str()), CString(RowAddress(row).c_str()), CString(),
                row.dataType, kGeneratedScanRateMs, row.writable ? 1 : 0);
  }
}

}  // namespace nx::upsnet

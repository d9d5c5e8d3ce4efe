#include "drivers/snmp/drv_snmp/object_names.h"

#include <algorithm>
#include <array>

namespace nx::snmp {
namespace {

// Both lists in ascending order, for the binary search.
constexpr std::array<std::u16string_view, 50> kPortObjectNames{
    u"dot1dPortCapabilities",
    u"dot1dPortGarpJoinTime",
    u"dot1dPortGarpLeaveAllTime",
    u"dot1dPortGarpLeaveTime",
    u"dot1dPortGmrpFailedRegistrations",
    u"dot1dPortGmrpLastPduOrigin",
    u"dot1dPortGmrpStatus",
    u"etherStatsBroadcastPkts",
    u"etherStatsCRCAlignErrors",
    u"etherStatsCollisions",
    u"etherStatsDataSource",
    u"etherStatsDropEvents",
    u"etherStatsFragments",
    u"etherStatsIndex",
    u"etherStatsJabbers",
    u"etherStatsMulticastPkts",
    u"etherStatsOctets",
    u"etherStatsOversizePkts",
    u"etherStatsOwner",
    u"etherStatsPkts",
    u"etherStatsPkts1024to1518Octets",
    u"etherStatsPkts128to255Octets",
    u"etherStatsPkts256to511Octets",
    u"etherStatsPkts512to1023Octets",
    u"etherStatsPkts64Octets",
    u"etherStatsPkts65to127Octets",
    u"etherStatsStatus",
    u"etherStatsUndersizePkts",
    u"ifAdminStatus",
    u"ifDescr",
    u"ifInDiscards",
    u"ifInErrors",
    u"ifInNUcastPkts",
    u"ifInOctets",
    u"ifInUcastPkts",
    u"ifInUnknownProtos",
    u"ifIndex",
    u"ifLastChange",
    u"ifMtu",
    u"ifOperStatus",
    u"ifOutDiscards",
    u"ifOutErrors",
    u"ifOutNUcastPkts",
    u"ifOutOctets",
    u"ifOutQLen",
    u"ifOutUcastPkts",
    u"ifPhysAddress",
    u"ifSpecific",
    u"ifSpeed",
    u"ifType",
};

constexpr std::array<std::u16string_view, 19> kMauObjectNames{
    u"ifMauAutoNegAdminStatus",
    u"ifMauAutoNegCapAdvertised",
    u"ifMauAutoNegCapReceived",
    u"ifMauAutoNegCapability",
    u"ifMauAutoNegConfig",
    u"ifMauAutoNegRemoteSignaling",
    u"ifMauAutoNegRestart",
    u"ifMauAutoNegSupported",
    u"ifMauDefaultType",
    u"ifMauFalseCarriers",
    u"ifMauIfIndex",
    u"ifMauIndex",
    u"ifMauJabberState",
    u"ifMauJabberingStateEnters",
    u"ifMauMediaAvailable",
    u"ifMauMediaAvailableStateExits",
    u"ifMauStatus",
    u"ifMauType",
    u"ifMauTypeList",
};

template <std::size_t N>
constexpr bool Sorted(const std::array<std::u16string_view, N>& names) {
  return std::is_sorted(names.begin(), names.end());
}
static_assert(Sorted(kPortObjectNames) && Sorted(kMauObjectNames));

}  // namespace

bool IsPortIndexedObject(std::u16string_view name) {
  return std::binary_search(kPortObjectNames.begin(), kPortObjectNames.end(), name);
}

bool IsMauIndexedObject(std::u16string_view name) {
  return std::binary_search(kMauObjectNames.begin(), kMauObjectNames.end(), name);
}

}  // namespace nx::snmp

#include "drivers/ab_pccc/cardnet/card_sharing.h"

namespace nx::cardnet {
namespace {

using S = CardChannelSettings;

bool IsaFamily(int type) { return type == kCardKt || type == kCardKtxd || type == kCardSstIsa; }
bool SharedPciFamily(int type) { return type == kCardSstPci || type == kCardPcmkb; }
bool AnyPciFamily(int type) { return IsPktxCard(type) || SharedPciFamily(type); }

bool IsaSettingsDiffer(const S& a, const S& b) {
  return a.cardType != b.cardType || a.baudRate != b.baudRate || a.stationAddress != b.stationAddress ||
         a.ioPort != b.ioPort || a.interrupt != b.interrupt;
}

bool NetworkSettingsDiffer(const S& a, const S& b) {
  return a.baudRate != b.baudRate || a.stationAddress != b.stationAddress;
}

}  // namespace

bool ListedAsMatching(const S& mine, const S& other) {
  if (mine.cardType == kCardKtxd || mine.cardType == kCardSstIsa) {
    return IsaFamily(other.cardType) && other.memoryAddress == mine.memoryAddress && IsaSettingsDiffer(mine, other);
  }
  if (IsPktxCard(mine.cardType)) {
    return other.cardType == mine.cardType && other.network == mine.network &&
           other.pciCardInstance == mine.pciCardInstance && other.pktxChannel == mine.pktxChannel &&
           NetworkSettingsDiffer(mine, other);
  }
  if (SharedPciFamily(mine.cardType)) {
    return other.cardType == mine.cardType && other.network == mine.network &&
           other.pciCardInstance == mine.pciCardInstance && NetworkSettingsDiffer(mine, other);
  }
  return false;
}

bool UpdatedToMatch(const S& mine, const S& other) {
  if (IsaFamily(mine.cardType)) {
    return IsaFamily(other.cardType) && other.memoryAddress == mine.memoryAddress && IsaSettingsDiffer(mine, other);
  }
  const bool differs = other.cardType != mine.cardType || NetworkSettingsDiffer(mine, other);
  if (IsPktxCard(mine.cardType)) {
    return AnyPciFamily(other.cardType) && other.pciCardInstance == mine.pciCardInstance &&
           other.pktxChannel == mine.pktxChannel && other.network == mine.network && differs;
  }
  if (SharedPciFamily(mine.cardType)) {
    return SharedPciFamily(other.cardType) && other.pciCardInstance == mine.pciCardInstance &&
           other.network == mine.network && differs;
  }
  return false;
}

void CopySharedSettings(const S& mine, CCardChannelProp& other) {
  other.SetCardType(mine.cardType);
  other.SetStationAddress(mine.stationAddress);
  if (IsaFamily(mine.cardType)) {
    other.SetIOPort(mine.ioPort);
    other.SetBaudRate(mine.baudRate);
    other.SetInterrupt(mine.interrupt);
  } else {
    other.SetBaudRate(mine.baudRate);
  }
}

bool PortConflicts(const S& mine, const S& other) {
  return other.ioPort == mine.ioPort && other.memoryAddress != mine.memoryAddress;
}

}  // namespace nx::cardnet

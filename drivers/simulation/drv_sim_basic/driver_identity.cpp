#include "drivers/simulation/drv_sim_basic/driver_identity.h"

#include <algorithm>

namespace sim {
namespace {

// The block holds no port of the framework's (its serial or encapsulation port is type 2).
constexpr DWORD kInterfaceNoPort = 1;
constexpr DWORD kMaxChannels = 100;
constexpr WORD kChannelWizardPages = 1;

void CopyName(WCHAR (&field)[kDriverNameUnits], const CString& name) {
  const auto units = std::min<std::size_t>(static_cast<std::size_t>(name.GetLength()), kDriverNameUnits - 1);
  std::copy_n(static_cast<const WCHAR*>(name), units, field);
  field[units] = 0;
}

}  // namespace

void FillSimDriverInfo(_tagDRIVERINFO& info, const SimDriverIdentity& identity) {
  CopyName(info.szName, identity.name);
  info.dwInterfaceType = kInterfaceNoPort;
  info.dwMaxChannels = kMaxChannels;
  info.dwNumModels = identity.modelCount;
  info.dwDriverID = identity.driverId;
  // The first and the last channel page are the same one page: wizard form, sheet form.
  info.dwChannelPageIDs[0] = identity.wizardPage;
  info.dwChannelPageIDs[1] = identity.sheetPage;
  info.wServerWord = kChannelWizardPages;
  info.dwDevicePageIDs[0] = identity.wizardPage;
  info.dwDevicePageIDs[1] = identity.sheetPage;
  // A channel page of the driver's own and no device pages; the framework's default flag
  // (auto-demotion) off, properties kept in XML projects too.
  info.dwFlags &= ~(kDriverFlagDeviceProperties | kDriverFlagAutoDemotion);
  info.dwFlags |= kDriverFlagChannelProperties | kDriverFlagDevicePropertiesXml;
  info.dwFamilyID = identity.familyId;
  if (!identity.familyName.IsEmpty()) CopyName(info.szFamilyName, identity.familyName);
}

}  // namespace sim

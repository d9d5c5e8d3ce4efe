#include "drivers/dbsim/sim_common/driver_identity.h"

#include "drivers/vallib_3/driver_info_name.h"

namespace nx::dbsim {
namespace {

constexpr DWORD kMaxChannels = 100;
constexpr WORD kChannelWizardPages = 1;

}  // namespace

void FillSimDriverInfo(_tagDRIVERINFO& info, const SimDriverIdentity& identity) {
  SetDriverInfoName(info.szName, identity.name);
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
  if (!identity.familyName.IsEmpty()) SetDriverInfoName(info.szFamilyName, identity.familyName);
}

}  // namespace nx::dbsim

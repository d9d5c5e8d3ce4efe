#include "drivers/weather_host_tools/common/single_model.h"

#include "common/contract/model_info.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "platform/text/compare.h"

namespace nx::host_tools {
namespace {

constexpr WORD kDeviceWizardPages = 2;

CString Text(UINT textId) {
  CString text;
  text.LoadString(textId);
  return text;
}

}  // namespace

void FillDriverInfo(_tagDRIVERINFO& info, const DriverIdentity& identity) {
  SetDriverInfoName(info.szName, Text(identity.nameText));
  if (identity.familyNameText != 0) SetDriverInfoName(info.szFamilyName, Text(identity.familyNameText));
  info.dwInterfaceType = identity.interfaceType;
  info.dwMaxChannels = 100;
  info.dwNumModels = 1;
  info.dwDriverID = identity.driverId;
  info.dwChannelPageIDs[2] = identity.firstWizardPage;
  info.dwChannelPageIDs[3] = identity.firstPage;
  info.wNumDeviceWizardPages = kDeviceWizardPages;
  info.dwDevicePageIDs[2] = identity.secondWizardPage;
  info.dwDevicePageIDs[3] = identity.secondPage;
  info.dwFlags = (info.dwFlags & ~identity.flagsCleared) | identity.flagsSet;
  info.dwFamilyID = identity.familyId;
}

int SingleModelIndex(const WCHAR* modelName) {
  return modelName != nullptr && nx::text::CompareNoCase(modelName, kModelName) == 0 ? 0 : -1;
}

void FillSingleModel(CModelInfo& info, int maxDevices, const WCHAR* defaultId, std::span<const ModelHint> hints,
                     bool hintFlag) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(maxDevices);
  info.SetDefStringID(defaultId);
  for (const ModelHint& hint : hints) info.AddHint(hint.text, hint.type, hintFlag);
}

}  // namespace nx::host_tools

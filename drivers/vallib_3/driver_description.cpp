#include "drivers/vallib_3/driver_description.h"

#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "platform/mfc/cstring.h"

namespace {

void SetName(WCHAR (&field)[kDriverNameUnits], UINT textId, const WCHAR* fixed) {
  if (fixed != nullptr) {
    SetDriverInfoName(field, fixed);
  } else if (textId != 0) {
    CString text;
    text.LoadString(textId);
    SetDriverInfoName(field, text);
  }
}

void ClearChannels() {
  if (kDriverDescription.channels != nullptr) kDriverDescription.channels->Clear();
}

}  // namespace

void FillDriverInfo(_tagDRIVERINFO& info, const DriverDescription& description) {
  SetName(info.szName, description.names.nameText, description.names.name);
  SetName(info.szFamilyName, description.names.familyText, description.names.family);
  info.dwInterfaceType = description.interfaceType;
  info.dwMaxChannels = description.maxChannels;
  info.dwNumModels = description.models.count;
  info.DefaultComParams = description.defaultComParams;
  info.dwDriverID = description.driverId;
  info.dwFamilyID = description.familyId;
  for (int i = 0; i < 4; ++i) {
    info.dwChannelPageIDs[i] = description.pages.channel[i];
    info.dwDevicePageIDs[i] = description.pages.device[i];
  }
  info.wNumDeviceWizardPages = description.pages.deviceWizardPages;
  info.wServerWord = description.pages.channelWizardPages;
  info.dwFlags = description.flags | (description.registryFlags != nullptr ? description.registryFlags() : 0);
  info.dwBlockBufferSize = description.blockBufferSize;
  info.DefaultAutoDBAction = description.autoDbAction;
}

int DescribedModelIndex(const WCHAR* name) {
  const DriverModels& models = kDriverDescription.models;
  return name != nullptr && models.index != nullptr ? models.index(name) : -1;
}

int DescribedModelInfo(int index, CModelInfo* info) {
  const DriverModels& models = kDriverDescription.models;
  if (info == nullptr || index < 0 || static_cast<DWORD>(index) >= models.count || models.fill == nullptr) return 0;
  return models.fill(index, *info) ? 1 : 0;
}

void StartDescribedDriver() {
  ClearChannels();
  drv_Start();
}

void StopDescribedDriver() {
  ClearChannels();
  drv_Stop();
}

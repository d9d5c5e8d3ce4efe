#include "drivers/vallib_3/driver_description.h"

#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/cstring_array.h"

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
  const DriverIdentity& identity = description.identity;
  SetName(info.szName, identity.name, identity.fixedName);
  SetName(info.szFamilyName, identity.family, identity.fixedFamily);
  info.dwInterfaceType = description.port.interfaceType;
  info.dwMaxChannels = description.port.maxChannels;
  info.dwNumModels = description.models.count;
  info.DefaultComParams = description.port.defaultComParams;
  info.dwDriverID = identity.driverId;
  info.dwFamilyID = identity.familyId;
  for (int i = 0; i < 4; ++i) {
    info.dwChannelPageIDs[i] = description.pages.channel[i];
    info.dwDevicePageIDs[i] = description.pages.device[i];
  }
  info.wNumDeviceWizardPages = description.pages.deviceWizardPages;
  info.wServerWord = description.pages.channelWizardPages;
  info.dwFlags = description.flags | (description.registryFlags != nullptr ? description.registryFlags() : 0);
  info.dwBlockBufferSize = description.port.blockBufferSize;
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

DeviceIdWords DescribedDeviceId() {
  DeviceIdWords words;
  if (kDriverDescription.deviceIdHint != 0) words.howToType.LoadString(kDriverDescription.deviceIdHint);
  return words;
}

void AddDescribedRuntimeFiles(CStringArray* files) {
  if (files == nullptr) return;
  for (const WCHAR* file : kDriverDescription.runtimeFiles) files->Add(CString(file));
}

void StartDescribedDriver() {
  ClearChannels();
  drv_Start();
}

void StopDescribedDriver() {
  ClearChannels();
  drv_Stop();
}

// The drv_ hooks both ROC drivers answer alike, defined in a driver's driver.cpp by
// NX_ROC_DRIVER_HOOKS(hooks, wizardPage, propertyPage): the address check and the tag's place
// over the driver's `hooks` (a const wiring::AddressHooks&), the ROC device and channel
// settings, the five device pages and the channel's "Driver Setup" page with the driver's
// template IDs.
#pragma once

#include "drivers/honeywell_roc/common/roc/pages/device_pages.h"
#include "drivers/honeywell_roc/common/roc/settings.h"
#include "drivers/honeywell_roc/common/wiring/address_hooks.h"
#include "drivers/vallib_3/driver_hooks.h"

#define NX_ROC_DRIVER_HOOKS(hooks, wizardPage, propertyPage)                                              \
  int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {                 \
    return ::nx::roc::wiring::IsAddressValid(hooks, device, address, dataType, access);                   \
  }                                                                                                       \
  int drv_ParseTagAddress(CScanTag* record) { return ::nx::roc::wiring::ParseTagAddress(hooks, record); } \
  CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp*) {                              \
    return new ::nx::roc::CRocDeviceSettings(device, ::nx::roc::PasswordKeyPath());                       \
  }                                                                                                       \
  CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp*) {                            \
    return new ::nx::roc::CRocChannelSettings(channel);                                                   \
  }                                                                                                       \
  void drv_AssignChannelPropSheet(CDriverPageEntry* entry) {                                              \
    ::nx::roc::pages::AssignChannelPage(entry, wizardPage, propertyPage);                                 \
  }                                                                                                       \
  int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return ::nx::roc::pages::AssignDevicePage(entry) ? 1 : 0; }

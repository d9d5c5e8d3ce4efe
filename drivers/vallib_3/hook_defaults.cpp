// The framework's answers for the hooks a driver does not define; weak, so that a driver's
// own definition wins.
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"

// Without a hook of the driver's own, every device ID is accepted.
__attribute__((weak)) int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString&, CString*) { return 1; }
__attribute__((weak)) DeviceIdWords drv_DescribeDeviceId(const WCHAR*, const WCHAR*) { return DescribedDeviceId(); }
// The opposite choice from device IDs: a driver that does not define this hook has every address
// refused with a syntax error, so a driver with tags has to define it.
__attribute__((weak)) int drv_IsAddressValid(CDevice*, CString&, int&, int&) { return kAddressSyntaxError; }
__attribute__((weak)) CCustomProp* drv_CreateChannelCustomProp(CTableObj*, CCustomProp*) { return nullptr; }
__attribute__((weak)) CCustomProp* drv_CreateDeviceCustomProp(CTableObj*, CCustomProp*) { return nullptr; }
__attribute__((weak)) void drv_AssignChannelPropSheet(CDriverPageEntry*) {}
__attribute__((weak)) int drv_AssignDevicePropSheet(CDriverPageEntry*) { return 0; }
__attribute__((weak)) void drv_Start() {}
__attribute__((weak)) void drv_Stop() {}
// Like the address check, this accepts nothing by default: the result is 0 and the record is left
// untouched.
__attribute__((weak)) int drv_ParseTagAddress(CScanTag*) { return 0; }
__attribute__((weak)) void drv_OnDeviceEnableStateChanged(int, CDevice*, bool) {}

// The driver description and hooks the framework's services refer to, for test programs that
// use the services without being a driver: none of them is used.
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"

constexpr DriverDescription kDriverDescription{};

int drv_CreateChannel(CChannelContext*, CChannel*) { return -1; }
void drv_DeleteChannel(int) {}
void drv_Tick(int, DWORD) {}
void drv_ReceiveByte(int, BYTE, DWORD) {}
void drv_DecodeTagValue(int, CScanTag*) {}
void drv_AutoGenerateTagDatabase(int, CDevice*) {}

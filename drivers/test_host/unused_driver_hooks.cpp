// The driver hooks the framework's services refer to, for test programs that use the services
// without being a driver: none of them is called.
#include "drivers/vallib_3/driver_hooks.h"

int drv_GetDriverInfo(_tagDRIVERINFO*) { return 0; }
int drv_CreateChannel(CChannelContext*, CChannel*) { return -1; }
void drv_DeleteChannel(int) {}
void drv_Tick(int, DWORD) {}
void drv_ReceiveByte(int, BYTE, DWORD) {}
int drv_ParseTagAddress(CScanTag*) { return 0; }
void drv_DecodeTagValue(int, CScanTag*) {}
void drv_AutoGenerateTagDatabase(int, CDevice*) {}

// The module test links the framework without a driver. The framework's channel and module
// objects call the driver's hooks, so the program gives it a driver that has no channels:
// without it the program links only while no linker takes those objects in.
#include "drivers/vallib_3/driver_hooks.h"

int drv_GetDriverInfo(_tagDRIVERINFO* /*info*/) { return 0; }
int drv_CreateChannel(CChannelContext* /*context*/, CChannel* /*channel*/) { return -1; }
void drv_DeleteChannel(int /*slot*/) {}
void drv_Tick(int /*slot*/, DWORD /*elapsedMs*/) {}
void drv_ReceiveByte(int /*slot*/, BYTE /*byte*/, DWORD /*pending*/) {}
int drv_ParseTagAddress(CScanTag* /*record*/) { return 0; }
void drv_DecodeTagValue(int /*slot*/, CScanTag* /*record*/) {}
void drv_AutoGenerateTagDatabase(int /*slot*/, CDevice* /*device*/) {}

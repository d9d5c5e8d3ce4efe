// The defaults of the optional scan hooks; weak, so that a driver's own definition wins.
#include "drivers/vallib_3/scan/scan_hooks.h"

__attribute__((weak)) bool drv_OnBlockCreated(CScanTag*) { return true; }
__attribute__((weak)) void drv_OnBlockRelease(CScanTag*) {}
__attribute__((weak)) void drv_ReleaseTag(CScanTag*) {}

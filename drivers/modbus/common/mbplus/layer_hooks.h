// The driver hooks every driver on the layer answers alike, defined once here on the driver's
// layer and parts: drv_CreateChannel, drv_DeleteChannel and drv_Tick go to the layer's channel
// table, drv_ReceiveByte takes nothing (the adapters' libraries hand over whole replies),
// drv_ReleaseTag counts a released global data tag off, drv_CreateChannelCustomProp makes the
// layer's channel settings and drv_Stop stops the layer; drv_CreateDeviceCustomProp and the
// property sheet hooks answer with the driver's parts. A driver module links this library and
// defines DriverLayer and TheDriverParts; its drv_Start ends with MarkDriverStarted.
#pragma once

class CCustomProp;
class CDriverPageEntry;
class CTableObj;

namespace nx::mbplus {

class CMbpLayer;

// The driver's layer (each driver defines it).
CMbpLayer& DriverLayer();

// The driver's own parts the layer's hooks answer with (each driver defines them).
struct DriverParts {
  CCustomProp* (*newDeviceSettings)(CTableObj* device, CCustomProp* source);  // a copy of `source`
  void (*assignChannelPage)(CDriverPageEntry* entry);
  int (*assignDevicePage)(CDriverPageEntry* entry);
};
const DriverParts& TheDriverParts();

// Whether the driver is started: from the end of its drv_Start to drv_Stop. Tags are parsed
// only then.
bool DriverStarted();
void MarkDriverStarted();

}  // namespace nx::mbplus

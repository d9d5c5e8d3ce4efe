// The 505 serial driver: its hooks, information block and slot table. Wiring only: the address
// check, models, settings and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/ti505/cpser/addresses.h"
#include "drivers/ti505/cpser/device_prop.h"
#include "drivers/ti505/cpser/engine.h"
#include "drivers/ti505/cpser/models.h"
#include "drivers/ti505/cpser/pages/addressing_page.h"
#include "drivers/ti505/cpser/pages/page_ids.h"
#include "drivers/ti505/cpser/strings.h"
#include "drivers/ti505/cpser/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::ti505;

CDriverChannelTable<C505SerialChannel> g_channels;
// Read once at each start: discrete points are written with their state alone.
bool g_useTheForce = false;

// Modem lines, device settings (in XML too), timing, the encapsulation port and the
// framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagTiming |
                               kDriverFlagEncapsulation | kDriverFlagDevicePropertiesXml | kDriverFlagAutoDemotion;
static_assert(kDriverFlags == 0xC2109);

int ModelOfDevice(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? SerialModelIndex(device->GetModel()) : -1;
}

BitOptions BitsOfDevice(CDevice* device) { return BitOptionsOf(device != nullptr ? device->GetCustomProp() : nullptr); }

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Simatic 505", u"Simatic 505 Serial Driver", u"cpser"),
    .identity = {.name = strings::kDriverName, .driverId = 3226, .familyId = 19},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 9600,
                                  .nDataBits = 7,
                                  .cParity = 'O',
                                  .nStopBits = 1,
                                  .dwUseModem = 0,
                                  .dwFlowControl = kFlowRtsAlways,
                                  .dwReportErrors = 1},
             .blockBufferSize = kBlockBufferBytes},
    .pages = {.channel = {0, 0, pages::kAddressingWizard, pages::kAddressingProperty},
              .deviceWizardPages = 1,
              .device = {0, 0, pages::kAddressingWizard, pages::kAddressingProperty}},
    .flags = kDriverFlags,
    .models = {.count = kSerialModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? SerialModelIndex(name) : -1; },
               .fill = FillSerialModelInfo},
    .channels = &g_channels};

void drv_Start() { g_useTheForce = FwReadRegistryDword(u"UseTheForce", 0) != 0; }

int drv_CreateChannel(CChannelContext* context, CChannel* channel) {
  return g_channels.Create(context, channel, g_useTheForce);
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  _tag505SERADDRESS parsed;
  const int code = Check505SerialAddress(ViewOf(address), dataType, access, BitsOfDevice(device), parsed);
  if (code == kAddressValid) address = CString(SerialNormalForm(parsed).c_str());
  return code;
}

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  int dataType = record->dataType;
  int access = record->access;
  const CString address(record->tag->GetAddress());
  _tag505SERADDRESS parsed;
  if (Check505SerialAddress(ViewOf(address), dataType, access, BitsOfDevice(device), parsed) != kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  record->dataType = static_cast<DATATYPE>(dataType);
  PlaceTag(*record, parsed, FramingOf(ModelOfDevice(device)), device->GetDriverNum());
  return 1;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<C505SerialDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

void drv_DeleteChannel(int slot) { g_channels.Delete(slot); }
void drv_Tick(int slot, DWORD elapsedMs) { g_channels.Tick(slot, elapsedMs); }
void drv_ReceiveByte(int slot, BYTE byte, DWORD pending) { g_channels.ReceiveByte(slot, byte, pending); }
void drv_DecodeTagValue(int slot, CScanTag* record) { g_channels.DecodeTagValue(slot, record); }
// The driver generates no tags.
void drv_AutoGenerateTagDatabase(int, CDevice*) {}

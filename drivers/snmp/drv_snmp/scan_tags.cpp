/*
 * Turns a tag's address into the driver's CSnmpTagInfo and manages that record's lifetime.
 * AttachTag parses the address, fills the info from the parse result and the device settings, and
 * registers it last, so that the registry can place the tag in a scan block. AttachBlock gives a
 * block record its own copy, which ReleaseBlock deletes; ReleaseTag unregisters a tag's info
 * before deleting it.
 */
#include "drivers/snmp/drv_snmp/scan_tags.h"

#include <algorithm>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/snmp/drv_snmp/addresses.h"
#include "drivers/snmp/drv_snmp/registry.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "drivers/snmp/drv_snmp/strings.h"
#include "drivers/snmp/drv_snmp/tag_info.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::snmp {
namespace {

CString DeviceName(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

}  // namespace

AddressDevice AddressDeviceOf(CDevice* device) {
  AddressDevice of;
  // Without a device the parser gets the default model and port count.
  if (device == nullptr) return of;
  if (const WCHAR* model = device->GetModel()) of.modelName = model;
  of.analystPorts = SettingsOf(device).networkAnalystNumPorts;
  return of;
}

bool AttachTag(CScanTag& record) {
  const SnmpDeviceSettings settings = SettingsOf(record.device);
  // The parser works on the scalar type; the array part is added back when the type is stored in
  // the record below.
  int dataType = ScalarType(static_cast<int>(record.dataType));
  int access = record.access;
  const WCHAR* address = record.tag != nullptr ? record.tag->GetAddress() : u"";
  CSnmpParsedAddress parsed;
  if (ParseSnmpAddress(AddressDeviceOf(record.device), address, dataType, access, parsed) != kAddressValid) {
    FwLogMessage(nx::framework_strings::kAddressNotValid, address, static_cast<const WCHAR*>(DeviceName(record)));
    return false;
  }
  // Read on its own until the registry places it in its object's block.
  record.blockKey1 = 0;
  record.blockKey2 = 0;

  auto* info = new CSnmpTagInfo;
  // From here the record owns the info, which ReleaseTag deletes.
  SetTagFields(record, SnmpTagFields{info});
  if (parsed.trapFlag != 0) {
    info->kind = TagKind::Trap;
    info->trapVersion = static_cast<std::uint32_t>(parsed.trapVersion);
    info->genericTrap = parsed.trapGeneric;
    info->specificTrap = parsed.trapSpecific;
    info->port = static_cast<std::uint32_t>(parsed.trapPort);
    info->trapSuffixMarker = parsed.trapSuffixMarker != 0;
  } else if (parsed.eventFlag != 0) {
    info->kind = TagKind::Event;
    info->eventNumber = parsed.eventNumber;
    info->eventField = parsed.eventField;
    info->countTag = parsed.countFlag != 0;
  } else if (parsed.internalTagId != 0) {
    info->kind = TagKind::Internal;
    info->internalTagId = static_cast<std::uint32_t>(parsed.internalTagId);
  }
  // Tested apart from the chain above, so an analyst address replaces whatever kind was set there.
  if (parsed.analystObject != 0) {
    if (settings.networkAnalystEnabled == 0) {
      FwLogMessage(strings::kAnalystNotEnabled, static_cast<const WCHAR*>(DeviceName(record)));
      return false;
    }
    info->kind = TagKind::Analyst;
    info->port = static_cast<std::uint32_t>(parsed.analystPort);
    info->analystItem = static_cast<std::uint32_t>(parsed.analystObject);
    info->averagePoints = static_cast<std::uint32_t>(settings.networkAnalystNumberPointsMovingAverage);
    info->statusLimit0 = static_cast<std::uint32_t>(settings.portStatusLimit0);
    info->statusLimit1 = static_cast<std::uint32_t>(settings.portStatusLimit1);
  }
  record.flags.blockable = false;
  std::copy(parsed.oid.begin(), parsed.oid.end(), info->oid.begin());
  info->oidLength = static_cast<std::uint32_t>(parsed.oidLength);
  info->mibNodeType = static_cast<std::uint32_t>(parsed.mibNodeType);
  // An array index turns the tag into an instance tag, except for a trap, which keeps its kind and
  // only records the number.
  if (parsed.arrayFlag != 0 && parsed.trapFlag == 0) {
    info->kind = TagKind::Instance;
    info->instanceNumber = static_cast<std::uint32_t>(parsed.arrayCount);
  } else if (parsed.trapFlag != 0) {
    info->instanceNumber = static_cast<std::uint32_t>(parsed.arrayCount);
  }
  if (parsed.derivedValue != kDerivedNone) {
    info->suffixKind = static_cast<std::uint32_t>(parsed.derivedValue);
    // A suffix without a point count leaves averagePoints as it was.
    if (parsed.movingAveragePoints != 0) info->averagePoints = static_cast<std::uint32_t>(parsed.movingAveragePoints);
  }
  // A negative floor would become a huge unsigned rate, hence the limit at 0. With a floor of 500,
  // a rate of 100 is raised to 500 and one of 2000 stays, unless the lock forces every tag to 500.
  const DWORD floor = static_cast<DWORD>(std::max(settings.scanRateFloor, 0));
  if (settings.scanRateFloorLock != 0) {
    record.scanRate = floor;
  } else if (record.scanRate < floor) {
    record.scanRate = floor;
  }
  record.dataType =
      static_cast<DATATYPE>(record.dataType >= DATATYPE_STRING_ARRAY ? dataType + DATATYPE_STRING_ARRAY : dataType);
  record.access = access;
  // Set before registering, because the registry supplies a size of its own only where the record
  // has none.
  if (dataType == DATATYPE_STRING) record.dataSize = 4;
  // Must come last: the registry chooses the object and its history depth from the kind, OID,
  // instance number, suffix and average points filled in above.
  Registry().RegisterTag(record, *info);
  return true;
}

bool AttachBlock(CScanTag& block) {
  SnmpTagFields& fields = TagFields<SnmpTagFields>(block);
  if (fields.info == nullptr) return false;
  // The block starts with its member's pointer. Copying the info lets block and member each delete
  // their own; the copy is not counted in the registry, so ReleaseBlock does not unregister it.
  fields.info = new CSnmpTagInfo(*fields.info);
  return true;
}

void ReleaseBlock(CScanTag& block) {
  SnmpTagFields& fields = TagFields<SnmpTagFields>(block);
  delete fields.info;
  fields.info = nullptr;
}

void ReleaseTag(CScanTag& record) {
  // Block records are left to ReleaseBlock; unregistering one here would lower a tag count that it
  // never raised.
  if (record.flags.blockRecord) return;
  SnmpTagFields& fields = TagFields<SnmpTagFields>(record);
  if (fields.info != nullptr) Registry().UnregisterTag(*fields.info);
  delete fields.info;
  fields.info = nullptr;
}

}  // namespace nx::snmp

#include "drivers/dbsim/odbc_common/driver_setup.h"

#include <memory>
#include <string>

#include "common/contract/tag.h"
#include "drivers/dbsim/odbc_common/access_manager.h"
#include "drivers/dbsim/odbc_common/access_tag.h"
#include "drivers/dbsim/odbc_common/addresses.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/models.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"

namespace nx::odbc_common {

CCustomProp* NewChannelProp(CTableObj* channel, CCustomProp* source, const WCHAR* keyFileName) {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  auto prop = std::make_unique<COdbcChannelProp>(
      channel, module.empty() ? std::u16string() : nx::paths::Join(nx::paths::Folder(module), keyFileName));
  if (source != nullptr) prop->Copy(*source);
  return prop.release();
}

bool AttachTag(CScanTag& record, const AddressCheck& check, CAccessManager& manager) {
  CString address = record.tag->GetAddress();
  int type = record.dataType >= DATATYPE_STRING_ARRAY ? record.dataType - 20 : record.dataType;
  int access = record.access;
  if (check(record.device, address, type, access) != kAddressValid) {
    CString device;
    record.GetDeviceName(device);
    FwLogMessage(framework_strings::kAddressNotValid, record.tag->GetAddress(), static_cast<const WCHAR*>(device));
    return false;
  }
  SetTagFields(record, OdbcTagFields{nullptr, 0, -1, IsInternalTagAddress(record.tag->GetAddress())});
  TagFields<OdbcTagFields>(record).accessTag = manager.AddTag(&record);
  return true;
}

void DetachTag(CScanTag& record, CAccessManager& manager) {
  if (TagFields<OdbcTagFields>(record).accessTag == nullptr) return;
  manager.RemoveTag(&record);
  TagFields<OdbcTagFields>(record).accessTag = nullptr;
}

}  // namespace nx::odbc_common

#include "drivers/dbsim/odbc_common/driver_setup.h"

#include <string>

#include "common/contract/tag.h"
#include "drivers/dbsim/odbc_common/access_manager.h"
#include "drivers/dbsim/odbc_common/access_tag.h"
#include "drivers/dbsim/odbc_common/addresses.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/models.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"

namespace nx::odbc_common {

CCustomProp* NewChannelProp(CTableObj* channel, CCustomProp* source, const WCHAR* keyFileName) {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  return NewCopiedProp<COdbcChannelProp>(
      source, channel, module.empty() ? std::u16string() : nx::paths::Join(nx::paths::Folder(module), keyFileName));
}

bool AttachTag(CScanTag& record, const AddressCheck& check, CAccessManager& manager) {
  CString address = record.tag->GetAddress();
  int type = ScalarType(static_cast<int>(record.dataType));
  int access = record.access;
  if (check(record.device, address, type, access) != kAddressValid) {
    LogTagAddressNotValid(record, record.tag->GetAddress());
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

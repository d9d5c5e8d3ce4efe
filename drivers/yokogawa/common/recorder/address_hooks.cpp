#include "drivers/yokogawa/common/recorder/address_hooks.h"

#include "drivers/vallib_3/tag_address_hooks.h"
#include "drivers/yokogawa/common/recorder/addresses.h"
#include "drivers/yokogawa/common/recorder/tag_fields.h"

namespace nx::yokogawa::recorder {

int ModelOf(std::span<const RecorderModel> models, CDevice* device) {
  if (device == nullptr) return -1;
  return FindModel(models, device->GetModel()).value_or(-1);
}

int CheckAddressText(const AddressDialect& dialect, CDevice* device, CString& address, int& dataType, int& access) {
  if (dialect.grammar != nullptr) return dialect.grammar->checkText(device, address, dataType, access);
  const int model = ModelOf(dialect.models, device);
  return CheckTypedAddress<RecorderAddress>(
      address, dataType, access,
      [&](std::u16string_view text, int& type, int& rights, RecorderAddress& parsed) {
        return CheckRecorderAddress(*dialect.tables, dialect.models, model, text, type, rights, parsed);
      },
      [&](const RecorderAddress& parsed) { return CanonicalText(*dialect.tables, parsed); });
}

int ParseRecorderTag(const AddressDialect& dialect, CScanTag* record) {
  if (record == nullptr) return 0;
  if (dialect.grammar != nullptr) return dialect.grammar->parseTag(record);
  const int model = ModelOf(dialect.models, record->device);
  return ParseStoredAddress<RecorderAddress>(
      *record,
      [&](std::u16string_view text, int& type, int& rights, RecorderAddress& parsed) {
        return CheckRecorderAddress(*dialect.tables, dialect.models, model, text, type, rights, parsed);
      },
      [&](CScanTag& tag, const RecorderAddress& parsed, int deviceNumber) {
        PlaceRecorderTag(tag, *dialect.tables, parsed, deviceNumber);
      });
}

}  // namespace nx::yokogawa::recorder

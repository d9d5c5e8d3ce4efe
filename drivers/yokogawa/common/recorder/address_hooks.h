// The address hooks of a recorder driver over its models and tables: drv_IsAddressValid (the
// canonical text written back) and drv_ParseTagAddress (the tag placed; an address that no
// longer checks, after a model change say, is logged as not valid and the tag refused).
#pragma once

#include <span>
#include <string_view>

#include "drivers/yokogawa/common/recorder/address_tables.h"
#include "drivers/yokogawa/common/recorder/models.h"
#include "drivers/yokogawa/common/recorder/recorder_family.h"
#include "platform/mfc/cstring.h"

class CDevice;
class CScanTag;

namespace nx::yokogawa::recorder {

struct AddressDialect {
  std::span<const RecorderModel> models;
  const AddressTables* tables = nullptr;
  // The model names the system configuration reports, in the order of their codes.
  std::span<const std::string_view> modelCodes = {};
  RecorderFamily family = RecorderFamily::Dx;
};

// The device's model index, -1 without a device or for a model the driver does not have.
int ModelOf(std::span<const RecorderModel> models, CDevice* device);

int CheckAddressText(const AddressDialect& dialect, CDevice* device, CString& address, int& dataType, int& access);
int ParseRecorderTag(const AddressDialect& dialect, CScanTag* record);

}  // namespace nx::yokogawa::recorder

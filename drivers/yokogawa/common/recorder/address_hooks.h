// The address hooks of a recorder driver over its models and tables: drv_IsAddressValid (the
// canonical text written back) and drv_ParseTagAddress (the tag placed; an address that no
// longer checks, after a model change say, is logged as not valid and the tag refused), or the
// driver's own grammar where its dialect has one.
#pragma once

#include <span>
#include <string_view>

#include "drivers/yokogawa/common/recorder/address_hints.h"
#include "drivers/yokogawa/common/recorder/address_tables.h"
#include "drivers/yokogawa/common/recorder/models.h"
#include "drivers/yokogawa/common/recorder/recorder_family.h"
#include "platform/mfc/cstring.h"

class CDevice;
class CScanTag;

namespace nx::yokogawa::recorder {

// The address hooks of a driver whose addresses take forms of their own beyond the tables'
// (the CX's loops and digital points): its check with the canonical text written back, its
// placing of a stored address and its hints.
struct AddressGrammar {
  int (*checkText)(CDevice* device, CString& address, int& dataType, int& access) = nullptr;
  int (*parseTag)(CScanTag* record) = nullptr;
  ModelHints hints = nullptr;
};

struct AddressDialect {
  std::span<const RecorderModel> models;
  const AddressTables* tables = nullptr;
  // The model names the system configuration reports, in the order of their codes.
  std::span<const std::string_view> modelCodes = {};
  RecorderFamily family = RecorderFamily::Dx;
  const AddressGrammar* grammar = nullptr;  // none: the tables' forms
  // The device's inter-request delay spaces its requests (0 to 30,000 ms, none by default).
  bool interRequestDelay = false;
};

// The device's model index, -1 without a device or for a model the driver does not have.
int ModelOf(std::span<const RecorderModel> models, CDevice* device);

int CheckAddressText(const AddressDialect& dialect, CDevice* device, CString& address, int& dataType, int& access);
int ParseRecorderTag(const AddressDialect& dialect, CScanTag* record);

}  // namespace nx::yokogawa::recorder

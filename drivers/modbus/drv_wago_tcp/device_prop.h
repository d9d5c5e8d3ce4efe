// The settings object the server keeps with each WAGO device: its settings and slot list,
// stored with the project in binary and described as text from a field table on the kit's
// settings schema, and the flag that asks for the device's tags to be generated from its slot
// list.
#pragma once

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/modbus/drv_wago_tcp/settings.h"

namespace nx::wago {

class CWagoDeviceProp final : public kit::SchemaProp<WagoSettings> {
 public:
  static constexpr WORD kVersion = 2;

  // The defaults; with `source`, a copy of its settings.
  CWagoDeviceProp(CTableObj* owner, const CWagoDeviceProp* source);

  // Raises the int -1 on a short or unusable record (more than 64 modules, a slot or module
  // that does not exist, modules in a record older than version 2). While the device is in
  // use only its port follows the record; otherwise a record with modules asks for tag
  // generation.
  int Load(CFile* file) override;
  using SchemaProp::Load;

  // Stores the settings (block sizes clamped); while the device is in use only the port, and
  // false tells that the rest was refused. A changed slot list asks for tag generation.
  bool Set(const WagoSettings& settings);
  // Whether tag generation was asked for; the ask is cleared.
  bool TakeGenerateRequest();

 private:
  void AppendSummaryPart(CString& text, const WagoSettings& settings) override;

  bool m_generateTags = false;  // under the object's lock
};

}  // namespace nx::wago

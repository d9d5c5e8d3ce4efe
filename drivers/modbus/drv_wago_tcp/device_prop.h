// The settings object the server keeps with each WAGO device: its settings and slot list,
// stored with the project in binary, described as text, and the flag that asks for the
// device's tags to be generated from its slot list.
#pragma once

#include "common/contract/custom_prop.h"
#include "drivers/modbus/drv_wago_tcp/settings.h"

namespace nx::wago {

class CWagoDeviceProp final : public CCustomProp {
 public:
  static constexpr WORD kVersion = 2;

  // The defaults; with `source`, a copy of its settings.
  CWagoDeviceProp(CTableObj* owner, const CWagoDeviceProp* source);

  void Copy(const CCustomProp& other) override;
  void GetSettingsText(CString& text) override;
  // Raises the int -1 on a short or unusable record (more than 64 modules, a slot or module
  // that does not exist, modules in a record older than version 2).
  int Load(CFile* file) override;
  int Save(CFile* file) override;

  WagoSettings Get();
  // Stores the settings (block sizes clamped); a changed slot list asks for tag generation.
  void Set(const WagoSettings& settings);
  // Whether tag generation was asked for; the ask is cleared.
  bool TakeGenerateRequest();

 private:
  bool InUse() const;

  WagoSettings m_settings;
  bool m_generateTags = false;
};

}  // namespace nx::wago

// The settings the server keeps with each device of the GE serial drivers: the variable import
// file, whether generated tags get the file's descriptions, and the file's kind. The record is
// named "GE_Device_Prop"; a record of another name is passed over and leaves the settings.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::ge {

struct GeSerialDeviceSettings {
  CString variableImportFile = u"*.snf";
  bool displayDescriptions = true;
  std::int32_t variableImportFileType = 0;  // 0 SNF, 1 TXT, 2 CSV
};

// The driver's own string IDs of the two summary lines (file name, descriptions).
struct GeSerialSummaryTexts {
  UINT importFile = 0;
  UINT descriptions = 0;
};

class CGeSerialDeviceProp final : public kit::SchemaProp<GeSerialDeviceSettings> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, a copy of its settings.
  CGeSerialDeviceProp(CTableObj* owner, CGeSerialDeviceProp* source, GeSerialSummaryTexts texts);

  CString GetVariableImportFile() { return Get().variableImportFile; }
  void SetVariableImportFile(const CString& file) { ChangeMember(&GeSerialDeviceSettings::variableImportFile, file); }
  bool GetDisplayDescriptions() { return Get().displayDescriptions; }
  void SetDisplayDescriptions(bool on) { ChangeMember(&GeSerialDeviceSettings::displayDescriptions, on); }
  int GetVariableImportFileType() { return Get().variableImportFileType; }
  // The kind follows the file, whose change marks the device modified; this alone does not.
  void SetVariableImportFileType(int type);

 private:
  void AppendSummaryPart(CString& text, const GeSerialDeviceSettings& settings) override;

  GeSerialSummaryTexts m_texts;
};

}  // namespace nx::ge

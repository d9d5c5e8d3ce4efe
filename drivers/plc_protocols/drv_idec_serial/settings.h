// The settings the server keeps with each Idec device: the tag information file the tag import
// reads and whether imported tags get the file's descriptions. They live in the binary project
// only, as the record "IDEC_Device_Prop" (its header, the file name, and a word whose bit 0 is
// the descriptions switch); a record of another name is passed over and leaves the defaults.
// An XML project keeps neither: its load leaves the defaults and its save writes nothing.
#pragma once

#include "drivers/kit/settings/schema_prop.h"

namespace nx::idec {

struct IdecDeviceSettings {
  CString tagFile = u"*.txt";
  bool displayDescriptions = true;
};

class CIdecDeviceProp final : public kit::SchemaProp<IdecDeviceSettings> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, a copy of its settings.
  CIdecDeviceProp(CTableObj* owner, CIdecDeviceProp* source);

  CString GetTagFile() { return Get().tagFile; }
  void SetTagFile(const CString& file) { ChangeMember(&IdecDeviceSettings::tagFile, file); }
  bool GetDisplayDescriptions() { return Get().displayDescriptions; }
  void SetDisplayDescriptions(bool on) { ChangeMember(&IdecDeviceSettings::displayDescriptions, on); }

  using SchemaProp::Load;
  using SchemaProp::Save;
  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
};

}  // namespace nx::idec

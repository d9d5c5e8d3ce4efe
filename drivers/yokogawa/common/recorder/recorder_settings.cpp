#include "drivers/yokogawa/common/recorder/recorder_settings.h"

#include <utility>

#include "drivers/kit/settings/password_sealing.h"
#include "drivers/kit/settings/xml_elements.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/services.h"
#include "drivers/yokogawa/common/recorder/password_xml.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"

namespace nx::yokogawa::recorder {

namespace settings_fields {

bool ReadPasswordPart(IXmlFile* xml, void* group, const WCHAR* prefix, const S& defaults, S& settings) {
  switch (group == nullptr ? PasswordRead::Absent : ReadPasswordXml(xml, group, prefix, settings.password)) {
    case PasswordRead::Absent:
      settings.password = defaults.password;
      return true;
    case PasswordRead::Read:
      return true;
    case PasswordRead::Bad:
      break;
  }
  return false;
}

bool WritePasswordPart(IXmlFile* xml, void* group, const WCHAR* prefix, const S& settings) {
  return WritePasswordXml(xml, group, prefix, settings.password);
}

}  // namespace settings_fields

void FixUpOlderRecord(RecorderSettings& settings, WORD version) {
  if (version >= 2) return;
  settings.dateTimeOrigin = kDeviceTime;
  settings.generateTagDbUsing = kNameTagname;
}

CRecorderSettings::CRecorderSettings(CTableObj* owner, const CRecorderSettings* source,
                                     const RecorderSettingsForm& form, std::unique_ptr<kit::SecretSealing> sealing)
    : SchemaProp(owner, *form.schema, form.rules, form.newRecord()), m_form(form), m_sealing(std::move(sealing)) {
  if (source != nullptr) Copy(*source);
}

void CRecorderSettings::Copy(const CCustomProp& other) {
  SchemaProp::Copy(other);
  if (const auto* source = dynamic_cast<const CRecorderSettings*>(&other); source != nullptr && source != this) {
    m_noMoreLogins = source->NoMoreLoginsMark();
  }
}

bool CRecorderSettings::SetNoMoreLoginsMark(bool set) { return m_noMoreLogins.exchange(set) != set; }

bool CRecorderSettings::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, RecorderSettings& settings) {
  void* group = kit::xml_elements::Child(xml, element, prefix, kCommunications);
  if (group == nullptr && m_form.userWithoutSettings != nullptr) settings.userName = m_form.userWithoutSettings;
  if (group != nullptr && m_form.userWithoutElement != nullptr &&
      kit::xml_elements::Child(xml, group, prefix, m_form.userElement) == nullptr) {
    settings.userName = m_form.userWithoutElement;
  }
  return true;
}

CString DefaultPassword() {
  constexpr const WCHAR* kValue = u"DefaultPassword";
  constexpr const WCHAR* kBuiltIn = u"0";
  CString password;
  FwReadRegistryString(kValue, kBuiltIn, password);
  return password;
}

CCustomProp* NewRecorderSettings(CTableObj* device, CCustomProp* source, const RecorderSettingsForm& form,
                                 const WCHAR* keyFile) {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  const std::u16string keyPath =
      module.empty() ? std::u16string() : nx::paths::Join(nx::paths::Folder(module), keyFile);
  return NewCustomProp<CRecorderSettings>(device, source, form, std::make_unique<kit::PasswordSealing>(keyPath));
}

}  // namespace nx::yokogawa::recorder

#include "drivers/bacnet/drv_bacnet_ip/tag_generator.h"

#include <set>
#include <string>

#include "drivers/bacnet/drv_bacnet_ip/property_table.h"
#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/vallib_3/services.h"

namespace nx::bacnet {
namespace {

constexpr DWORD kScanRateMs = 100;
constexpr std::uint32_t kPresentValue = 85;

CString Text(std::u16string_view text) { return CString(std::u16string(text).c_str()); }

// Full stops, double quotes and backslashes become underscores, a leading underscore a 0.
std::u16string CleanGroupName(std::u16string name) {
  for (char16_t& c : name) {
    if (c == u'.' || c == u'"' || c == u'\\') c = u'_';
  }
  if (!name.empty() && name.front() == u'_') name.front() = u'0';
  return name;
}

class ObjectTags {
 public:
  ObjectTags(const BacnetDeviceSettings& settings, const CString& deviceName, kit::TagBuilder& builder)
      : m_settings(settings), m_deviceName(deviceName), m_builder(builder) {}

  void Generate(const ImportObject& object) {
    const auto type = static_cast<std::int32_t>(object.id.type);
    const CString typeName = Text(ObjectTypeName(type));
    const CString group = GroupName(object, typeName);
    std::vector<ImportProperty> properties = object.properties;
    if (properties.empty()) {
      FwLogMessage(strings::kDefaultPropertyTags, static_cast<int>(object.id.type),
                   static_cast<int>(object.id.instance), static_cast<const WCHAR*>(m_deviceName));
      for (const PropertyInfo& info : ListedProperties(type)) properties.emplace_back(info.property);
    }
    for (const ImportProperty& property : properties) Add(object, typeName, group, property);
  }

 private:
  CString GroupName(const ImportObject& object, const CString& typeName) {
    CString generic;
    generic.Format(u"%s_%d", static_cast<const WCHAR*>(typeName), static_cast<int>(object.id.instance));
    const bool named =
        m_settings.importMethod == ImportMethod::CsvFile || (m_settings.generationOptions & kObjectNamesAsGroups) != 0;
    if (object.name.empty() || !named) return generic;
    const std::u16string cleaned = CleanGroupName(object.name);
    if (cleaned != object.name) {
      FwLogMessage(strings::kGroupNameCleaned, cleaned.c_str(), object.name.c_str());
    }
    if (!m_used.insert(cleaned).second) {
      FwLogMessage(strings::kDuplicateGroupName, cleaned.c_str());
      return generic;
    }
    return Text(cleaned);
  }

  void Add(const ImportObject& object, const CString& typeName, const CString& group, const ImportProperty& property) {
    const std::optional<PropertyInfo> info =
        FindPropertyInfo(static_cast<std::int32_t>(object.id.type), static_cast<std::int32_t>(property.property));
    if (!info || ((m_settings.generationOptions & kRequiredPropertiesOnly) != 0 && info->required == 0)) return;
    const CString propertyName = Text(PropertyName(static_cast<std::int32_t>(property.property)));
    const CString name = property.keyword.empty() ? propertyName : Text(property.keyword);
    DWORD access = 0;
    if ((info->flags & kNeverWritable) == 0) {
      if (m_settings.importMethod == ImportMethod::CsvFile) {
        access = property.access;
      } else if ((m_settings.generationOptions & kReadWriteWhereAllowed) != 0) {
        access = 1;
      } else {
        access = (info->flags & kDefaultReadWrite) != 0 ? 1 : 0;
      }
    }
    const auto instance = static_cast<int>(object.id.instance);
    const auto* type = static_cast<const WCHAR*>(typeName);
    CString address;
    if (info->kind == ValueKind::PriorityArray) {
      for (int priority = 1; priority <= 16; ++priority) {
        CString slotName;
        slotName.Format(u"%s%02d", static_cast<const WCHAR*>(name), priority);
        address.Format(u"%s.%d.%s[%d]", type, instance, static_cast<const WCHAR*>(propertyName), priority);
        m_builder.Add(group, slotName, address, CString(), info->defaultType, kScanRateMs, access);
      }
      const CString present = Text(PropertyName(kPresentValue));
      CString relinquishName;
      relinquishName.Format(u"%sRel", static_cast<const WCHAR*>(present));
      address.Format(u"%s.%d.%s RELINQUISH", type, instance, static_cast<const WCHAR*>(present));
      m_builder.Add(group, relinquishName, address, CString(), DATATYPE_BOOLEAN, kScanRateMs, 1);
      return;
    }
    address.Format(u"%s.%d.%s", type, instance, static_cast<const WCHAR*>(propertyName));
    m_builder.Add(group, name, address, CString(), info->defaultType, kScanRateMs, access);
  }

  const BacnetDeviceSettings& m_settings;
  const CString& m_deviceName;
  kit::TagBuilder& m_builder;
  std::set<std::u16string> m_used;
};

}  // namespace

void GenerateTags(const ObjectList& objects, const BacnetDeviceSettings& settings, const CString& deviceName,
                  kit::TagBuilder& builder) {
  ObjectTags tags(settings, deviceName, builder);
  for (const ImportObject& object : objects) {
    if (Wanted(object.id, settings.importObjectTypes)) tags.Generate(object);
  }
}

}  // namespace nx::bacnet

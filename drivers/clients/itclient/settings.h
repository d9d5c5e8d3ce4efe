// The settings the server keeps with each device of the driver: how its tags are imported
// (from an InTouch project through the tag browser, or from a CSV export, with the options of
// descriptions, system tags and naming) and how values are updated (the driver polls, InTouch
// notifies, or a combination by scan rate). A field table on the kit's settings schema stores
// them in the binary project record; the XML record carries none of them. Each device's
// settings own its connection to InTouch, which a copy shares with its source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "drivers/kit/settings/schema_prop.h"

class CDevice;

namespace nx::itclient {

class CPointAccessConnection;

enum ImportMethod : std::uint32_t { kImportProject = 0, kImportCsv = 1 };
enum TagNaming : std::uint32_t { kNamingLegacy = 0, kNamingEnhanced = 1 };
enum UpdateMode : std::uint32_t { kUpdatePoll = 0, kUpdateNotify = 1, kUpdateCombination = 2 };

inline constexpr std::uint32_t kOptionDescriptions = 0x1;
inline constexpr std::uint32_t kOptionSystemTagsMask = 0x6;
inline constexpr int kOptionSystemTagsShift = 1;
inline constexpr std::uint32_t kMaxActiveTimeLimit = 3600000;
inline constexpr const WCHAR* kTagNamingValue = u"Tag Naming";

struct DeviceSettings {
  std::uint32_t importMethod = kImportProject;
  std::u16string projectFolder;
  std::u16string csvFile = u"*.csv";
  std::uint32_t importOptions = 3;
  std::uint32_t tagNaming = kNamingEnhanced;
  std::uint32_t updateMode = kUpdatePoll;
  std::uint32_t maxActiveTime = 60000;
  std::uint32_t deleteInactive = 1;

  bool IncludeDescriptions() const { return (importOptions & kOptionDescriptions) != 0; }
  std::uint32_t SystemTags() const { return (importOptions & kOptionSystemTagsMask) >> kOptionSystemTagsShift; }
};

class CInTouchDeviceSettings final : public kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 2;

  // The defaults (the naming from the registry value "Tag Naming", Enhanced when absent) with
  // a connection of its own; with `source`, a copy of its version and settings that shares the
  // source's connection.
  CInTouchDeviceSettings(CTableObj* owner, CInTouchDeviceSettings* source);
  ~CInTouchDeviceSettings() override;

  std::uint32_t GetImportMethod() { return Get().importMethod; }
  void SetImportMethod(std::uint32_t method);
  std::u16string GetProjectFolder() { return Get().projectFolder; }
  void SetProjectFolder(const std::u16string& folder);
  std::u16string GetCsvFile() { return Get().csvFile; }
  void SetCsvFile(const std::u16string& file);
  bool GetIncludeDescriptions() { return Get().IncludeDescriptions(); }
  void SetIncludeDescriptions(bool include);
  std::uint32_t GetSystemTags() { return Get().SystemTags(); }
  void SetSystemTags(std::uint32_t value);
  std::uint32_t GetTagNaming() { return Get().tagNaming; }
  // Also writes the registry value "Tag Naming" when the naming changes.
  void SetTagNaming(std::uint32_t naming);
  std::uint32_t GetUpdateMode() { return Get().updateMode; }
  void SetUpdateMode(std::uint32_t mode);
  std::uint32_t GetMaxActiveTime() { return Get().maxActiveTime; }
  void SetMaxActiveTime(std::uint32_t ms);
  bool GetDeleteInactive() { return Get().deleteInactive != 0; }
  void SetDeleteInactive(bool remove);

  // The summary of the settings, appended to `text`.
  void Describe(CString& text);

  const std::shared_ptr<CPointAccessConnection>& GetConnection() const { return m_connection; }

 private:
  void AppendSummaryPart(CString& text, const DeviceSettings& settings) override;
  void FixUpRecord(DeviceSettings& settings, WORD version) override;

  const std::shared_ptr<CPointAccessConnection> m_connection;
};

// The settings of a device of this driver, or null.
CInTouchDeviceSettings* SettingsOf(CDevice* device);

}  // namespace nx::itclient

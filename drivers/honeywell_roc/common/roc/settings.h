// The settings the server keeps with a ROC device, for both ROC drivers: the tag import's files
// and switches, the ROC addresses of host and device (and the store-and-forward units, shown in
// the summary only), the operator's log-in, and the clock's synchronisation.
//
// The password is kept sealed (kit::PasswordSealing): in the record from version 3 and in the
// XML element "OperatorPasswordSealed". Older records hold it as a word, masked in version 2
// and plain before; older XML as the masked "OperatorPasswordE" or a plain "OperatorPassword".
// Both still load; a project saved again holds only the sealed form. A new device takes its
// operator ID and password from the driver's registry values "DefaultOperatorID" and
// "DefaultOperatorPassword" ("LOI" and 0 where they are not set).
#pragma once

#include <cstdint>
#include <string>

#include "drivers/kit/clock/clock_schedule.h"
#include "drivers/kit/settings/password_sealing.h"
#include "drivers/kit/settings/schema_prop.h"
#include "drivers/protocols/roc/roc_frames.h"

namespace nx::roc {

inline constexpr int kHighestPassword = 9999;
inline constexpr std::uint32_t kHighestAccessLevel = 5;
// The mask of the password word in records of version 2 and in "OperatorPasswordE".
inline constexpr std::uint16_t kPasswordMask = 0x5A3C;

struct RocDeviceSettings {
  CString tagImportFile = u"*.800";
  CString permissionsFile = u"ROCLINK.MDW";
  CString masterFile = u"ROC.mdb";
  bool displayDescription = true;
  bool offlineGeneration = false;
  std::uint32_t importState = 0;
  std::uint8_t hostUnit = 1;
  std::uint8_t hostGroup = 1;
  std::uint8_t deviceUnit = 240;
  std::uint8_t deviceGroup = 240;
  bool storeAndForward = false;
  std::uint8_t forwardUnit1 = 0;
  std::uint8_t forwardGroup1 = 0;
  std::uint8_t forwardUnit2 = 0;
  std::uint8_t forwardGroup2 = 0;
  std::uint8_t forwardUnit3 = 0;
  std::uint8_t forwardGroup3 = 0;
  CString operatorId = u"LOI";
  CString password = u"0";  // decimal, 0-9999
  bool useAccessLevel = false;
  std::uint32_t accessLevel = 0;
  std::uint32_t intervalMinutes = kit::kMinIntervalMinutes;
  std::uint32_t method = static_cast<std::uint32_t>(kit::SyncMethod::Disabled);
  std::uint16_t hour = 0;  // of the daily synchronisation
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t lastSyncDay = 1;  // the day of the last good daily synchronisation
  bool useUtc = false;

  kit::SyncMethod Method() const { return static_cast<kit::SyncMethod>(method); }
  protocols::roc::Route Route() const { return {deviceUnit, deviceGroup, hostUnit, hostGroup}; }
  // The password as the log-in sends it (0 for text that is no number of 0-9999).
  std::uint16_t PasswordNumber() const;
};

// What differs between the two drivers' summaries: nothing but their texts, which each driver's
// string table holds.
class CRocDeviceSettings final : public kit::SchemaProp<RocDeviceSettings> {
 public:
  // Record versions: 1 adds the UTC switch; 2 the access level; 3 the sealed password.
  static constexpr WORD kVersion = 3;

  // `keyPath`: the key file that seals the password.
  CRocDeviceSettings(CTableObj* device, std::u16string keyPath);
  // Sets the import state word without marking anything modified.
  void ClearImportState();

 private:
  RocDeviceSettings NewRecord() const override;
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, RocDeviceSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const RocDeviceSettings& settings) override;
  void AppendSummaryPart(CString& text, const RocDeviceSettings& settings) override;
  kit::SecretSealing* Sealing() override { return &m_sealing; }

  kit::PasswordSealing m_sealing;
};

// The channel's settings object: nothing of its own but the version word.
class CRocChannelSettings final : public CCustomProp {
 public:
  explicit CRocChannelSettings(CTableObj* channel) : CCustomProp(channel, 0) {}
};

// The settings of a device (a null one's, or one without ROC settings: the defaults).
RocDeviceSettings RocSettingsOf(CCustomProp* prop);

// The key file beside the driver module that seals the password.
std::u16string PasswordKeyPath();

}  // namespace nx::roc

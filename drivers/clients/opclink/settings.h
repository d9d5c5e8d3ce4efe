// The settings the project keeps for every channel (the OPC server to connect to) and every
// device (the OPC group made for it), with the device's list of items picked for import.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/contract/custom_prop.h"
#include "drivers/kit/settings/schema_prop.h"
#include "platform/mfc/cstring.h"

class CChannel;
class CDevice;

namespace nx::opclink {

inline constexpr std::uint32_t kContextInProc = 1;
inline constexpr std::uint32_t kContextLocal = 4;
inline constexpr std::uint32_t kContextAny = 21;

struct ChannelSettings {
  CString progId;
  CString remoteMachineName;
  std::uint32_t connectionType = kContextAny;
  std::uint32_t connectionRetryIntervalS = 5;
  std::uint32_t integrityPollIntervalS = 5;
};

inline constexpr std::uint32_t kModeException = 0;
inline constexpr std::uint32_t kModePoll = 1;

struct DeviceSettings {
  CString name;
  std::uint32_t updateMode = kModeException;
  std::uint32_t updateRateMs = 50;
  float deadband = 0.0f;
  std::uint32_t languageId = 1033;
  std::uint32_t maxItemsPerRead = 512;
  std::uint32_t maxItemsPerWrite = 512;
  std::uint32_t readTimeoutMs = 1000;
  std::uint32_t writeTimeoutMs = 1000;
  bool watchdogEnabled = false;
  CString watchdogItemId;
  std::uint32_t watchdogPeriods = 3;
};

// One item picked for import: the tag it becomes.
struct ImportItem {
  CString tagName;
  CString itemId;
  std::int32_t dataType = -1;  // -1: the item's type has no tag data type
  std::int32_t access = 0;     // 1 read/write, 0 read only
  CString groupPath;           // tag groups joined by backslashes; empty: the device's own list
  bool validated = false;
};

class COpcChannelProp final : public nx::kit::SchemaProp<ChannelSettings> {
 public:
  static constexpr WORD kVersion = 1;
  COpcChannelProp(CTableObj* owner, const COpcChannelProp* source);

 protected:
  // One line per setting: ProgID, machine, connection type, retry and status intervals.
  void AppendSummaryPart(CString& text, const ChannelSettings& settings) override;
};

class COpcDeviceProp final : public nx::kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 1;
  COpcDeviceProp(CTableObj* owner, const COpcDeviceProp* source);

  // Copies the settings, and for another device property its import list and pending flag.
  void Copy(const CCustomProp& other) override;

  // The import list holds each item ID once (compared case-insensitively); adding an ID it
  // holds replaces that entry.
  void AddImportItem(const ImportItem& item);
  std::vector<ImportItem> ImportItems();
  void ClearImportItems();
  bool IsImportPending();
  void SetImportPending(bool pending);

 protected:
  // One line per setting of the group, its requests and its watchdog, whatever the mode.
  void AppendSummaryPart(CString& text, const DeviceSettings& settings) override;

 private:
  std::vector<ImportItem> m_import;
  bool m_importPending = false;
};

// The settings of a channel or device of this driver; the defaults where it has none.
ChannelSettings ChannelSettingsOf(CChannel* channel);
DeviceSettings DeviceSettingsOf(CDevice* device);
COpcDeviceProp* DevicePropOf(CDevice* device);

}  // namespace nx::opclink

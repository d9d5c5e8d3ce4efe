// The settings the server keeps with each K-Sequence device: the tag import file, whether the
// imported descriptions are shown, and whether the file is a program export. The record is
// named "AD_Device_Prop"; a device record that starts with another name keeps the defaults and
// leaves the file where it was.
#pragma once

#include <cstdint>
#include <string>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::ksequence {

inline constexpr std::uint32_t kDisplayDescriptions = 1;

struct KSequenceDeviceSettings {
  std::u16string importFile = u"*.csv";
  std::uint32_t flags = kDisplayDescriptions;
  std::int32_t programFile = 0;  // 1: a program export

  bool DisplayDescriptions() const { return (flags & kDisplayDescriptions) != 0; }
};

// Whether a file name is a program export's: it holds ".txt" (in that case).
bool IsProgramFileName(std::u16string_view file);

class CKoyoSeqDeviceProp final : public kit::SchemaProp<KSequenceDeviceSettings> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, a copy of its settings.
  CKoyoSeqDeviceProp(CTableObj* owner, CKoyoSeqDeviceProp* source);

 private:
  void AppendSummaryPart(CString& text, const KSequenceDeviceSettings& settings) override;
};

// The device's settings, the defaults when it has no settings object of this driver.
KSequenceDeviceSettings DeviceSettingsOf(CCustomProp* prop);

}  // namespace nx::ksequence

// What a ROC channel keeps of each of its devices between transactions: whether the device must
// be initialised again (general configuration, log-in, I/O map) before its next request, what
// the initialisation read, the settings it was made with (a change makes it due again), the
// messages already told, and the clock's schedule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/contract/com_params.h"
#include "drivers/honeywell_roc/common/roc/settings.h"
#include "drivers/kit/clock/clock_schedule.h"

namespace nx::roc {

// The settings a device's initialisation depends on.
struct LinkSettings {
  RocDeviceSettings device;
  _tagCOMPARAMS line;
};
// Whether the two differ in anything the log-in or the line depends on.
bool LinkSettingsDiffer(const LinkSettings& a, const LinkSettings& b);

struct DeviceState {
  bool needsInitialisation = true;
  bool initialisationErrorTold = false;
  bool loginRefusalTold = false;
  bool notResponding = false;  // a read got no reply since the last good one
  LinkSettings settings;
  bool settingsKnown = false;

  std::array<std::uint8_t, 512> configuration{};
  std::size_t configurationBytes = 0;
  bool configurationRead = false;
  std::array<std::uint8_t, 256> ioMap{};
  std::size_t ioMapBytes = 0;
  bool ioMapRead = false;
  std::string versionText;
  float firmware = 0;

  kit::SyncSchedule schedule;
  bool scheduleKnown = false;
  bool syncDue = false;
};

}  // namespace nx::roc

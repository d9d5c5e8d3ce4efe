// The settings object the server keeps with each channel of the MPI driver: the PC's own
// station address on the bus (0-126), the highest station address the adapter takes into
// account (15, 31, 63 or 126, kept as their index 0-3) and whether the PC is the only master.
// They change only while the channel is not in use.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/protocols/s7/mpi_frames.h"

namespace nx::s7mpi {

inline constexpr std::int32_t kMaxStation = 126;

struct MpiChannelSettings {
  std::uint8_t onlyMaster = 1;
  std::int32_t highestIndex = 0;  // 15, 31, 63, 126
  std::int32_t localStation = 1;
};

// The highest station address of a choice index (an index out of range: 15).
protocols::s7::MpiHighestStation HighestStation(std::int32_t index);

class CMpiChannelProp final : public kit::SchemaProp<MpiChannelSettings> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, its three values.
  CMpiChannelProp(CTableObj* owner, CMpiChannelProp* source);

 private:
  void AppendSummaryPart(CString& text, const MpiChannelSettings& settings) override;
};

// The channel's settings, the defaults when it has no settings object of this driver.
MpiChannelSettings ChannelSettingsOf(CCustomProp* prop);

}  // namespace nx::s7mpi

// The settings object the server keeps with each channel of the driver. It holds no setting of
// its own: it marks the channel's record in the project file with its element name (a project
// saved without it loads as if it were there) and holds the channel's performance statistics,
// whose report it logs when it goes away.
#pragma once

#include "drivers/ab_pccc/cipnet/settings/driver_services.h"
#include "drivers/ab_pccc/cipnet/settings/statistics.h"
#include "drivers/kit/settings/schema_prop.h"

namespace nx::cipnet {

struct LogixChannelSettings {};

class CLogixChannelProp final : public kit::SchemaProp<LogixChannelSettings> {
 public:
  static constexpr WORD kVersion = 0;
  static constexpr const WCHAR* kRecordName = u"CLXE_Channel_Prop";

  CLogixChannelProp(CTableObj* owner, CLogixChannelProp* source, const DriverServices& services);
  ~CLogixChannelProp() override;

  PerformanceStatistics& Statistics() { return m_statistics; }

 private:
  const DriverServices m_services;
  PerformanceStatistics m_statistics;
};

}  // namespace nx::cipnet

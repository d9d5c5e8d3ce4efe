/*
 * Keeps a channel record that has a name and a version but no fields, and logs the channel's
 * statistics line by line when the object is destroyed.
 */
#include "drivers/ab_pccc/cipnet/settings/channel_prop.h"

#include "common/tables/table_obj.h"

namespace nx::cipnet {
namespace {

using S = LogixChannelSettings;

constexpr kit::Schema<S> kSchema{.fields = {},
                                 .version = CLogixChannelProp::kVersion,
                                 .recordName = CLogixChannelProp::kRecordName,
                                 .unreadableNameRewinds = true};
constexpr kit::PropRules kRules{.inUse = kit::InUse::Ignore};

}  // namespace

CLogixChannelProp::CLogixChannelProp(CTableObj* owner, CLogixChannelProp* source, const DriverServices& services)
    : SchemaProp(owner, kSchema, kRules, S{}), m_services(services) {
  if (source != nullptr) Copy(*source);
}

CLogixChannelProp::~CLogixChannelProp() {
  CTableObj* owner = GetOwner();
  // Counters that never started have nothing to report. The owner must be a channel, because the
  // title needs the channel's name.
  if (!m_statistics.Started() || owner == nullptr || owner->GetType() != kRecordChannel) return;
  CString title;
  title.Format(u"CHANNEL %s STATISTICS", owner->GetName());
  for (const std::u16string& line :
       m_statistics.Report(PerformanceStatistics::Level::Channel, static_cast<const WCHAR*>(title))) {
    m_services.Log(line.c_str());
  }
}

}  // namespace nx::cipnet

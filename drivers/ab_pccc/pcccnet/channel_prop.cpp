/*
 * Gives the shared settings code a schema with nothing to keep, so that it can still read and
 * write the channel's record.
 */
#include "drivers/ab_pccc/pcccnet/channel_prop.h"

#include <array>

namespace nx::pcccnet {
namespace {

using S = EthChannelSettings;
using kit::RecordKind;

// The entry has no member behind it; it consumes the old value so that reading continues at the
// right place.
constexpr auto kFields = std::to_array<kit::Field<S>>({
    kit::Dropped<S>().InRecord(RecordKind::Dword, 0, 1, 2),
});

constexpr kit::Schema<S> kSchema{.fields = kFields,
                                 .version = CAbEthChannelProp::kVersion,
                                 .recordName = CAbEthChannelProp::kRecordName,
                                 .unreadableNameRewinds = true};
constexpr kit::PropRules kRules{.inUse = kit::InUse::Ignore};

}  // namespace

CAbEthChannelProp::CAbEthChannelProp(CTableObj* owner, CAbEthChannelProp* source)
    : SchemaProp(owner, kSchema, kRules, S{}) {
  if (source != nullptr) Copy(*source);
}

}  // namespace nx::pcccnet

#include "drivers/usercfg/txndrv/channel_settings.h"

#include <array>

namespace nx::txndrv {
namespace {

using kit::Member;
using kit::RecordKind;
using C = TxnChannelSettings;

constexpr std::array<kit::Field<C>, 5> kFields{
    Member(&C::unsolicited).InRecord(RecordKind::Dword, 0),
    Member(&C::deadTimeMs).InRecord(RecordKind::Dword, 1),
    Member(&C::keyLength).InRecord(RecordKind::Byte, 2),
    Member(&C::receiveTimeoutMs).InRecord(RecordKind::Dword, 3, 1),
    Member(&C::logTimeouts).InRecord(RecordKind::Dword, 4, 2),
};

constexpr kit::Schema<C> kSchema{kFields, CTxnChannelProp::kVersion};
// The XML carries nothing of the record: its load keeps the record as it is.
constexpr kit::PropRules kRules{.xmlStart = kit::LoadStart::Current, .inUse = kit::InUse::Ignore};

}  // namespace

CTxnChannelProp::CTxnChannelProp(CTableObj* owner) : SchemaProp(owner, kSchema, kRules, C{}) {}

}  // namespace nx::txndrv

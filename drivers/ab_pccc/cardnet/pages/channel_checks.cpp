#include "drivers/ab_pccc/cardnet/pages/channel_checks.h"

#include "common/contract/channel.h"
#include "drivers/ab_pccc/cardnet/card_sharing.h"
#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "drivers/ab_pccc/cardnet/strings.h"
#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/message_box.h"

namespace nx::cardnet::pages {
namespace {

// Calls `visit` with the record of every other channel of the driver.
template <class Visit>
void ForOtherChannels(CCardChannelProp& record, Visit visit) {
  for (int index = 0;; ++index) {
    CChannel* channel = FwGetChannel(index);
    if (channel == nullptr) break;
    auto* other = dynamic_cast<CCardChannelProp*>(channel->GetCustomProp());
    if (other == nullptr || other == &record || channel == record.GetOwner()) continue;
    visit(*channel, *other);
  }
}

}  // namespace

MatchingChannels CheckMatchingChannels(CCardChannelProp& record) {
  const CardChannelSettings mine = record.Get();
  CString names;
  ForOtherChannels(record, [&](CChannel& channel, CCardChannelProp& other) {
    if (!ListedAsMatching(mine, other.Get())) return;
    names += channel.GetName();
    names += u"\n";
  });
  MatchingChannels result;
  if (names.IsEmpty()) return result;
  CString format;
  format.LoadString(strings::kMatchingChannels);
  CString text;
  text.Format(static_cast<const WCHAR*>(format), static_cast<const WCHAR*>(names));
  result.found = true;
  CDriverModule* module = GetDriverModule();
  result.yes = module != nullptr && module->MessageBox(text, nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
  return result;
}

void ApplyToMatchingChannels(CCardChannelProp& record) {
  const CardChannelSettings mine = record.Get();
  ForOtherChannels(record, [&](CChannel&, CCardChannelProp& other) {
    if (UpdatedToMatch(mine, other.Get())) CopySharedSettings(mine, other);
  });
  FwMessageBox(strings::kChannelsUpdated);
}

int CheckPortConflict(CCardChannelProp& record) {
  const CardChannelSettings mine = record.Get();
  bool conflict = false;
  ForOtherChannels(record, [&](CChannel&, CCardChannelProp& other) {
    if (!conflict && PortConflicts(mine, other.Get())) conflict = true;
  });
  if (!conflict) return 0;
  FwMessageBox(strings::kPortConflict);
  return 1;
}

}  // namespace nx::cardnet::pages

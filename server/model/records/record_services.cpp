#include "server/model/records/record_services.h"

#include <algorithm>

namespace nx::model {
namespace {

// Until the runtime installs the logged-in user, nobody may change the project through
// system tags.
class NeutralRecordServices final : public RecordServices {
 public:
  DWORD GetCurrentUserRights() override { return 0; }
  std::optional<std::vector<CString>> GetNetworkAdapterNames() override { return std::nullopt; }
  DWORD FindNetworkAdapter(CString&) override { return 0xFFFFFFFFu; }
};

NeutralRecordServices g_neutral;
host::ServiceSlot<RecordServices> g_slot{"the record services", g_neutral};

}  // namespace

RecordServices* InstallRecordServices(RecordServices* services) { return g_slot.Install(services); }

RecordServices& Records() { return g_slot.Get(); }

std::optional<DWORD> FindListedNetworkAdapter(CString& name) {
  RecordServices& records = Records();
  const DWORD address = records.FindNetworkAdapter(name);
  const std::optional<std::vector<CString>> names = records.GetNetworkAdapterNames();
  const bool listed = names && std::any_of(names->begin(), names->end(),
                                           [&](const CString& entry) { return entry.CompareNoCase(name) == 0; });
  if (!listed) return std::nullopt;
  return address;
}

}  // namespace nx::model

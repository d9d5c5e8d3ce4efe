// What channels and devices need of the server's runtime beyond the application object: the
// rights of the user logged in to the server and the list of the computer's network
// adapters. The runtime installs its object here; until it does (and in tests that install
// none) a neutral stand-in answers: a user without rights and no adapter list.
#pragma once

#include <optional>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/driver_host/service_slot.h"

namespace nx::model {

// Bit of the user's rights word: the user may write the system (internal) tags that change
// the project while the server runs.
inline constexpr DWORD kRightWriteSystemTags = 1u << 2;

class RecordServices {
 public:
  virtual ~RecordServices() = default;
  // The rights word of the user logged in to the server (the default user's when nobody is).
  virtual DWORD GetCurrentUserRights() = 0;
  // The display names of the network adapter list, the default adapter first; nothing when
  // no list was built.
  virtual std::optional<std::vector<CString>> GetNetworkAdapterNames() = 0;
  // The address the adapter list holds for the name, compared without case (-1 for the
  // default adapter's entry), or -1 when the name is not in the list. A name that only
  // matches an entry by its bracketed address is corrected to that entry's name.
  virtual DWORD FindNetworkAdapter(CString& name) = 0;
};

// Installs the services (null: the neutral stand-in) and returns the previous ones.
RecordServices* InstallRecordServices(RecordServices* services);
RecordServices& Records();

// The address of the adapter the list holds by that name (the name corrected as
// FindNetworkAdapter corrects it), or nothing when the list does not hold the name.
std::optional<DWORD> FindListedNetworkAdapter(CString& name);

// Installs for the lifetime of the object.
using ScopedRecordServices = host::ScopedInstall<RecordServices*, InstallRecordServices>;

}  // namespace nx::model

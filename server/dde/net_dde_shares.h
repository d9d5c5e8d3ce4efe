// Shares that make the DDE server's topics reachable from other computers through Network
// DDE. Network DDE does not exist on this system: the share-host name cannot be prepared,
// the service never runs and no share can be added, so the DDE server reports that no shares
// were made and serves local clients only.
#pragma once

#include "platform/dde/ddeml.h"
#include "platform/mfc/cstring.h"

namespace nx::dde {

class CNetDdeShares {
 public:
  static constexpr int kMaxShareTopic = 127;

  // The share of a topic: its first 127 characters and "$".
  static CString ShareNameOf(const CString& topic);

  // Registers the share-host name; false, as there is no network DDE.
  bool Prepare(DWORD instanceId);
  bool IsPrepared() const { return false; }
  // Withdraws the share-host name when it was registered.
  void Withdraw() {}
  bool EnsureNetDdeRunning() { return false; }
  bool AddShare(const CString& application, const CString& topic);
  bool DeleteShare(const CString& topic);
};

}  // namespace nx::dde

// Hands client writes of a DX connection's writable tags to the record that owns the tags now:
// when a connection moves to another source server its tags go to a new record, which
// answers their writes from then on.
#pragma once

#include "common/contract/plugin_host_callbacks.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::dx {

class CDXConnectionNode;

class ConnectionWriter final : public IPlugInTagWriteHandler {
 public:
  explicit ConnectionWriter(CDXConnectionNode* owner) : m_owner(owner) {}

  void SetOwner(CDXConnectionNode* owner);
  // The record goes: writes after this are refused (none is in its hands meanwhile).
  void Forget(const CDXConnectionNode* owner);

  int WriteTag(CTag* tag, const VARIANT& value, DWORD transaction) override;

 private:
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDxWriter};
  CDXConnectionNode* m_owner;
};

}  // namespace nx::dx

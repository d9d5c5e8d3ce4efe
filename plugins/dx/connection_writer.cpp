/*
 * Forwards each tag write to the current owner with m_lock held for the whole call, so SetOwner
 * and Forget wait until a running write has returned; without an owner the write completes with 0.
 */
#include "plugins/dx/connection_writer.h"

#include <mutex>

#include "plugins/dx/connection.h"
#include "plugins/dx/host.h"

namespace nx::dx {

void ConnectionWriter::SetOwner(CDXConnectionNode* owner) {
  const std::scoped_lock lock(m_lock);
  m_owner = owner;
}

void ConnectionWriter::Forget(const CDXConnectionNode* owner) {
  const std::scoped_lock lock(m_lock);
  if (m_owner == owner) m_owner = nullptr;
}

int ConnectionWriter::WriteTag(CTag* tag, const VARIANT& value, DWORD transaction) {
  const std::scoped_lock lock(m_lock);
  if (m_owner == nullptr) {
    Host()->WriteComplete(tag, 0, transaction);
    return 0;
  }
  return m_owner->OnItemWrite(tag, value, transaction);
}

}  // namespace nx::dx

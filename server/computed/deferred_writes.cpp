/*
 * Collects a thread's writes in its outermost scope and makes them when that scope ends; inner
 * scopes do nothing.
 */
#include "server/computed/deferred_writes.h"

#include <utility>

#include "server/computed/project_services.h"
#include "server/model/tags/tag_value_holder.h"

namespace nx::computed {
namespace {

// The outermost scope of this thread, or null.
thread_local DeferredWriteScope* t_scope = nullptr;

}  // namespace

DeferredWriteScope::DeferredWriteScope() : m_outermost(t_scope == nullptr) {
  if (m_outermost) t_scope = this;
}

DeferredWriteScope::~DeferredWriteScope() {
  if (!m_outermost) return;
  // Cleared before the loop, so a write asked for while these are made goes straight out instead
  // of growing the list being walked.
  t_scope = nullptr;
  for (Write& write : m_writes) Project().WriteItem(write.holder.get(), write.value);
}

void WriteThroughHolder(std::shared_ptr<CTagValue> holder, const VARIANT& value) {
  if (t_scope == nullptr) {
    Project().WriteItem(holder.get(), value);
    return;
  }
  t_scope->m_writes.push_back({std::move(holder), CValue(value)});
}

}  // namespace nx::computed

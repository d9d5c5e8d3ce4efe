/*
 * Ties an item without a group to a tag for the length of one call. Attach has to succeed before a
 * device read or a property listing has a tag to work on, and the destructor undoes the steps that
 * took place.
 */
#include "server/opc/properties/temporary_item.h"

#include <chrono>
#include <thread>

#include "platform/win/time.h"
#include "server/opc/groups/opc_item.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {
namespace {

constexpr auto kPollStep = std::chrono::milliseconds(10);

}  // namespace

HRESULT ListItemProperties(TemporaryItem& item, COpcItemPropertyList& list) {
  return GetServerServices()->GetItemProperties(&item.Item(), list);
}

TemporaryItem::TemporaryItem() : m_item(std::make_unique<COpcItem>(nullptr)) {}

TemporaryItem::~TemporaryItem() {
  COpcServerServices* services = GetServerServices();
  // Deactivation comes before RemoveItem, while the services still know the item.
  if (m_item->TakeDeviceReadActivation()) services->ActivateItem(m_item.get(), false);
  if (m_attached) services->RemoveItem(m_item.get());
}

HRESULT TemporaryItem::Attach(const std::u16string& itemId, DWORD accessRights) {
  VARTYPE type = VT_EMPTY;
  DWORD access = accessRights;
  const HRESULT result = GetServerServices()->AddItem(m_item.get(), itemId, type, access, kUpdateRate);
  if (FAILED(result)) return result;
  // Set only after success: a failed AddItem leaves nothing for the destructor to remove.
  m_attached = true;
  m_item->SetItemId(itemId);
  m_item->SetCanonicalType(type);
  m_item->SetAccessRights(access);
  return result;
}

HRESULT TemporaryItem::ReadFromDevice() {
  FILETIME start;
  // Taken before the read is requested, so a value that arrives at once is not older than the
  // start.
  GetSystemTimeAsFileTime(&start);
  m_item->ActivateForDeviceRead();
  if (FAILED(GetServerServices()->ReadItem(m_item.get()))) return E_FAIL;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(GetOpcDaSettings().GetSynchronousRequestsWaitPeriod());
  // Freshness is tested before the deadline, so a value already there succeeds even with a wait
  // period of 0.
  while (!m_item->IsFresh(start, 0)) {
    // A server that stops ends the wait as a device that does not answer.
    if (std::chrono::steady_clock::now() >= deadline || !ServerRunning()) {
      m_item->InvalidateBad();
      return E_FAIL;
    }
    std::this_thread::sleep_for(kPollStep);
  }
  return S_OK;
}

}  // namespace nx::opc

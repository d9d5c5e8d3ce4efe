// An item that attaches to a tag only to write it once and wait, bounded, for the write to
// complete. Its
// server handle is the write's transaction, so that the tag's completion, which every item of
// the tag receives, is taken by this item alone.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "common/contract/item.h"
#include "platform/sync/ordered_mutex.h"
#include "server/opc/handle_object.h"

namespace nx::opc {

class WriteTarget final : public COpcHandleObject, public CItem {
 public:
  static constexpr DWORD kReadWrite = 3;

  WriteTarget() = default;
  // Detaches the item from its tag.
  ~WriteTarget() override;

  // Attaches to the tag of the ID; the binding's result.
  HRESULT Attach(const std::u16string& itemId);

  // Hands the value, converted to the canonical type (with `clientLocale` where the client's
  // language is respected), to the tag database; the conversion's or the tag database's result.
  HRESULT Start(const VARIANT& value, LCID clientLocale);
  // Waits for the started write's completion until `deadline`; E_FAIL when the write failed,
  // was not completed by then, or the server stopped running meanwhile.
  HRESULT WaitUntil(std::chrono::steady_clock::time_point deadline);

  void OnUpdate(const VARIANT&, const WORD*, const FILETIME*) override {}
  void OnInvalidate(WORD, const FILETIME*) override {}
  void OnWriteComplete(int result, DWORD transaction) override;

 private:
  bool m_attached = false;
  VARTYPE m_canonicalType = VT_EMPTY;
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kServerState};
  std::condition_variable_any m_completed;
  bool m_done = false;
  int m_result = 0;
};

}  // namespace nx::opc

// A client item that keeps the last value, quality and time stamp its source tag reported,
// for a computed tag that reads the source. It attaches itself to the source through the
// project's item service (Connect) and hands the value out on request, converted to the
// type the caller asks for.
//
// The source's notifications arrive on the driver's thread (with the source tag's lock
// held) while the computed tags read on their own thread: the holder's lock guards the
// value fields.
#pragma once

#include <mutex>

#include "common/contract/item.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"

class CTagValue : public CItem {
 public:
  // OPC quality "good": both top bits of the quality's status set.
  static constexpr WORD kQualityGood = 0xC0;

  // `initialValue` is copied when given and kept for the owner.
  CTagValue(const WCHAR* itemId, DWORD scanRate, const VARIANT* initialValue);
  // Disconnects first when connected.
  ~CTagValue() override;

  // Resolves the item ID, attaches and activates the item at the item service; afterwards
  // the scan rate is the source tag's. False when either step fails (nothing stays
  // attached).
  bool Connect();
  // Deactivates and releases the item at the item service, when connected.
  void Disconnect();
  bool IsConnected() const { return m_connected; }

  // A value of type VT_UNKNOWN is ignored. Null quality means good, a null time stamp now.
  void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) override;
  // Keeps the value; a null time stamp means now.
  void OnInvalidate(WORD quality, const FILETIME* timestamp) override;
  void OnWriteComplete(int result, DWORD transaction) override;

  // Stores the quality and time stamp; with a good quality also the value, copied
  // (`requested` VT_EMPTY) or converted to `requested`. False when that copy or conversion
  // fails. With a quality that is not good `value` is left alone and the result is true.
  bool GetValue(VARIANT* value, WORD* quality, FILETIME* timestamp, VARTYPE requested);
  // Whether the owner has taken the latest report (cleared by every report).
  bool IsUpdated();
  void SetUpdated();

  const WCHAR* GetItemID() const { return m_itemId; }
  DWORD GetScanRate() const { return m_scanRate; }
  const VARIANT& GetInitialValue() const { return m_initialValue; }

 private:
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kTagValueHolder};
  CString m_itemId;
  VARIANT m_initialValue;
  DWORD m_scanRate;
  bool m_connected = false;
  bool m_consumed = false;
  VARIANT m_value;
  WORD m_quality = 0;
  FILETIME m_timestamp;
};

// A client's reference to a tag (an OPC or DDE item, a computed tag's source, a plug-in
// item). The tag links its items in a list and passes every value, invalidation and write
// result to each of them through the three notifications, which each client class defines.
//
// Notifications run on the driver's thread with the tag's lock held: an item must not wait
// there for another thread that needs the same tag.
#pragma once

#include "platform/com/variant.h"
#include "platform/win/time.h"
#include "platform/win/types.h"

class CChannel;
class CDevice;
class CTag;

class CItem {
 public:
  CItem() = default;
  CItem(const CItem&) = delete;
  CItem& operator=(const CItem&) = delete;
  virtual ~CItem() = default;

  // A new value; the quality and time stamp may be null. The value is valid during the call.
  virtual void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) = 0;
  // The value is no longer valid.
  virtual void OnInvalidate(WORD quality, const FILETIME* timestamp) = 0;
  // A write finished; the transaction is the one the writer passed with the write.
  virtual void OnWriteComplete(int result, DWORD transaction) = 0;

  // Set by the item service before the item is attached; the tag reaches its driver through it.
  CChannel* GetChannel() const { return m_channel; }
  void SetChannel(CChannel* channel) { m_channel = channel; }
  CDevice* GetDevice() const { return m_device; }
  void SetDevice(CDevice* device) { m_device = device; }
  // Written by the tag only: the tag the item is attached to and the next item of its list.
  CTag* GetTag() const { return m_tag; }
  void SetTag(CTag* tag) { m_tag = tag; }
  CItem* GetNext() const { return m_next; }
  void SetNext(CItem* next) { m_next = next; }
  // The engineering range that the item service keeps with the item.
  DOUBLE GetEngineeringLow() const { return m_engineeringLow; }
  DOUBLE GetEngineeringHigh() const { return m_engineeringHigh; }
  void SetEngineeringRange(DOUBLE low, DOUBLE high) {
    m_engineeringLow = low;
    m_engineeringHigh = high;
  }

 private:
  CChannel* m_channel = nullptr;
  CDevice* m_device = nullptr;
  CTag* m_tag = nullptr;
  CItem* m_next = nullptr;
  DOUBLE m_engineeringLow = 0;
  DOUBLE m_engineeringHigh = 0;
};

// The result of a driver's automatic tag generation: the tag definitions it produced for one
// device, or a failure flag and a message. The driver fills it and hands it to the server
// (CChannel::OnAddTags), which reads it during that call.
//
// Emptying the container keeps the entry objects it has made; later additions reuse them.
#pragma once

#include <memory>
#include <vector>

#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CDevice;

// One generated tag.
struct GeneratedTagEntry {
  CString groupPath;  // group names joined by '\'; empty: the device itself
  CString name;
  CString address;
  CString description;
  DATATYPE dataType = DATATYPE_DEFAULT;
  DWORD scanRate = 0;  // milliseconds
  DWORD access = 0;    // 1 read/write, 0 read only
  DWORD respectFlag = 0;
  DWORD scalingType = 0;  // 0 none
  DATATYPE scaledDataType = DATATYPE_DEFAULT;
  DOUBLE rawLow = 0;
  DOUBLE rawHigh = 0;
  DOUBLE scaledLow = 0;
  DOUBLE scaledHigh = 0;
  DWORD clampLow = 0;
  DWORD clampHigh = 0;
  CString units;
};

class CTagDatabaseContainer {
 public:
  // The entry array grows by `growStep` entries (at least 1) when it is full.
  explicit CTagDatabaseContainer(int growStep);
  CTagDatabaseContainer(const CTagDatabaseContainer&) = delete;
  CTagDatabaseContainer& operator=(const CTagDatabaseContainer&) = delete;

  // Appends a copy of the entry. When memory runs out the entry is not added.
  void AddTag(const GeneratedTagEntry& entry);
  // Copies the entry at the index into `entry`; false outside 0 to count minus 1.
  bool GetTag(int index, GeneratedTagEntry& entry) const;
  int GetCount() const { return m_count; }
  // Capacity of the entry array.
  int GetCapacity() const { return m_capacity; }
  // Forgets the entries; their objects stay for reuse.
  void Empty() { m_count = 0; }

  CDevice* GetDevice() const { return m_device; }
  void SetDevice(CDevice* device) { m_device = device; }
  bool HasFailed() const { return m_failed; }
  void SetFailed(bool failed) { m_failed = failed; }
  const WCHAR* GetMessageText() const { return m_message; }
  void SetMessageText(const WCHAR* text) { m_message = text; }

 private:
  int m_count = 0;
  int m_growStep;
  int m_capacity = 0;
  // The entry objects made so far; the first m_count hold the current entries.
  std::vector<std::unique_ptr<GeneratedTagEntry>> m_entries;
  CDevice* m_device = nullptr;
  bool m_failed = false;
  CString m_message;
};

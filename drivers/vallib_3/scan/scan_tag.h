// The scan tag record: one per tag the server added to a channel, and one per read block
// (describing the whole block). The framework keeps its bookkeeping here; the driver's
// address parse hook fills the address fields and the driver area, and the driver reads the
// record it is handed by FwGetNextRequest and completes it through the Fw services.
//
// Every field and flag is guarded by the owning channel's scan tag table lock; a driver reads the
// record it was handed without it, so a flag the server's thread may change meanwhile is a
// SharedFlag.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CChannelContext;
class CDevice;
class CTag;
class CScanTagChunk;
class CScanRateNode;

// Bytes of the record that belong to the driver alone.
inline constexpr std::size_t kScanTagDriverAreaSize = 64;

// A flag written under the scan tag table lock and read by a driver without it: each load and
// store is atomic, and orders nothing else.
class SharedFlag {
 public:
  // Converts from and to bool both ways, so that it is read and assigned as the bool it holds.
  SharedFlag(bool value = false) noexcept : m_value(value) {}
  SharedFlag(const SharedFlag& other) noexcept : m_value(static_cast<bool>(other)) {}
  SharedFlag& operator=(const SharedFlag& other) noexcept { return *this = static_cast<bool>(other); }
  SharedFlag& operator=(bool value) noexcept {
    m_value.store(value, std::memory_order_relaxed);
    return *this;
  }
  operator bool() const noexcept { return m_value.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> m_value;
};

// The record's state flags. Grouped so that a block record can take a member's fields and
// start with all flags cleared.
struct ScanTagFlags {
  bool writeRequest = false;  // the request handed out is a write
  bool blockRecord = false;   // the record describes a block
  bool blockable = false;     // the driver wants the tag read as part of a block
  // Block: its last read; member: its data came good with it. Cleared by the server's thread when
  // the tag is deactivated, also while the driver holds the record.
  SharedFlag lastReadGood = false;
  bool scheduled = false;          // the record sits in a scheduler queue
  bool inBlock = false;            // the record is a member of a block
  bool hasValue = false;           // the last update of the server tag was good
  bool active = false;             // scan count above 0
  bool bitAddressed = false;       // size and offset count bits
  bool slotUsed = false;           // the record's place in its chunk is taken
  bool isArray = false;            // the tag is an array
  bool firstValueDue = false;      // became active and waits for its first value
  bool deactivated = false;        // the device refused the address
  bool activationChanged = false;  // the active state changed since the last block rebuild
  bool reportChange = false;       // member whose activation changed and whose block was rebuilt
  bool inProgress = false;         // a request for this record is with the driver
  bool removalPending = false;     // a removal came while work was pending
  bool blockInProgress = false;    // member: its block's request is with the driver
  bool waitsForBlock = false;      // member: deliver its value when its block read completes
  bool immediateRead = false;      // an immediate read was asked for
  bool immediateServed = false;    // the current read serves an immediate request
  bool readOnRequest = false;      // an immediate read was handed out at immediateReadAt
  bool mergeWrites = false;        // newer writes replace a waiting write of this tag
};

class CScanTag {
 public:
  // A write handle of -1 means: the handles are in handlesInProgress.
  static constexpr DWORD kHandleList = 0xFFFFFFFFu;

  // The dotted full name of the record's device (channel, a period, device), for messages.
  void GetDeviceName(CString& name) const;

  CDevice* device = nullptr;
  CTag* tag = nullptr;
  DATATYPE dataType = DATATYPE_DEFAULT;  // array types are the base code + 20
  DWORD scanRate = 0;                    // ms; a block: the lowest rate of its active members
  int scanCount = 0;                     // a block: its number of active members
  CChannelContext* context = nullptr;
  int access = 0;  // the tag's client access: 1 read/write, 0 read only

  // Filled by drv_ParseTagAddress.
  int addressType = 0;
  BYTE driverByte = 0;
  int dataSize = 0;  // bytes (bits when bit addressed); a block: the length of its data
  WORD arrayRows = 0;
  WORD arrayColumns = 0;
  DWORD blockKey1 = 0;  // records with equal keys share one block
  DWORD blockKey2 = 0;
  int offset = 0;        // in the block buffer (bits when bit addressed); a block: its start
  DWORD subAddress = 0;  // 0 or -1: none
  DWORD bitMask = 0;     // the driver's bit mask; -1 or 0: none

  ScanTagFlags flags;

  int blockIndex = -1;  // the block of a member or of a block record; -1: none
  CScanTagChunk* chunk = nullptr;
  CScanRateNode* schedulerNode = nullptr;
  DWORD immediateReadAt = 0;  // tick of the last immediate read handed out

  CVariantValue value;       // typed from the data type; arrays sized rows x columns
  CVariantValue writeValue;  // the value of the write being handed out
  DWORD writeHandle = 0;
  std::vector<DWORD> handlesInProgress;  // merged write being handed out
  CVariantValue mergedValue;             // newest value of merged writes still waiting
  std::vector<DWORD> mergedHandles;      // their handles
  int queuedWrites = 0;                  // write queue entries of this record

  alignas(8) BYTE driverArea[kScanTagDriverAreaSize] = {};
};

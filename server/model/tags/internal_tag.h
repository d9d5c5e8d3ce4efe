// A tag that holds its own value instead of asking a driver: the internal tags of channels
// and devices, the property tags of tags and the tags plug-ins add. It is valid, internal
// and respects its data type (clients always get that type); it is read/write only when
// asked, never becomes modified and never reaches a driver.
//
// A client write to a writable internal tag goes to its write handler, when it has one
// (the channel or device writes its own internal tags itself).
#pragma once

#include "common/contract/tag.h"
#include "server/model/tags/value.h"

class CInternalTag;

// Performs client writes to internal tags on behalf of their owner.
class CInternalTagWriteHandler {
 public:
  virtual ~CInternalTagWriteHandler() = default;
  // 1 when the write is accepted.
  virtual int WriteTag(CInternalTag* tag, const VARIANT& value, DWORD transaction) = 0;
};

class CInternalTag : public CTag {
 public:
  CInternalTag(const WCHAR* name, DATATYPE type, bool writable, CInternalTagWriteHandler* writeHandler = nullptr);
  ~CInternalTag() override;

  CInternalTagWriteHandler* GetWriteHandler() const { return m_writeHandler; }

  // A copy of the current value, taken under the tag's lock.
  CValue GetValue();
  // Stores the value and tells every client item (no quality, no time stamp).
  void SetValue(const VARIANT& value);
  // Tells every client item the current value (no quality, no time stamp).
  void UpdateClients();

 private:
  CValue m_value;
  CInternalTagWriteHandler* m_writeHandler = nullptr;
};

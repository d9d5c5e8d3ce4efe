/*
 * Keeps a tag's value in memory, with reads, changes and client updates each made under the tag's
 * lock.
 */
#include "server/model/tags/internal_tag.h"

#include "server/model/records/record_lock.h"

CInternalTag::CInternalTag(const WCHAR* name, DATATYPE type, bool writable, CInternalTagWriteHandler* writeHandler)
    : CTag(false), m_writeHandler(writeHandler) {
  SetFlag(kFlagValid | kFlagInternal | kFlagRespectDataType, true);
  SetFlag(kFlagReadWrite, writable);
  SetName(name);
  SetRawDataType(type);
}

CInternalTag::~CInternalTag() { m_value.Clear(); }

CValue CInternalTag::GetValue() {
  nx::model::RecordLock lock(*this);
  return m_value;
}

void CInternalTag::SetValue(const VARIANT& value) {
  nx::model::RecordLock lock(*this);
  m_value = value;
  // Still under the lock that covered the store, so clients are told this value before another
  // SetValue can replace it.
  OnUpdate(m_value, nullptr, nullptr);
}

void CInternalTag::UpdateClients() {
  nx::model::RecordLock lock(*this);
  OnUpdate(m_value, nullptr, nullptr);
}

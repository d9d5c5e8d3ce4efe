// One address hint or predefined tag of a device model: the text (an address pattern with its
// data type for a hint, the tag name and address for a model tag), the data type, and whether
// the tag made from it may be written.
#pragma once

#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CHint {
 public:
  CHint(const WCHAR* text, DATATYPE dataType, bool readWrite)
      : m_text(text), m_dataType(dataType), m_readWrite(readWrite) {}

  const WCHAR* GetText() const { return m_text; }
  DATATYPE GetDataType() const { return m_dataType; }
  bool IsReadWrite() const { return m_readWrite; }

 private:
  CString m_text;
  DATATYPE m_dataType;
  bool m_readWrite;
};

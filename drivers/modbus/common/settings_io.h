// Pieces that the Modbus drivers' settings objects share: the object's lock held for a scope,
// flags in binary project records, XML elements read with a fallback and written in groups,
// and the description text built from the module's string table.
#pragma once

#include "common/contract/custom_prop.h"
#include "common/xml/xml_access.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CFile;

namespace nx::modbus_settings {

// Holds a settings object's own lock for a scope.
class PropLock {
 public:
  explicit PropLock(CCustomProp& prop) : prop_(prop) { prop_.Lock(); }
  ~PropLock() { prop_.Unlock(); }
  PropLock(const PropLock&) = delete;
  PropLock& operator=(const PropLock&) = delete;

 private:
  CCustomProp& prop_;
};

// A flag stored as one byte; any byte other than 0 reads as set.
bool ReadFlag(CFile* file);
void WriteFlag(CFile* file, bool value);

// The element's value; a missing group or element leaves `value` as it is.
void ReadXml(IXmlFile* xml, void* group, const WCHAR* prefix, const WCHAR* name, bool& value);
void ReadXml(IXmlFile* xml, void* group, const WCHAR* prefix, const WCHAR* name, DWORD& value);
void ReadXml(IXmlFile* xml, void* group, const WCHAR* prefix, const WCHAR* name, CString& value);

// Writes groups and their elements; Ok() is false once any element could not be written.
class XmlWriter {
 public:
  XmlWriter(IXmlFile* xml, const WCHAR* prefix) : xml_(xml), prefix_(prefix) {}

  void* Group(void* parent, const WCHAR* name);
  void Value(void* group, const WCHAR* name, bool value);
  void Value(void* group, const WCHAR* name, DWORD value);
  void Value(void* group, const WCHAR* name, const WCHAR* value);
  bool Ok() const { return ok_; }

 private:
  IXmlFile* xml_;
  const WCHAR* prefix_;
  bool ok_ = true;
};

// The description text: lines of the string table of the module this code is linked into,
// appended to `text`.
inline void AppendString(CString& text, UINT id) {
  CString line;
  line.LoadString(id);
  text += line;
}

template <typename... Args>
void AppendFormatted(CString& text, UINT id, const Args&... args) {
  CString format;
  format.LoadString(id);
  CString line;
  line.Format(format, args...);
  text += line;
}

inline void AppendChoice(CString& text, bool on, UINT onId, UINT offId) { AppendString(text, on ? onId : offId); }

}  // namespace nx::modbus_settings

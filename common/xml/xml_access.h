// The element-level access to an XML document that table records, drivers and plug-ins
// are given in their XML Load and Save operations. Drivers reach the document only through
// these virtual operations, so their order (overloads included) is part of the binary
// contract between the server and the drivers: add nothing in between, change no
// signature.
//
// Names: an element is named by a namespace prefix and a local name. An empty or null
// prefix means the local name alone, otherwise the name is "prefix:name"; the local name
// must not be empty. A prefix resolves through the namespace declarations registered
// before the document was opened for reading.
//
// Element handles: null means "not found" or failure; FoundMarker() means "found, no
// handle kept" (what the operations return when the caller sets the release flag, for a
// presence test); anything else is a handle to pass back as a parent or element.
// FoundMarker() is refused wherever a handle is expected.
//
// Typed values travel as text: bool as "true"/"false" (only "true" reads as true);
// integers as decimal ("%d" of the 32-bit value, so 4294967295 is written -1), read back
// with leading spaces, an optional sign and the digits up to the first other character,
// cut to the target's width; char as the character itself; float and double as "%f"
// (six decimals), read back as a decimal number. A text that holds no number reads as 0.
#pragma once

#include <cstdint>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

// The three distinct 32-bit integer types of the typed overloads, in the order in which
// each group lists them; all three behave alike.
using XmlFirstInt32 = int;        // INT, LONG
using XmlSecondInt32 = unsigned;  // DWORD, UINT, ULONG
using XmlThirdInt32 = char32_t;

class IXmlFile {
 public:
  enum OpenMode : int { modeRead = 0, modeWrite = 1 };

  // The all-ones handle: found, but no handle kept.
  static void* FoundMarker() { return reinterpret_cast<void*>(~std::uintptr_t{0}); }

  // Reads (parses and validates) or creates a document; non-zero on success. On failure,
  // *errorText (when given) says why.
  virtual BOOL Open(const WCHAR* path, int mode, CString* errorText) = 0;
  // Releases the document; one that was being written is saved first.
  virtual void Close() = 0;
  // Writes a document opened for writing to its path; true when written.
  virtual bool Save() = 0;
  virtual bool IsOpen() const = 0;
  // Registers a declaration xmlns:prefix='URI' for the next read. False while open.
  virtual bool AddNamespace(const WCHAR* declaration) = 0;
  // Registers the schema file of a namespace for validating the next read.
  virtual bool AddSchema(const WCHAR* namespaceUri, const WCHAR* schemaPath) = 0;

  // Number of child elements of that name under the parent (under the document when null).
  virtual int CountElements(void* parent, const WCHAR* prefix, const WCHAR* name) = 0;
  // The first child element of that name; with a null parent the root element, whatever
  // its name.
  virtual void* GetElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release) = 0;
  // The next following sibling with the same qualified name.
  virtual void* GetNextElement(void* element, bool release) = 0;
  virtual void ReleaseElement(void* element) = 0;

  // The child element as GetElement finds it, and its text converted to the value. The
  // value is left untouched when there is no such element.
  virtual void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, double& value) = 0;
  virtual void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, float& value) = 0;
  virtual void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release,
                            XmlThirdInt32& value) = 0;
  virtual void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release,
                            XmlSecondInt32& value) = 0;
  virtual void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, short& value) = 0;
  virtual void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, char& value) = 0;
  virtual void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release,
                            XmlFirstInt32& value) = 0;
  virtual void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release,
                            unsigned short& value) = 0;
  virtual void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release,
                            unsigned char& value) = 0;
  virtual void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, bool& value) = 0;
  virtual void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, CString& value) = 0;

  // Appends a new child element holding the value's text (the root when the parent is
  // null) to a document opened for writing.
  virtual void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release,
                             const WCHAR* value) = 0;
  virtual void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, double value) = 0;
  virtual void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, float value) = 0;
  virtual void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release,
                             XmlThirdInt32 value) = 0;
  virtual void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release,
                             XmlSecondInt32 value) = 0;
  virtual void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, short value) = 0;
  virtual void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, char value) = 0;
  virtual void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release,
                             XmlFirstInt32 value) = 0;
  virtual void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release,
                             unsigned short value) = 0;
  virtual void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release,
                             unsigned char value) = 0;
  virtual void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, bool value) = 0;
  virtual void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, CString value) = 0;

  // The attribute of that exact (qualified) name of an element of a document opened for
  // reading; false, value untouched, when it is missing. Namespace declarations count as
  // attributes ("xmlns:name").
  virtual bool ReadAttribute(void* element, const WCHAR* name, bool& value) = 0;
  virtual bool ReadAttribute(void* element, const WCHAR* name, CString& value) = 0;

  // Sets an attribute of an element of a document opened for writing.
  virtual bool WriteAttribute(void* element, const WCHAR* name, const WCHAR* value) = 0;
  virtual bool WriteAttribute(void* element, const WCHAR* name, double value) = 0;
  virtual bool WriteAttribute(void* element, const WCHAR* name, float value) = 0;
  virtual bool WriteAttribute(void* element, const WCHAR* name, XmlThirdInt32 value) = 0;
  virtual bool WriteAttribute(void* element, const WCHAR* name, XmlSecondInt32 value) = 0;
  virtual bool WriteAttribute(void* element, const WCHAR* name, short value) = 0;
  virtual bool WriteAttribute(void* element, const WCHAR* name, char value) = 0;
  virtual bool WriteAttribute(void* element, const WCHAR* name, XmlFirstInt32 value) = 0;
  virtual bool WriteAttribute(void* element, const WCHAR* name, unsigned short value) = 0;
  virtual bool WriteAttribute(void* element, const WCHAR* name, unsigned char value) = 0;
  virtual bool WriteAttribute(void* element, const WCHAR* name, bool value) = 0;
  virtual bool WriteAttribute(void* element, const WCHAR* name, CString value) = 0;

  // 8-bit text would otherwise turn silently into the bool overload.
  void* WriteElement(void*, const WCHAR*, const WCHAR*, bool, const char*) = delete;
  bool WriteAttribute(void*, const WCHAR*, const char*) = delete;

  // The path of the open document (empty when closed).
  const CString& GetPath() const { return m_strPath; }
  // modeRead or modeWrite; modeRead when closed.
  int GetMode() const { return m_nMode; }
  // A message left by the document's users when they reject what they read; the object
  // itself only keeps it.
  const CString& GetErrorText() const { return m_strErrorText; }
  void SetErrorText(const CString& text) { m_strErrorText = text; }

 protected:
  IXmlFile() = default;
  ~IXmlFile() = default;  // not deleted through the interface
  IXmlFile(const IXmlFile&) = delete;
  IXmlFile& operator=(const IXmlFile&) = delete;

  CString m_strPath;
  int m_nMode = modeRead;
  CString m_strErrorText;
};

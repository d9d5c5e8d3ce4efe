// XML documents of the server (projects, channel and device fragments, plug-in
// configuration) over libxml2: parsed and validated for reading, built for writing.
//
// Reading never touches the network, loads no DTD and expands no external entity. When
// schemas were registered (AddSchema), a document must validate against all of them; the
// registered schema files are imported together into one combined schema.
//
// Element handles are the document's own element nodes, kept alive by the document until
// Close. ReleaseElement therefore frees nothing and a released handle stays usable until
// then. Only handles this object gave out for the open document are accepted as a parent
// or element: a stale handle (from before a Close) or a stray pointer is refused, never
// followed.
//
// Namespace declarations and schemas are forgotten by Close and by a failed open, so a
// caller registers them again before every Open.
//
// One thread at a time uses an object.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/xml/schema_set.h"
#include "common/xml/xml_access.h"
#include "platform/mfc/cstring_array.h"

struct _xmlNode;  // libxml2's element node, behind every element handle

class CXmlFile : public IXmlFile {
 public:
  CXmlFile();
  // Closes the document; one that is being written is saved.
  virtual ~CXmlFile();

  BOOL Open(const WCHAR* path, int mode, CString* errorText) override;
  void Close() override;
  // Closes without saving: a document being written leaves its file as it was (a save that
  // failed halfway keeps the former project).
  void Abandon() { Reset(); }
  bool Save() override;
  // The document being written, as Save writes it; nothing when none is being written.
  std::optional<std::string> Text() const;
  bool IsOpen() const override;
  bool AddNamespace(const WCHAR* declaration) override;
  bool AddSchema(const WCHAR* namespaceUri, const WCHAR* schemaPath) override;

  int CountElements(void* parent, const WCHAR* prefix, const WCHAR* name) override;
  void* GetElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release) override;
  void* GetNextElement(void* element, bool release) override;
  void ReleaseElement(void* element) override;

  void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, double& value) override;
  void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, float& value) override;
  void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, XmlThirdInt32& value) override;
  void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, XmlSecondInt32& value) override;
  void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, short& value) override;
  void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, char& value) override;
  void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, XmlFirstInt32& value) override;
  void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, unsigned short& value) override;
  void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, unsigned char& value) override;
  void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, bool& value) override;
  void* ReadElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, CString& value) override;

  void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, const WCHAR* value) override;
  void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, double value) override;
  void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, float value) override;
  void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, XmlThirdInt32 value) override;
  void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, XmlSecondInt32 value) override;
  void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, short value) override;
  void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, char value) override;
  void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, XmlFirstInt32 value) override;
  void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, unsigned short value) override;
  void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, unsigned char value) override;
  void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, bool value) override;
  void* WriteElement(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, CString value) override;

  bool ReadAttribute(void* element, const WCHAR* name, bool& value) override;
  bool ReadAttribute(void* element, const WCHAR* name, CString& value) override;

  bool WriteAttribute(void* element, const WCHAR* name, const WCHAR* value) override;
  bool WriteAttribute(void* element, const WCHAR* name, double value) override;
  bool WriteAttribute(void* element, const WCHAR* name, float value) override;
  bool WriteAttribute(void* element, const WCHAR* name, XmlThirdInt32 value) override;
  bool WriteAttribute(void* element, const WCHAR* name, XmlSecondInt32 value) override;
  bool WriteAttribute(void* element, const WCHAR* name, short value) override;
  bool WriteAttribute(void* element, const WCHAR* name, char value) override;
  bool WriteAttribute(void* element, const WCHAR* name, XmlFirstInt32 value) override;
  bool WriteAttribute(void* element, const WCHAR* name, unsigned short value) override;
  bool WriteAttribute(void* element, const WCHAR* name, unsigned char value) override;
  bool WriteAttribute(void* element, const WCHAR* name, bool value) override;
  bool WriteAttribute(void* element, const WCHAR* name, CString value) override;

  using IXmlFile::WriteAttribute;  // keeps the refusal of 8-bit text visible here
  using IXmlFile::WriteElement;

  // Opens a document for reading from XML text instead of a file, with the registered
  // namespaces and schemas; no error text. False (and closed) when it does not parse or
  // validate.
  bool OpenFragment(const WCHAR* text);
  // Opens a document for reading from XML bytes (a peer's response), in the encoding they
  // declare, with the registered namespaces and schemas. False (and closed, the reason in
  // `errorText` when given) when they do not parse or validate.
  bool OpenBytes(std::string_view bytes, CString* errorText);

  // Leaves the reason why the document's user refuses `element`, one of its handles, as the
  // error text (RefusalText: the element's line and name, then the reason); a reason left
  // before stands. False, and nothing left, for a handle the document never gave out.
  bool RefuseElement(void* element, const CString& reason);

  // Appends a deep copy of `element`, an element of the open document `source`, below
  // `parent` of this document, which is being written (a null parent makes the copy the
  // root). Namespaces the copy uses are declared on it. The copy's handle, or null.
  void* AppendCopy(void* parent, CXmlFile& source, void* element);

 private:
  struct Document;

  // Parses and validates a document for reading; on failure the error text, when asked for.
  bool OpenForReading(std::string_view bytes, const char* encoding, CString* errorText);
  // Forgets the document, the path, the namespaces and the schemas; mode back to read.
  void Reset();

  // The node behind a handle this object gave out for the open document, or null.
  _xmlNode* NodeOf(void* handle) const;
  // The handle to return for a found node under the release-flag rule.
  void* HandOut(_xmlNode* node, bool release);
  // The element a read or search names: the root for a null parent, else the first child
  // of that name; null when the call is invalid or nothing matches.
  _xmlNode* FindElement(void* parent, const WCHAR* prefix, const WCHAR* name);

  template <typename T>
  void* ReadTyped(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, T& value);
  template <typename T>
  void* WriteTyped(void* parent, const WCHAR* prefix, const WCHAR* name, bool release, T value);
  template <typename T>
  bool WriteAttributeTyped(void* element, const WCHAR* name, T value);

  std::unique_ptr<Document> m_document;
  CStringArray m_namespaces;
  nx::xml::SchemaSet m_schemas;
};

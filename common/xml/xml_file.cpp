/*
 * Opens, saves and closes a document. The reading entries end in OpenForReading, which parses and
 * validates and only then stores the document in m_document, whose presence is what IsOpen
 * reports. Opening for writing starts an empty document in memory and touches no file until Save.
 * Namespaces and schemas are registered beforehand, used by the next read and dropped by Reset.
 * Save leaves the document open, so it can be called repeatedly.
 */
#include "common/xml/xml_file.h"

#include <optional>
#include <string>

#include "common/xml/file_bytes.h"
#include "common/xml/xml_document.h"
#include "common/xml/xml_error_text.h"
#include "common/xml/xml_parse.h"
#include "platform/files/file.h"
#include "platform/files/file_replacement.h"
#include "platform/text/utf.h"

namespace {

constexpr WCHAR kInvalidFileName[] = u"Invalid source XML file name";
constexpr WCHAR kNoDocument[] = u"Failed to create an instance of MSXML2.DOMDocument.4.0";

void SetError(CString* errorText, const CString& text) {
  if (errorText) *errorText = text;
}

}  // namespace

CXmlFile::CXmlFile() = default;

// Virtual calls made during destruction resolve to this class, so Close uses the Save below even
// for a derived object.
CXmlFile::~CXmlFile() { Close(); }

BOOL CXmlFile::Open(const WCHAR* path, int mode, CString* errorText) {
  // Refused without an error text; a document that is already open stays as it is.
  if (IsOpen() || (mode != modeRead && mode != modeWrite)) return FALSE;
  if (path == nullptr || *path == u'\0') {
    SetError(errorText, kInvalidFileName);
    return FALSE;
  }
  if (mode == modeRead) {
    std::string bytes;
    try {
      bytes = nx::xml::ReadFileBytes(path);
    } catch (const CFileException& error) {
      SetError(errorText, nx::xml::OpenErrorText({0, nx::text::Utf16ToUtf8(error.GetErrorMessage())}, {}));
      Reset();
      return FALSE;
    }
    if (!OpenForReading(bytes, nullptr, errorText)) return FALSE;
  } else {
    nx::xml::PrepareLibxml();
    auto document = std::make_unique<Document>();
    document->doc.reset(xmlNewDoc(nx::xml::Chars("1.0")));
    if (!document->doc) {
      SetError(errorText, kNoDocument);
      Reset();
      return FALSE;
    }
    m_document = std::move(document);
  }
  m_nMode = mode;
  // The path is set only here, so it stays empty after OpenFragment and OpenBytes.
  m_strPath = path;
  return TRUE;
}

bool CXmlFile::OpenFragment(const WCHAR* text) {
  if (IsOpen() || text == nullptr) return false;
  // The text is already decoded: whatever encoding its declaration names, it is UTF-8 now.
  return OpenForReading(nx::text::Utf16ToUtf8(text), "UTF-8", nullptr);
}

bool CXmlFile::OpenBytes(std::string_view bytes, CString* errorText) {
  if (IsOpen()) return false;
  return OpenForReading(bytes, nullptr, errorText);
}

bool CXmlFile::OpenForReading(std::string_view bytes, const char* encoding, CString* errorText) {
  // A read document's nodes take five to six times the bytes of its text.
  constexpr std::size_t kNodeBytesPerTextByte = 6;
  auto document = std::make_unique<Document>();
  document->room.emplace(bytes.size() * kNodeBytesPerTextByte);
  const auto namespaces = nx::xml::ParseNamespaceDeclarations(m_namespaces);
  nx::xml::XmlProblem problem;
  if (namespaces) document->doc = nx::xml::ParseDocument(bytes, encoding, problem);
  const bool valid = document->doc && (m_schemas.IsEmpty() || m_schemas.Validate(document->doc.get(), problem));
  if (!valid) {
    // A malformed namespace declaration is the caller's fault and has no document line.
    if (namespaces) SetError(errorText, nx::xml::OpenErrorText(problem, bytes));
    Reset();
    return false;
  }
  document->namespaces = *namespaces;
  // The dictionary belongs to the parsed document, so this has to follow a successful parse.
  document->searches.SetNames(document->doc->dict);
  m_document = std::move(document);
  m_nMode = modeRead;
  return true;
}

void CXmlFile::Close() {
  // Save needs the document, mode and path that Reset clears, so it comes first. Its result is
  // dropped; a caller that must know it calls Save before Close.
  if (m_document && m_nMode == modeWrite) Save();
  Reset();
}

// m_strErrorText is left alone, so a refusal can still be read after Close.
void CXmlFile::Reset() {
  m_document.reset();
  m_strPath.Empty();
  m_namespaces.RemoveAll();
  m_schemas.Clear();
  m_nMode = modeRead;
}

std::optional<std::string> CXmlFile::Text() const {
  if (!m_document || m_nMode != modeWrite) return std::nullopt;
  xmlChar* text = nullptr;
  int size = 0;
  // Format 0 adds no indentation, so no white space is put between the elements.
  xmlDocDumpFormatMemoryEnc(m_document->doc.get(), &text, &size, "UTF-8", 0);
  // Frees libxml2's buffer on each return; the string returned is a copy.
  const nx::xml::XmlCharPtr owner(text);
  if (text == nullptr) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

bool CXmlFile::Save() {
  const std::optional<std::string> text = Text();
  // The document replaces the file as a whole: a failed save keeps the former file.
  return text.has_value() && nx::files::WriteWhole(static_cast<const WCHAR*>(m_strPath), *text,
                                                   CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
}

bool CXmlFile::IsOpen() const { return m_document != nullptr; }

bool CXmlFile::AddNamespace(const WCHAR* declaration) {
  if (IsOpen() || declaration == nullptr) return false;
  m_namespaces.Add(declaration);
  return true;
}

bool CXmlFile::AddSchema(const WCHAR* namespaceUri, const WCHAR* schemaPath) {
  return m_schemas.Add(namespaceUri, schemaPath);
}

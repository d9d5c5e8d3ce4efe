/*
 * Holds an alias record and moves it between memory, the binary file and XML. SetMappedTo and
 * SetScanRate mark the record modified only on a real change. The setter and both loads pass the
 * scan rate through RoundScanRate, so m_scanRate is 0 or a multiple of 10. Whether the mapped path
 * is valid is not stored but asked of the project at each call.
 */
#include "server/computed/alias.h"

#include <cstdint>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "server/computed/project_services.h"

namespace {

constexpr const WCHAR* kNameElement = u"Name";
constexpr const WCHAR* kMappedToElement = u"MappedTo";
constexpr const WCHAR* kScanRateElement = u"ScanRateMilliseconds";

constexpr DWORD kScanRateStep = 10;

// The reason an alias cannot have the name, or empty when it can.
CString NameRejection(const CString& name) {
  CString message;
  // Reports one reason only: a name with both a leading underscore and a quote is rejected for the
  // underscore.
  if (name[0] == u'_') {
    message.Format(
        u"An element with the 'Name' attribute '%s' starts with an underscore character which is not allowed.", name);
  } else if (name.Find(u'"') >= 0) {
    message.Format(
        u"An element with the 'Name' attribute '%s' contains one or more invalid characters (double-quote "
        u"characters) which is not allowed.",
        name);
  }
  return message;
}

}  // namespace

CString AliasNameOfPath(const CString& path) {
  CString name(path);
  name.Replace(u'.', u'_');
  return name;
}

CAlias::CAlias() : CTableObj(kRecordAlias, true, kRecordVersion) {}

CAlias::CAlias(const WCHAR* name, const WCHAR* mappedTo) : CAlias() {
  SetName(name);
  m_mappedTo = mappedTo;
}

void CAlias::SetMappedTo(const WCHAR* path) {
  if (m_mappedTo.Compare(path) == 0) return;
  m_mappedTo = path;
  SetModified(true);
}

void CAlias::SetScanRate(DWORD milliseconds) {
  const DWORD rate = RoundScanRate(milliseconds);
  // Compares after rounding: with 20 stored, a request for 27 rounds to 20 and leaves the record
  // unmodified.
  if (rate == m_scanRate) return;
  m_scanRate = rate;
  SetModified(true);
}

DWORD CAlias::RoundScanRate(DWORD milliseconds) {
  if (milliseconds == 0) return 0;
  if (milliseconds < kScanRateStep) return kScanRateStep;
  // Integer division drops the remainder: 1239 / 10 * 10 gives 1230.
  return milliseconds / kScanRateStep * kScanRateStep;
}

bool CAlias::IsMappedToValid() const { return nx::computed::Project().HasLeaves(m_mappedTo); }

bool CAlias::IsInternal() { return AliasNameOfPath(m_mappedTo).CompareNoCase(GetName()) == 0; }

int CAlias::Load(CFile* file, bool settingsOnly) {
  CTableObj::Load(file, settingsOnly);
  ReadArchiveString(file, m_mappedTo);
  // A version 0 record holds no rate, and reading one would consume bytes that belong to what
  // follows. The version has to be tested before SetVersion raises it.
  m_scanRate = GetVersion() != 0 ? RoundScanRate(nx::tables::records::Read<std::uint32_t>(file)) : 0;
  SetVersion(kRecordVersion);
  return 1;
}

int CAlias::Save(CFile* file, bool settingsOnly) {
  CTableObj::Save(file, settingsOnly);
  WriteArchiveString(file, m_mappedTo);
  nx::tables::records::Write<std::uint32_t>(file, m_scanRate);
  return 1;
}

int CAlias::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  CString name;
  if (!xml->ReadElement(element, prefix, kNameElement, true, name)) return 0;
  // An element that is present but empty gives a name of one blank, so NameRejection has a first
  // character to look at.
  if (name.IsEmpty()) name = u" ";
  const CString rejection = NameRejection(name);
  if (!rejection.IsEmpty()) {
    xml->SetErrorText(rejection);
    return 0;
  }
  if (!xml->ReadElement(element, prefix, kMappedToElement, true, m_mappedTo)) return 0;
  XmlSecondInt32 scanRate = 0;
  // The result is ignored because the element is optional.
  xml->ReadElement(element, prefix, kScanRateElement, true, scanRate);
  m_scanRate = RoundScanRate(scanRate);
  // Named outside the table: the table adds the record itself once it has checked the name.
  CTable* table = GetTable();
  SetTable(nullptr);
  SetName(name);
  SetTable(table);
  SetVersion(kRecordVersion);
  // Cleared after the name is set, so that a freshly loaded record counts as unmodified.
  SetModified(false);
  return 1;
}

int CAlias::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  // The chain stops at the first write that fails, and the modified mark then stays as it was.
  const bool written = xml->WriteElement(element, prefix, kNameElement, true, CString(GetName())) &&
                       xml->WriteElement(element, prefix, kMappedToElement, true, m_mappedTo) &&
                       xml->WriteElement(element, prefix, kScanRateElement, true, XmlSecondInt32{m_scanRate});
  if (!written) return 0;
  SetModified(false);
  return 1;
}

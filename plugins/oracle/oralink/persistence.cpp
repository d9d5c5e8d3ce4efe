// The binary and XML forms of the connections and items. In a table each record is preceded
// by its kind (binary: a u32; XML: the kind element inside the record element). Passwords
// are stored sealed; a stored text that is not sealed is taken as the clear password.
#include <cstdint>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "platform/files/file.h"
#include "platform/text/numbers.h"
#include "plugins/oracle/oralink/model.h"

namespace nx::oralink {
namespace {

using nx::tables::records::Read;
using nx::tables::records::Write;

// Loading and saving run through four templates, to which each table passes its kind names and
// create function. The template handles the kind first, because it decides which class is created,
// and then calls the record's own Load or Save. That method treats the common fields and leaves
// the rest to the kind's LoadKind or SaveKind method; a connection also loads or saves its item
// table in between. The binary form carries no field names, so Load and Save must keep the same
// order and widths. Exceptions thrown inside a record end in the template, which returns 0.
constexpr const WCHAR* kMocConnectionElement = u"MOCConnection";
constexpr const WCHAR* kMesConnectionElement = u"MESConnection";
constexpr const WCHAR* kMocItemElement = u"MOCItem";
constexpr const WCHAR* kMesItemElement = u"MESItem";
constexpr const WCHAR* kItemListElement = u"ItemList";
constexpr const WCHAR* kItemElement = u"Item";

// A word's position is the resolution number, which the binary form stores as it is: 0 for
// milliseconds up to 4 for days. Reordering the words would change the meaning of saved numbers.
const WCHAR* const kResolutionWords[] = {u"milliseconds", u"seconds", u"minutes", u"hours", u"days"};

DWORD Number(const CString& text) {
  return nx::text::ParseULong(std::u16string_view(static_cast<const WCHAR*>(text))).value;
}

// Tells a file with a system handle from one without, such as a memory file. The records treat
// their modified flag differently for the two.
bool IsFileOnDisk(const CFile* file) { return file->m_hFile != CFile::hFileNull; }

// Throws when the password cannot be sealed, so that the save fails instead of writing the clear
// text. Both connection saves call it before they write a field.
CString Sealed(const CString& password) {
  CString sealed;
  ConnectorServices* services = Services();
  if (services == nullptr || !services->SealPassword(password, sealed)) throw -1;
  return sealed;
}

// Without a connector object the stored text comes back unchanged.
CString Unsealed(const CString& stored) {
  ConnectorServices* services = Services();
  return services != nullptr ? services->UnsealPassword(stored) : stored;
}

bool ReadText(CXmlFile* xml, void* element, const WCHAR* name, CString& value) {
  return xml->ReadAttribute(element, name, value);
}

// When the attribute is missing, the result is false and `value` keeps what it had.
bool ReadNumber(CXmlFile* xml, void* element, const WCHAR* name, DWORD& value) {
  CString text;
  if (!xml->ReadAttribute(element, name, text)) return false;
  value = Number(text);
  return true;
}

// The record-name rules of connection names read from XML.
bool AcceptName(CXmlFile* xml, CString& name) {
  // An empty name becomes a single space, so there is a first character to look at below and the
  // name passes both tests.
  if (name.IsEmpty()) name = u" ";
  CString message;
  // One message is given per name: "_a.b" breaks both rules but is reported for its underscore.
  if (name[0] == u'_') {
    message.Format(
        u"An element with the 'Name' attribute '%s' starts with an underscore character which is not allowed.", name);
  } else if (name.FindOneOf(u".\"") >= 0) {
    message.Format(
        u"An element with the 'Name' attribute '%s' contains one or more invalid characters (period and/or "
        u"double-quote characters) which is not allowed.",
        name);
  } else {
    return true;
  }
  xml->SetErrorText(message);
  return false;
}

// Inserts a record loaded from XML at its sorted place, refusing a name the table holds.
int InsertLoaded(CTable& table, CXmlFile* xml, CTableObj* record, int& index) {
  // The search comes before Add, so a refused duplicate is still the caller's to delete.
  if (table.Find(record->GetName()) != nullptr) {
    CString message;
    message.Format(
        u"An element with the same 'Name' attribute '%s' already exists at the same level in the XML "
        u"document.",
        record->GetName());
    xml->SetErrorText(message);
    return 0;
  }
  index = table.Add(record);
  return index >= 0 ? 1 : 0;
}

// The first kind element of a record element: the MOC one before the MES one.
void* FindKindElement(CXmlFile* xml, void* element, const WCHAR* prefix, const WCHAR* moc, const WCHAR* mes,
                      DWORD& kind) {
  // An element that holds both kinds is loaded as the MOC one. The kind is set to MES even when
  // neither is found, so a caller has to test the pointer and not the kind.
  if (void* found = xml->GetElement(element, prefix, moc, false)) {
    kind = kKindMoc;
    return found;
  }
  kind = kKindMes;
  return xml->GetElement(element, prefix, mes, false);
}

template <typename Record, typename Create>
int LoadXmlRecord(CTable& table, CXmlFile* xml, void* element, const WCHAR* prefix, int& index, const WCHAR* moc,
                  const WCHAR* mes, Create create) {
  DWORD kind = 0;
  void* kindElement = FindKindElement(xml, element, prefix, moc, mes, kind);
  if (kindElement == nullptr) return 0;
  // The kind is one of the two constants here. The binary loader takes its kind from the file and
  // therefore tests for null.
  Record* record = create(kind);
  int result = 0;
  try {
    if (record->Load(xml, kindElement, prefix)) result = InsertLoaded(table, xml, record, index);
  } catch (...) {
    result = 0;
  }
  // The table owns the record once it is inserted; with a result of 0 it belongs to no table and
  // is destroyed here. Exceptions were caught above, so the kind element is released on this path
  // too.
  if (result == 0) delete record;
  xml->ReleaseElement(kindElement);
  return result;
}

template <typename Record>
int SaveXmlRecord(CTable& table, CXmlFile* xml, void* element, const WCHAR* prefix, int index, const WCHAR* moc,
                  const WCHAR* mes) {
  // The cast relies on the table holding nothing but objects of the Record type.
  auto* record = static_cast<Record*>(table.GetAt(index));
  if (record == nullptr) return 0;
  void* kindElement = xml->WriteElement(element, prefix, record->GetKind() == kKindMoc ? moc : mes, false, u"");
  if (kindElement == nullptr) return 0;
  int result = 0;
  try {
    result = record->Save(xml, kindElement, prefix);
  } catch (...) {
    result = 0;
  }
  xml->ReleaseElement(kindElement);
  return result;
}

template <typename Record, typename Create>
int LoadBinaryRecord(CTable& table, CFile* file, int index, Create create) {
  // The kind is read ahead of the try block, so an exception from this read goes to the caller; no
  // record exists yet that would need deleting.
  Record* record = create(Read<std::uint32_t>(file));
  if (record == nullptr) return 0;
  try {
    // A result of 0 is turned into an exception so that both kinds of failure share the cleanup
    // below.
    if (!record->Load(file, false)) throw -1;
  } catch (...) {
    delete record;
    return 0;
  }
  // The record goes into the slot the caller named, so the order of the file is kept; the XML
  // loader inserts by name instead.
  table.SetAt(index, record);
  return 1;
}

template <typename Record>
int SaveBinaryRecord(CTable& table, CFile* file, int index) {
  auto* record = static_cast<Record*>(table.GetAt(index));
  if (record == nullptr) return 0;
  try {
    // The kind goes first because the loader needs it to create the object. Bytes written before a
    // failure stay in the file, so after a 0 its contents are incomplete.
    Write<std::uint32_t>(file, record->GetKind());
    return record->Save(file, false);
  } catch (...) {
    return 0;
  }
}

}  // namespace

// Items.

int COracleItem::Load(CFile* file, bool settingsOnly) {
  CTableObj::Load(file, settingsOnly);
  // Skips three numbers of 4 bytes, 12 bytes in all, which Save writes as zeros. They must stay,
  // or the kind's fields would be read from the wrong place.
  for (int i = 0; i < 3; ++i) Read<std::uint32_t>(file);
  LoadKindFields(file);
  return 1;
}

int COracleItem::Save(CFile* file, bool settingsOnly) {
  // Taken before the base class saves, because the flag is put back from it below.
  const bool wasModified = IsModified();
  CTableObj::Save(file, settingsOnly);
  for (int i = 0; i < 3; ++i) Write<std::uint32_t>(file, 0);
  SaveKindFields(file);
  // Writing to a file without a handle does not count as saving the configuration, so a record
  // that was modified stays modified.
  if (!IsFileOnDisk(file) && wasModified) SetModified(true);
  return 1;
}

int COracleItem::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  CString name;
  if (!ReadText(xml, element, u"Name", name)) return 0;
  SetName(name);
  SetVersion(0);
  if (!LoadKindXml(xml, element, prefix)) return 0;
  // Comes last, so that the setters called above cannot leave a freshly loaded record marked as
  // modified.
  SetModified(false);
  return 1;
}

int COracleItem::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!xml->WriteAttribute(element, u"Name", GetName())) return 0;
  // Returns nothing and reports failure by an exception, which skips the clearing of the modified
  // flag.
  SaveKindXml(xml, element, prefix);
  SetModified(false);
  return 1;
}

void CMesItem::LoadKindFields(CFile* file) {
  // Two statements fix the order of the reads. As arguments of one call they could run in either
  // order, and rate and resolution could be swapped.
  const auto rate = Read<std::uint32_t>(file);
  const auto resolution = Read<std::uint32_t>(file);
  m_expire.Set(rate, resolution);
}

void CMesItem::SaveKindFields(CFile* file) {
  Write<std::uint32_t>(file, m_expire.rate);
  Write<std::uint32_t>(file, m_expire.resolution);
}

bool CMesItem::LoadKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) {
  void* expire = xml->GetElement(element, prefix, u"Expire", false);
  if (expire == nullptr) return false;
  DWORD rate = 0;
  CString word;
  const bool complete = ReadNumber(xml, expire, u"Rate", rate) && ReadText(xml, expire, u"Resolution", word);
  // Released before the result is looked at, so an incomplete element is released as well.
  xml->ReleaseElement(expire);
  if (!complete) return false;
  // A word that is not in the list counts as seconds. Case does not matter: "Minutes" gives 2,
  // while "weeks" leaves seconds.
  DWORD resolution = CRate::kSeconds;
  for (DWORD i = 0; i < std::size(kResolutionWords); ++i)
    if (word.CompareNoCase(kResolutionWords[i]) == 0) resolution = i;
  m_expire.Set(rate, resolution);
  return true;
}

void CMesItem::SaveKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) {
  const DWORD rate = m_expire.rate;
  const DWORD resolution = m_expire.resolution;
  void* expire = xml->WriteElement(element, prefix, u"Expire", false, u"");
  if (expire == nullptr) throw -1;
  CString rateText;
  rateText.Format(u"%u", rate);
  xml->WriteAttribute(expire, u"Rate", rateText);
  // A resolution outside 0 to 4 is written as seconds, which keeps the index inside the array: 7
  // gives index 1, with the rate unchanged.
  xml->WriteAttribute(expire, u"Resolution", kResolutionWords[resolution < 5 ? resolution : 1]);
  xml->ReleaseElement(expire);
}

int COracleItemTable::LoadRecord(CFile* file, int index) {
  return LoadBinaryRecord<COracleItem>(*this, file, index, CreateItem);
}

int COracleItemTable::SaveRecord(CFile* file, int index) { return SaveBinaryRecord<COracleItem>(*this, file, index); }

int COracleItemTable::LoadRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int& index) {
  return LoadXmlRecord<COracleItem>(*this, xml, element, prefix, index, kMocItemElement, kMesItemElement, CreateItem);
}

int COracleItemTable::SaveRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int index) {
  return SaveXmlRecord<COracleItem>(*this, xml, element, prefix, index, kMocItemElement, kMesItemElement);
}

// Connections.

int COracleConnection::Load(CFile* file, bool settingsOnly) {
  CTableObj::Load(file, settingsOnly);
  // The version from the file is kept aside, as LoadKindFields needs it to know which fields
  // follow; the record's own version is set to 1 further down.
  const unsigned version = static_cast<unsigned>(GetVersion());
  Read<std::uint32_t>(file);  // reserved
  ReadArchiveString(file, m_userName);
  CString stored;
  ReadArchiveString(file, stored);
  m_password = Unsealed(stored);
  ReadArchiveString(file, m_connectionString);
  m_enabled = Read<std::uint32_t>(file) != 0 ? 1 : 0;
  // An exception makes LoadBinaryRecord destroy the whole connection, so none is kept with part of
  // its items.
  if (!m_items.Load(file)) throw -1;
  LoadKindFields(file, version);
  SetVersion(1);
  // A connection read from a file without a handle keeps its modified flag.
  if (IsFileOnDisk(file)) SetModified(false);
  return 1;
}

int COracleConnection::Save(CFile* file, bool settingsOnly) {
  // Sealing comes first, so that a failure leaves the version and the connection's fields in the
  // file untouched.
  const CString sealed = Sealed(m_password);
  const bool wasModified = IsModified();
  SetVersion(1);
  CTableObj::Save(file, settingsOnly);
  Write<std::uint32_t>(file, 0);
  WriteArchiveString(file, m_userName);
  WriteArchiveString(file, sealed);
  WriteArchiveString(file, m_connectionString);
  Write<std::uint32_t>(file, m_enabled);
  if (!m_items.Save(file)) throw -1;
  SaveKindFields(file);
  if (!IsFileOnDisk(file) && wasModified) SetModified(true);
  return 1;
}

int COracleConnection::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  CString name;
  if (!ReadText(xml, element, u"Name", name) || !AcceptName(xml, name)) return 0;
  SetName(name);
  CString stored;
  CString enabled;
  // All four attributes are required; one that is missing refuses the connection, while an empty
  // one is left to the reader's answer.
  if (!ReadText(xml, element, u"Username", m_userName) || !ReadText(xml, element, u"Password", stored) ||
      !ReadText(xml, element, u"ConnectionString", m_connectionString) || !ReadText(xml, element, u"Enabled", enabled))
    return 0;
  m_password = Unsealed(stored);
  m_enabled = Number(enabled) != 0 ? 1 : 0;
  if (!m_items.Load(xml, element, prefix, kItemListElement, kItemElement)) return 0;
  if (!LoadKindXml(xml, element, prefix)) return 0;
  // The XML form has no version attribute here, so a loaded connection takes the current number.
  SetVersion(1);
  SetModified(false);
  return 1;
}

int COracleConnection::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  const CString sealed = Sealed(m_password);
  if (!xml->WriteAttribute(element, u"Name", GetName()) || !xml->WriteAttribute(element, u"Username", m_userName) ||
      !xml->WriteAttribute(element, u"Password", sealed) ||
      !xml->WriteAttribute(element, u"ConnectionString", m_connectionString) ||
      !xml->WriteAttribute(element, u"Enabled", m_enabled != 0 ? u"1" : u"0"))
    return 0;
  if (!m_items.Save(xml, element, prefix, kItemListElement, kItemElement)) return 0;
  SaveKindXml(xml, element, prefix);
  SetModified(false);
  return 1;
}

void CHubConnection::LoadKindFields(CFile* file, unsigned version) {
  ReadArchiveString(file, m_timeZone);
  // Version 0 has no number for this setting. Reading one would consume bytes of whatever follows,
  // so the setting becomes 1 without a read. From version 1 on the stored number decides: 0 stays
  // 0 and 7 becomes 1.
  m_goodUpdatesOnly = version == 0 ? 1 : (Read<std::uint32_t>(file) != 0 ? 1 : 0);
}

void CHubConnection::SaveKindFields(CFile* file) {
  WriteArchiveString(file, m_timeZone);
  Write<std::uint32_t>(file, m_goodUpdatesOnly);
}

bool CHubConnection::LoadKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) {
  CString goodOnly;
  // These two settings are child elements and not attributes. A missing one refuses the
  // connection, even if the time zone has already been taken over.
  if (xml->ReadElement(element, prefix, u"Timezone", true, m_timeZone) == nullptr ||
      xml->ReadElement(element, prefix, u"GoodUpdatesOnly", true, goodOnly) == nullptr)
    return false;
  m_goodUpdatesOnly = Number(goodOnly) != 0 ? 1 : 0;
  return true;
}

void CHubConnection::SaveKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (xml->WriteElement(element, prefix, u"Timezone", true, m_timeZone) == nullptr ||
      xml->WriteElement(element, prefix, u"GoodUpdatesOnly", true, m_goodUpdatesOnly != 0 ? u"1" : u"0") == nullptr)
    throw -1;
}

// The version is ignored, as this field is read the same way for each of them.
void CMesConnection::LoadKindFields(CFile* file, unsigned) { ReadArchiveString(file, m_applicationUserId); }

void CMesConnection::SaveKindFields(CFile* file) { WriteArchiveString(file, m_applicationUserId); }

bool CMesConnection::LoadKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) {
  return xml->ReadElement(element, prefix, u"ApplicationUserId", true, m_applicationUserId) != nullptr;
}

void CMesConnection::SaveKindXml(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (xml->WriteElement(element, prefix, u"ApplicationUserId", true, m_applicationUserId) == nullptr) throw -1;
}

int COracleConnectionTable::LoadRecord(CFile* file, int index) {
  return LoadBinaryRecord<COracleConnection>(*this, file, index, CreateConnection);
}

int COracleConnectionTable::SaveRecord(CFile* file, int index) {
  return SaveBinaryRecord<COracleConnection>(*this, file, index);
}

// The connection is inserted after its items and kind settings have loaded, so a refused one does
// not enter the table.
int COracleConnectionTable::LoadRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int& index) {
  return LoadXmlRecord<COracleConnection>(*this, xml, element, prefix, index, kMocConnectionElement,
                                          kMesConnectionElement, CreateConnection);
}

int COracleConnectionTable::SaveRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int index) {
  return SaveXmlRecord<COracleConnection>(*this, xml, element, prefix, index, kMocConnectionElement,
                                          kMesConnectionElement);
}

}  // namespace nx::oralink

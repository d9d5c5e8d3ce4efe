#include "server/model/modem/phone_book.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/tables/file_string.h"
#include "platform/bytes/byte_reader.h"
#include "server/model/modem/phone_book_texts.h"
#include "server/model/persistence/legacy_fields.h"
#include "server/model/records/record_head.h"
#include "server/model/records/user_record_name.h"

namespace {

constexpr int kGrowStep = 16;

// Layouts of legacy phone books: 2 takes every entry, 3 the entries whose flag is not 0,
// 4 those whose flag has bit 0 set; 1 and anything above 4 cannot be read.
bool IsReadableLegacyLayout(int version) { return version != 1 && version <= 4; }

struct LegacyEntry {
  std::u16string name;
  std::u16string number;
  bool dialable = false;
};

// Without an installed editor, editing a book shows nothing and leaves the book as it is.
void EditNothing(CPhoneBook&, CWnd*) {}

nx::model::host::ServiceSlot<void(CPhoneBook&, CWnd*)> g_editor{"the phone book editor", EditNothing};

bool ReadLegacyEntry(nx::model::LegacyFields& fields, int version, LegacyEntry& entry) {
  std::u16string unused;
  std::uint32_t flag = 0;
  fields.Text(entry.name);
  fields.Text(unused);
  fields.Skip(4);
  fields.Text(unused);
  fields.Skip(4);
  fields.Text(entry.number);
  if (version >= 3) fields.Number(flag);
  if (version == 4) flag &= 1u;
  entry.dialable = version == 2 || (version >= 3 && flag != 0);
  return fields.Ok();
}

}  // namespace

// ---- entry ----

CPhoneBookEntry::CPhoneBookEntry() : CTableObj(kRecordPhoneBookEntry, true, kEntryRecordVersion) {}

CPhoneBookEntry::CPhoneBookEntry(const CPhoneBookEntry& other)
    : CTableObj(other), m_number(other.m_number), m_description(other.m_description) {}

CPhoneBookEntry::~CPhoneBookEntry() = default;

int CPhoneBookEntry::Load(CFile* file, bool settingsOnly) {
  if (!CTableObj::Load(file, settingsOnly)) return 0;
  ReadArchiveString(file, m_number);
  m_description.Empty();
  if (GetVersion() != 0) ReadArchiveString(file, m_description);
  return 1;
}

int CPhoneBookEntry::Save(CFile* file, bool settingsOnly) {
  nx::model::SaveRecordHead(*this, file, settingsOnly, kEntryRecordVersion);
  WriteArchiveString(file, m_number);
  WriteArchiveString(file, m_description);
  return 1;
}

void CPhoneBookEntry::SetText(const WCHAR* number) {
  if (m_number == number) return;
  m_number = number;
  SetModified(true);
}

void CPhoneBookEntry::SetDescription(const WCHAR* description) {
  if (m_description == description) return;
  m_description = description;
  SetModified(true);
}

bool CPhoneBookEntry::operator==(CPhoneBookEntry& other) {
  return CString(GetName()) == other.GetName() && m_number == other.m_number && m_description == other.m_description;
}

// ---- book ----

CPhoneBook::CPhoneBook() : CTable(kRecordPhoneBookEntry, true, kGrowStep) {}

CPhoneBook::~CPhoneBook() = default;

CTableObj* CPhoneBook::CreateRecord() { return new CPhoneBookEntry; }

CTableObj* CPhoneBook::CopyRecord(int index) const {
  CPhoneBookEntry* entry = GetEntry(index);
  return entry != nullptr ? new CPhoneBookEntry(*entry) : nullptr;
}

CPhoneBook& CPhoneBook::operator=(const CPhoneBook& source) {
  CTable::operator=(source);
  return *this;
}

bool CPhoneBook::SameEntries(const CPhoneBook& other) const {
  if (GetCount() != other.GetCount()) return false;
  for (int i = 0; i < GetCount(); ++i)
    if (!(*GetEntry(i) == *other.GetEntry(i))) return false;
  return true;
}

UINT CPhoneBook::CheckEntry(const CPhoneBookEntry* entry, const CString& name, const CString& number) const {
  if (const UINT problem = nx::model::CheckUserRecordName(name)) return problem;
  const CTableObj* named = Find(name);
  if (named != nullptr && named != entry) return nx::model::kMsgEntryNameTaken;
  if (number.IsEmpty()) return nx::model::kMsgEntryNumberEmpty;
  return 0;
}

void CPhoneBook::Edit(CPhoneBook& book, CWnd* parent) { g_editor.Get()(book, parent); }

bool CPhoneBook::LoadKDP(nx::bytes::ByteReader& archive) {
  nx::model::LegacyListHead head;
  if (!nx::model::ReadLegacyListHead(archive, head)) return false;
  const auto count = static_cast<std::int32_t>(head.count);
  // A book without entries loads empty, whatever its layout.
  if (count > 0 && !IsReadableLegacyLayout(head.version)) return false;
  // The whole book is read before any entry is taken: a damaged book leaves this one alone.
  // Entries are read one at a time, so a damaged count ends at the end of the archive.
  nx::model::LegacyFields fields(archive);
  std::vector<LegacyEntry> entries;
  for (std::int32_t i = 0; i < count; ++i) {
    LegacyEntry entry;
    if (!ReadLegacyEntry(fields, head.version, entry)) return false;
    if (entry.dialable) entries.push_back(std::move(entry));
  }
  for (const LegacyEntry& read : entries) {
    auto* entry = new CPhoneBookEntry;
    entry->SetName(read.name.c_str());
    entry->SetText(read.number.c_str());
    entry->SetModified(false);
    if (Add(entry) < 0) {
      delete entry;
      return false;
    }
  }
  SetModified(false);
  return true;
}

namespace nx::model {

PhoneBookEditor InstallPhoneBookEditor(PhoneBookEditor editor) { return g_editor.Install(editor); }

}  // namespace nx::model

// A modem channel's phone book: named entries, each with the number the modem dials and a
// description. The channel owns its book and stores it with its own record.
#pragma once

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/driver_host/service_slot.h"

class CWnd;

namespace nx::bytes {
class ByteReader;
}

class CPhoneBookEntry : public CTableObj {
 public:
  static constexpr unsigned short kEntryRecordVersion = 1;
  // Longest texts the entry dialog takes, in characters.
  static constexpr int kMaxNameLength = 256;
  static constexpr int kMaxNumberLength = 64;
  static constexpr int kMaxDescriptionLength = 128;

  CPhoneBookEntry();
  // Name, version, tracking, number and description; in no table.
  CPhoneBookEntry(const CPhoneBookEntry& other);
  ~CPhoneBookEntry() override;

  // Binary: the record head, the number and (from record version 1) the description.
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CFile* file, bool settingsOnly) override;

  // The number as dialled (before the line's translation).
  const WCHAR* GetText() const { return m_number; }
  // Marks the entry modified when the number changes.
  void SetText(const WCHAR* number);
  const WCHAR* GetDescription() const { return m_description; }
  void SetDescription(const WCHAR* description);

  // Name, number and description compare equal, case counted.
  bool operator==(CPhoneBookEntry& other);

 private:
  CString m_number;
  CString m_description;
};

class CPhoneBook : public CTable {
 public:
  CPhoneBook();
  ~CPhoneBook() override;

  CTableObj* CreateRecord() override;
  CTableObj* CopyRecord(int index) const override;

  // The entries (copied).
  CPhoneBook& operator=(const CPhoneBook& source);

  CPhoneBookEntry* GetEntry(int index) const { return static_cast<CPhoneBookEntry*>(GetAt(index)); }
  // Same number of entries, each equal to the one at its index.
  bool SameEntries(const CPhoneBook& other) const;

  // Why the entry dialog may not take this name and number for the entry (null for a new
  // one), as the ID of the message to show: an empty name, a name starting with "_", the name
  // of another entry (case ignored), an empty number; 0 when they may be taken.
  UINT CheckEntry(const CPhoneBookEntry* entry, const CString& name, const CString& number) const;

  // Runs the phone book dialog on the book, which it changes as the user edits it (the
  // channel's modem page hands it a copy).
  static void Edit(CPhoneBook& book, CWnd* parent = nullptr);

  // A legacy ".kdp" phone book. Only its dialable entries are taken, by name and number.
  // False for a book of an unsupported layout and for one the archive does not hold whole.
  bool LoadKDP(nx::bytes::ByteReader& archive);
};

namespace nx::model {

// What runs the phone book dialog. The user interface installs it; until it does (and in
// tests that install none) editing a book shows nothing and leaves the book as it is.
using PhoneBookEditor = void (*)(CPhoneBook& book, CWnd* parent);
// Installs the editor (null: none) and returns the previous one.
PhoneBookEditor InstallPhoneBookEditor(PhoneBookEditor editor);
// Installs an editor for the lifetime of the object.
using ScopedPhoneBookEditor = host::ScopedInstall<PhoneBookEditor, InstallPhoneBookEditor>;

}  // namespace nx::model

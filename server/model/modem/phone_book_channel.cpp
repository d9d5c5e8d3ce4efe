// CChannel: taking a phone book and keeping the phone book tags in line with it.
#include "common/contract/channel.h"
#include "common/contract/tag_group.h"
#include "server/model/modem/phone_book.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/section_lock.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_table.h"

using nx::model::SectionLock;

void CChannel::GetPhoneBookCopy(CPhoneBook& book) {
  SectionLock lock(m_modemLock);
  book = *m_phoneBook;
}

void CChannel::SetPhoneBook(const CPhoneBook& book) {
  SectionLock lock(m_modemLock);
  if (m_phoneBook->SameEntries(book)) return;
  *m_phoneBook = book;
  SetModified(true);
  SyncPhoneBookTags(true);
}

void CChannel::SyncPhoneBookTags(bool keepActive) {
  CTagTable* tags = m_groups[kPhoneBookGroup]->GetTagTable();
  for (int i = tags->GetCount() - 1; i >= 0; --i) {
    auto* tag = static_cast<CTag*>(tags->GetAt(i));
    if (!keepActive || !tag->IsActive()) tag->Delete();
  }
  for (int i = m_phoneBook->GetCount() - 1; i >= 0; --i) {
    CPhoneBookEntry* entry = m_phoneBook->GetEntry(i);
    const CValue number = nx::model::TextValue(entry->GetText());
    if (auto* tag = static_cast<CInternalTag*>(tags->Find(entry->GetName()))) {
      tag->SetValue(number);
      continue;
    }
    auto* tag = new CInternalTag(entry->GetName(), DATATYPE_STRING, true);
    tag->SetValue(number);
    if (tags->Add(tag) < 0) delete tag;
  }
}

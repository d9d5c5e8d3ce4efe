// The dynamic ASCII format table: format characters, each standing for a multiplier
// (sign) 1.0 x 10^exponent, and how many data characters the value has and on which side of
// them the format character stands.
#pragma once

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "platform/win/types.h"
#include "tools/txnedit/model/record.h"

namespace nx::txn {

class CTxnFormatItem : public CTxnRecord {
 public:
  CTxnFormatItem();
  CTxnFormatItem(const CTxnFormatItem& other);

  BYTE GetFormatCharacter() const { return m_character; }
  void SetFormatCharacter(BYTE character) { m_character = character; }
  // 0 for +, any other value for -.
  LONG GetMultiplierSign() const { return m_sign; }
  LONG GetMultiplierExponent() const { return m_exponent; }
  void SetMultiplier(LONG sign, LONG exponent) {
    m_sign = sign;
    m_exponent = exponent;
  }

 private:
  // u16 version 0, the character, the multiplier's sign and exponent.
  void TransferRecord(CFile* file, bool reading) override;

  BYTE m_character = 0;
  LONG m_sign = 0;
  LONG m_exponent = 0;
};

class CTxnFormatTable : public CTable {
 public:
  CTxnFormatTable();
  // The same two fields and a copy of every item.
  CTxnFormatTable(const CTxnFormatTable& other);
  CTxnFormatTable& operator=(const CTxnFormatTable& other);

  CTableObj* CreateRecord() override;
  CTableObj* CopyRecord(int index) const override;

  // Names the item by its character and adds it in name order; false (the item stays the
  // caller's) when its character or its multiplier is taken.
  bool AddItem(CTxnFormatItem* item);
  // No other item has this character, nor this sign and exponent.
  bool IsItemUnique(const CTxnFormatItem* item, BYTE character, LONG sign, LONG exponent) const;

  BYTE GetDataCharacterCount() const { return m_dataCharacters; }
  void SetDataCharacterCount(BYTE count) { m_dataCharacters = count; }
  // 1: the format character precedes the data characters; 0: it follows them.
  DWORD GetFormatCharacterPosition() const { return m_characterPosition; }
  void SetFormatCharacterPosition(DWORD position) { m_characterPosition = position; }

  // The format table record: the items' table block, u16 version 0, the two fields. Raises -1
  // on damage (the table is left empty).
  void Transfer(CFile* file, bool reading);

 private:
  BYTE m_dataCharacters = 1;
  DWORD m_characterPosition = 1;
};

}  // namespace nx::txn

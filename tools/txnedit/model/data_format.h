// How a value is coded inside a frame: one of 69 format codes, the coded length and eight
// options whose meaning depends on the code's family (-1: not set).
#pragma once

#include <array>

#include "platform/files/file.h"
#include "platform/win/types.h"

namespace nx::txn {

class RecordIo;
class CTxnFormatTable;

inline constexpr int kFormatCodeCount = 69;
inline constexpr int kFormatOptionCount = 8;
// Format codes the model treats by name.
enum FormatCode : DWORD {
  kFormatAsciiReal = 21,
  kFormatDynamicTable = 33,
  kFormatAsciiRealPacked = 68,
};
// An option that a delimited format leaves without delimiter.
inline constexpr LONG kNoDelimiter = -2;

class CTxnDataFormat {
 public:
  CTxnDataFormat() = default;
  CTxnDataFormat(DWORD code, DWORD length) : m_code(code), m_length(length) {}
  virtual ~CTxnDataFormat() = default;
  CTxnDataFormat(const CTxnDataFormat&) = default;
  CTxnDataFormat& operator=(const CTxnDataFormat&) = default;

  DWORD GetFormat() const { return m_code; }
  // Sets the code and, for a code of fixed length, the length.
  void SetFormat(DWORD code);
  // SetFormat, every option unset, then the family's default options and length.
  void SetFormatAndDefaults(DWORD code);
  DWORD GetDataLength() const { return m_length; }
  // Only codes of variable length take a length; others keep theirs.
  void SetDataLength(DWORD length);
  // -1 for an index outside 0..7.
  LONG GetOption(int index) const;
  void SetOption(int index, LONG value);

  // The dynamic ASCII format table a format of code 33 codes by, held beside the options
  // while the driver runs; never stored.
  CTxnFormatTable* GetFormatTable() const { return m_formatTable; }
  void SetFormatTable(CTxnFormatTable* table) { m_formatTable = table; }

  // The data format record: u16 version (1 written, 0..1 read), code, length, four (version 0)
  // or eight options. Raises -1 on damage.
  void Transfer(CFile* file, bool reading);

  bool operator==(const CTxnDataFormat& other) const {
    return m_code == other.m_code && m_length == other.m_length && m_options == other.m_options;
  }

  // The fixed length of a code, or 0 for a code of variable length (and one outside 0..68).
  static DWORD FixedLength(DWORD code);

 private:
  void TransferFields(RecordIo& io);

  DWORD m_code = 1;
  DWORD m_length = 2;
  std::array<LONG, kFormatOptionCount> m_options{-1, -1, -1, -1, -1, -1, -1, -1};
  CTxnFormatTable* m_formatTable = nullptr;
};

}  // namespace nx::txn

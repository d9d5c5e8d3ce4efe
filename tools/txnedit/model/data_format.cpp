#include "tools/txnedit/model/data_format.h"

#include <initializer_list>

#include "tools/txnedit/model/record_io.h"

namespace nx::txn {
namespace {

constexpr unsigned kFormatRecordVersion = 1;

// The family defaults of the options and the length, for the codes that have them.
struct FamilyDefaults {
  std::initializer_list<DWORD> codes;
  std::initializer_list<LONG> options;
  DWORD length;  // 0: the length follows the code
};

const FamilyDefaults kFamilies[] = {
    {{20, 22, 51}, {0, 1, 1, kNoDelimiter}, 1},
    {{36, 59, 60, 61}, {0, 1, 1, kNoDelimiter}, 2},
    {{65}, {1, 1, 1, kNoDelimiter}, 2},
    {{21}, {0, 1, 1, 1, kNoDelimiter, 0}, 1},
    {{68}, {0, 1, 1, 1, 0}, 3},
    {{66, 67}, {0, 1, 1}, 3},
    {{23}, {0, 1}, 8},
    {{32}, {0, 1, 0}, 1},
    {{33}, {0, 0}, 1},
    {{53, 55}, {0, 0, '/', ':', ' '}, 6},
    {{54, 56, 57}, {0, 0, '/', ':', ' '}, 5},
    {{58}, {0, 0, '/', ':', ' '}, 12},
};

bool Contains(std::initializer_list<DWORD> codes, DWORD code) {
  for (DWORD c : codes)
    if (c == code) return true;
  return false;
}

}  // namespace

DWORD CTxnDataFormat::FixedLength(DWORD code) {
  if (Contains({0, 9, 10, 11, 12, 13, 14, 15, 16, 37, 64}, code)) return 1;
  if (Contains({1, 2, 7, 17, 24, 25, 26, 27, 28, 29, 30, 31, 42, 46, 48}, code)) return 2;
  if (code == 52) return 3;
  if (Contains({3, 4, 5, 6, 8, 18, 38, 39, 40, 41, 43, 44, 45, 49}, code)) return 4;
  if (Contains({19, 23, 34, 35, 47, 50, 62, 63}, code)) return 8;
  return 0;
}

void CTxnDataFormat::SetFormat(DWORD code) {
  m_code = code;
  if (const DWORD fixed = FixedLength(code)) m_length = fixed;
}

void CTxnDataFormat::SetFormatAndDefaults(DWORD code) {
  SetFormat(code);
  m_options.fill(-1);
  for (const FamilyDefaults& family : kFamilies) {
    if (!Contains(family.codes, code)) continue;
    int index = 0;
    for (LONG value : family.options) m_options[static_cast<std::size_t>(index++)] = value;
    if (family.length != 0) m_length = family.length;
    return;
  }
}

void CTxnDataFormat::SetDataLength(DWORD length) {
  if (FixedLength(m_code) == 0 && m_code < kFormatCodeCount) m_length = length;
}

LONG CTxnDataFormat::GetOption(int index) const {
  return index >= 0 && index < kFormatOptionCount ? m_options[static_cast<std::size_t>(index)] : -1;
}

void CTxnDataFormat::SetOption(int index, LONG value) {
  if (index >= 0 && index < kFormatOptionCount) m_options[static_cast<std::size_t>(index)] = value;
}

void CTxnDataFormat::Transfer(CFile* file, bool reading) {
  RecordIo io = OpenRecord(file, reading, kFormatRecordVersion, kFormatRecordVersion);
  TransferFields(io);
}

void CTxnDataFormat::TransferFields(RecordIo& io) {
  io.Field(m_code);
  io.Field(m_length);
  const int stored = io.Since(1) ? kFormatOptionCount : 4;
  if (io.Reading()) m_options.fill(-1);
  for (int i = 0; i < stored; ++i) io.Field(m_options[static_cast<std::size_t>(i)]);
  if (!io.Reading()) return;
  // Records from before the decimal comma option read it as "point".
  if (m_code == kFormatAsciiReal && m_options[5] == -1) m_options[5] = 0;
  if (m_code == kFormatAsciiRealPacked && m_options[4] == -1) m_options[4] = 0;
}

}  // namespace nx::txn

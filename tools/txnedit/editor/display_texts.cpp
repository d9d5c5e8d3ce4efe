/*
 * Supplies the display texts from constant tables in two ways. Formats, checksum kinds and control
 * characters are found by position, so the code is the index and the order of the entries carries
 * meaning. Actions and tag data types have their codes stored beside the names and go through
 * Lookup. A code without a name gives an empty string instead of an error, and nothing here keeps
 * state between calls.
 */
#include "tools/txnedit/editor/display_texts.h"

#include <array>
#include <utility>

namespace nx::txnedit {
namespace {

// The control characters' names, as a user of serial protocols knows them.
constexpr std::array<const char16_t*, 33> kControlNames{
    u"^@   <NUL>", u"^A   <SOH>", u"^B   <STX>", u"^C   <ETX>", u"^D   <EOT>",  u"^E   <ENQ>", u"^F   <ACK>",
    u"^G   <BEL>", u"^H   <BS>",  u"^I   <HT>",  u"^J   <LF>",  u"^K   <VT>",   u"^L   <FF>",  u"^M   <CR>",
    u"^N   <SO>",  u"^O   <SI>",  u"^P   <DLE>", u"^Q   <DC1>", u"^R   <DC2>",  u"^S   <DC3>", u"^T   <DC4>",
    u"^U   <NAK>", u"^V   <SYN>", u"^W   <ETB>", u"^X   <CAN>", u"^Y   <EM>",   u"^Z   <SUB>", u"^[   <ESC>",
    u"^\\   <FS>", u"^]   <GS>",  u"^^   <RS>",  u"^_   <US>",  u"space   <SP>"};

// The position is the format code, so an entry inserted or moved would rename the codes behind it.
// Bit n of a byte is code 9 + n and bit n of two hex characters is 24 + n: bit 3 is 12 in the
// first group and 27 in the second. The declared size must grow with the list, because a size
// larger than the list leaves null pointers at the end.
constexpr std::array<const char16_t*, 69> kFormatNames{
    u"8-bit Intel  [hi]",
    u"16-bit Intel  [lo hi]",
    u"16-bit Motorola  [hi lo]",
    u"32-bit Intel [LOlo LOhi HIlo HIhi]",
    u"32-bit Intel (word swap)  [HIlo HIhi LOlo LOhi]",
    u"32-bit Motorola  [HIhi HIlo LOhi LOlo]",
    u"32-bit IEEE float",
    u"2 byte packed BCD",
    u"4 byte packed BCD",
    u"Bit 0 from byte  [00000001]",
    u"Bit 1 from byte  [00000010]",
    u"Bit 2 from byte  [00000100]",
    u"Bit 3 from byte  [00001000]",
    u"Bit 4 from byte  [00010000]",
    u"Bit 5 from byte  [00100000]",
    u"Bit 6 from byte  [01000000]",
    u"Bit 7 from byte  [10000000]",
    u"BYTE from 2 ASCII Hex chars  [hh]",
    u"WORD from 4 ASCII Hex chars  [hh hh]",
    u"DWORD from 8 ASCII Hex chars  [hh hh hh hh]",
    u"ASCII Integer  [+dddd]",
    u"ASCII Real  [+ddd.dddE+ddd]",
    u"ASCII String  [ccc...]",
    u"ASCII Multi-Bit Integer  [xxxxxxxx]",
    u"Bit 0 from 2 ASCII Hex chars  [hh]",
    u"Bit 1 from 2 ASCII Hex chars  [hh]",
    u"Bit 2 from 2 ASCII Hex chars  [hh]",
    u"Bit 3 from 2 ASCII Hex chars  [hh]",
    u"Bit 4 from 2 ASCII Hex chars  [hh]",
    u"Bit 5 from 2 ASCII Hex chars  [hh]",
    u"Bit 6 from 2 ASCII Hex chars  [hh]",
    u"Bit 7 from 2 ASCII Hex chars  [hh]",
    u"Multi-Bit Integer",
    u"Use dynamic ASCII format table",
    u"ASCII coded IEEE float [hh hh hh hh]",
    u"64-bit IEEE float",
    u"ASCII Hex String [hh hh hh...]",
    u"NIBBLE from 1 ASCII Hex char [h]",
    u"32-bit IEEE float (reversed)",
    u"32-bit Motorola (word swap) [LOhi LOlo HIhi HIlo]",
    u"32-bit IEEE float (byte swap)",
    u"32-bit IEEE float (word swap)",
    u"2 byte packed BCD (byte swap)",
    u"4 byte packed BCD (byte swap)",
    u"4 byte packed BCD (word swap)",
    u"4 byte packed BCD (reversed)",
    u"BYTE from 2 Offset Nibble chars",
    u"Float from 8 Offset Nibble chars",
    u"BYTE from 2 ASCII Hex chars (LC) [hh]",
    u"WORD from 4 ASCII Hex chars  (LC BS) [hh hh]",
    u"ASCII coded IEEE float (LC Rev) [hh hh hh hh]",
    u"ASCII Hex  Integer [hh hh hh ...]",
    u"24-bit Motorola  [HIlo LOhi LOlo]",
    // The date and time formats of the Date data type, by the string table's texts nearest
    // their own (empty) ones.
    u"Short Date [MM/DD/YYYY]",
    u"Short Date [MM/DD/YY]",
    u"Short Date [DD/MM/YYYY]",
    u"Short Date [DD/MM/YY]",
    u"Time [HH:MM:SS]",
    u"Standard [MM/DD/YYYY HH:MM:SS]",
    u"Alternating Byte ASCII String [0 c 0 c ....]",
    u"Unicode String [u1u2u3u4...]",
    u"Unicode String with Lo Hi Byte Order (u2u1u4u3...)",
    u"ASCII coded IEEE float (LC) [hh hh hh hh]",
    u"ASCII coded IEEE float (Rev) [hh hh hh hh]",
    u"1 byte packed BCD",
    u"ASCII Hex String From Nibbles [hh hh hh...]",
    u"ASCII String (packed 6-bit) [cccc ...]",
    u"ASCII Integer (packed 6-bit) [+dddd ...]",
    u"ASCII Real (packed 6-bit) [+ddd.dddE+ddd]",
};

// Indexed by checksum kind, under the same rule of order as the format names. The custom kinds are
// not one run: #1 to #10 are kinds 8 to 17, while #11 is kind 31.
constexpr std::array<const char16_t*, 34> kCheckSumNames{
    u"CRC-16  (16-bit) (Reflected)",
    u"CRC-CCITT  (16-bit)",
    u"CRC-CCITT  (16-bit) (Reflected)",
    u"LRC  (8-bit)",
    u"Sum (8 - bit)",
    u"Sum  (16-bit)",
    u"XOR  (8-bit)",
    u"LRC from ASCII data (8-bit)",
    u"Custom #1 (8-bit)",
    u"Custom #2 (8-bit)",
    u"Custom #3 (16-bit)",
    u"Custom #4 (16-bit)",
    u"Custom #5 (8-bit)",
    u"Custom #6 (8-bit)",
    u"Custom #7 (16-bit)",
    u"Custom #8 (16-bit)",
    u"Custom #9 (8-bit)",
    u"Custom #10 (16-bit)",
    u"Sum of [hi lo] word data (16-bit)",
    u"CRC_32 (32-bit)",
    u"CRC_32 (32-bit) (Reflected)",
    u"Sum (7 - bit)",
    u"2's Complimented Sum (8-bit)",
    u"2's Complimented Sum (16-bit)",
    u"MLEN (8-bit)",
    u"MLEN_INCL (8-bit)",
    u"MLEN (16-bit)",
    u"MLEN_INCL (16-bit)",
    u"CRC-ARC (16-bit) (Reflected)",
    u"CRC-16-INIT1 (16-bit)(Reflected)",
    u"CRC-CCITT-INIT0 (16-bit) (Reflected in/out)",
    u"Custom #11 (8-bit)",
    u"CRC-CCITT-INIT-0xFFFF (16-bit)",
    u"CRC-CCITT-INIT-0xFFFF (16-bit)(Reflected)",
};

// The codes are stored because they have a gap: 7 is left out, so Lookup finds nothing for it. In
// a table indexed by position, Log Event would slip from 8 to another code.
constexpr std::array<std::pair<DWORD, const char16_t*>, 7> kActionNames{{
    {1, u"Clear RX Buffer"},
    {2, u"Continue"},
    {3, u"Deactivate Tag"},
    {4, u"End"},
    {5, u"Go To"},
    {6, u"Invalidate Tag"},
    {8, u"Log Event"},
}};

// The order of the rows has no effect on a lookup, which compares the stored code; String, with
// code 0, can therefore stand between 9 and 10.
constexpr std::array<std::pair<DWORD, const char16_t*>, 13> kDataTypeNames{{
    {1, u"Boolean"},
    {2, u"Char"},
    {3, u"Byte"},
    {4, u"Short"},
    {5, u"Word"},
    {6, u"Long"},
    {7, u"DWord"},
    {8, u"Float"},
    {9, u"Double"},
    {0, u"String"},
    {10, u"BCD"},
    {11, u"LBCD"},
    {12, u"Date"},
}};

// Scans from the front and returns the first row with the key. These tables are short, and an
// unknown key falls through to an empty string, which callers can show as it is.
template <std::size_t N>
CString Lookup(const std::array<std::pair<DWORD, const char16_t*>, N>& table, DWORD key) {
  for (const auto& [code, text] : table) {
    if (code == key) return text;
  }
  return {};
}

}  // namespace

// Builds the text from a name and a number pattern chosen separately. Codes 0 to 32 take a control
// name, 33 to 126 the character itself and 127 "del"; from 128 on the name stays empty, so 200
// gives "200   0xC8" followed by three blanks.
CString GetCharacterText(unsigned code) {
  CString name;
  if (code < kControlNames.size()) {
    name = kControlNames[code];
  } else if (code <= 126) {
    name = CString(static_cast<WCHAR>(code), 1);
  } else if (code == 127) {
    name = u"del";
  }
  // The zeros written into the patterns pad the decimal code to three digits and the hexadecimal
  // one to two. Code 7 gives "007   0x07", 12 gives "012   0x0C" and 16 gives "016   0x10". With
  // equal widths the texts of 0 to 255 also sort in code order.
  const WCHAR* format = code < 10    ? u"00%d   0x0%X   %s"
                        : code < 16  ? u"0%d   0x0%X   %s"
                        : code < 100 ? u"0%d   0x%X   %s"
                                     : u"%d   0x%X   %s";
  CString text;
  text.Format(format, code, code, name);
  return text;
}

// The code is unsigned, so one comparison covers the range: 68 reads the last entry, and 69 or a
// -1 converted to DWORD gives an empty string.
CString GetFormatName(DWORD code) { return code < kFormatNames.size() ? CString(kFormatNames[code]) : CString(); }

CString GetCheckSumName(DWORD kind) { return kind < kCheckSumNames.size() ? CString(kCheckSumNames[kind]) : CString(); }

CString GetActionName(DWORD kind) { return Lookup(kActionNames, kind); }

// `negative` is the sign of the multiplier, not of the exponent, whose own sign picks the branch.
// Two digits are a minimum: 0 gives "E+00" and 100 gives "E+100".
CString GetPowerOfTenText(bool negative, LONG exponent) {
  CString text;
  if (exponent >= 0) {
    text.Format(negative ? u"-1.0E+%02d" : u"+1.0E+%02d", static_cast<int>(exponent));
  } else {
    // The minus sign is part of the pattern, so the exponent is negated first; -6 printed directly
    // would come out as "E--6".
    text.Format(negative ? u"-1.0E-%02d" : u"+1.0E-%02d", static_cast<int>(-exponent));
  }
  return text;
}

CString GetDataTypeName(DWORD type) { return Lookup(kDataTypeNames, type); }

}  // namespace nx::txnedit

/*
 * Turns numeric codes into display texts, mostly by mapping a code to a string ID and loading it
 * through LoadEditorText. Formats and checksum kinds index an array, control characters add an
 * offset, and actions are searched in a small table because their kinds have a gap. The texts
 * stand in kNames, which is handed to the string table registrar, so a new name needs both its ID
 * mapping and its kNames entry. Codes without a name give an empty CString.
 */
#include "tools/txnedit/dialogs/steps/display_names.h"

#include <array>
#include <string>

#include "platform/resources/string_table.h"
#include "tools/txnedit/dialogs/steps/step_texts.h"

namespace nx::txnedit::steps {
namespace {

// The IDs 2000 to 2032 must stay contiguous, because CharacterName computes them: code 13 gives
// 2013, "^M   <CR>".
constexpr UINT kControlNameFirst = 2000;  // 2000 + code for the codes 0 to 32
constexpr unsigned kLastNamedControl = 32;

// The string IDs of the format codes 0..68, in code order.
constexpr std::array<UINT, 69> kFormatTextIds{
    2100, 2110, 2111, 2120, 2121, 2122, 2123, 2112, 2124, 2130, 2131, 2132, 2133, 2134, 2135, 2136, 2137, 2500,
    2501, 2502, 2503, 2505, 2506, 2507, 2600, 2601, 2602, 2603, 2604, 2605, 2606, 2607, 2138, 2508, 2608, 2609,
    2610, 2611, 2612, 2613, 2614, 2615, 2616, 2617, 2618, 2619, 2620, 2621, 2622, 2623, 2624, 2626, 2627, 2629,
    2631, 2633, 2635, 2638, 2641, 2628, 2643, 2644, 2645, 2646, 2647, 2648, 2649, 2650, 2651};
// The string IDs of the checksum kinds 0..33, in kind order.
constexpr std::array<UINT, 34> kCheckSumTextIds{4000, 4001, 4029, 4002, 4003, 4004, 4005, 4006, 4007, 4008, 4009, 4010,
                                                4011, 4012, 4013, 4014, 4015, 4016, 4028, 4017, 4018, 4019, 4020, 4021,
                                                4022, 4023, 4024, 4025, 4026, 4027, 4030, 4031, 4032, 4033};

// Pairs an action kind with its string ID. The IDs don't follow the kinds, so they can't be
// computed: 2 is 3519, while 3 is 3513.
struct ActionText {
  unsigned kind;
  UINT id;
};
constexpr ActionText kActionTexts[] = {{1, 3511}, {2, 3519}, {3, 3513}, {4, 3514}, {5, 3515}, {6, 3516}, {8, 3518}};

// Holds a text for every ID the mappings above can produce. Renumbering an entry here means
// changing its mapping as well.
constexpr nx::resources::StringEntry kNames[] = {
    {3511, u"Clear RX Buffer"},
    {3513, u"Deactivate Tag"},
    {3514, u"End"},
    {3515, u"Go To"},
    {3516, u"Invalidate Tag"},
    {3518, u"Log Event"},
    {3519, u"Continue"},
    {2000, u"^@   <NUL>"},
    {2001, u"^A   <SOH>"},
    {2002, u"^B   <STX>"},
    {2003, u"^C   <ETX>"},
    {2004, u"^D   <EOT>"},
    {2005, u"^E   <ENQ>"},
    {2006, u"^F   <ACK>"},
    {2007, u"^G   <BEL>"},
    {2008, u"^H   <BS>"},
    {2009, u"^I   <HT>"},
    {2010, u"^J   <LF>"},
    {2011, u"^K   <VT>"},
    {2012, u"^L   <FF>"},
    {2013, u"^M   <CR>"},
    {2014, u"^N   <SO>"},
    {2015, u"^O   <SI>"},
    {2016, u"^P   <DLE>"},
    {2017, u"^Q   <DC1>"},
    {2018, u"^R   <DC2>"},
    {2019, u"^S   <DC3>"},
    {2020, u"^T   <DC4>"},
    {2021, u"^U   <NAK>"},
    {2022, u"^V   <SYN>"},
    {2023, u"^W   <ETB>"},
    {2024, u"^X   <CAN>"},
    {2025, u"^Y   <EM>"},
    {2026, u"^Z   <SUB>"},
    {2027, u"^[   <ESC>"},
    {2028, u"^\\   <FS>"},
    {2029, u"^]   <GS>"},
    {2030, u"^^   <RS>"},
    {2031, u"^_   <US>"},
    {2032, u"space   <SP>"},
    {2100, u"8-bit Intel  [hi]"},
    {2110, u"16-bit Intel  [lo hi]"},
    {2111, u"16-bit Motorola  [hi lo]"},
    {2120, u"32-bit Intel [LOlo LOhi HIlo HIhi]"},
    {2121, u"32-bit Intel (word swap)  [HIlo HIhi LOlo LOhi]"},
    {2122, u"32-bit Motorola  [HIhi HIlo LOhi LOlo]"},
    {2123, u"32-bit IEEE float"},
    {2112, u"2 byte packed BCD"},
    {2124, u"4 byte packed BCD"},
    {2130, u"Bit 0 from byte  [00000001]"},
    {2131, u"Bit 1 from byte  [00000010]"},
    {2132, u"Bit 2 from byte  [00000100]"},
    {2133, u"Bit 3 from byte  [00001000]"},
    {2134, u"Bit 4 from byte  [00010000]"},
    {2135, u"Bit 5 from byte  [00100000]"},
    {2136, u"Bit 6 from byte  [01000000]"},
    {2137, u"Bit 7 from byte  [10000000]"},
    {2500, u"BYTE from 2 ASCII Hex chars  [hh]"},
    {2501, u"WORD from 4 ASCII Hex chars  [hh hh]"},
    {2502, u"DWORD from 8 ASCII Hex chars  [hh hh hh hh]"},
    {2503, u"ASCII Integer  [+dddd]"},
    {2505, u"ASCII Real  [+ddd.dddE+ddd]"},
    {2506, u"ASCII String  [ccc...]"},
    {2507, u"ASCII Multi-Bit Integer  [xxxxxxxx]"},
    {2600, u"Bit 0 from 2 ASCII Hex chars  [hh]"},
    {2601, u"Bit 1 from 2 ASCII Hex chars  [hh]"},
    {2602, u"Bit 2 from 2 ASCII Hex chars  [hh]"},
    {2603, u"Bit 3 from 2 ASCII Hex chars  [hh]"},
    {2604, u"Bit 4 from 2 ASCII Hex chars  [hh]"},
    {2605, u"Bit 5 from 2 ASCII Hex chars  [hh]"},
    {2606, u"Bit 6 from 2 ASCII Hex chars  [hh]"},
    {2607, u"Bit 7 from 2 ASCII Hex chars  [hh]"},
    {2138, u"Multi-Bit Integer"},
    {2508, u"Use dynamic ASCII format table"},
    {2608, u"ASCII coded IEEE float [hh hh hh hh]"},
    {2609, u"64-bit IEEE float"},
    {2610, u"ASCII Hex String [hh hh hh...]"},
    {2611, u"NIBBLE from 1 ASCII Hex char [h]"},
    {2612, u"32-bit IEEE float (reversed)"},
    {2613, u"32-bit Motorola (word swap) [LOhi LOlo HIhi HIlo]"},
    {2614, u"32-bit IEEE float (byte swap)"},
    {2615, u"32-bit IEEE float (word swap)"},
    {2616, u"2 byte packed BCD (byte swap)"},
    {2617, u"4 byte packed BCD (byte swap)"},
    {2618, u"4 byte packed BCD (word swap)"},
    {2619, u"4 byte packed BCD (reversed)"},
    {2620, u"BYTE from 2 Offset Nibble chars"},
    {2621, u"Float from 8 Offset Nibble chars"},
    {2622, u"BYTE from 2 ASCII Hex chars (LC) [hh]"},
    {2623, u"WORD from 4 ASCII Hex chars  (LC BS) [hh hh]"},
    {2624, u"ASCII coded IEEE float (LC Rev) [hh hh hh hh]"},
    {2626, u"ASCII Hex  Integer [hh hh hh ...]"},
    {2627, u"24-bit Motorola  [HIlo LOhi LOlo]"},
    {2629, u"Short Date [MM/DD/YYYY]"},
    {2631, u"Short Date [MM/DD/YY]"},
    {2633, u"Short Date [DD/MM/YYYY]"},
    {2635, u"Short Date [DD/MM/YY]"},
    {2638, u"Time [HH:MM:SS]"},
    {2641, u"Standard [MM/DD/YYYY HH:MM:SS]"},
    {2628, u"Alternating Byte ASCII String [0 c 0 c ....]"},
    {2643, u"Unicode String [u1u2u3u4...]"},
    {2644, u"Unicode String with Lo Hi Byte Order (u2u1u4u3...)"},
    {2645, u"ASCII coded IEEE float (LC) [hh hh hh hh]"},
    {2646, u"ASCII coded IEEE float (Rev) [hh hh hh hh]"},
    {2647, u"1 byte packed BCD"},
    {2648, u"ASCII Hex String From Nibbles [hh hh hh...]"},
    {2649, u"ASCII String (packed 6-bit) [cccc ...]"},
    {2650, u"ASCII Integer (packed 6-bit) [+dddd ...]"},
    {2651, u"ASCII Real (packed 6-bit) [+ddd.dddE+ddd]"},
    {4000, u"CRC-16  (16-bit) (Reflected)"},
    {4001, u"CRC-CCITT  (16-bit)"},
    {4029, u"CRC-CCITT  (16-bit) (Reflected)"},
    {4002, u"LRC  (8-bit)"},
    {4003, u"Sum (8 - bit)"},
    {4004, u"Sum  (16-bit)"},
    {4005, u"XOR  (8-bit)"},
    {4006, u"LRC from ASCII data (8-bit)"},
    {4007, u"Custom #1 (8-bit)"},
    {4008, u"Custom #2 (8-bit)"},
    {4009, u"Custom #3 (16-bit)"},
    {4010, u"Custom #4 (16-bit)"},
    {4011, u"Custom #5 (8-bit)"},
    {4012, u"Custom #6 (8-bit)"},
    {4013, u"Custom #7 (16-bit)"},
    {4014, u"Custom #8 (16-bit)"},
    {4015, u"Custom #9 (8-bit)"},
    {4016, u"Custom #10 (16-bit)"},
    {4028, u"Sum of [hi lo] word data (16-bit)"},
    {4017, u"CRC_32 (32-bit)"},
    {4018, u"CRC_32 (32-bit) (Reflected)"},
    {4019, u"Sum (7 - bit)"},
    {4020, u"2's Complimented Sum (8-bit)"},
    {4021, u"2's Complimented Sum (16-bit)"},
    {4022, u"MLEN (8-bit)"},
    {4023, u"MLEN_INCL (8-bit)"},
    {4024, u"MLEN (16-bit)"},
    {4025, u"MLEN_INCL (16-bit)"},
    {4026, u"CRC-ARC (16-bit) (Reflected)"},
    {4027, u"CRC-16-INIT1 (16-bit)(Reflected)"},
    {4030, u"CRC-CCITT-INIT0 (16-bit) (Reflected in/out)"},
    {4031, u"Custom #11 (8-bit)"},
    {4032, u"CRC-CCITT-INIT-0xFFFF (16-bit)"},
    {4033, u"CRC-CCITT-INIT-0xFFFF (16-bit)(Reflected)"},
};
// Constructed during static initialization. kNames is a compile-time constant, so it is complete
// by then, whatever order the program's static objects are built in.
const nx::resources::StringTableRegistrar kNameTable{kNames};

// Covers four ranges: 0 to 32 from the string table, 33 to 126 as the character itself, 127 as
// "del", and nothing above that. The tests run upwards, so each relies on the earlier ones having
// returned.
CString CharacterName(unsigned code) {
  if (code <= kLastNamedControl) return LoadEditorText(kControlNameFirst + code);
  // Builds a one-character string from the code; 65 gives "A". The temporary lives to the end of
  // the statement, long enough for CString to copy from it.
  if (code <= 126) return CString(std::u16string(1, static_cast<char16_t>(code)).c_str());
  if (code == 127) return CString(u"del");
  // Codes 128 to 255 have no name, so their character text ends after the hexadecimal code and its
  // spaces, as in "200   0xC8   ".
  return CString();
}

}  // namespace

CString GetCharacterText(unsigned code) {
  // Keeps the low byte, so any input gives one of 256 texts: 321 is treated as 65, and a
  // sign-extended char such as 0xFFFFFFC8 as 200.
  code &= 0xFF;
  // Chooses the zero padding by range so that the decimal code has three digits and the
  // hexadecimal code two. 7 gives "007   0x07", 10 gives "010   0x0A", 65 gives "065   0x41" and
  // 200 gives "200   0xC8".
  const WCHAR* format = code < 10    ? u"00%d   0x0%X   %s"
                        : code < 16  ? u"0%d   0x0%X   %s"
                        : code < 100 ? u"0%d   0x%X   %s"
                                     : u"%d   0x%X   %s";
  CString text;
  text.Format(format, static_cast<int>(code), static_cast<int>(code), CharacterName(code));
  return text;
}

CString GetFormatName(DWORD code) {
  // The array position is the format code, so entries can't be reordered or removed without
  // renaming later codes. Code 7 gives ID 2112, "2 byte packed BCD", though its neighbours are
  // 2123 and 2124. The bounds check comes first because operator[] has none.
  return code < kFormatTextIds.size() ? LoadEditorText(kFormatTextIds[code]) : CString();
}

CString GetCheckSumName(DWORD kind) {
  // The kind is a position here, not an offset from 4000: kind 2 gives ID 4029 and kind 3 gives
  // 4002.
  return kind < kCheckSumTextIds.size() ? LoadEditorText(kCheckSumTextIds[kind]) : CString();
}

CString GetActionName(unsigned kind) {
  for (const ActionText& action : kActionTexts)
    if (action.kind == kind) return LoadEditorText(action.id);
  return CString();
}

}  // namespace nx::txnedit::steps

/*
 * Answers what memory a model has from constant tables indexed by the model's place in
 * kModelNames, and builds the address hints of the model record from them. Each per-model table
 * therefore needs one row per name, in the same order. The public lookups take any model number
 * and answer one outside the list with nothing: no words, an empty range or an empty span.
 * FillModelInfo checks its index first, then lets the two hint builders add their lines: bit areas
 * first, then V-memory.
 */
#include "drivers/adkoyo/ksequence/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/adkoyo/common/station_models.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/koyo/address_notation.h"
#include "platform/mfc/cstring.h"

namespace nx::ksequence {
namespace {

constexpr int kReadWriteHint = 1;

// Words of X, Y, GX, GY, C, S, T, CT and SP (the last element number + 1, over 16).
using AreaWords = std::array<std::uint8_t, kBitAreaCount>;
// A count covers 16 bits a word, so the last element is words * 16 - 1, shown in octal: 16 words
// of X on the DL-05 end at X377, 5 words of SP on the DL-105 at SP117. A count of 0 means that the
// model lacks the area, and it gets no hint.
constexpr std::array<AreaWords, kModelCount> kAreaWords{{
    {16, 16, 0, 0, 32, 16, 8, 8, 32},         // DL-05
    {32, 32, 128, 128, 64, 64, 16, 8, 32},    // DL-06
    {8, 8, 0, 0, 16, 16, 4, 4, 5},            // DL-105
    {8, 8, 0, 0, 16, 16, 4, 4, 5},            // DL-230
    {20, 20, 0, 0, 16, 32, 8, 8, 6},          // DL-240
    {32, 32, 0, 0, 64, 64, 16, 8, 32},        // DL-250(-1)
    {64, 64, 128, 128, 128, 64, 16, 16, 32},  // DL-260
    {32, 32, 0, 0, 64, 64, 16, 8, 32},        // DL-350
    {20, 20, 32, 0, 30, 24, 8, 8, 6},         // DL-430
    {20, 20, 64, 0, 64, 64, 16, 8, 6},        // DL-440
    {64, 64, 128, 128, 128, 64, 16, 16, 32},  // DL-450
    {64, 64, 128, 128, 128, 64, 16, 16, 32},  // SG Series
    {24, 24, 32, 0, 30, 24, 8, 8, 6},         // SL Series
}};

// Low above high marks an empty range: no word number can lie in it, and the hint builder tests
// for exactly this order. A default NumberRange{} would not do, since 0 to 0 inclusive still holds
// word 0.
constexpr NumberRange kNoExtension{1, 0};
// Word numbers count from SP0, 16 relays each. Words 22 to 23 are relays 352 to 383, in octal
// SP540 to SP577. The same words appear in the V-memory tables from 041200 on: 041200 + 026 (22)
// is 041226, the start of the last DL-105 range. A change here needs its counterpart there.
constexpr std::array<NumberRange, kModelCount> kSpExtension{{
    kNoExtension,
    kNoExtension,
    {22, 23},
    {22, 23},
    {22, 24},
    kNoExtension,
    kNoExtension,
    kNoExtension,
    {13, 24},
    {13, 28},
    kNoExtension,
    kNoExtension,
    {13, 24},
}};
// The extension as its hint names it: the DL-440's check accepts up to SP717.
constexpr std::array<NumberRange, kModelCount> kSpExtensionHint{{
    kNoExtension,
    kNoExtension,
    {540, 577},
    {540, 577},
    {540, 617},
    kNoExtension,
    kNoExtension,
    kNoExtension,
    {320, 617},
    {320, 617},
    kNoExtension,
    kNoExtension,
    {320, 617},
}};

// The leading 0 makes these literals octal, as V addresses are written; without it the number
// would be read as decimal. Some ranges touch, as 0177 and 0200 would, yet stay apart on purpose
// of the check: a value must fit inside one range. On the DL-06, V377 and V400 are neighbours in
// two ranges, so a two-word value at V377 is refused.
constexpr NumberRange kDl05V[] = {{0, 0177},        {01000, 01177},   {01200, 07377},   {07400, 07577},
                                  {07600, 07777},   {040400, 040417}, {040500, 040517}, {040600, 040637},
                                  {041000, 041017}, {041100, 041107}, {041140, 041147}, {041200, 041237}};
constexpr NumberRange kDl06V[] = {
    {0, 0377},        {0400, 0677},     {0700, 0777},     {01000, 01177},   {01200, 07577},   {07600, 07777},
    {010000, 017777}, {036000, 037777}, {040000, 040177}, {040200, 040377}, {040400, 040437}, {040500, 040537},
    {040600, 040677}, {041000, 041017}, {041100, 041117}, {041140, 041147}, {041200, 041237}};
constexpr NumberRange kDl105V[] = {{0, 077},         {01000, 01077},   {02000, 02377},   {04000, 04177},
                                   {07620, 07647},   {07750, 07777},   {040400, 040407}, {040500, 040507},
                                   {040600, 040617}, {041000, 041017}, {041100, 041103}, {041140, 041143},
                                   {041200, 041204}, {041226, 041227}};
constexpr NumberRange kDl240V[] = {{0, 0177},        {01000, 01177},   {02000, 04377},   {07620, 07737},
                                   {07746, 07777},   {040400, 040423}, {040500, 040523}, {040600, 040617},
                                   {041000, 041037}, {041100, 041107}, {041140, 041147}, {041200, 041205},
                                   {041226, 041230}};
constexpr NumberRange kDl250V[] = {{0, 0377},        {01000, 01177},   {01400, 07377},   {07400, 07777},
                                   {010000, 017777}, {037000, 037777}, {040400, 040437}, {040500, 040537},
                                   {040600, 040677}, {041000, 041077}, {041100, 041117}, {041140, 041147},
                                   {041200, 041237}};
constexpr NumberRange kDl260V[] = {{0, 0377},        {0400, 0777},     {01000, 01377},   {01400, 07377},
                                   {07600, 07777},   {010000, 035777}, {036000, 037777}, {040000, 040177},
                                   {040200, 040377}, {040400, 040477}, {040500, 040577}, {040600, 040777},
                                   {041000, 041077}, {041100, 041117}, {041140, 041157}, {041200, 041237}};
constexpr NumberRange kDl350V[] = {{0, 0377},        {01000, 01177},   {01400, 07377},   {07400, 07777},
                                   {010000, 017777}, {036000, 037777}, {040400, 040437}, {040500, 040537},
                                   {040600, 040677}, {041000, 041077}, {041100, 041117}, {041140, 041147},
                                   {041200, 041237}};
constexpr NumberRange kDl430V[] = {{0, 0177},        {01000, 01177},   {01400, 07377},   {07400, 07777},
                                   {040000, 040037}, {040400, 040423}, {040500, 040523}, {040600, 040635},
                                   {041000, 041027}, {041100, 041107}, {041140, 041147}, {041200, 041205},
                                   {041215, 041230}};
constexpr NumberRange kDl440V[] = {{0, 0377},        {0700, 0737},     {01000, 01177},   {01400, 07377},
                                   {07400, 07777},   {010000, 017777}, {040000, 040077}, {040400, 040423},
                                   {040500, 040523}, {040600, 040677}, {041000, 041077}, {041100, 041117},
                                   {041140, 041147}, {041200, 041205}, {041215, 041234}};
constexpr NumberRange kDl450V[] = {{0, 0377},        {0400, 0777},     {01000, 01377},   {01400, 07377},
                                   {07400, 07777},   {010000, 037777}, {040000, 040177}, {040200, 040377},
                                   {040400, 040477}, {040500, 040577}, {040600, 040777}, {041000, 041077},
                                   {041100, 041117}, {041140, 041157}, {041200, 041237}};
constexpr NumberRange kSlV[] = {{0, 0177},        {01000, 01177},   {01400, 07377},   {07400, 07777},
                                {040000, 040037}, {040400, 040427}, {040500, 040527}, {040600, 040635},
                                {041000, 041027}, {041100, 041107}, {041140, 041147}, {041200, 041205},
                                {041215, 041230}};

// The DL-105 and DL-230 share one table, as do the DL-450 and SG Series, so an edit to either
// table changes two models. The spans point at the static arrays above and stay valid for the
// whole run.
constexpr std::array<std::span<const NumberRange>, kModelCount> kVRanges{
    kDl05V, kDl06V, kDl105V, kDl105V, kDl240V, kDl250V, kDl260V, kDl350V, kDl430V, kDl440V, kDl450V, kDl450V, kSlV};

struct OldName {
  std::u16string_view old;
  int model;
};
// The names are held in upper case because NewModelName raises its input before comparing; an
// entry with a lower-case letter would never match. The spaces around the hyphen are part of the
// name. The number is the index in kModelNames, so it must follow any change of order there.
constexpr OldName kOldNames[] = {{u"DL - 05", 0},  {u"DL - 06", 1},  {u"D1 - 105", 2}, {u"D2 - 230", 3},
                                 {u"D2 - 240", 4}, {u"D2 - 250", 5}, {u"D2 - 260", 6}, {u"D4 - 430", 8},
                                 {u"D4 - 440", 9}, {u"D4 - 450", 10}};

void Add(CModelInfo& info, const CString& text, DATATYPE type) { info.AddHint(text, type, kReadWriteHint); }

// The model must already be a valid index: BitAreaWords checks it, but the hint table below is
// read without a check.
void AddBitAreaHints(int model, CModelInfo& info) {
  const WCHAR* boolean = DataTypeName(DATATYPE_BOOLEAN);
  for (std::size_t a = 0; a < kBitAreaCount; ++a) {
    const auto area = static_cast<BitArea>(a);
    const std::uint32_t words = BitAreaWords(model, area);
    if (words == 0) continue;
    // The notation's prefixes come in the order of the bit areas.
    const std::u16string letters(koyo::kKSequenceNotation.prefixes[a]);
    // The pointer belongs to the local string, which has to live until the last Format call of
    // this pass.
    const WCHAR* prefix = letters.c_str();
    CString text;
    text.Format(u"%s%o-%s%o (Octal) %s", prefix, 0, prefix, static_cast<unsigned>(words * 16 - 1), boolean);
    Add(info, text, DATATYPE_BOOLEAN);
    // Read for every area but used for SP alone, where a model with a second block of relays gets
    // a second line: the DL-105 shows SP0-SP117, then SP540-SP577.
    const NumberRange extension = kSpExtensionHint[static_cast<std::size_t>(model)];
    if (area != BitArea::SP || extension.low > extension.high) continue;
    // These limits are decimal numbers whose digits already spell the octal address, hence %d.
    // With %o, 540 would come out as 1034.
    text.Format(u"%s%d-%s%d (Octal) %s", prefix, static_cast<int>(extension.low), prefix,
                static_cast<int>(extension.high), boolean);
    Add(info, text, DATATYPE_BOOLEAN);
  }
}

// Gives one line per data type and range, with the types in the outer loop so that the lines of
// one type stay together. BCD gets a second line with the :B suffix, SHORT and WORD one for
// arrays.
void AddVMemoryHints(int model, CModelInfo& info) {
  for (const DATATYPE type :
       {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_FLOAT, DATATYPE_BCD}) {
    const WCHAR* name = DataTypeName(type);
    const bool fourBytes = GetDataTypeSize(type) == 4;
    for (const NumberRange& range : VMemoryRanges(model)) {
      const auto low = static_cast<unsigned>(range.low);
      // A four-byte value takes two words, so its last possible start is one word before the end
      // of the range: 0-0177 becomes V0-V176.
      const auto high = static_cast<unsigned>(fourBytes ? range.high - 1 : range.high);
      CString text;
      text.Format(u"%s%o-%s%o (Octal) %s", u"V", low, u"V", high, name);
      Add(info, text, type);
      if (type == DATATYPE_BCD) {
        text.Format(u"%s%o:B-%s%o:B (Octal) %s", u"V", low, u"V", high, name);
        Add(info, text, type);
      }
      // Only the two-byte types reach this, so high is still the end of the range. An array needs
      // at least two words, which puts its last start at high - 1. A range of two words, such as
      // 041226-041227, gets no array line.
      if ((type == DATATYPE_SHORT || type == DATATYPE_WORD) && range.high - range.low + 1 > 2) {
        text.Format(u"%s%o-%s%o [r][c] (Octal) %s", u"V", low, u"V", high - 1, name);
        Add(info, text, type);
      }
    }
  }
}

}  // namespace

int ModelIndex(std::u16string_view name) { return adkoyo::ModelIndexIn(kModelNames, name); }

// The result is either a name from the static table or the caller's own view, so in the second
// case it lives only as long as the text passed in. "d2 - 240" is raised to "D2 - 240", found with
// index 4 and returned as "DL-240".
std::u16string_view NewModelName(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (const OldName& old : kOldNames) {
    if (old.old == upper) return kModelNames[static_cast<std::size_t>(old.model)];
  }
  return name;
}

std::uint32_t BitAreaWords(int model, BitArea area) {
  // Only the model is checked; the area indexes the row directly and must be one of the
  // enumerators.
  if (model < 0 || model >= kModelCount) return 0;
  return kAreaWords[static_cast<std::size_t>(model)][static_cast<std::size_t>(area)];
}

NumberRange SpecialRelayExtension(int model) {
  return model < 0 || model >= kModelCount ? kNoExtension : kSpExtension[static_cast<std::size_t>(model)];
}

std::span<const NumberRange> VMemoryRanges(int model) {
  return model < 0 || model >= kModelCount ? std::span<const NumberRange>{} : kVRanges[static_cast<std::size_t>(model)];
}

bool FillModelInfo(int index, CModelInfo& info) {
  // An index outside the list leaves the record untouched. This check also covers the unchecked
  // table access in AddBitAreaHints.
  if (index < 0 || index >= kModelCount) return false;
  adkoyo::FillStationModel(info, kModelNames[static_cast<std::size_t>(index)]);
  AddBitAreaHints(index, info);
  AddVMemoryHints(index, info);
  return true;
}

}  // namespace nx::ksequence

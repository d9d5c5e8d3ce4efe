/*
 * Builds the address help rows of one model; the order of the appends is the order of the result.
 * ModelHints takes one of two ways: Logix models expand a fixed table of symbolic forms into one
 * row per form and data type, while the data-table models are first reduced to a group, whose
 * files and limits PcccHints formats into range rows. Both ways append to the same vector and put
 * the type's name at the end of the text. A model of neither kind leaves the vector empty.
 */
#include "drivers/ab_pccc/cipnet/settings/address_hints.h"

#include <initializer_list>
#include <string_view>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "platform/mfc/cstring.h"

namespace nx::cipnet {
namespace {

using Types = std::initializer_list<DATATYPE>;
using Names = std::initializer_list<std::u16string_view>;

constexpr DATATYPE B = DATATYPE_BOOLEAN;
constexpr DATATYPE C = DATATYPE_CHAR;
constexpr DATATYPE Y = DATATYPE_BYTE;
constexpr DATATYPE S = DATATYPE_SHORT;
constexpr DATATYPE W = DATATYPE_WORD;
constexpr DATATYPE BCD = DATATYPE_BCD;
constexpr DATATYPE L = DATATYPE_LONG;
constexpr DATATYPE DW = DATATYPE_DWORD;
constexpr DATATYPE LBCD = DATATYPE_LBCD;
constexpr DATATYPE F = DATATYPE_FLOAT;
constexpr DATATYPE D = DATATYPE_DOUBLE;
constexpr DATATYPE DATE = DATATYPE_DATE;
constexpr DATATYPE STR = DATATYPE_STRING;

// ---- Logix models: symbolic forms ----

constexpr Types kAtomic = {B, C, Y, S, W, BCD, L, DW, LBCD, F, D, DATE};
// The atomic types without Boolean, since Boolean arrays have their own row for a bit array tag.
constexpr Types kArray = {C, Y, S, W, BCD, L, DW, LBCD, F, D, DATE};
// Unlike kArray this has Boolean but no Date.
constexpr Types kRowsColumns = {B, C, Y, S, W, BCD, L, DW, LBCD, F, D};

struct LogixForm {
  std::u16string_view form;
  Types types;
};

// The order matters: the program-scope rows take the first kProgramForms entries, so the two bit
// forms with dimensions have to stay at the end, and a form added before them changes that count.
constexpr LogixForm kLogixForms[] = {
    {u"<atomic_tag>", kAtomic},
    {u"<bitarray_tag> [<d1>]", {B}},
    {u"<array_tag> [<d1>]", kArray},
    {u"<array_tag> [<d1>, <d2>]", kArray},
    {u"<array_tag> [<d1>,<d2>,<d3>]", kArray},
    {u"<array_tag> / <string length>", {STR}},
    {u"<array_tag> {<rows>}{<cols>}", kRowsColumns},
    {u"<struct>.<tag>", kAtomic},
    {u"<struct>.<substruct>.<tag>", kAtomic},
    {u"<atomic_tag>.<bit>", {B}},
    {u"<atomic_tag>.[<bit>]", {B}},
    {u"<atomic_tag>.<bit> {<rows>}{<cols>}", {B}},
    {u"<atomic_tag>.[<bit>] {<rows>}{<cols>}", {B}},
};
// The program-scope forms: every controller form but the bit forms with dimensions.
constexpr std::size_t kProgramForms = 11;

std::u16string TypeName(DATATYPE type) { return GetDataTypeName(type); }

// All 13 forms are written bare and then the first 11 again behind the program prefix. The atomic
// form, with its 12 types, thus gives 12 rows in each pass. Every Logix row is marked as writable.
void AddLogixHints(std::vector<AddressHint>& hints) {
  const auto add = [&](std::u16string_view prefix, const LogixForm& form) {
    for (const DATATYPE type : form.types) {
      hints.push_back({std::u16string(prefix) + std::u16string(form.form) + u"  " + TypeName(type), type, true});
    }
  };
  for (const LogixForm& form : kLogixForms) add(u"", form);
  for (std::size_t i = 0; i < kProgramForms; ++i) add(u"Program:<prog_name>.", kLogixForms[i]);
}

// ---- PLC-5, SLC and MicroLogix models: data-table forms ----

enum class Group { Plc5, SlcModular, SlcFixed, MicroLogix, MicroLogix1100 };

// The last return takes each model that no test above matched, so a further data-table model gets
// the MicroLogix rows unless it is given its own case here.
Group GroupOf(int model) {
  if (IsPlc5Model(model)) return Group::Plc5;
  if (IsSlcModularModel(model)) return Group::SlcModular;
  if (model == kEniSlcFixed) return Group::SlcFixed;
  if (model == kMicroLogix1100) return Group::MicroLogix1100;
  return Group::MicroLogix;
}

// These types take two 16-bit elements, so ranges over such elements have to end one element
// earlier for them.
bool IsLongType(DATATYPE type) { return type == L || type == DW || type == LBCD; }

// The values go to a printf-style function, so strings must be passed as character pointers and
// must match their %s, %c, %d or %o. The result copies the characters, because the CString ends
// with this call.
std::u16string Format(const WCHAR* format, auto... values) {
  CString text;
  text.Format(format, values...);
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

// A sub-element row: its names for one data type, and which of them are read-only.
struct Members {
  DATATYPE type;
  // Only a view of a braced list: rows have to be used within the call they are passed to and must
  // not be stored.
  Names names;
};

// Writes the rows of one group into the caller's vector, which must outlive the object. Build sets
// the order of the files, Has says which optional files the group gets, and Max, Lowest and
// WholeFile supply the numbers that the row texts are made of.
class PcccHints {
 public:
  PcccHints(Group group, std::vector<AddressHint>& hints) : m_group(group), m_hints(hints) {}

  // O, I, S, B, N, T, C and R are written for every group, with limits that differ. The files
  // after them depend on Has or on the group, and both SLC groups end with those that Has allows.
  void Build() {
    for (const char16_t file : {u'O', u'I'}) {
      for (const DATATYPE type : {B, S, W, BCD}) Io(file, type);
    }
    for (const char16_t file : {u'S', u'B', u'N'}) {
      for (const DATATYPE type : {B, S, W, BCD, L, DW, LBCD}) WordFile(file, type);
    }
    Counters();
    // The two file numbers are the low and high end of the range. F gives 8 for both, so for a
    // PLC-5 the row reads F8:0-F8:1999.
    if (Has(u"F")) Ranges(u'F', 8, 8, Max(u"F"), F);
    if (Has(u"L")) {
      // The elements of an L file are longs themselves, so 999 is the last one for all three types
      // and nothing is taken off.
      for (const DATATYPE type : {L, DW, LBCD}) Ranges(u'L', 9, 999, 999, type);
    }
    if (Has(u"A")) Ascii();
    if (Has(u"ST")) {
      Add(Format(u"%s%d:0-%s%d:%d %s", u"ST", Lowest(), u"ST", 999, 999, Name(STR).c_str()), STR);
    }
    if (Has(u"D")) {
      // A long BCD value fills two elements: the last one that fits starts at 1998 and covers
      // 1999.
      for (const DATATYPE type : {BCD, LBCD}) Ranges(u'D', 3, 999, IsLongType(type) ? 1998 : 1999, type);
    }
    if (m_group == Group::Plc5) {
      Plc5Files();
    } else if (Micro()) {
      MicroLogixFiles();
    }
  }

 private:
  bool Micro() const { return m_group == Group::MicroLogix || m_group == Group::MicroLogix1100; }
  // The lowest file number shown for the A and ST files.
  int Lowest() const { return m_group == Group::Plc5 ? 3 : 9; }

  // Answers only for the files that some group lacks. Those that every group has are not asked
  // for, and would get false.
  bool Has(std::u16string_view file) const {
    switch (m_group) {
      case Group::Plc5:
        return file == u"F" || file == u"A" || file == u"ST" || file == u"D";
      case Group::SlcModular:
        return file == u"F" || file == u"A" || file == u"ST";
      case Group::SlcFixed:
        return false;
      case Group::MicroLogix:
        return file == u"F" || file == u"L" || file == u"A" || file == u"ST";
      case Group::MicroLogix1100:
        return file == u"F" || file == u"L" || file == u"ST";
    }
    return false;
  }

  // The highest element of a 16-bit element of the file.
  int Max(std::u16string_view file) const {
    // The status file has limits of its own: 96 on a fixed SLC, whose other files reach 255, and
    // 999 elsewhere, even on a PLC-5, whose other files reach 1999.
    if (file == u"S") return m_group == Group::SlcFixed ? 96 : 999;
    switch (m_group) {
      case Group::Plc5:
        return 1999;
      case Group::SlcFixed:
        return 255;
      default:
        return 999;
    }
  }

  static std::u16string Name(DATATYPE type) { return TypeName(type); }
  // The last bit when the bits of elements 0 to m are counted in one run, 16 to an element: m =
  // 255 gives 16 * 256 - 1 = 4095.
  static int WholeFile(int m) { return 16 * (m + 1) - 1; }

  void Add(std::u16string text, DATATYPE type, bool readWrite = true) {
    m_hints.push_back({std::move(text), type, readWrite});
  }

  void Io(char16_t f, DATATYPE type) {
    const std::u16string name = Name(type);
    if (m_group == Group::Plc5) {
      constexpr int m = 191;
      if (type == B) {
        // With %o the limit 191 prints as 277, and bit 17 is octal for 15. The row starts
        // O:0/0-O:277/0 and ends O:0/17-O:277/17.
        Add(Format(u"%c:0/0-%c:%o/0...%c:0/17-%c:%o/17 (octal) %s", f, f, m, f, f, m, name.c_str()), type);
        // Bit 16 * 192 - 1 = 3071 is the last one and prints as 5777 in octal.
        Add(Format(u"%c/0-%c/%o (octal) %s", f, f, WholeFile(m), name.c_str()), type);
      } else {
        Add(Format(u"%c:0-%c:%o (octal) %s", f, f, m, name.c_str()), type);
      }
    } else if (m_group == Group::SlcModular) {
      constexpr int m = 191;
      if (type == B) {
        // The number before the point runs from 1 to 30 and the word behind it from 0 to 191, all
        // in decimal.
        Add(Format(u"%c:1.0/0-%c:30.%d/0...%c:1.0/15-%c:30.%d/15 %s", f, f, m, f, f, m, name.c_str()), type);
        // This form counts the bits within one slot, so both ends name slot 1 and the last bit is
        // 3071.
        Add(Format(u"%c:1/0-%c:1/%d %s", f, f, WholeFile(m), name.c_str()), type);
      } else {
        Add(Format(u"%c:1.0-%c:1.%d...%c:30.0-%c:30.%d %s", f, f, m, f, f, m, name.c_str()), type);
      }
    } else {
      // A fixed SLC shows words 0 and 1 only. With 2047 the MicroLogix bit run ends at 16 * 2048 -
      // 1 = 32767.
      const int m = m_group == Group::SlcFixed ? 1 : 2047;
      if (type == B) {
        BitForms(f, m, name);
      } else {
        Add(Format(u"%c:0-%c:%d %s", f, f, m, name.c_str()), type);
      }
    }
  }

  // Gives two rows for the same bits, by word and bit and by a bit number that runs through the
  // file. For O with m = 1 these are O:0/0-O:1/0...O:0/15-O:1/15 and O/0-O/31.
  void BitForms(char16_t f, int m, const std::u16string& name) {
    Add(Format(u"%c:0/0-%c:%d/0...%c:0/15-%c:%d/15 %s", f, f, m, f, f, m, name.c_str()), B);
    Add(Format(u"%c/0-%c/%d %s", f, f, WholeFile(m), name.c_str()), B);
  }

  // S, B and N: bits, words and longs, each with its row and column form.
  void WordFile(char16_t f, DATATYPE type) {
    const int m = Max(std::u16string(1, f));
    const std::u16string name = Name(type);
    // A long also covers the element after its first, so it may start at m - 1 at the latest: on a
    // fixed SLC, N7 ends at 255 for words and at 254 for longs.
    const int last = IsLongType(type) ? m - 1 : m;
    // S is written without a file number, so it can't use Ranges or the numbered bit rows below.
    if (f == u'S') {
      if (type == B) {
        BitForms(f, m, name);
        return;
      }
      Add(Format(u"%c:0-%c:%d %s", f, f, last, name.c_str()), type);
      Add(Format(u"%c:0 [r][c]-%c:%d [r][c] %s", f, f, last, name.c_str()), type);
      return;
    }
    // Only B and N get this far. Each shows a single file, 3 or 7, as both ends of its range.
    const int file = f == u'B' ? 3 : 7;
    if (type == B) {
      Add(Format(u"%c%d:0/0-%c%d:%d/0...%c%d:0/15-%c%d:%d/15 %s", f, file, f, file, m, f, file, f, file, m,
                 name.c_str()),
          type);
      Add(Format(u"%c%d/0-%c%d/%d %s", f, file, f, file, WholeFile(m), name.c_str()), type);
      return;
    }
    Ranges(f, file, file, last, type);
  }

  // A file's range and its row and column form.
  void Ranges(char16_t f, int first, int second, int last, DATATYPE type) {
    // The caller has already adjusted the last element to the width of the type; here it is
    // printed as given.
    const std::u16string name = Name(type);
    Add(Format(u"%c%d:0-%c%d:%d %s", f, first, f, second, last, name.c_str()), type);
    Add(Format(u"%c%d:0 [r][c]-%c%d:%d [r][c] %s", f, first, f, second, last, name.c_str()), type);
  }

  void Ascii() {
    // The 255 is reached by the MicroLogix group alone, as Has denies A files to the fixed SLC and
    // the MicroLogix 1100.
    const int m = m_group == Group::Plc5 ? 1999 : m_group == Group::SlcModular ? 999 : 255;
    // A 16-bit element holds two characters, which are numbered one by one: m = 999 gives 2 * 999
    // + 1 = 1999 as the last. The string row below counts whole elements and keeps m.
    for (const DATATYPE type : {C, Y}) Ranges(u'A', Lowest(), 999, 2 * m + 1, type);
    Add(Format(u"%c%d:0/1-%c%d:%d/236 %s", u'A', Lowest(), u'A', 999, m, Name(STR).c_str()), STR);
  }

  void Counters() {
    const Types types = {B, S, W};
    Structure(u'T', 4, types, {{B, {u"DN", u"TT", u"EN"}}, {S, {u"ACC", u"PRE"}}, {W, {u"ACC", u"PRE"}}});
    Structure(u'C', 5, types,
              {{B, {u"UA", u"UN", u"OV", u"DN", u"CD", u"CU"}}, {S, {u"ACC", u"PRE"}}, {W, {u"ACC", u"PRE"}}});
    Structure(
        u'R', 6, types,
        {{B, {u"FD", u"IN", u"UL", u"ER", u"EM", u"DN", u"EN", u"EU"}}, {S, {u"LEN", u"POS"}}, {W, {u"LEN", u"POS"}}});
  }

  // T, C and R: their bits are status items, read-only.
  void Structure(char16_t f, int file, Types types, std::initializer_list<Members> rows) {
    // T stands for C and R as well: Max singles out only S, so all three files get the same limit.
    const int m = Max(u"T");
    for (const DATATYPE type : types) {
      for (const Members& row : rows) {
        // The outer loop goes by the types, so the rows follow their order and not that of the
        // lists. A list whose type is missing from types would give no row.
        if (row.type != type) continue;
        for (const std::u16string_view member : row.names) {
          const std::u16string e(member);
          // For example T4:0.DN-T4:999.DN as Boolean, which is read-only, while the word members
          // such as ACC may be written.
          Add(Format(u"%c%d:0.%s-%c%d:%d.%s %s", f, file, e.c_str(), f, file, m, e.c_str(), Name(type).c_str()), type,
              type != B);
        }
      }
    }
  }

  // Files named by more than a letter: "PD9:0.SP-PD999:999.SP", or without a file number
  // ("RTC:0.YR-RTC:254.YR").
  void Named(std::u16string_view file, int first, int second, int m, std::initializer_list<Members> rows,
             Names readOnly = {}) {
    const std::u16string f(file);
    for (const Members& row : rows) {
      const std::u16string name = Name(row.type);
      for (const std::u16string_view member : row.names) {
        const std::u16string e(member);
        bool writable = true;
        // A read-only name counts for every data type it is listed under: ACC of HSC is read-only
        // both as Long and as DWord.
        for (const std::u16string_view r : readOnly) writable = writable && r != member;
        // A negative first number leaves the file number out of the text, and the second number is
        // then not used.
        if (first < 0) {
          Add(Format(u"%s:0.%s-%s:%d.%s %s", f.c_str(), e.c_str(), f.c_str(), m, e.c_str(), name.c_str()), row.type,
              writable);
        } else {
          Add(Format(u"%s%d:0.%s-%s%d:%d.%s %s", f.c_str(), first, e.c_str(), f.c_str(), second, m, e.c_str(),
                     name.c_str()),
              row.type, writable);
        }
      }
    }
  }

  void Plc5Files() {
    // No read-only names are passed for the PLC-5 files, so their bits are marked as writable too,
    // unlike those of T, C and R.
    Named(
        u"PD", 3, 999, 999,
        {{B,
          {u"EN", u"CT", u"CL", u"PVT", u"DO", u"SWM", u"CA", u"MO", u"PE", u"INI", u"SPOR", u"OLL", u"OLH", u"EWD",
           u"DVNA", u"DVHA", u"PVLA", u"PVHA"}},
         {W, {u"FILE", u"ELEM"}},
         {S, {u"FILE", u"ELEM"}},
         {F, {u"SP", u"KP",  u"KI",  u"KD",  u"BIAS", u"MAXS", u"MINS", u"DB",   u"SO",   u"MAXO", u"MINO", u"UPD",
              u"PV", u"ERR", u"OUT", u"PVH", u"PVL",  u"DVP",  u"DVN",  u"PVDB", u"DVDB", u"MAXI", u"MINI", u"TIE"}}});
    Named(u"MG", 3, 999, 999,
          {{B, {u"EN", u"ST", u"DN", u"ER", u"CO", u"EW", u"NR", u"TO"}},
           {W, {u"ERR", u"RLEN", u"DLEN"}},
           {S, {u"ERR", u"RLEN", u"DLEN"}}});
    Named(u"BT", 3, 999, 1999,
          {{B, {u"RW", u"ST", u"DN", u"ER", u"CO", u"EW", u"NR", u"TO"}},
           {W, {u"FILE", u"ELEM", u"RLEN", u"DLEN"}},
           {S, {u"FILE", u"ELEM", u"RLEN", u"DLEN"}}});
  }

  void MicroLogixFiles() {
    // The W and S rows share this list, which stays alive until the function returns.
    const Names pdWords = {u"SPS", u"KC",  u"TI",  u"TD",  u"MAXS", u"MINS",
                           u"ZCD", u"CVH", u"CVL", u"LUT", u"SPV",  u"CVP"};
    Named(
        u"PD", 3, 255, 255,
        {{B, {u"TM", u"AM", u"CM", u"OL", u"RG", u"SC", u"TF", u"DA", u"DB", u"UL", u"LL", u"SP", u"PV", u"DN", u"EN"}},
         {W, pdWords},
         {S, pdWords}});
    const Names mgWords = {u"IA",  u"RBL", u"LBN", u"RBN", u"CHN", u"NOD",
                           u"MTO", u"NB",  u"TFT", u"TFN", u"ELE", u"SEL"};
    Named(u"MG", 3, 255, 255,
          {{B, {u"BK", u"TO", u"CO", u"EN", u"RN", u"EW", u"ER", u"DN", u"ST"}}, {W, mgWords}, {S, mgWords}});
    constexpr int m = 254;
    const Names rtcWords = {u"YR", u"MON", u"DAY", u"HR", u"MIN", u"SEC", u"DOW"};
    Named(u"RTC", -1, -1, m, {{B, {u"DS", u"BL", u"_SET"}}, {W, rtcWords}, {S, rtcWords}}, {u"DS", u"BL"});
    const Names hscWords = {u"PFN", u"ER", u"MOD", u"OMB", u"HPO", u"LPO"};
    const Names hscLongs = {u"ACC", u"HIP", u"LOP", u"OVF", u"UNF"};
    // The limit counts whole structures and not 16-bit words, so the long members run to 254 like
    // the others.
    Named(u"HSC", -1, -1, m,
          {{B, {u"UIX", u"UIE", u"UIL", u"UIP", u"FE",  u"AS",  u"ED",  u"CE", u"SP", u"LPM", u"HPM", u"UFM", u"OFM",
                u"LPI", u"HPI", u"UFI", u"OFI", u"LPR", u"HPR", u"DIR", u"UF", u"OF", u"MD",  u"CD",  u"CU"}},
           {W, hscWords},
           {S, hscWords},
           {L, hscLongs},
           {DW, hscLongs}},
          {u"UIX", u"UIP", u"AS", u"ED", u"SP", u"LPR", u"HPR", u"DIR", u"PFN", u"ER", u"MOD", u"OMB", u"ACC"});
    // These files are addressed as plain 16-bit words: with m = 254 the bit run ends at 16 * 255 -
    // 1 = 4079 and longs end at 253.
    for (const std::u16string_view file : {u"CS0", u"CS1", u"IOS"}) {
      const std::u16string f(file);
      for (const DATATYPE type : {B, W, S, BCD, DW, L, LBCD}) {
        const std::u16string name = Name(type);
        if (type == B) {
          Add(Format(u"%s:0/0-%s:%d/0...%s:0/15-%s:%d/15 %s", f.c_str(), f.c_str(), m, f.c_str(), f.c_str(), m,
                     name.c_str()),
              type);
          Add(Format(u"%s/0-%s/%d %s", f.c_str(), f.c_str(), WholeFile(m), name.c_str()), type);
        } else {
          Add(Format(u"%s:0-%s:%d %s", f.c_str(), f.c_str(), IsLongType(type) ? m - 1 : m, name.c_str()), type);
        }
      }
    }
  }

  const Group m_group;
  std::vector<AddressHint>& m_hints;
};

}  // namespace

std::vector<AddressHint> ModelHints(int model) {
  std::vector<AddressHint> hints;
  if (IsLogixModel(model)) {
    AddLogixHints(hints);
  } else if (IsPcccModel(model)) {
    // The builder is a temporary that writes straight into the vector returned below.
    PcccHints(GroupOf(model), hints).Build();
  }
  return hints;
}

}  // namespace nx::cipnet

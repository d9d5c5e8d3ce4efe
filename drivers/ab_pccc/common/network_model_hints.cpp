#include "drivers/ab_pccc/common/network_model_hints.h"

#include <initializer_list>
#include <string_view>

namespace nx::ab_pccc {
namespace {

std::u16string Number(int value, bool octal = false) {
  std::u16string digits;
  const int base = octal ? 8 : 10;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % base));
    value /= base;
  } while (value > 0);
  return digits;
}

std::u16string Name(DATATYPE type) { return DataTypeName(type); }

class Hints {
 public:
  explicit Hints(bool plc5) : m_plc5(plc5) {}

  std::vector<AddressHint> Build() {
    Io(u"O");
    Io(u"I");
    Status();
    WordFile(u"B", 3);
    WordFile(u"N", 7);
    Structure(u"T", 4, {u"DN", u"TT", u"EN"}, {u"ACC", u"PRE"}, m_plc5 ? 1999 : 999, false);
    Structure(u"C", 5, {u"UA", u"UN", u"OV", u"DN", u"CD", u"CU"}, {u"ACC", u"PRE"}, m_plc5 ? 1999 : 999, false);
    Structure(u"R", 6, {u"FD", u"IN", u"UL", u"ER", u"EM", u"DN", u"EU", u"EN"}, {u"LEN", u"POS"}, m_plc5 ? 1999 : 999,
              false);
    Range(u"F", 8, 8, m_plc5 ? 1999 : 999, DATATYPE_FLOAT, true);
    Ascii();
    Add(u"ST" + Number(m_plc5 ? 3 : 9) + u":0-ST999:999", DATATYPE_STRING);
    if (m_plc5) {
      Range(u"D", 3, 999, 1999, DATATYPE_BCD, true);
      Range(u"D", 3, 999, 1998, DATATYPE_LBCD, true);
      Members(u"PD", 999,
              {{DATATYPE_BOOLEAN,
                {u"PE", u"MO", u"CA", u"SWM", u"DO", u"PVT", u"CL", u"CT", u"EN", u"PVHA", u"PVLA", u"DVHA", u"DVNA",
                 u"EWD", u"OLH", u"OLL", u"SPOR", u"INI"}},
               {DATATYPE_WORD, {u"FILE", u"ELEM"}},
               {DATATYPE_SHORT, {u"FILE", u"ELEM"}},
               {DATATYPE_FLOAT, {u"SP",  u"KP",   u"KI",   u"KD",   u"BIAS", u"MAXS", u"MINS", u"DB",
                                 u"SO",  u"MAXO", u"MINO", u"UPD",  u"PV",   u"ERR",  u"OUT",  u"PVH",
                                 u"PVL", u"DVP",  u"DVN",  u"PVDB", u"DVDB", u"MAXI", u"MINI", u"TIE"}}});
      const std::initializer_list<std::u16string_view> mgBits = {u"TO", u"NR", u"EW", u"CO",
                                                                 u"ER", u"DN", u"ST", u"EN"};
      Members(u"MG", 999,
              {{DATATYPE_BOOLEAN, mgBits},
               {DATATYPE_WORD, {u"ERR", u"RLEN", u"DLEN"}},
               {DATATYPE_SHORT, {u"ERR", u"RLEN", u"DLEN"}}});
      const std::initializer_list<std::u16string_view> btBits = {u"RW", u"TO", u"NR", u"EW", u"CO",
                                                                 u"ER", u"DN", u"ST", u"EN"};
      Members(u"BT", 1999,
              {{DATATYPE_BOOLEAN, btBits},
               {DATATYPE_WORD, {u"FILE", u"ELEM", u"RLEN", u"DLEN"}},
               {DATATYPE_SHORT, {u"FILE", u"ELEM", u"RLEN", u"DLEN"}}});
    }
    return std::move(m_hints);
  }

 private:
  struct MemberGroup {
    DATATYPE type;
    std::initializer_list<std::u16string_view> names;
  };

  void Add(const std::u16string& addresses, DATATYPE type, bool readWrite = true) {
    m_hints.push_back({addresses + u" " + Name(type), type, readWrite});
  }

  void Io(const std::u16string& f) {
    const std::u16string c = f;
    if (m_plc5) {
      Add(c + u":0/0-" + c + u":277/0..." + c + u":0/17-" + c + u":277/17 (octal)", DATATYPE_BOOLEAN);
      Add(c + u"/0-" + c + u"/" + Number(3071, true) + u" (octal)", DATATYPE_BOOLEAN);
      for (DATATYPE t : {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD}) Add(c + u":0-" + c + u":277 (octal)", t);
      return;
    }
    Add(c + u":1.0/0-" + c + u":30.191/0..." + c + u":1.0/15-" + c + u":30.191/15", DATATYPE_BOOLEAN);
    Add(c + u":1/0-" + c + u":1/3071", DATATYPE_BOOLEAN);
    for (DATATYPE t : {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD}) {
      Add(c + u":1.0-" + c + u":1.191..." + c + u":30.0-" + c + u":30.191", t);
    }
  }

  // The S file: no file number typed.
  void Status() {
    for (DATATYPE t : kWordTypes) {
      const int v = 999 - static_cast<int>(GetDataTypeSize(t)) / 4;
      if (t == DATATYPE_BOOLEAN) {
        Add(u"S:0/0-S:" + Number(v) + u"/0...S:0/15-S:" + Number(v) + u"/15", t);
        Add(u"S/0-S/" + Number(16 * v + 15), t);
      } else {
        Add(u"S:0-S:" + Number(v), t);
        Add(u"S:0 [r][c]-S:" + Number(v) + u" [r][c]", t);
      }
    }
  }

  void WordFile(const std::u16string& f, int file) {
    const std::u16string c = f + Number(file);
    for (DATATYPE t : kWordTypes) {
      const int v = (m_plc5 ? 1999 : 999) - static_cast<int>(GetDataTypeSize(t)) / 4;
      if (t == DATATYPE_BOOLEAN) {
        Add(c + u":0/0-" + c + u":" + Number(v) + u"/0..." + c + u":0/15-" + c + u":" + Number(v) + u"/15", t);
        Add(c + u"/0-" + c + u"/" + Number(16 * v + 15), t);
      } else {
        Add(c + u":0-" + c + u":" + Number(v), t);
        Add(c + u":0 [r][c]-" + c + u":" + Number(v) + u" [r][c]", t);
      }
    }
  }

  // Both forms, from file `first` element 0 to file `lastFile` element `last`.
  void Range(const std::u16string& f, int first, int lastFile, int last, DATATYPE type, bool arrays) {
    const std::u16string from = f + Number(first) + u":0";
    const std::u16string to = f + Number(lastFile) + u":" + Number(last);
    Add(from + u"-" + to, type);
    if (arrays) Add(from + u" [r][c]-" + to + u" [r][c]", type);
  }

  void Structure(const std::u16string& f, int file, std::initializer_list<std::u16string_view> bits,
                 std::initializer_list<std::u16string_view> words, int last, bool bitsWritable) {
    const std::u16string c = f + Number(file);
    auto member = [&](std::u16string_view name, DATATYPE type, bool readWrite) {
      const std::u16string sub(name);
      Add(c + u":0." + sub + u"-" + c + u":" + Number(last) + u"." + sub, type, readWrite);
    };
    for (std::u16string_view bit : bits) member(bit, DATATYPE_BOOLEAN, bitsWritable);
    for (DATATYPE t : {DATATYPE_SHORT, DATATYPE_WORD}) {
      for (std::u16string_view word : words) member(word, t, true);
    }
  }

  void Ascii() {
    const int first = m_plc5 ? 3 : 9;
    const int last = m_plc5 ? 3999 : 1999;
    for (DATATYPE t : {DATATYPE_CHAR, DATATYPE_BYTE}) Range(u"A", first, 999, last, t, true);
    Add(u"A" + Number(first) + u":0/1-A999:" + Number(m_plc5 ? 1999 : 999) + u"/236", DATATYPE_STRING);
  }

  void Members(const std::u16string& f, int last, std::initializer_list<MemberGroup> groups) {
    for (const MemberGroup& g : groups) {
      for (std::u16string_view name : g.names) {
        const std::u16string sub(name);
        Add(f + u"3:0." + sub + u"-" + f + u"999:" + Number(last) + u"." + sub, g.type);
      }
    }
  }

  static constexpr DATATYPE kWordTypes[] = {DATATYPE_BOOLEAN, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD,
                                            DATATYPE_LONG,    DATATYPE_DWORD, DATATYPE_LBCD};

  const bool m_plc5;
  std::vector<AddressHint> m_hints;
};

}  // namespace

std::vector<AddressHint> NetworkModelHints(bool plc5) { return Hints(plc5).Build(); }

}  // namespace nx::ab_pccc

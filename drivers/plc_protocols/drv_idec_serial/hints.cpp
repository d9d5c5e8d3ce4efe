/*
 * Builds the address hints of a model and adds them to its record. HintsOf picks the model's rows,
 * Add splits a row into one hint for each of its data types, and AddOne formats the text. The
 * hints are added in the order of the rows, so the tables also set the order of the list.
 */
#include "drivers/plc_protocols/drv_idec_serial/hints.h"

#include <tuple>
#include <vector>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"

namespace nx::idec {
namespace {

// Groups the data types that share one range, so a table needs one row for them. LinkBits has the
// data type of Boolean but is written with a bit number, 0 to 15.
enum class Types : std::uint8_t { Boolean, ByteChar, WordShort, DWordLong, Text, LinkBits };

// One row of a table: low and high are both part of the range. prefix is not owned and points to a
// string literal.
struct Hint {
  const WCHAR* prefix;
  int low;
  int high;
  Types types;
  bool writable;
};

// Short names that keep the writable column of the tables narrow.
constexpr bool kW = true;
constexpr bool kRo = false;
constexpr int kLongestText = 128;

void AddOne(CModelInfo& info, const Hint& h, DATATYPE type) {
  CString text;
  const WCHAR* name = DataTypeName(type);
  if (h.types == Types::Text) {
    // The arguments follow the placeholders by position, so a change to the text needs the same
    // change in their order.
    text.Format(u"%s%d.1...%s%d.%d - %s%d.1...%s%d.%d %s", h.prefix, h.low, h.prefix, h.low, kLongestText, h.prefix,
                h.high, h.prefix, h.high, kLongestText, name);
  } else if (h.types == Types::LinkBits) {
    text.Format(u"%s%d.0...%s%d.15 - %s%d.0...%s%d.15 %s", h.prefix, h.low, h.prefix, h.low, h.prefix, h.high, h.prefix,
                h.high, name);
  } else {
    // The row {IW, 0, 20} gives "IW0 - IW20 " and then the name of the data type.
    text.Format(u"%s%d - %s%d %s", h.prefix, h.low, h.prefix, h.high, name);
  }
  info.AddHint(text, type, h.writable);
}

// A WordShort row, for example, becomes two hints with the same range, Word first and Short
// second.
void Add(CModelInfo& info, const Hint& h) {
  switch (h.types) {
    case Types::Boolean:
    case Types::LinkBits:
      AddOne(info, h, DATATYPE_BOOLEAN);
      break;
    case Types::ByteChar:
      AddOne(info, h, DATATYPE_BYTE);
      AddOne(info, h, DATATYPE_CHAR);
      break;
    case Types::WordShort:
      AddOne(info, h, DATATYPE_WORD);
      AddOne(info, h, DATATYPE_SHORT);
      break;
    case Types::DWordLong:
      AddOne(info, h, DATATYPE_DWORD);
      AddOne(info, h, DATATYPE_LONG);
      break;
    case Types::Text:
      AddOne(info, h, DATATYPE_STRING);
      break;
  }
}

using B = Types;

// The highest numbers of the ENQ models' operands.
struct EnqRanges {
  // Filled by position in HintsOf, so the order of the fields matters. The Micro3's list starts
  // 37, 20, 317, 300, 63, 48: r is 63 and rw is 48, and the 16 bits from 48 end at 63.
  int bits, words, m, mw, r, rw, counters;
  int dw, ds;
};

std::vector<Hint> EnqHints(const EnqRanges& x) {
  return {{u"I", 0, x.bits, B::Boolean, kRo},
          {u"IW", 0, x.words, B::WordShort, kRo},
          {u"IF", 0, x.bits, B::Boolean, kW},
          {u"Q", 0, x.bits, B::Boolean, kW},
          {u"QW", 0, x.words, B::WordShort, kW},
          {u"M", 0, x.m, B::Boolean, kW},
          {u"MW", 0, x.mw, B::WordShort, kW},
          {u"R", 0, x.r, B::Boolean, kW},
          {u"RW", 0, x.rw, B::WordShort, kW},
          {u"C", 0, x.counters, B::Boolean, kRo},
          {u"CW", 0, x.counters, B::WordShort, kRo},
          {u"CP", 0, x.counters, B::WordShort, kW},
          {u"T", 0, x.counters, B::Boolean, kW},
          {u"TW", 0, x.counters, B::WordShort, kRo},
          {u"TP", 0, x.counters, B::WordShort, kW},
          {u"HW", 0, 9998, B::DWordLong, kRo},
          {u"HP", 0, 9998, B::DWordLong, kW},
          {u"DW", 0, x.dw, B::WordShort, kW},
          {u"DW", 0, x.dw - 1, B::DWordLong, kW},
          {u"WW", 0, 6, B::WordShort, kW},
          {u"DS", 0, x.ds, B::Text, kW}};
}

std::vector<Hint> OpenNetHints() {
  std::vector<Hint> hints = {{u"I", 0, 9997, B::Boolean, kRo},   {u"IW", 0, 9997, B::WordShort, kRo},
                             {u"IF", 0, 9997, B::Boolean, kW},   {u"Q", 0, 9997, B::Boolean, kW},
                             {u"QW", 0, 9997, B::WordShort, kW}, {u"M", 0, 9997, B::Boolean, kW},
                             {u"MW", 0, 9997, B::WordShort, kW}, {u"R", 0, 9999, B::Boolean, kW},
                             {u"RW", 0, 9999, B::WordShort, kW}, {u"L", 0, 9997, B::WordShort, kW}};
  // Seven spans of bits, 100-127, 200-227 and so on to 700-727; the numbers between them are not
  // listed.
  for (int hundred = 100; hundred <= 700; hundred += 100)
    hints.push_back({u"L", hundred, hundred + 27, B::LinkBits, kW});
  hints.push_back({u"L", 1000, 1317, B::LinkBits, kW});
  // A list of its own, appended after the loop, so that the bits of L stay next to the row of L's
  // words.
  const std::vector<Hint> rest = {
      {u"C", 0, 9999, B::Boolean, kRo},    {u"CW", 0, 9999, B::WordShort, kRo}, {u"CP", 0, 9999, B::WordShort, kW},
      {u"T", 0, 9999, B::Boolean, kW},     {u"TW", 0, 9999, B::WordShort, kRo}, {u"TP", 0, 9999, B::WordShort, kW},
      {u"HW", 0, 9998, B::DWordLong, kRo}, {u"HP", 0, 9998, B::DWordLong, kW},  {u"DW", 0, 9999, B::WordShort, kW},
      {u"DW", 0, 9998, B::DWordLong, kW},  {u"WW", 0, 6, B::WordShort, kW},     {u"DS", 0, 9999, B::Text, kW}};
  hints.insert(hints.end(), rest.begin(), rest.end());
  return hints;
}

// The Fa models: bits, bytes, internal relays and their bytes, shift registers and their
// bytes, counters (and the cp12's second span), timers and data registers.
struct FaRanges {
  // Also filled by position, nine numbers in this order.
  int bits, bytes, m, mb, r, rb, counters, timers, dw;
};

// The flag cp12 adds the spans that only this model has: counters 48-102 and data registers
// 3000-3071.
std::vector<Hint> FaHints(const FaRanges& x, bool cp12) {
  std::vector<Hint> hints = {
      {u"I", 0, x.bits, B::Boolean, kRo}, {u"IB", 0, x.bytes, B::ByteChar, kRo}, {u"IF", 0, x.bits, B::Boolean, kW},
      {u"Q", 0, x.bits, B::Boolean, kW},  {u"QB", 0, x.bytes, B::ByteChar, kW},  {u"M", 0, x.m, B::Boolean, kW},
      {u"MB", 0, x.mb, B::ByteChar, kW},  {u"R", 0, x.r, B::Boolean, kW},        {u"RB", 0, x.rb, B::ByteChar, kW}};
  for (const auto& [prefix, types, writable] :
       {std::tuple{u"C", B::Boolean, kRo}, std::tuple{u"CW", B::WordShort, kRo}, std::tuple{u"CP", B::WordShort, kW}}) {
    hints.push_back({prefix, 0, x.counters, types, writable});
    // Added inside the loop so that both spans of a prefix stand together: C0-C46, C48-C102, then
    // CW. Number 47 is in neither.
    if (cp12) hints.push_back({prefix, 48, 102, types, writable});
  }
  hints.push_back({u"T", 0, x.timers, B::Boolean, kW});
  hints.push_back({u"TW", 0, x.timers, B::WordShort, kRo});
  hints.push_back({u"TP", 0, x.timers, B::WordShort, kW});
  hints.push_back({u"DW", 0, x.dw, B::WordShort, kW});
  if (cp12) hints.push_back({u"DW", 3000, 3071, B::WordShort, kW});
  return hints;
}

std::vector<Hint> HintsOf(Model model) {
  switch (model) {
    // Has its own table: M comes in two spans, 0-197 and 300-317, and there are no data registers.
    case Model::Micro1:
      return {{u"I", 0, 27, B::Boolean, kRo}, {u"IF", 0, 27, B::Boolean, kW},    {u"Q", 0, 27, B::Boolean, kW},
              {u"M", 0, 197, B::Boolean, kW}, {u"M", 300, 317, B::Boolean, kW},  {u"R", 0, 127, B::Boolean, kW},
              {u"C", 0, 46, B::Boolean, kRo}, {u"CW", 0, 46, B::WordShort, kRo}, {u"CP", 0, 46, B::WordShort, kW},
              {u"T", 0, 79, B::Boolean, kW},  {u"TW", 0, 79, B::WordShort, kRo}, {u"TP", 0, 79, B::WordShort, kW}};
    case Model::Micro3:
      return EnqHints({37, 20, 317, 300, 63, 48, 31, 9999, 99});
    case Model::MicroSmart:
      return EnqHints({307, 290, 8157, 8140, 127, 112, 99, 49999, 49999});
    case Model::OpenNet:
      return OpenNetHints();
    case Model::Fa2:
      return FaHints({317, 310, 637, 630, 127, 120, 46, 79, 399}, false);
    case Model::Fa2j:
    // Shares the ranges of the Fa2j, although FamilyOf puts the two in different families.
    case Model::Fa3sCp11:
      return FaHints({157, 150, 637, 630, 127, 120, 46, 79, 399}, false);
    case Model::Fa3sCp12:
      return FaHints({317, 310, 1317, 1310, 223, 216, 46, 255, 999}, true);
  }
  // Reached only by a value that is none of the enumerators; such a model gets no hints.
  return {};
}

}  // namespace

void AddModelHints(Model model, CModelInfo& info) {
  // The range-based for keeps the returned vector alive for the whole loop.
  for (const Hint& hint : HintsOf(model)) Add(info, hint);
}

}  // namespace nx::idec

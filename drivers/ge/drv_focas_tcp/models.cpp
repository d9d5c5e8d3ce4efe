/*
 * Holds fixed tables of the CNC models and address areas, answers lookups in them and adds a
 * model's address hints to a CModelInfo. Models and areas are plain indexes, so the order of rows
 * and columns ties the tables and functions together. AddModelHints walks the areas and data
 * types, and the hint helpers turn a supported pair into one or two formatted lines.
 */
#include "drivers/ge/drv_focas_tcp/models.h"

#include <array>

#include "common/contract/model_info.h"
#include "drivers/kit/text/text_cursor.h"
#include "platform/mfc/cstring.h"

namespace nx::focas_tcp {
namespace {

// The position is the model index: kLimits takes its columns in this order, and IsUnsolicitedModel
// names models by it.
constexpr std::array<const WCHAR*, kModelCount> kModelNames = {u"Series 15i", u"Series 16i",   u"Series 18i",
                                                               u"Series 21i", u"Power Mate i", u"Open"};

struct AreaRecord {
  const WCHAR* name;
  bool writable;
  DATATYPE type;
};

// The row is the area number and must match the rows of kLimits. The three # rows share a name and
// differ in their number range; the first of them is read-only.
constexpr std::array<AreaRecord, kAreaCount> kAreas = {{
    {u"G", true, DATATYPE_BYTE},
    {u"F", false, DATATYPE_BYTE},
    {u"Y", true, DATATYPE_BYTE},
    {u"X", false, DATATYPE_BYTE},
    {u"A", true, DATATYPE_BYTE},
    {u"R", true, DATATYPE_BYTE},
    {u"T", true, DATATYPE_BYTE},
    {u"K", true, DATATYPE_BYTE},
    {u"C", true, DATATYPE_BYTE},
    {u"D", true, DATATYPE_BYTE},
    {u"M", false, DATATYPE_BYTE},
    {u"N", true, DATATYPE_BYTE},
    {u"E", true, DATATYPE_BYTE},
    {u"TOFS", true, DATATYPE_LONG},
    {u"ZOFS", true, DATATYPE_LONG},
    {u"#", false, DATATYPE_FLOAT},
    {u"#", true, DATATYPE_FLOAT},
    {u"#", true, DATATYPE_FLOAT},
}};

// Highest address per area (rows) and model (columns).
constexpr std::uint16_t kLimits[kAreaCount][kModelCount] = {
    {511, 2511, 2511, 2511, 2511, 32767},   // G
    {511, 2511, 2511, 2511, 2511, 32767},   // F
    {127, 127, 127, 127, 1051, 32767},      // Y
    {127, 127, 127, 127, 1051, 32767},      // X
    {124, 124, 124, 124, 124, 32767},       // A
    {9199, 9119, 9119, 9119, 9119, 32767},  // R
    {299, 299, 299, 299, 299, 32767},       // T
    {909, 909, 909, 909, 909, 32767},       // K
    {199, 199, 199, 199, 199, 32767},       // C
    {9999, 9999, 9999, 9999, 9999, 32767},  // D
    {0, 511, 511, 511, 511, 32767},         // M
    {0, 511, 511, 511, 511, 32767},         // N
    {0, 7999, 7999, 7999, 7999, 32767},     // E
    {0, 0, 0, 0, 0, 0},                     // TOFS
    {0, 0, 0, 0, 0, 0},                     // ZOFS
    {33, 33, 33, 33, 33, 33},               // #1-#33
    {999, 999, 999, 999, 999, 999},         // #100-#999
    {9999, 9999, 9999, 9999, 9999, 9999},   // #1000-#9999
};

bool InTable(int area) { return area >= 0 && area < kAreaCount; }

// Appends one hint line for the type, formatted.
template <typename... Args>
void Hint(CModelInfo& info, DATATYPE type, const WCHAR* format, Args... args) {
  // Format works like printf: the arguments must match the format in number, order and type, and
  // nothing here checks that.
  CString line;
  line.Format(format, args...);
  info.AddHint(line, type, true);
}

// The two lines of a range of plain and array addresses.
void RangeHints(CModelInfo& info, DATATYPE type, const WCHAR* plain, const WCHAR* array, int first, int last,
                int area) {
  // Both formats must take the same five arguments: name, number, name, number, type name.
  const WCHAR* name = AreaName(area);
  Hint(info, type, plain, name, first, name, last, GetDataTypeName(type));
  if (array != nullptr) Hint(info, type, array, name, first, name, last, GetDataTypeName(type));
}

void PmcHints(CModelInfo& info, int area, int max, DATATYPE type) {
  const WCHAR* name = AreaName(area);
  switch (type) {
    case DATATYPE_STRING:
      // The last example is a string of 120 bytes that ends on the limit: with limit 511 it starts
      // at 511 - 119 = 392.
      Hint(info, type, u"%s%05d.001 M - %s%05d.001 M ... %s%05d.%03d M %s", name, 0, name, max, name, max - 119, 120,
           GetDataTypeName(type));
      break;
    case DATATYPE_BOOLEAN:
      Hint(info, type, u"%s%05d.0 - %s%05d.7 ... %s%05d.0 - %s%05d.7 %s", name, 0, name, max, name, 0, name, max,
           GetDataTypeName(type));
      break;
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT: {
      // The last start address leaves room for the whole value: a 4-byte LONG under limit 511
      // starts at 508 at the latest.
      const int size = static_cast<int>(GetDataTypeSize(type));
      RangeHints(info, type, u"%s%05d - %s%05d %s", u"%s%05d [r][c] - %s%05d [r][c] %s", 0, max - (size - 1), area);
      break;
    }
    default:
      break;
  }
}

}  // namespace

int ModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (int i = 0; i < kModelCount; ++i) {
    // Upper-casing both sides makes the match ignore ASCII case; the whole name must match.
    if (upper == kit::UpperAscii(kModelNames[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

const WCHAR* ModelName(int index) {
  return index >= 0 && index < kModelCount ? kModelNames[static_cast<std::size_t>(index)] : u"";
}

// By kModelNames these are Series 16i, Series 18i, Series 21i and Open.
bool IsUnsolicitedModel(int index) { return index == 1 || index == 2 || index == 3 || index == 5; }

const WCHAR* AreaName(int area) { return InTable(area) ? kAreas[static_cast<std::size_t>(area)].name : u"???"; }
bool IsWritableArea(int area) { return InTable(area) && kAreas[static_cast<std::size_t>(area)].writable; }
DATATYPE AreaDefaultType(int area) {
  return InTable(area) ? kAreas[static_cast<std::size_t>(area)].type : DATATYPE_DEFAULT;
}

int FindPmcType(char16_t letter) {
  const char16_t upper = kit::UpperAscii(letter);
  for (int area = 0; area < kPmcAreaCount; ++area) {
    // Only the first letter is compared; T stands before TOFS in the table, so `t` finds the T
    // area.
    if (kAreas[static_cast<std::size_t>(area)].name[0] == upper) return area;
  }
  return -1;
}

const WCHAR* PmcTypeName(int area) { return IsPmcArea(area) ? AreaName(area) : u"???"; }

int AreaLimit(int model, int area) {
  // A bad index gives 0, the same answer as a zero in the table.
  if (!InTable(area) || model < 0 || model >= kModelCount) return 0;
  return kLimits[area][model];
}

void AddModelHints(CModelInfo& info, int model) {
  for (int area = 0; area < kAreaCount; ++area) {
    const int max = AreaLimit(model, area);
    for (int code = DATATYPE_STRING; code <= DATATYPE_DATE; ++code) {
      const auto type = static_cast<DATATYPE>(code);
      // Handled before the test for a zero limit, since the offset rows of kLimits are all 0 and
      // would be skipped there. Their ranges are written out here and are the same for every
      // model.
      if (area == kAreaToolOffset || area == kAreaWorkOffset) {
        if (type != DATATYPE_LONG && type != DATATYPE_DWORD) continue;
        const WCHAR* name = AreaName(area);
        if (area == kAreaToolOffset) {
          Hint(info, type, u"%s:%02d:%d - %s:%02d:%d %s", name, 1, 0, name, 64, 9, GetDataTypeName(type));
        } else {
          Hint(info, type, u"%s:%02d:%03d - %s:%02d:%03d %s", name, 1, 0, name, 32, 306, GetDataTypeName(type));
        }
        continue;
      }
      // M, N and E have limit 0 on Series 15i, so that model gets no hints for them.
      if (max == 0) continue;
      if (IsPmcArea(area)) {
        PmcHints(info, area, max, type);
      } else if (type == DATATYPE_FLOAT) {
        const int first = area == kAreaMacroLocal ? 1 : area == kAreaMacroCommon ? 100 : 1000;
        // Without an array format #1000-#9999 gets the plain line only, in step with ReadMacros,
        // which reads such a variable singly.
        RangeHints(info, type, u"%s%04d - %s%04d %s",
                   area == kAreaMacroKept ? nullptr : u"%s%04d [r][c] - %s%04d [r][c] %s", first, max, area);
      }
    }
  }
}

}  // namespace nx::focas_tcp

/*
 * Maps the two model names to indexes and back, and fills the server's model record, including the
 * address hints. The hints come from one table: AddHints turns each line's HintTypes into a range
 * or a single data type, and AddHint adds one entry per type. The model index matters there
 * because Double lines are added only for a TwinCAT PLC.
 */
#include "drivers/twincat_optilogic/adsdrv/settings/models.h"

#include <array>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/kit/text/text_cursor.h"
#include "platform/mfc/cstring.h"

namespace nx::adsdrv {
namespace {

// The position is the model index, so the order must match kModelTwinCatPlc (0) and kModelBcBx
// (1).
constexpr std::array<const WCHAR*, kModelCount> kModelNames = {u"TwinCAT PLC", u"BC/BX Controller"};

constexpr int kMaxDevices = 1024;
constexpr int kDefaultRequestTimeoutMs = 2000;
constexpr int kDefaultAttempts = 2;

// Which data types a hint line is offered for.
enum class HintTypes : std::uint8_t {
  BooleanToFloat,  // Boolean ... Float, and Double on a TwinCAT PLC
  CharToFloat,     // Char ... Float, and Double on a TwinCAT PLC
  ByteToFloat,     // Byte ... Float, and Double on a TwinCAT PLC
  BooleanOnly,
  CharOnly,
  StringOnly,
};

struct HintLine {
  const WCHAR* text;
  HintTypes types;
};

// Table order is the order in which the hints are added. One line can become many entries: a range
// line gives one for each type up to Float.
constexpr HintLine kHints[] = {
    {u".<atomic_tag>", HintTypes::BooleanToFloat},
    {u".<bitarray_tag> [<d1>]", HintTypes::BooleanOnly},
    {u".<array_tag>[<d1>]", HintTypes::CharToFloat},
    {u".<array_tag>[<d1>,d2>]", HintTypes::CharOnly},
    {u".<array_tag>[<d1>,<d2>]", HintTypes::ByteToFloat},
    {u".<array_tag>[<d1>,<d2>,<d3>]", HintTypes::CharToFloat},
    {u".<array_tag>/<string length>", HintTypes::StringOnly},
    {u".<struct>.<tag>", HintTypes::BooleanToFloat},
    {u".<struct>.<substruct>.<tag>", HintTypes::BooleanToFloat},
    {u"Program:<prog_name>.<atomic_tag>", HintTypes::BooleanToFloat},
    {u"Program:<prog_name>.<bitarray_tag>[<d1>]", HintTypes::BooleanOnly},
    {u"Program:<prog_name>.<array_tag>[<d1>]", HintTypes::CharToFloat},
    {u"Program:<prog_name>.<array_tag>[<d1>,<d2>]", HintTypes::CharToFloat},
    {u"Program:<prog_name>.<array_tag>[<d1>,<d2>,<d3>]", HintTypes::CharToFloat},
    {u"Program:<prog_name>.<array_tag>/<string length>", HintTypes::StringOnly},
    {u"Program:<prog_name>.<struct>.<tag>", HintTypes::BooleanToFloat},
    {u"Program:<prog_name>.<struct>.<substruct>.<tag>", HintTypes::BooleanToFloat},
};

void AddHint(CModelInfo& info, const WCHAR* text, DATATYPE type) {
  CString line;
  line.Format(u"%s  %s", text, GetDataTypeName(type));
  info.AddHint(line, type, true);
}

// One line per type from `first` to Float, then Double on a TwinCAT PLC.
void AddRange(CModelInfo& info, const WCHAR* text, DATATYPE first, int model) {
  // Steps through the numeric enum values, so it relies on the types from `first` to
  // DATATYPE_FLOAT being consecutive. A type inserted between them would get hints as well.
  for (int type = first; type <= DATATYPE_FLOAT; ++type) AddHint(info, text, static_cast<DATATYPE>(type));
  if (model == kModelTwinCatPlc) AddHint(info, text, DATATYPE_DOUBLE);
}

void AddHints(CModelInfo& info, int model) {
  for (const HintLine& hint : kHints) {
    switch (hint.types) {
      case HintTypes::BooleanToFloat:
        AddRange(info, hint.text, DATATYPE_BOOLEAN, model);
        break;
      case HintTypes::CharToFloat:
        AddRange(info, hint.text, DATATYPE_CHAR, model);
        break;
      case HintTypes::ByteToFloat:
        AddRange(info, hint.text, DATATYPE_BYTE, model);
        break;
      case HintTypes::BooleanOnly:
        AddHint(info, hint.text, DATATYPE_BOOLEAN);
        break;
      case HintTypes::CharOnly:
        AddHint(info, hint.text, DATATYPE_CHAR);
        break;
      case HintTypes::StringOnly:
        AddHint(info, hint.text, DATATYPE_STRING);
        break;
    }
  }
}

}  // namespace

// Both sides are upper-cased and compared whole: "bc/bx controller" gives 1, while "BC/BX" alone
// gives -1.
int ModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (int i = 0; i < kModelCount; ++i) {
    if (upper == kit::UpperAscii(kModelNames[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

// The result points to a literal, so it is never null and the caller does not free it.
const WCHAR* ModelName(int index) {
  return index >= 0 && index < kModelCount ? kModelNames[static_cast<std::size_t>(index)] : u"";
}

bool FillModelInfo(int index, CModelInfo& info) {
  info.SetName(ModelName(index));
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  // A placeholder in the right form: ParseNetId refuses it because its first four numbers are all
  // 255.
  info.SetDefStringID(u"255.255.255.255.1.1");
  info.SetMaxDevices(kMaxDevices);
  AddHints(info, index);
  info.SetDefRequestTimeout(kDefaultRequestTimeoutMs);
  info.SetDefAttempts(kDefaultAttempts);
  return true;
}

}  // namespace nx::adsdrv

#include "drivers/adkoyo/drv_ad_ebc/tag_generation.h"

#include <array>
#include <string>

#include "common/values/datatype.h"
#include "drivers/adkoyo/drv_ad_ebc/address_table.h"
#include "drivers/adkoyo/drv_ad_ebc/gs_parameter_names.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"
#include "drivers/adkoyo/drv_ad_ebc/strings.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "platform/mfc/cstring.h"

namespace nx::ebc {
namespace {

constexpr DWORD kScanRateMs = 100;
constexpr DWORD kReadOnly = 0;
constexpr DWORD kReadWrite = 1;
constexpr int kExtendedChannels = 16;

struct SerialItem {
  const WCHAR* name;
  DATATYPE type;
  DWORD access;
  UINT description;
};

// In the order of generation; DATAIN and DATAOUT follow in their three types.
constexpr SerialItem kSerialItems[] = {
    {u"STOPBITS", DATATYPE_BYTE, kReadWrite, strings::kDescStopBits},
    {u"DATABITS", DATATYPE_BYTE, kReadWrite, strings::kDescDataBits},
    {u"PARITY", DATATYPE_BYTE, kReadWrite, strings::kDescParity},
    {u"MODE", DATATYPE_BYTE, kReadWrite, strings::kDescMode},
    {u"USERTS", DATATYPE_BOOLEAN, kReadWrite, strings::kDescUseRts},
    {u"PRETXDLY", DATATYPE_BYTE, kReadWrite, strings::kDescPreTxDelay},
    {u"POSTTXDLY", DATATYPE_BYTE, kReadWrite, strings::kDescPostTxDelay},
    {u"BAUD", DATATYPE_DWORD, kReadWrite, strings::kDescBaud},
    {u"RXAVAIL", DATATYPE_WORD, kReadOnly, strings::kDescRxAvailable},
    {u"TXLEFT", DATATYPE_WORD, kReadOnly, strings::kDescTxLeft},
    {u"RXFLUSH", DATATYPE_BOOLEAN, kReadWrite, strings::kDescRxFlush},
    {u"TXFLUSH", DATATYPE_BOOLEAN, kReadWrite, strings::kDescTxFlush},
    {u"DIFLUSH", DATATYPE_BOOLEAN, kReadWrite, strings::kDescDataInFlush},
};
constexpr SerialItem kDataIn{u"DATAIN", DATATYPE_STRING, kReadOnly, strings::kDescDataIn};
constexpr SerialItem kDataOut{u"DATAOUT", DATATYPE_STRING, kReadWrite, strings::kDescDataOut};
constexpr DATATYPE kBufferTypes[] = {DATATYPE_BYTE_ARRAY, DATATYPE_CHAR_ARRAY, DATATYPE_STRING};

struct PointType {
  DATATYPE type;
  int points;  // DI and DO: points per tag
};

struct Kind {
  std::uint8_t kind;
  const WCHAR* name;
  bool output;
  UINT description;  // of one element
  std::array<PointType, 7> types;
};

constexpr std::array<PointType, 7> kBitTypes{{{DATATYPE_BOOLEAN, 1},
                                              {DATATYPE_BYTE, 8},
                                              {DATATYPE_CHAR, 8},
                                              {DATATYPE_WORD, 16},
                                              {DATATYPE_SHORT, 16},
                                              {DATATYPE_DWORD, 32},
                                              {DATATYPE_LONG, 32}}};
constexpr std::array<PointType, 7> kByteTypes{{{DATATYPE_BYTE, 1}, {DATATYPE_CHAR, 1}}};
constexpr std::array<PointType, 7> kWordTypes{{{DATATYPE_WORD, 1}, {DATATYPE_SHORT, 1}}};
constexpr std::array<PointType, 7> kDwordTypes{{{DATATYPE_DWORD, 1}, {DATATYPE_LONG, 1}}};
constexpr std::array<PointType, 7> kFloatTypes{{{DATATYPE_FLOAT, 1}}};

constexpr Kind kKinds[] = {
    {3, u"DI", false, strings::kDescBitInput, kBitTypes},
    {4, u"DO", true, strings::kDescBitOutput, kBitTypes},
    {16, u"BI", false, strings::kDescByteInput, kByteTypes},
    {17, u"BO", true, strings::kDescByteOutput, kByteTypes},
    {5, u"WI", false, strings::kDescWordInput, kWordTypes},
    {6, u"WO", true, strings::kDescWordOutput, kWordTypes},
    {8, u"DWI", false, strings::kDescDwordInput, kDwordTypes},
    {9, u"DWO", true, strings::kDescDwordOutput, kDwordTypes},
    {20, u"FI", false, strings::kDescFloatInput, kFloatTypes},
    {21, u"FO", true, strings::kDescFloatOutput, kFloatTypes},
    {18, u"DBI", false, strings::kDescDoubleInput, kFloatTypes},
    {19, u"DBO", true, strings::kDescDoubleOutput, kFloatTypes},
};

const WCHAR* IoTypeName(DATATYPE type) {
  switch (type) {
    case DATATYPE_BOOLEAN:
      return u"POINT";
    case DATATYPE_CHAR:
      return u"CHAR";
    case DATATYPE_BYTE:
      return u"BYTE";
    case DATATYPE_SHORT:
      return u"SHORT";
    case DATATYPE_WORD:
      return u"WORD";
    case DATATYPE_LONG:
      return u"LONG";
    case DATATYPE_DWORD:
      return u"DWORD";
    default:
      return u"FLOAT";
  }
}

const WCHAR* ItemTypeName(DATATYPE type) {
  switch (type) {
    case DATATYPE_BOOLEAN:
      return u"BIT";
    case DATATYPE_STRING:
      return u"STRING";
    case DATATYPE_CHAR_ARRAY:
      return u"CHARARRAY";
    case DATATYPE_BYTE_ARRAY:
      return u"BYTEARRAY";
    default:
      return IoTypeName(type);
  }
}

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// Where a module's tags go and how their names and addresses start.
struct Place {
  CString group;
  CString name;     // "S3_", "B1_S3_"
  CString address;  // "S3:", "B1:S3:"
};

Place PlaceOf(int base, int slot, bool h4) {
  Place place;
  CString slotGroup;
  slotGroup.Format(Loaded(strings::kSlotGroup), 2, slot);
  if (h4) {
    place.group.Format(Loaded(strings::kBaseGroup), base);
    place.name.Format(u"B%d_S%d_", base, slot);
    place.address.Format(u"B%d:S%d:", base, slot);
  } else {
    place.name.Format(u"S%d_", slot);
    place.address.Format(u"S%d:", slot);
  }
  place.group += slotGroup;
  return place;
}

void Add(kit::TagBuilder& tags, const CString& group, const CString& name, const CString& address,
         const CString& description, DATATYPE type, DWORD access) {
  // The numeric fields past the access are the framework's; this driver's entries hold 1, 0, 9.
  tags.Add({.groupPath = group,
            .name = name,
            .address = address,
            .description = description,
            .dataType = type,
            .scanRate = kScanRateMs,
            .access = access,
            .respectFlag = 1,
            .scalingType = 0,
            .scaledDataType = static_cast<DATATYPE>(9),
            .units = {}});
}

void AddPort(kit::TagBuilder& tags, const EbcModule& module, const Place& place, int port) {
  CString name;
  CString address;
  if (module.isEbc) {
    name.Format(u"EBC_SP%d_", port);
    address.Format(u"EBC:SP%d.", port);
  } else {
    name.Format(u"%sSP%d_", static_cast<const WCHAR*>(place.name), port);
    address.Format(u"%sSP%d.", static_cast<const WCHAR*>(place.address), port);
  }
  const CString group = module.isEbc ? CString() : place.group;
  const auto item = [&](const SerialItem& i, DATATYPE type) {
    const bool array = type == DATATYPE_BYTE_ARRAY || type == DATATYPE_CHAR_ARRAY;
    Add(tags, group, name + i.name + u"_" + ItemTypeName(type), address + i.name + (array ? u"[127]" : u""),
        Loaded(i.description), type, i.access);
  };
  for (const SerialItem& i : kSerialItems) item(i, i.type);
  for (const DATATYPE type : kBufferTypes) {
    item(kDataIn, type);
    item(kDataOut, type);
  }
}

// A module's extended error bytes, one a channel.
void AddExtendedStatus(kit::TagBuilder& tags, const Place& place) {
  for (int channel = 0; channel < kExtendedChannels; ++channel) {
    CString name;
    name.Format(u"%sSTS_EXT%02d_BYTE", static_cast<const WCHAR*>(place.name), channel);
    CString address;
    address.Format(u"%sSTS.EXT%02d", static_cast<const WCHAR*>(place.address), channel);
    CString description;
    description.Format(Loaded(strings::kDescExtendedError), channel + 1);
    Add(tags, place.group, name, address, description, DATATYPE_BYTE, kReadOnly);
  }
}

void AddPoints(kit::TagBuilder& tags, const EbcModule& module, const Place& place, const Kind& kind) {
  const int count = module.counts[KindIndex(kind.kind)];
  if (count <= 0) return;
  const int digits = static_cast<int>(std::to_string(count).size());
  const bool bits = kind.kind == 3 || kind.kind == 4;
  for (const PointType& t : kind.types) {
    if (t.points == 0) break;
    for (int element = 0; element < count; element += t.points) {
      CString name;
      name.Format(u"%s%s%0*d_%s", static_cast<const WCHAR*>(place.name), kind.name, digits, element,
                  IoTypeName(t.type));
      CString address;
      address.Format(u"%s%s%d", static_cast<const WCHAR*>(place.address), kind.name, element);
      CString description;
      if (!bits || t.type == DATATYPE_BOOLEAN) {
        description.Format(Loaded(kind.description), element);
      } else {
        const int last = element + std::min(t.points, count) - 1;
        description.Format(Loaded(kind.output ? strings::kDescBitOutputs : strings::kDescBitInputs), element, last);
      }
      Add(tags, place.group, name, address, description, t.type, kind.output ? kReadWrite : kReadOnly);
    }
  }
}

}  // namespace

void GenerateModuleTags(const EbcIoConfig& config, int model, kit::TagBuilder& tags) {
  const bool h4 = model == kH4;
  for (int base = 0; base < BaseCount(model); ++base) {
    if (!config.BasePresent(base)) continue;
    for (int slot = 0; slot < kSlots; ++slot) {
      const EbcModule* module = config.Module(base, slot);
      if (module == nullptr || !module->present) continue;
      // The base controller's own points stand in its slot's group without the base.
      const Place place = PlaceOf(base, slot, h4 && !module->isEbc);
      for (int port = module->firstPort; port < module->firstPort + module->ports; ++port) {
        AddPort(tags, *module, place, port);
      }
      if (module->extendedStatus) AddExtendedStatus(tags, place);
      for (const Kind& kind : kKinds) AddPoints(tags, *module, place, kind);
    }
  }
}

void GenerateGsTags(int model, kit::TagBuilder& tags) {
  const auto bit = static_cast<std::uint8_t>(1u << (model - kGs1));
  for (const AddressRow* each : GsRowsOf(model)) {
    const AddressRow& row = *each;
    if (!IsGsCategory(row.category)) continue;
    const bool status = row.category == Category::GsStatus;
    const int group = status ? kStatusGroup : row.group;
    const GsParameterName* name = GsNameOf(group, row.low);
    if (name == nullptr || (name->generatedFor & bit) == 0) continue;
    const std::u16string text(name->name);
    CString tagName;
    CString address;
    if (status) {
      tagName.Format(u"ST00_%02d_%s", static_cast<int>(row.low), text.c_str());
      address.Format(u"ST00.%02d", static_cast<int>(row.low));
    } else {
      tagName.Format(u"P%02d_%02d_%s", group, static_cast<int>(row.low), text.c_str());
      address.Format(u"P%02d.%02d", group, static_cast<int>(row.low));
    }
    const auto type = static_cast<DATATYPE>(GsGeneratedType(bit, group, row.low, row.defaultType));
    // The communication settings P09.00 to P09.08 are generated read only.
    const bool readOnly = status || (group == 9 && row.low <= 8);
    Add(tags, CString(std::u16string(GsGroupName(group)).c_str()), tagName, address, CString(), type,
        readOnly ? kReadOnly : kReadWrite);
  }
}

}  // namespace nx::ebc

#include "drivers/twincat_optilogic/optidrv/tag_generation.h"

#include <cstdio>
#include <string>

#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/twincat_optilogic/optidrv/address_rows.h"
#include "drivers/twincat_optilogic/optidrv/rack/rack.h"
#include "platform/text/utf.h"

namespace nx::optilogic {
namespace {

constexpr DWORD kScanRateMs = 100;

std::string Narrow(std::u16string_view text) { return text::Utf16ToUtf8(text); }

std::string TypeName(DATATYPE type) {
  switch (type) {
    case DATATYPE_BOOLEAN:
      return "POINT";
    case DATATYPE_BYTE:
      return "BYTE";
    case DATATYPE_WORD:
      return "WORD";
    case DATATYPE_DWORD:
      return "DWORD";
    case DATATYPE_DOUBLE:
      return "DOUBLE";
    case DATATYPE_STRING:
      return "STRING";
    default:
      return "VALUE";
  }
}

// The description with one number (the index), or the range's with two.
std::string Described(std::u16string_view text, int first, int second) {
  std::string format = Narrow(text);
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format.c_str(), first, second);
  return buffer;
}

class GenerationSink final : public TagSink {
 public:
  explicit GenerationSink(kit::TagBuilder& builder) : m_builder(builder) {}

  void Add(std::u16string_view group, int slot, int row, DATATYPE type, int index) override {
    const GeneratedNames names = NamesOf(slot, row, type, index);
    GeneratedTagEntry entry = kit::TagBuilder::Entry(
        CString(std::u16string(group).c_str()), CString(names.name.c_str()), CString(names.address.c_str()),
        CString(names.description.c_str()), type, kScanRateMs, RowAt(row).writable ? 1 : 0);
    entry.respectFlag = 1;
    entry.scaledDataType = DATATYPE_DOUBLE;
    m_builder.Add(std::move(entry));
  }

 private:
  kit::TagBuilder& m_builder;
};

}  // namespace

GeneratedNames NamesOf(int slot, int row, DATATYPE type, int index) {
  const AddressRow& r = RowAt(row);
  const std::string item = Narrow(r.item);
  const std::string sub = Narrow(r.subItem);
  const char letter = static_cast<char>(r.classLetter);
  const int length = r.array == RowArray::SerialBytes ? kSerialBufferBytes : 0;
  const std::string typeName = TypeName(type);
  char name[96];
  char address[96];
  switch (r.style) {
    case 0:
    case 1:
    case 5:
    case 6:
      std::snprintf(name, sizeof name, "%s%d_%s", item.c_str(), index, sub.c_str());
      break;
    case 2:
    case 8:
      std::snprintf(name, sizeof name, "%s_%s", item.c_str(), sub.c_str());
      break;
    case 3:
    case 9:
      std::snprintf(name, sizeof name, "%s%d", item.c_str(), index);
      break;
    case 7:
      std::snprintf(name, sizeof name, "%s%d_%s_%s", item.c_str(), index, sub.c_str(), typeName.c_str());
      break;
    case 10:
      std::snprintf(name, sizeof name, "%s%d_%s", item.c_str(), index, typeName.c_str());
      break;
    default:
      std::snprintf(name, sizeof name, "%s", item.c_str());
      break;
  }
  switch (r.style) {
    case 0:
      std::snprintf(address, sizeof address, "%c:%s%d.%s [%d]", letter, item.c_str(), index, sub.c_str(), length);
      break;
    case 1:
      std::snprintf(address, sizeof address, "%c:%s%d.%s", letter, item.c_str(), index, sub.c_str());
      break;
    case 2:
      std::snprintf(address, sizeof address, "%c:%s.%s", letter, item.c_str(), sub.c_str());
      break;
    case 3:
      std::snprintf(address, sizeof address, "%c:%s%d", letter, item.c_str(), index);
      break;
    case 4:
      std::snprintf(address, sizeof address, "%c:%s", letter, item.c_str());
      break;
    case 5:
      std::snprintf(address, sizeof address, "%c%d:%s%d.%s [%d]", letter, slot, item.c_str(), index, sub.c_str(),
                    length);
      break;
    case 6:
    case 7:
      std::snprintf(address, sizeof address, "%c%d:%s%d.%s", letter, slot, item.c_str(), index, sub.c_str());
      break;
    case 8:
      std::snprintf(address, sizeof address, "%c%d:%s.%s", letter, slot, item.c_str(), sub.c_str());
      break;
    case 9:
    case 10:
      std::snprintf(address, sizeof address, "%c%d:%s%d", letter, slot, item.c_str(), index);
      break;
    default:
      std::snprintf(address, sizeof address, "%c%d:%s", letter, slot, item.c_str());
      break;
  }
  std::string description;
  if ((r.style == 7 || r.style == 10) && type != DATATYPE_BOOLEAN && !r.rangeDescription.empty()) {
    const int bits = static_cast<int>(GetDataTypeSize(type)) * 8;
    description = Described(r.rangeDescription, index * bits, index * bits + bits - 1);
  } else {
    description = Described(r.description, index, 0);
  }
  return {text::Utf8ToUtf16(name), text::Utf8ToUtf16(address), text::Utf8ToUtf16(description)};
}

void GenerateRackTags(const OptiRack& rack, CTagDatabaseContainer& container) {
  kit::TagBuilder builder(container);
  GenerationSink sink(builder);
  rack.GenerateTags(sink);
}

}  // namespace nx::optilogic

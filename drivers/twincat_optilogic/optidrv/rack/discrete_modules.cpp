#include "drivers/twincat_optilogic/optidrv/rack/discrete_modules.h"

#include "drivers/twincat_optilogic/optidrv/address_rows.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::optilogic {
namespace {

namespace opti = protocols::opti;

bool IsWord(int type) { return type == DATATYPE_SHORT || type == DATATYPE_WORD; }
bool IsDWord(int type) { return type == DATATYPE_LONG || type == DATATYPE_DWORD; }

constexpr std::u16string_view kInput8[] = {u"OL2208", u"OL2211", u"OL2201"};
constexpr std::u16string_view kInput4[] = {u"OL2205"};
constexpr std::u16string_view kOutput4[] = {u"OL2104"};
constexpr std::u16string_view kOutput8[] = {u"OL2108", u"OL2109", u"OL2111"};
constexpr std::u16string_view kInputUnnamed[] = {u"????", u"????"};
constexpr std::u16string_view kOutputUnnamed[] = {u"???"};

// The modules whose group is the slot's alone: those the driver has no model name for.
bool Unnamed(std::uint8_t type) { return (type >= 2 && type <= 4) || (type >= 10 && type <= 12); }

int PointsOf(std::uint8_t type) {
  switch (type) {
    case 1:
    case 9:
      return 8;
    case 2:
    case 10:
      return 16;
    case 3:
    case 11:
      return 24;
    case 4:
    case 12:
      return 32;
    default:
      return 4;
  }
}

std::span<const std::u16string_view> NamesOf(std::uint8_t type) {
  switch (type) {
    case 1:
      return kInput8;
    case 5:
      return kInput4;
    case 8:
      return kOutput4;
    case 9:
      return kOutput8;
    case 2:
    case 3:
    case 4:
      return kInputUnnamed;
    default:
      return kOutputUnnamed;
  }
}

class DiscreteModule : public OptiModule {
 public:
  explicit DiscreteModule(const ModuleIdentity& identity) : OptiModule(identity), m_rules{PointsOf(identity.type)} {}

  void BuildReads(opti::RequestPayload& payload) const override {
    payload.Add(Address(), TypeCode(), opti::kReadDiscrete, {});
  }
  std::u16string GroupName() const override { return Unnamed(TypeCode()) ? SlotGroup() : OptiModule::GroupName(); }

 protected:
  std::span<const std::u16string_view> ModelNames() const override { return NamesOf(TypeCode()); }
  bool TakeRead(std::uint8_t command, std::span<const std::uint8_t> data) override {
    if (command != opti::kReadDiscrete) return data.empty();
    if (data.size() != static_cast<std::size_t>(m_rules.WireBytes())) return false;
    m_image = m_rules.FromWire(data);
    return true;
  }

  const PointRules m_rules;
  PointImage m_image{};
};

class InputModule final : public DiscreteModule {
 public:
  using DiscreteModule::DiscreteModule;

  void Decode(CScanTag& record) const override {
    SetNumber(record, m_rules.Decode(m_image, OptiFieldsOf(record), record.dataType));
  }
  bool BuildWrite(CScanTag&, opti::RequestPayload&, bool& stored) override {
    stored = false;
    return false;
  }
  void GenerateTags(TagSink& sink) const override { m_rules.Generate(sink, GroupName(), Address(), rows::kDi); }

 protected:
  Support Supports(const OptiTagFields& fields, int dataType) const override {
    return fields.row == rows::kDi ? m_rules.Supports(fields, dataType) : Support::NoSuchItem;
  }
  bool IsOutput() const override { return false; }
};

class OutputModule final : public DiscreteModule {
 public:
  using DiscreteModule::DiscreteModule;

  void Decode(CScanTag& record) const override {
    const OptiTagFields& fields = OptiFieldsOf(record);
    switch (fields.row) {
      case rows::kDo:
        SetNumber(record, m_rules.Decode(m_image, fields, record.dataType));
        return;
      case rows::kFsPattern:
        SetNumber(record, m_rules.Decode(m_pattern, fields, record.dataType));
        return;
      case rows::kFsType:
        SetNumber(record, m_failSafeType);
        return;
      case rows::kFsTime:
        SetNumber(record, m_failSafeTime);
        return;
      default:
        SetNumber(record, m_set ? 1 : 0);
        return;
    }
  }

  bool BuildWrite(CScanTag& record, opti::RequestPayload& payload, bool& stored) override {
    const OptiTagFields& fields = OptiFieldsOf(record);
    const std::uint32_t value = WrittenWhole(record);
    stored = true;
    switch (fields.row) {
      case rows::kDo:
        stored = false;
        return payload.Add(Address(), TypeCode(), opti::kWriteDiscrete,
                           m_rules.Wire(m_rules.Merged(m_image, fields, record.dataType, value)));
      case rows::kFsType:
        m_failSafeType = static_cast<std::uint8_t>(value);
        return false;
      case rows::kFsTime:
        m_failSafeTime = static_cast<std::uint8_t>(value);
        return false;
      case rows::kFsPattern:
        m_pattern = m_rules.Merged(m_pattern, fields, record.dataType, value);
        return false;
      default: {
        m_set = WrittenBit(record);
        if (!m_set) return false;
        stored = false;
        std::vector<std::uint8_t> data{m_failSafeType};
        const auto pattern = m_rules.Wire(m_pattern);
        data.insert(data.end(), pattern.begin(), pattern.end());
        data.push_back(m_failSafeTime);
        return payload.Add(Address(), TypeCode(), opti::kWriteFailSafe, data);
      }
    }
  }

  void GenerateTags(TagSink& sink) const override {
    const std::u16string group = GroupName();
    m_rules.Generate(sink, group, Address(), rows::kDo);
    sink.Add(group, Address(), rows::kFsType, DATATYPE_BYTE, -1);
    m_rules.Generate(sink, group, Address(), rows::kFsPattern);
    sink.Add(group, Address(), rows::kFsTime, DATATYPE_BYTE, -1);
    sink.Add(group, Address(), rows::kFsSet, DATATYPE_BOOLEAN, -1);
  }

 protected:
  Support Supports(const OptiTagFields& fields, int dataType) const override {
    switch (fields.row) {
      case rows::kDo:
      case rows::kFsPattern:
        return m_rules.Supports(fields, dataType);
      case rows::kFsType:
      case rows::kFsTime:
      case rows::kFsSet:
        return Support::Yes;
      default:
        return Support::NoSuchItem;
    }
  }
  void EchoWrite(CScanTag& record, std::span<const std::uint8_t>) override {
    const OptiTagFields& fields = OptiFieldsOf(record);
    if (fields.row == rows::kDo) m_image = m_rules.Merged(m_image, fields, record.dataType, WrittenWhole(record));
    if (fields.row == rows::kFsSet) m_set = false;
  }

 private:
  std::uint8_t m_failSafeType = 0;
  std::uint8_t m_failSafeTime = 0;
  PointImage m_pattern{};
  bool m_set = false;
};

}  // namespace

int PointRules::HighestIndex(int dataType) const {
  if (dataType == DATATYPE_BYTE) return points <= 8 ? 0 : points / 8 - 1;
  if (IsWord(dataType)) return points <= 16 ? 0 : 1;
  if (IsDWord(dataType)) return 0;
  return -1;
}

Support PointRules::Supports(const OptiTagFields& fields, int dataType) const {
  if (dataType == DATATYPE_BOOLEAN) {
    int bit = 0;
    while (bit < 8 && (fields.bitMask >> bit) != 1) ++bit;
    return fields.index * 8 + bit < points ? Support::Yes : Support::OutOfRange;
  }
  const int highest = HighestIndex(dataType);
  if (highest < 0) return Support::NoSuchItem;
  return fields.index <= highest ? Support::Yes : Support::OutOfRange;
}

double PointRules::Decode(const PointImage& image, const OptiTagFields& fields, int dataType) const {
  const auto at = [&image](int i) { return static_cast<std::uint32_t>(image[static_cast<std::size_t>(i) & 3]); };
  if (dataType == DATATYPE_BOOLEAN) return (at(fields.index) & fields.bitMask) != 0 ? 1 : 0;
  if (dataType == DATATYPE_BYTE) return at(fields.index);
  if (IsWord(dataType)) return at(2 * fields.index) | at(2 * fields.index + 1) << 8;
  return at(0) | at(1) << 8 | at(2) << 16 | at(3) << 24;
}

PointImage PointRules::Merged(const PointImage& image, const OptiTagFields& fields, int dataType,
                              std::uint32_t value) const {
  PointImage merged = image;
  const auto put = [&merged](int at, std::uint32_t byte) {
    merged[static_cast<std::size_t>(at) & 3] = static_cast<std::uint8_t>(byte);
  };
  if (dataType == DATATYPE_BOOLEAN) {
    auto& byte = merged[static_cast<std::size_t>(fields.index) & 3];
    byte = static_cast<std::uint8_t>((value & 1) != 0 ? byte | fields.bitMask : byte & ~fields.bitMask);
  } else if (points <= 8) {
    put(0, value);
  } else if (dataType == DATATYPE_BYTE) {
    put(fields.index, value);
  } else if (points == 16 || IsDWord(dataType)) {
    for (int i = 0; i < (points == 16 ? 2 : 4); ++i) put(i, value >> (8 * i));
  } else {
    put(2 * fields.index, value);
    put(2 * fields.index + 1, value >> 8);
  }
  if (points == 4) merged[0] &= 0x0F;
  return merged;
}

std::vector<std::uint8_t> PointRules::Wire(const PointImage& image) const {
  std::vector<std::uint8_t> wire;
  for (int i = WireBytes() - 1; i >= 0; --i) wire.push_back(image[static_cast<std::size_t>(i)]);
  return wire;
}

PointImage PointRules::FromWire(std::span<const std::uint8_t> data) const {
  PointImage image{};
  for (std::size_t i = 0; i < data.size() && i < image.size(); ++i) image[i] = data[data.size() - 1 - i];
  if (points == 4) image[0] &= 0x0F;
  return image;
}

void PointRules::Generate(TagSink& sink, std::u16string_view group, int slot, int row) const {
  for (int p = 0; p < points; ++p) sink.Add(group, slot, row, DATATYPE_BOOLEAN, p);
  for (int n = 0; n <= HighestIndex(DATATYPE_BYTE); ++n) sink.Add(group, slot, row, DATATYPE_BYTE, n);
  if (points >= 16) {
    for (int n = 0; n <= HighestIndex(DATATYPE_WORD); ++n) sink.Add(group, slot, row, DATATYPE_WORD, n);
  }
  if (points >= 24) sink.Add(group, slot, row, DATATYPE_DWORD, 0);
}

std::unique_ptr<OptiModule> MakeDiscreteModule(const ModuleIdentity& identity) {
  if (identity.type >= 1 && identity.type <= 5) return std::make_unique<InputModule>(identity);
  if (identity.type >= 8 && identity.type <= 12) return std::make_unique<OutputModule>(identity);
  return nullptr;
}

}  // namespace nx::optilogic

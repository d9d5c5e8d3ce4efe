/*
 * Holds the images of analog input and output modules and turns them into tag values, request
 * sections and generated tags. MakeAnalogModule picks the class from the type code, which also
 * sets the number of channels. Tags count channels from 1 and the images from 0, so a tag must
 * have passed Supports before Decode, BuildWrite or EchoWrite uses its index. Input images are
 * filled by TakeRead; output modules request no reads, and their images change only in EchoWrite.
 */
#include "drivers/twincat_optilogic/optidrv/rack/analog_modules.h"

#include <vector>

#include "drivers/twincat_optilogic/optidrv/address_rows.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::optilogic {
namespace {

namespace opti = protocols::opti;

constexpr std::u16string_view kUnnamed[] = {u"????"};
constexpr std::u16string_view kInput8[] = {u"OL2408", u"OL2418"};
constexpr std::u16string_view kOutput4[] = {u"OL2304"};

bool IsWholeNumber(int type) {
  return type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_LONG || type == DATATYPE_DWORD;
}

// Index 0 must be refused as well, because the users of the index subtract 1 without a check.
Support ChannelSupport(const OptiTagFields& fields, int channels) {
  return fields.index >= 1 && fields.index <= channels ? Support::Yes : Support::OutOfRange;
}

class AnalogInput final : public OptiModule {
 public:
  // The channel count doubles with each type: 16 gives 2, 17 gives 4, 18 gives 8 and 19 gives 16.
  // A type below 16 would make the shift count negative, so the range check in MakeAnalogModule
  // has to come first.
  explicit AnalogInput(const ModuleIdentity& identity)
      : OptiModule(identity), m_values(static_cast<std::size_t>(2 << (identity.type - 16))) {}

  void Decode(CScanTag& record) const override {
    SetNumber(record, m_values[static_cast<std::size_t>(OptiFieldsOf(record).index - 1)]);
  }
  bool BuildWrite(CScanTag&, opti::RequestPayload&, bool& stored) override {
    stored = false;
    return false;
  }
  void BuildReads(opti::RequestPayload& payload) const override {
    payload.Add(Address(), TypeCode(), opti::kReadAnalog, {});
  }
  void GenerateTags(TagSink& sink) const override {
    for (std::size_t c = 1; c <= m_values.size(); ++c) {
      sink.Add(GroupName(), Address(), rows::kAi, DATATYPE_WORD, static_cast<int>(c));
    }
  }

 protected:
  Support Supports(const OptiTagFields& fields, int) const override {
    return fields.row == rows::kAi ? ChannelSupport(fields, static_cast<int>(m_values.size())) : Support::NoSuchItem;
  }
  bool TakeRead(std::uint8_t command, std::span<const std::uint8_t> data) override {
    // A section that answers another command is accepted only when it carries no data.
    if (command != opti::kReadAnalog) return data.empty();
    // The length is checked before the loop, so a refused section leaves the whole image as it
    // was.
    if (data.size() != 2 * m_values.size()) return false;
    for (std::size_t c = 0; c < m_values.size(); ++c) {
      // The high byte comes first: 0x01 and 0x2C give 300.
      m_values[c] = static_cast<std::uint16_t>(data[2 * c] << 8 | data[2 * c + 1]);
    }
    return true;
  }
  std::span<const std::u16string_view> ModelNames() const override {
    if (TypeCode() == 18) return kInput8;
    return kUnnamed;
  }
  bool IsOutput() const override { return false; }

 private:
  std::vector<std::uint16_t> m_values;
};

class AnalogOutput final : public OptiModule {
 public:
  // Type 24 gives 2 channels, 25 gives 4 and 26 gives 8. m_ranges takes its size from m_values, so
  // m_values must stay declared before it.
  explicit AnalogOutput(const ModuleIdentity& identity)
      : OptiModule(identity),
        m_values(static_cast<std::size_t>(2 << (identity.type - 24))),
        m_ranges(m_values.size()) {}

  void Decode(CScanTag& record) const override {
    const OptiTagFields& fields = OptiFieldsOf(record);
    const auto channel = static_cast<std::size_t>(fields.index - 1);
    SetNumber(record, fields.row == rows::kAo ? m_values[channel] : m_ranges[channel]);
  }
  bool BuildWrite(CScanTag& record, opti::RequestPayload& payload, bool& stored) override {
    stored = false;
    const OptiTagFields& fields = OptiFieldsOf(record);
    const auto channel = static_cast<std::size_t>(fields.index - 1);
    const std::uint32_t value = WrittenWhole(record);
    std::vector<std::uint8_t> data;
    if (fields.row == rows::kAo) {
      // One section carries all channels, so the others are filled from the image. Writing 500 to
      // channel 2 of 4 sends 8 bytes, with 0x01 and 0xF4 as the third and fourth.
      for (std::size_t c = 0; c < m_values.size(); ++c) {
        const std::uint16_t v = c == channel ? static_cast<std::uint16_t>(value) : m_values[c];
        data.insert(data.end(), {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
      }
      return payload.Add(Address(), TypeCode(), opti::kWriteAnalog, data);
    }
    data = m_ranges;
    data[channel] = static_cast<std::uint8_t>(value);
    return payload.Add(Address(), TypeCode(), opti::kWriteConfig, data);
  }
  void BuildReads(opti::RequestPayload&) const override {}
  void GenerateTags(TagSink& sink) const override {
    for (std::size_t c = 1; c <= m_values.size(); ++c) {
      sink.Add(GroupName(), Address(), rows::kAo, DATATYPE_WORD, static_cast<int>(c));
    }
    for (std::size_t c = 1; c <= m_values.size(); ++c) {
      sink.Add(GroupName(), Address(), rows::kAoRange, DATATYPE_BYTE, static_cast<int>(c));
    }
  }

 protected:
  // Output values accept only 16-bit and 32-bit whole-number types; the range item is not limited
  // by data type here.
  Support Supports(const OptiTagFields& fields, int dataType) const override {
    if (fields.row == rows::kAo && !IsWholeNumber(dataType)) return Support::NoSuchItem;
    if (fields.row != rows::kAo && fields.row != rows::kAoRange) return Support::NoSuchItem;
    return ChannelSupport(fields, static_cast<int>(m_values.size()));
  }
  bool TakeRead(std::uint8_t, std::span<const std::uint8_t>) override { return true; }
  // The value is taken from the record again, not from the reply's data, and is cut to the same
  // width as in BuildWrite, so the image matches what was sent.
  void EchoWrite(CScanTag& record, std::span<const std::uint8_t>) override {
    const OptiTagFields& fields = OptiFieldsOf(record);
    const auto channel = static_cast<std::size_t>(fields.index - 1);
    const std::uint32_t value = WrittenWhole(record);
    if (fields.row == rows::kAo) {
      m_values[channel] = static_cast<std::uint16_t>(value);
    } else {
      m_ranges[channel] = static_cast<std::uint8_t>(value);
    }
  }
  std::span<const std::u16string_view> ModelNames() const override {
    if (TypeCode() == 25) return kOutput4;
    return kUnnamed;
  }

 private:
  std::vector<std::uint16_t> m_values;
  std::vector<std::uint8_t> m_ranges;
};

}  // namespace

// Other types, 20 to 23 among them, give null, which tells the caller that the module is not an
// analog one.
std::unique_ptr<OptiModule> MakeAnalogModule(const ModuleIdentity& identity) {
  if (identity.type >= 16 && identity.type <= 19) return std::make_unique<AnalogInput>(identity);
  if (identity.type >= 24 && identity.type <= 26) return std::make_unique<AnalogOutput>(identity);
  return nullptr;
}

}  // namespace nx::optilogic

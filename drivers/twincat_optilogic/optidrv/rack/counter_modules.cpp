#include "drivers/twincat_optilogic/optidrv/rack/counter_modules.h"

#include <array>
#include <optional>
#include <vector>

#include "drivers/twincat_optilogic/optidrv/address_rows.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::optilogic {
namespace {

namespace opti = protocols::opti;

constexpr std::uint8_t kTwoCounters = 80;
constexpr std::uint8_t kHighSpeed = 82;
constexpr std::u16string_view kTwoCounterNames[] = {u"OL2252"};
constexpr std::u16string_view kHighSpeedNames[] = {u"OL2258"};

std::uint32_t BigEndian32(std::span<const std::uint8_t> data) {
  return static_cast<std::uint32_t>(data[0]) << 24 | static_cast<std::uint32_t>(data[1]) << 16 |
         static_cast<std::uint32_t>(data[2]) << 8 | data[3];
}

void Put32(std::vector<std::uint8_t>& data, std::uint32_t value) {
  data.insert(data.end(), {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                           static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

std::uint8_t WithBit(std::uint8_t byte, int bit, bool on) {
  return static_cast<std::uint8_t>(on ? byte | (1u << bit) : byte & ~(1u << bit));
}

bool Bit(std::uint32_t value, int bit) { return ((value >> bit) & 1) != 0; }

// ---- two counters with general-purpose inputs ----

struct TwoCounterState {
  std::uint8_t control = 0;  // enable bit 0 / 4, reset bit 1 / 5
  std::uint8_t config = 0;   // hardware enable bit 0 / 4, hardware reset bit 1 / 5
  std::array<std::uint8_t, 2> debounce{2, 2};
  std::array<std::uint32_t, 2> counts{};
  std::uint8_t inputs = 0;
};

class TwoCounterModule final : public OptiModule {
 public:
  using OptiModule::OptiModule;

  void Decode(CScanTag& record) const override {
    const OptiTagFields& fields = OptiFieldsOf(record);
    const int n = fields.index - 1;
    switch (fields.row) {
      case rows::kCount:
        return SetNumber(record, m_state.counts[static_cast<std::size_t>(n)]);
      case rows::kEnable:
        return SetNumber(record, Bit(m_state.control, 4 * n));
      case rows::kReset:
        return SetNumber(record, Bit(m_state.control, 4 * n + 1));
      case rows::kHwEnable:
        return SetNumber(record, Bit(m_state.config, 4 * n));
      case rows::kHwReset:
        return SetNumber(record, Bit(m_state.config, 4 * n + 1));
      case rows::kDebounce:
        return SetNumber(record, m_state.debounce[static_cast<std::size_t>(n)]);
      default:
        return SetNumber(record, record.dataType == DATATYPE_BOOLEAN ? ((m_state.inputs & fields.bitMask) != 0 ? 1 : 0)
                                                                     : m_state.inputs);
    }
  }

  bool BuildWrite(CScanTag& record, opti::RequestPayload& payload, bool& stored) override {
    stored = false;
    const TwoCounterState next = Applied(record);
    const int row = OptiFieldsOf(record).row;
    if (row == rows::kEnable || row == rows::kReset) {
      const std::uint8_t data[] = {next.control};
      return payload.Add(Address(), TypeCode(), opti::kExchange, data);
    }
    const std::uint8_t data[] = {next.config, next.debounce[0], next.debounce[1]};
    return payload.Add(Address(), TypeCode(), opti::kWriteConfig, data);
  }

  void BuildReads(opti::RequestPayload& payload) const override {
    const std::uint8_t data[] = {m_state.control};
    payload.Add(Address(), TypeCode(), opti::kExchange, data);
  }

  void GenerateTags(TagSink& sink) const override {
    const std::u16string group = GroupName();
    const auto both = [&](int row, DATATYPE type) {
      for (int n = 1; n <= 2; ++n) sink.Add(group, Address(), row, type, n);
    };
    both(rows::kCount, DATATYPE_DWORD);
    for (const int row : {rows::kEnable, rows::kReset, rows::kHwEnable, rows::kHwReset}) both(row, DATATYPE_BOOLEAN);
    both(rows::kDebounce, DATATYPE_BYTE);
    for (int p = 0; p < 8; ++p) sink.Add(group, Address(), rows::kCdi, DATATYPE_BOOLEAN, p);
    sink.Add(group, Address(), rows::kCdi, DATATYPE_BYTE, 0);
  }

 protected:
  Support Supports(const OptiTagFields& fields, int dataType) const override {
    if (fields.row == rows::kCdi) {
      return dataType == DATATYPE_BOOLEAN || fields.index == 0 ? Support::Yes : Support::OutOfRange;
    }
    if (fields.row < rows::kCount || fields.row > rows::kDebounce) return Support::NoSuchItem;
    return fields.index == 1 || fields.index == 2 ? Support::Yes : Support::OutOfRange;
  }
  bool TakeRead(std::uint8_t command, std::span<const std::uint8_t> data) override {
    if (command != opti::kExchange) return data.empty();
    if (data.size() != 9) return false;
    m_state.counts = {BigEndian32(data), BigEndian32(data.subspan(4))};
    m_state.inputs = data[8];
    return true;
  }
  void EchoWrite(CScanTag& record, std::span<const std::uint8_t>) override { m_state = Applied(record); }
  std::span<const std::u16string_view> ModelNames() const override { return kTwoCounterNames; }

 private:
  TwoCounterState Applied(const CScanTag& record) const {
    TwoCounterState next = m_state;
    const OptiTagFields& fields = OptiFieldsOf(record);
    const int n = fields.index - 1;
    const bool on = WrittenBit(record);
    switch (fields.row) {
      case rows::kEnable:
        next.control = WithBit(next.control, 4 * n, on);
        break;
      case rows::kReset:
        next.control = WithBit(next.control, 4 * n + 1, on);
        break;
      case rows::kHwEnable:
        next.config = WithBit(next.config, 4 * n, on);
        break;
      case rows::kHwReset:
        next.config = WithBit(next.config, 4 * n + 1, on);
        break;
      default:
        next.debounce[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(WrittenWhole(record));
        break;
    }
    return next;
  }

  TwoCounterState m_state;
};

// ---- the high-speed counter ----

constexpr int kFreqPerBit = 7;

struct HighSpeedState {
  std::uint8_t countType = 0x02;  // bit 1, 2 or 3: count type 0, 1 or 2
  std::uint8_t flags = 0;
  std::uint8_t status = 0;
  std::uint8_t outputs = 0;  // output 1 bit 1, output 2 bit 2
  std::array<std::uint32_t, 2> minimum{};
  std::array<std::uint32_t, 2> maximum{};
  std::uint32_t preset = 0;
  std::uint32_t count = 0;
  std::uint16_t frequency = 0;
};

// The flag bit of a row: range enables 0 and 1, the presets and hold 3 to 6.
int FlagBitOf(int row, int index) {
  switch (row) {
    case rows::kTrigRangeEn:
      return index - 1;
    case rows::kZPresetEn:
      return 3;
    case rows::kLsPresetEn:
      return 4;
    case rows::kForcePreset:
      return 5;
    case rows::kHoldCount:
      return 6;
    default:
      return kFreqPerBit;
  }
}

class HighSpeedCounter final : public OptiModule {
 public:
  using OptiModule::OptiModule;

  void Decode(CScanTag& record) const override {
    const OptiTagFields& fields = OptiFieldsOf(record);
    const auto n = static_cast<std::size_t>(fields.index - 1);
    switch (fields.row) {
      case rows::kCount:
        return SetNumber(record, m_state.count);
      case rows::kFreqData:
        return SetNumber(record, m_state.frequency);
      case rows::kPreset:
        return SetNumber(record, m_state.preset);
      case rows::kTrigMin:
        return SetNumber(record, m_state.minimum[n]);
      case rows::kTrigMax:
        return SetNumber(record, m_state.maximum[n]);
      case rows::kCountType:
        return SetNumber(record, Bit(m_state.countType, 2) ? 1 : Bit(m_state.countType, 3) ? 2 : 0);
      case rows::kStsA:
      case rows::kStsB:
      case rows::kStsZ:
      case rows::kStsLs:
        return SetNumber(record, Bit(m_state.status, fields.row - rows::kStsA));
      case rows::kTrigDo:
        return SetNumber(record, Bit(m_state.outputs, fields.index));
      default:
        return SetNumber(record, Bit(m_state.flags, FlagBitOf(fields.row, fields.index)));
    }
  }

  bool BuildWrite(CScanTag& record, opti::RequestPayload& payload, bool& stored) override {
    stored = false;
    const auto next = Applied(record);
    if (!next) return false;
    const OptiTagFields& fields = OptiFieldsOf(record);
    std::vector<std::uint8_t> data;
    if (fields.row == rows::kTrigMin || fields.row == rows::kTrigMax) {
      const auto n = static_cast<std::size_t>(fields.index - 1);
      Put32(data, next->minimum[n]);
      Put32(data, next->maximum[n]);
      return payload.Add(Address(), TypeCode(), n == 0 ? opti::kModuleWrite1 : opti::kModuleWrite2, data);
    }
    data = {next->countType, next->flags};
    Put32(data, next->preset);
    return payload.Add(Address(), TypeCode(), opti::kWriteConfig, data);
  }

  void BuildReads(opti::RequestPayload& payload) const override {
    payload.Add(Address(), TypeCode(), opti::kExchange, {});
  }

  void GenerateTags(TagSink& sink) const override {
    const std::u16string group = GroupName();
    const auto one = [&](int row, DATATYPE type) { sink.Add(group, Address(), row, type, 1); };
    one(rows::kCount, DATATYPE_DWORD);
    one(rows::kFreqData, DATATYPE_WORD);
    one(rows::kFreqPer, DATATYPE_BYTE);
    one(rows::kCountType, DATATYPE_BYTE);
    for (int row = rows::kZPresetEn; row <= rows::kHoldCount; ++row) one(row, DATATYPE_BOOLEAN);
    for (int row = rows::kStsA; row <= rows::kStsLs; ++row) one(row, DATATYPE_BOOLEAN);
    one(rows::kPreset, DATATYPE_DWORD);
    const auto both = [&](int row, DATATYPE type) {
      for (int n = 1; n <= 2; ++n) sink.Add(group, Address(), row, type, n);
    };
    both(rows::kTrigDo, DATATYPE_BOOLEAN);
    both(rows::kTrigRangeEn, DATATYPE_BOOLEAN);
    both(rows::kTrigMin, DATATYPE_DWORD);
    both(rows::kTrigMax, DATATYPE_DWORD);
  }

 protected:
  Support Supports(const OptiTagFields& fields, int) const override {
    if (fields.row == rows::kCount || (fields.row >= rows::kFreqData && fields.row <= rows::kStsLs)) {
      return fields.index == 1 ? Support::Yes : Support::OutOfRange;
    }
    if (fields.row >= rows::kTrigDo && fields.row <= rows::kTrigRangeEn) {
      return fields.index == 1 || fields.index == 2 ? Support::Yes : Support::OutOfRange;
    }
    return Support::NoSuchItem;
  }
  bool TakeRead(std::uint8_t command, std::span<const std::uint8_t> data) override {
    if (command != opti::kExchange) return data.empty();
    if (data.size() != 8) return false;
    m_state.count = BigEndian32(data);
    m_state.frequency = static_cast<std::uint16_t>(data[4] << 8 | data[5]);
    m_state.status = data[6];
    m_state.flags = WithBit(m_state.flags, kFreqPerBit, Bit(data[6], 7));
    m_state.outputs = data[7];
    m_state.countType = static_cast<std::uint8_t>((m_state.countType & ~0x0E) | ((data[7] >> 4) & 0x0E));
    return true;
  }
  void EchoWrite(CScanTag& record, std::span<const std::uint8_t>) override {
    if (const auto next = Applied(record)) m_state = *next;
  }
  std::span<const std::u16string_view> ModelNames() const override { return kHighSpeedNames; }

 private:
  // The state with the write applied; nothing for a value that has no coding.
  std::optional<HighSpeedState> Applied(const CScanTag& record) const {
    HighSpeedState next = m_state;
    const OptiTagFields& fields = OptiFieldsOf(record);
    const std::uint32_t value = WrittenWhole(record);
    const auto n = static_cast<std::size_t>(fields.index - 1);
    switch (fields.row) {
      case rows::kFreqPer:
        if (value > 1) return std::nullopt;
        next.flags = WithBit(next.flags, kFreqPerBit, value == 1);
        break;
      case rows::kCountType:
        if (value > 2) return std::nullopt;
        next.countType = static_cast<std::uint8_t>(2u << value);
        break;
      case rows::kPreset:
        next.preset = value;
        break;
      case rows::kTrigMin:
        next.minimum[n] = value;
        break;
      case rows::kTrigMax:
        next.maximum[n] = value;
        break;
      case rows::kZPresetEn:
      case rows::kLsPresetEn:
      case rows::kForcePreset:
      case rows::kHoldCount:
      case rows::kTrigRangeEn:
        next.flags = WithBit(next.flags, FlagBitOf(fields.row, fields.index), (value & 1) != 0);
        break;
      default:
        return std::nullopt;
    }
    return next;
  }

  HighSpeedState m_state;
};

}  // namespace

std::unique_ptr<OptiModule> MakeCounterModule(const ModuleIdentity& identity) {
  if (identity.type == kTwoCounters) return std::make_unique<TwoCounterModule>(identity);
  if (identity.type == kHighSpeed) return std::make_unique<HighSpeedCounter>(identity);
  return nullptr;
}

}  // namespace nx::optilogic

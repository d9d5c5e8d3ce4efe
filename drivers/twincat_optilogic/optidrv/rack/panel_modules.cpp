#include "drivers/twincat_optilogic/optidrv/rack/panel_modules.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "drivers/protocols/opti/keypad_number.h"
#include "drivers/twincat_optilogic/optidrv/address_rows.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/text/ansi.h"

namespace nx::optilogic {
namespace {

namespace opti = protocols::opti;

constexpr std::uint8_t kForceCodes[] = {0x40, 0x20, 0x80};  // OR, AND, EQUALS
constexpr int kForceButtons = 5;
constexpr std::size_t kLines = 4;
constexpr std::uint8_t kReadyBit = 0x80;
constexpr std::uint8_t kLedSepBit = 0x80;

enum class Model : std::uint8_t { Ol3406, Ol3420, Ol3440, Ol3850 };

struct PanelShape {
  Model model;
  std::u16string_view name;
  int buttons;     // 0: none
  int indicators;  // OL3406's indicator LEDs
  int lightBars;
  int lines;
  bool keypad;
};

constexpr PanelShape kShapes[] = {
    {Model::Ol3406, u"OL3406", 4, 6, 0, 0, false},
    {Model::Ol3420, u"OL3420", 4, 0, 0, 2, false},
    {Model::Ol3440, u"OL3440", 0, 0, 0, 4, false},
    {Model::Ol3850, u"OL3850", 5, 0, 3, 2, true},
};

const PanelShape* ShapeOf(std::uint8_t type) {
  switch (type) {
    case 128:
      return &kShapes[0];
    case 136:
      return &kShapes[1];
    case 137:
      return &kShapes[2];
    case 185:
      return &kShapes[3];
    default:
      return nullptr;
  }
}

bool IsOn(int row) { return row == rows::kBtnLedOn || row == rows::kIndLedOn || row == rows::kLiteBarOn; }

class Panel final : public OptiModule {
 public:
  Panel(const ModuleIdentity& identity, const PanelShape& shape) : OptiModule(identity), m_shape(shape) {
    for (auto& line : m_lines) line.fill(' ');
  }

  void Decode(CScanTag& record) const override {
    const OptiTagFields& fields = OptiFieldsOf(record);
    const int n = fields.index;
    switch (fields.row) {
      case rows::kBtnLedOn:
      case rows::kBtnLedFlash:
      case rows::kIndLedOn:
      case rows::kIndLedFlash:
      case rows::kLiteBarOn:
      case rows::kLiteBarFlash: {
        const auto [byte, mask] = LedBit(m_leds, fields.row, n);
        return SetNumber(record, (byte & mask) != 0 ? 1 : 0);
      }
      case rows::kBtnStatus:
        return SetNumber(record, (m_status >> n) & 1);
      case rows::kForceOr:
      case rows::kForceAnd:
      case rows::kForceEquals:
        return SetNumber(record, (m_forces >> ForceBit(fields.row, n)) & 1);
      case rows::kLedSep:
        return SetNumber(record, (m_config & kLedSepBit) != 0 ? 1 : 0);
      case rows::kBtnCfg:
        return SetNumber(record, (m_config >> n) & 1);
      case rows::kKDataReady:
        return SetNumber(record, (m_status & kReadyBit) != 0 ? 1 : 0);
      case rows::kKData:
        return SetNumber(record, m_keypad);
      case rows::kLine: {
        const auto& line = m_lines[static_cast<std::size_t>(n)];
        record.value.SetString(text::AnsiToUtf16(std::string(line.begin(), line.end())).c_str());
        return;
      }
      case rows::kArrowMax:
        return SetNumber(record, m_upper);
      default:
        return SetNumber(record, m_lower);
    }
  }

  bool BuildWrite(CScanTag& record, opti::RequestPayload& payload, bool& stored) override {
    stored = false;
    const std::vector<std::uint8_t> data = WriteData(record);
    if (data.empty()) return false;
    return payload.Add(Address(), TypeCode(), CommandOf(OptiFieldsOf(record).row), data);
  }

  void BuildReads(opti::RequestPayload& payload) const override {
    if (m_shape.model == Model::Ol3440) return;
    payload.Add(Address(), TypeCode(), opti::kExchange, LedData(m_leds));
    if (m_shape.model != Model::Ol3420) payload.Add(Address(), TypeCode(), opti::kReadPanelConfig, {});
  }

  void GenerateTags(TagSink& sink) const override {
    const std::u16string group = GroupName();
    const auto each = [&](int row, int count, DATATYPE type = DATATYPE_BOOLEAN) {
      for (int n = 0; n < count; ++n) sink.Add(group, Address(), row, type, n);
    };
    const int b = m_shape.buttons;
    if (b > 0) {
      each(rows::kBtnLedOn, b);
      each(rows::kBtnLedFlash, b);
    }
    each(rows::kIndLedOn, m_shape.indicators);
    each(rows::kIndLedFlash, m_shape.indicators);
    each(rows::kLiteBarOn, m_shape.lightBars);
    each(rows::kLiteBarFlash, m_shape.lightBars);
    if (b > 0) {
      each(rows::kBtnStatus, b);
      each(rows::kForceOr, b);
      each(rows::kForceAnd, b);
      each(rows::kForceEquals, b);
      sink.Add(group, Address(), rows::kLedSep, DATATYPE_BOOLEAN, -1);
      each(rows::kBtnCfg, b);
    }
    if (m_shape.keypad) {
      sink.Add(group, Address(), rows::kKDataReady, DATATYPE_BOOLEAN, -1);
      sink.Add(group, Address(), rows::kKData, DATATYPE_DOUBLE, -1);
    }
    each(rows::kLine, m_shape.lines, DATATYPE_STRING);
    if (m_shape.keypad) {
      sink.Add(group, Address(), rows::kArrowMax, DATATYPE_DWORD, -1);
      sink.Add(group, Address(), rows::kArrowMin, DATATYPE_DWORD, -1);
    }
  }

 protected:
  Support Supports(const OptiTagFields& fields, int) const override {
    const int limit = LimitOf(fields.row);
    if (limit < 0) return Support::NoSuchItem;
    return fields.index < limit ? Support::Yes : Support::OutOfRange;
  }

  bool TakeRead(std::uint8_t command, std::span<const std::uint8_t> data) override {
    if (m_shape.model == Model::Ol3440) return true;
    if (command == opti::kExchange) {
      const std::size_t expected = m_shape.keypad ? 2 + opti::kKeypadBcdBytes : 1;
      if (data.size() != expected) return false;
      m_status = data[0];
      if (m_shape.keypad) TakeKeypad(data.subspan(1));
      return true;
    }
    if (command == opti::kReadPanelConfig) {
      if (data.size() != 1) return false;
      m_config = data[0];
      return true;
    }
    return data.empty();
  }

  void EchoWrite(CScanTag& record, std::span<const std::uint8_t>) override {
    const OptiTagFields& fields = OptiFieldsOf(record);
    const int n = fields.index;
    const bool on = WrittenBit(record);
    switch (fields.row) {
      case rows::kForceOr:
      case rows::kForceAnd:
      case rows::kForceEquals: {
        const std::uint32_t bit = 1u << ForceBit(fields.row, n);
        m_forces = on ? m_forces | bit : m_forces & ~bit;
        return;
      }
      case rows::kLedSep:
      case rows::kBtnCfg:
        m_config = ConfigWith(fields.row, n, on);
        return;
      case rows::kLine:
        m_lines[static_cast<std::size_t>(n)] = LineOf(record);
        if (m_shape.keypad) m_currentLine = static_cast<std::uint8_t>(n);
        return;
      case rows::kKData:
        if (const auto number = opti::EncodeKeypad(WrittenNumber(record), fields.decimals)) {
          m_keypadNumber = *number;
          m_keypad = *opti::DecodeKeypad(number->bcd, number->decimals);
        }
        return;
      case rows::kArrowMax:
        m_upper = WrittenWhole(record);
        return;
      case rows::kArrowMin:
        m_lower = WrittenWhole(record);
        return;
      default:
        m_leds = LedsWith(fields.row, n, on);
        return;
    }
  }

  std::u16string ModelName() const override { return std::u16string(m_shape.name); }
  std::span<const std::u16string_view> ModelNames() const override { return {&m_shape.name, 1}; }

 private:
  using Leds = std::array<std::uint8_t, 4>;
  using Line = std::array<char, kTextLineLength>;

  int LimitOf(int row) const {
    const int b = m_shape.buttons;
    switch (row) {
      case rows::kBtnLedOn:
      case rows::kBtnLedFlash:
      case rows::kBtnStatus:
      case rows::kForceOr:
      case rows::kForceAnd:
      case rows::kForceEquals:
      case rows::kBtnCfg:
        return b > 0 ? b : -1;
      case rows::kIndLedOn:
      case rows::kIndLedFlash:
        return m_shape.indicators > 0 ? m_shape.indicators : -1;
      case rows::kLiteBarOn:
      case rows::kLiteBarFlash:
        return m_shape.lightBars > 0 ? m_shape.lightBars : -1;
      case rows::kLedSep:
        return b > 0 ? 1 : -1;
      case rows::kLine:
        return m_shape.lines > 0 ? m_shape.lines : -1;
      case rows::kKDataReady:
      case rows::kKData:
      case rows::kArrowMax:
      case rows::kArrowMin:
        return m_shape.keypad ? 1 : -1;
      default:
        return -1;
    }
  }

  // The LED byte and bit of an LED item.
  std::pair<std::uint8_t, std::uint8_t> LedBit(const Leds& leds, int row, int n) const {
    const auto [at, bit] = LedPlace(row, n);
    return {leds[at], static_cast<std::uint8_t>(1u << bit)};
  }
  std::pair<std::size_t, int> LedPlace(int row, int n) const {
    const bool on = IsOn(row);
    switch (m_shape.model) {
      case Model::Ol3406: {
        const bool indicator = row == rows::kIndLedOn || row == rows::kIndLedFlash;
        return {static_cast<std::size_t>((on ? 0 : 2) + (indicator ? 1 : 0)), n};
      }
      case Model::Ol3420:
        return {0, on ? n : n + 4};
      default: {
        const bool bar = row == rows::kLiteBarOn || row == rows::kLiteBarFlash;
        return {on ? 0u : 1u, bar ? n : n + 3};
      }
    }
  }
  Leds LedsWith(int row, int n, bool on) const {
    Leds leds = m_leds;
    const auto [at, bit] = LedPlace(row, n);
    leds[at] = static_cast<std::uint8_t>(on ? leds[at] | (1u << bit) : leds[at] & ~(1u << bit));
    return leds;
  }
  std::vector<std::uint8_t> LedData(const Leds& leds) const {
    switch (m_shape.model) {
      case Model::Ol3406:
        return {leds.begin(), leds.end()};
      case Model::Ol3420:
        return {leds[0]};
      default:
        return {leds[0], leds[1]};
    }
  }
  static int ForceBit(int row, int n) { return (row - rows::kForceOr) * kForceButtons + n; }
  std::uint8_t ConfigWith(int row, int n, bool on) const {
    const std::uint8_t bit = row == rows::kLedSep ? kLedSepBit : static_cast<std::uint8_t>(1u << n);
    return static_cast<std::uint8_t>(on ? m_config | bit : m_config & ~bit);
  }
  static Line LineOf(CScanTag& record) {
    const std::string ansi = WrittenAnsi(record);
    Line line;
    line.fill(' ');
    std::copy_n(ansi.begin(), std::min(ansi.size(), line.size()), line.begin());
    return line;
  }
  std::vector<std::uint8_t> CurrentLine() const {
    const Line& line = m_lines[m_currentLine];
    std::vector<std::uint8_t> data{m_currentLine};
    data.insert(data.end(), line.begin(), line.end());
    return data;
  }
  std::uint8_t CommandOf(int row) const {
    switch (row) {
      case rows::kForceOr:
      case rows::kForceAnd:
      case rows::kForceEquals:
        return m_shape.model == Model::Ol3406 ? opti::kModuleWrite2 : opti::kModuleWrite1;
      case rows::kLedSep:
      case rows::kBtnCfg:
        return opti::kWriteConfig;
      case rows::kLine:
        return opti::kModuleWrite2;
      case rows::kKData:
        return opti::kModuleWrite3;
      case rows::kArrowMax:
      case rows::kArrowMin:
        return opti::kModuleWrite4;
      default:
        return opti::kExchange;
    }
  }
  // The data of the write's section; empty: the value has no coding.
  std::vector<std::uint8_t> WriteData(CScanTag& record) const {
    const OptiTagFields& fields = OptiFieldsOf(record);
    const int n = fields.index;
    const bool on = WrittenBit(record);
    switch (fields.row) {
      case rows::kForceOr:
      case rows::kForceAnd:
      case rows::kForceEquals: {
        const int op = fields.row - rows::kForceOr;
        std::uint8_t mask = static_cast<std::uint8_t>((m_forces >> (op * kForceButtons)) & 0x1F);
        mask = static_cast<std::uint8_t>(on ? mask | (1u << n) : mask & ~(1u << n));
        return {kForceCodes[op], mask};
      }
      case rows::kLedSep:
      case rows::kBtnCfg:
        return {ConfigWith(fields.row, n, on)};
      case rows::kLine: {
        const Line line = LineOf(record);
        std::vector<std::uint8_t> data{static_cast<std::uint8_t>(n)};
        data.insert(data.end(), line.begin(), line.end());
        return data;
      }
      case rows::kKData: {
        const auto number = opti::EncodeKeypad(WrittenNumber(record), fields.decimals);
        if (!number) return {};
        std::vector<std::uint8_t> data = CurrentLine();
        data.insert(data.end(), number->bcd.begin(), number->bcd.end());
        data.push_back(number->decimals);
        return data;
      }
      case rows::kArrowMax:
      case rows::kArrowMin: {
        const double written = WrittenNumber(record);
        if (written < 0 || written > 99999999) return {};
        const std::uint32_t value = WrittenWhole(record);
        const auto lower = opti::EncodeBound(fields.row == rows::kArrowMin ? value : m_lower);
        const auto upper = opti::EncodeBound(fields.row == rows::kArrowMax ? value : m_upper);
        if (!lower || !upper) return {};
        std::vector<std::uint8_t> data = CurrentLine();
        data.insert(data.end(), m_keypadNumber.bcd.begin() + 1, m_keypadNumber.bcd.end());
        data.push_back(m_keypadNumber.decimals);
        data.insert(data.end(), lower->begin(), lower->end());
        data.insert(data.end(), upper->begin(), upper->end());
        return data;
      }
      default:
        return LedData(LedsWith(fields.row, n, on));
    }
  }
  void TakeKeypad(std::span<const std::uint8_t> data) {
    opti::KeypadNumber number;
    std::copy_n(data.begin(), number.bcd.size(), number.bcd.begin());
    number.decimals = data[number.bcd.size()];
    if (const auto value = opti::DecodeKeypad(number.bcd, number.decimals)) {
      m_keypad = *value;
      m_keypadNumber = number;
    }
  }

  const PanelShape& m_shape;
  Leds m_leds{};
  std::uint8_t m_status = 0;
  std::uint8_t m_config = 0;
  std::uint32_t m_forces = 0;  // OR, AND and EQUALS buttons, five bits each
  std::array<Line, kLines> m_lines{};
  std::uint8_t m_currentLine = 0;
  double m_keypad = 0;
  opti::KeypadNumber m_keypadNumber;
  std::uint32_t m_upper = 0;
  std::uint32_t m_lower = 0;
};

}  // namespace

std::unique_ptr<OptiModule> MakePanel(const ModuleIdentity& identity) {
  const PanelShape* shape = ShapeOf(identity.type);
  if (shape == nullptr) return nullptr;
  return std::make_unique<Panel>(identity, *shape);
}

}  // namespace nx::optilogic

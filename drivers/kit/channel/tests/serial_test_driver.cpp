// A driver whose one channel object is the kit's serial channel, for the kit's own tests: a
// read of "R<n>" is the frame 'R', n and its one-byte answer, the value. The transaction is
// opened without a frame and its first step sets it (SerialChannel::Open); a tag generation
// asked of the driver holds the requests back for 200 ms of ticks (StartOwnWork). The
// address hooks are the framework's (tag_address_hooks.h). Its port is whatever port factory
// the test installs (KitSerialTestSetPortFactory).
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/serial_channel.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_port.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_hooks.h"

namespace {

// How long a tag generation holds the requests back.
constexpr DWORD kHeldMs = 200;

class CStepChannel final : public nx::kit::SerialChannel, private nx::kit::SerialReceiver {
 public:
  explicit CStepChannel(nx::kit::ChannelSlot slot) : SerialChannel(std::move(slot), *this, {}) {}

  void AutoGenerateTagDatabase(CDevice*) { m_heldMs = kHeldMs; }
  void Tick(DWORD elapsedMs) {
    m_heldMs -= std::min(m_heldMs, elapsedMs);
    SerialChannel::Tick(elapsedMs);
  }

 private:
  bool StartOwnWork() override { return m_heldMs > 0; }
  Taken Serve(CScanTag& record) override {
    Hold(record);
    Open();
    m_frame = {'R', static_cast<std::uint8_t>(record.blockKey2)};
    Master().SetFrame(m_frame);
    return Taken::Started;
  }
  Verdict OnFrame(nx::kit::SerialMaster&, std::size_t) override {
    if (Record() == nullptr) return Verdict::Foreign;
    Record()->value.SetDouble(m_answer);
    FwTagUpdate(Record(), true, nullptr, nullptr);
    End();
    return Verdict::Done;
  }
  void Listen() override {}
  void ListenAgain() override {}
  Result Feed(std::uint8_t byte, std::size_t) override {
    m_answer = byte;
    return Result::Frame;
  }

  DWORD m_heldMs = 0;
  std::array<std::uint8_t, 2> m_frame{};
  std::uint8_t m_answer = 0;
};

CDriverChannelTable<CStepChannel> g_channels;

constexpr WCHAR kModelName[] = u"Serial Test";

int ModelIndex(const WCHAR* name) { return name != nullptr && std::u16string_view(name) == kModelName ? 0 : -1; }

bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetMinID(0);
  info.SetMaxID(255);
  info.SetDefID(1);
  return true;
}

// "R" (in any case) and a register 0 to 255; Word only.
int CheckAddress(std::u16string_view text, int& dataType, int& access, std::optional<std::uint8_t>& reg) {
  if (text.size() < 2 || text.size() > 4 || (text[0] != u'R' && text[0] != u'r')) return kAddressSyntaxError;
  unsigned number = 0;
  for (const char16_t digit : text.substr(1)) {
    if (digit < u'0' || digit > u'9') return kAddressSyntaxError;
    number = number * 10 + static_cast<unsigned>(digit - u'0');
  }
  if (number > 255) return kAddressOutOfRange;
  if (dataType != DATATYPE_DEFAULT && dataType != DATATYPE_WORD) return kAddressBadDataType;
  dataType = DATATYPE_WORD;
  if (access == kAccessDriverChooses) access = kAccessReadOnly;
  reg = static_cast<std::uint8_t>(number);
  return kAddressValid;
}

// "R" and the register without leading zeros.
std::u16string NormalForm(const std::optional<std::uint8_t>& reg) {
  const std::string digits = std::to_string(*reg);
  return u"R" + std::u16string(digits.begin(), digits.end());
}

// Each tag is read on its own; its register goes in blockKey2.
void PlaceTag(CScanTag& record, const std::optional<std::uint8_t>& reg, int driverNumber) {
  record.dataSize = 2;
  record.flags.blockable = false;
  record.blockKey1 = static_cast<DWORD>(driverNumber);
  record.blockKey2 = *reg;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = {.fileVersion = {1, 0, 0, 0},
                .productVersion = {1, 0, 0, 0},
                .productName = u"Kit Serial Test Driver",
                .fileDescription = u"Kit Serial Test Driver",
                .internalName = u"kit_serial_test_driver",
                .fileVersionText = u"1.0.0.0"},
    .identity = {.fixedName = u"Kit Serial Test", .fixedFamily = u"Kit Tests", .driverId = 9901, .familyId = 99},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 4,
             .defaultComParams = {.nPort = 1, .dwBaudRate = 9600, .nDataBits = 8, .cParity = 'N', .nStopBits = 1}},
    .models = {.count = 1, .index = ModelIndex, .fill = FillModel},
    .channels = &g_channels};

NX_DRIVER_EXPORT void KitSerialTestSetPortFactory(CChannelPortFactory* factory) { SetChannelPortFactory(factory); }

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) { return deviceId.IsEmpty() ? 0 : 1; }

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<std::optional<std::uint8_t>>(address, dataType, access, CheckAddress, NormalForm);
}

int drv_ParseTagAddress(CScanTag* record) {
  return ParseStoredAddress<std::optional<std::uint8_t>>(*record, CheckAddress, PlaceTag);
}

NX_KIT_SLOT_HOOKS(g_channels)

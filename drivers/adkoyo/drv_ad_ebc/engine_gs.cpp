// The channel's GS path: a GS drive's tags are gathered by the framework into blocks of up to
// 64 registers; a block is one Modbus read, a member asked for alone is served from its block's
// data, and a write sends the tag's one register.
#include <algorithm>
#include <array>
#include <cstring>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/adkoyo/drv_ad_ebc/device_prop.h"
#include "drivers/adkoyo/drv_ad_ebc/engine.h"
#include "drivers/adkoyo/drv_ad_ebc/gs_values.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"
#include "drivers/adkoyo/drv_ad_ebc/strings.h"
#include "drivers/adkoyo/drv_ad_ebc/tag_fields.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/number_value.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring.h"

namespace nx::ebc {

using koyo::EbcResult;

namespace {

constexpr int kFirstHolding = 40001;

// A register as the tag's type reads it: Word and Short unchanged, Float divided as the
// scaling says; nothing for another type.
std::optional<double> GsDecode(std::uint16_t reg, int type, std::uint8_t scaling) {
  switch (type) {
    case DATATYPE_WORD:
      return reg;
    case DATATYPE_SHORT:
      return static_cast<std::int16_t>(reg);
    case DATATYPE_FLOAT:
      return reg / GsDivisor(scaling);
    default:
      return std::nullopt;
  }
}

// A written value as its register: Float multiplied as the scaling says and truncated toward
// zero, the low 16 bits of the integer.
std::uint16_t GsEncode(double value, int type, std::uint8_t scaling) {
  if (type == DATATYPE_FLOAT) value *= GsDivisor(scaling);
  return static_cast<std::uint16_t>(kit::TruncatedToInt64(value));
}

CString NameOf(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

}  // namespace

bool CEbcChannel::ServeGs(CScanTag* record) {
  if (!record->flags.writeRequest && !kit::ReadsFromDevice(*record)) {
    kit::ServeBlockMember(record, [this](CScanTag* member) { DecodeTagValue(member); });
    return false;
  }
  const EbcTagFields& f = FieldsOf(*record);
  GsExchange exchange{.attempts = m_attempts, .timeoutMs = m_timeoutMs};
  if (record->flags.writeRequest) {
    exchange.write = true;
    exchange.reg = f.gsRegister;
    exchange.value = GsEncode(record->writeValue.GetDouble(), kit::ScalarType(record->dataType), f.gsScaling);
  } else if (record->flags.blockRecord) {
    exchange.reg = GsBlockFirstRegister(record->blockKey1, record->offset);
    exchange.count = static_cast<std::uint16_t>(std::max(record->dataSize, 2) / 2);
  } else {
    exchange.reg = f.gsRegister;
  }
  if (PrepareGs(record->device) && m_device->gs->Submit(exchange)) {
    m_gsExchange = exchange;
    return true;
  }
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, false);
  } else {
    FwReadFailed(record, false, false);
  }
  return false;
}

// The drive's Modbus TCP connection on its communications port.
bool CEbcChannel::PrepareGs(CDevice* device) {
  Device& d = *m_device;
  const std::optional<kit::LinkTarget> target = TargetOf(device, DeviceSettingsOf(device).port);
  if (!target) return false;
  if (d.gs == nullptr) {
    d.gs = std::make_unique<GsConnection>(
        m_loop, GsConnectionHandlers{.done = InSlot(&CEbcChannel::OnGsOutcome), .bindFailed = BindFailedLog()});
  }
  d.gs->Reconfigure(target->peer, target->connectTimeoutMs);
  return true;
}

void CEbcChannel::OnGsOutcome(const GsOutcome& outcome) {
  if (m_record == nullptr) return;
  if (m_record->flags.writeRequest) {
    CompleteGsWrite(outcome);
  } else {
    CompleteGsRead(outcome);
  }
  m_record = nullptr;
  Pump();
}

// A block read: its registers go into the block's data and the framework decodes the members;
// a refused address deactivates the block, any other failure fails its members.
void CEbcChannel::CompleteGsRead(const GsOutcome& outcome) {
  Device& d = *m_device;
  CScanTag* const record = m_record;
  const int first = m_gsExchange.reg + kFirstHolding;
  const int last = m_gsExchange.reg + m_gsExchange.count + kFirstHolding - 1;
  const CString name = NameOf(*record);
  const WCHAR* device = name;
  switch (outcome.result) {
    case EbcResult::Success: {
      FwUpdateDeviceErrorState(record->device, false, false);
      d.lastMessage.erase(&d.gs);
      auto* data = static_cast<BYTE*>(FwGetTagData(record));
      if (data == nullptr) break;
      const auto bytes = std::min(outcome.registers.size(), static_cast<std::size_t>(std::max(record->dataSize, 0)));
      std::memcpy(data, outcome.registers.data(), bytes);
      FwReadSucceeded(record, false);
      return;
    }
    case EbcResult::NoReply:
      FwReadFailed(record, true, true);
      return;
    case EbcResult::FrameError:
      if (d.lastMessage[&d.gs] != strings::kFrameErrors) {
        d.lastMessage[&d.gs] = strings::kFrameErrors;
        FwLogMessage(strings::kFrameErrors, device);
      }
      FwUpdateDeviceErrorState(record->device, true, false);
      break;
    case EbcResult::ModbusException:
      FwLogMessage(strings::kGsBlockException, device, first, last, static_cast<int>(outcome.exceptionCode));
      break;
    case EbcResult::ModbusBadLength:
      FwLogMessage(strings::kGsBlockBadLength, first, last, device);
      break;
    case EbcResult::ModbusBadAddress:
      FwLogMessage(strings::kGsBlockBadAddress, first, last, device);
      FwIllegalAddress(record);
      return;
    default:
      break;
  }
  FwReadFailed(record, false, false);
}

// A register written: the tag's data in its block takes the value sent, so that a read served
// from the block before its next read shows it.
void CEbcChannel::CompleteGsWrite(const GsOutcome& outcome) {
  CScanTag* const record = m_record;
  const int address = m_gsExchange.reg + kFirstHolding;
  const CString name = NameOf(*record);
  const WCHAR* device = name;
  switch (outcome.result) {
    case EbcResult::Success: {
      const std::array<std::uint8_t, 2> written{static_cast<std::uint8_t>(m_gsExchange.value >> 8),
                                                static_cast<std::uint8_t>(m_gsExchange.value)};
      kit::CompleteWriteWith(record, written);
      return;
    }
    case EbcResult::FrameError:
      FwLogMessage(strings::kWriteFrameErrors, record->tag != nullptr ? record->tag->GetAddress() : u"", device);
      break;
    case EbcResult::ModbusException:
      FwLogMessage(strings::kGsWriteException, address, device, static_cast<int>(outcome.exceptionCode));
      break;
    case EbcResult::ModbusBadLength:
      FwLogMessage(strings::kGsWriteBadLength, address, device);
      break;
    case EbcResult::ModbusBadAddress:
      FwLogMessage(strings::kGsWriteBadAddress, address, device);
      break;
    default:
      FwCompleteWrite(record, false, true, kOwnWriteHandles, false);
      return;
  }
  FwCompleteWrite(record, false, false, kOwnWriteHandles, false);
}

// A member's register, high byte first, as the tag's type reads it.
void CEbcChannel::DecodeTagValue(CScanTag* record) {
  const EbcTagFields& f = FieldsOf(*record);
  if (!IsGsCategory(static_cast<Category>(f.category))) return;
  const auto* data = static_cast<const BYTE*>(FwGetTagData(record));
  if (data == nullptr) return;
  const int type = kit::ScalarType(record->dataType);
  const auto reg = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
  if (const std::optional<double> value = GsDecode(reg, type, f.gsScaling)) {
    kit::SetNumberValue(type, *value, record->value);
  }
}

}  // namespace nx::ebc

#include "drivers/modbus/drv_modbus_tcp/settings.h"

#include <algorithm>
#include <array>

#include "platform/text/compare.h"

namespace nx::modbus_tcp {
namespace {

std::uint32_t ClampCoilBlock(std::uint32_t size) { return std::clamp(size, kMinCoilBlock, kMaxCoilBlock) / 8 * 8; }

std::uint32_t ClampRegisterBlock(std::uint32_t size) { return std::clamp(size, kMinRegisterBlock, kMaxRegisterBlock); }

// The privileges of the legacy block's word: none in the low four bits is read only; any of
// the next four is device writes; otherwise memory map writes.
ClientPrivileges PrivilegesFromWord(std::uint16_t word) {
  if ((word & 0x000F) == 0) return ClientPrivileges::ReadOnly;
  if ((word & 0x00F0) != 0) return ClientPrivileges::DeviceWrites;
  return ClientPrivileges::MemoryMapWrites;
}

}  // namespace

void ChannelSettings::Normalise() {
  maxSocketsPerDevice = std::min(maxSocketsPerDevice, kMaxSocketsPerDevice);
  if (!useMultipleSockets) maxSocketsPerDevice = 1;
}

ClientPrivileges PrivilegesFromText(std::u16string_view text) {
  for (const kit::Spelling& spelling : kPrivilegeSpellings) {
    if (nx::text::CompareNoCase(text, spelling.names[0]) == 0) return static_cast<ClientPrivileges>(spelling.value);
  }
  return ClientPrivileges::ReadOnly;
}

std::u16string_view PrivilegesText(ClientPrivileges privileges) {
  const auto index = static_cast<std::size_t>(privileges);
  return (index < kPrivilegeSpellings.size() ? kPrivilegeSpellings[index] : kPrivilegeSpellings[0]).names[0];
}

void DeviceSettings::ApplyModelRules(Model model) {
  tcp = LinkFor(model).tcp;
  if (model != Model::Modbus) {
    blockStrings = false;
    badUntilWrite = false;
    communicationsTimeoutS = 0;
  }
  if (model != Model::Mailbox) privileges = ClientPrivileges::ReadOnly;
  if (IsRegisterMapModel(model)) zeroBased = false;
  if (model == Model::RoxarRfm || model == Model::FluentaFgm) firstWordLow = false;
  if (model == Model::Mailbox || model == Model::RoxarRfm || model == Model::FluentaFgm) modbusByteOrder = true;
}

void DeviceSettings::ClampBlockSizes() {
  outputCoilBlock = ClampCoilBlock(outputCoilBlock);
  inputCoilBlock = ClampCoilBlock(inputCoilBlock);
  internalBlock = ClampRegisterBlock(internalBlock);
  holdingBlock = ClampRegisterBlock(holdingBlock);
}

void DeviceSettings::ApplySettingsRecord(bytes::ByteReader record) {
  std::uint32_t output = 0, input = 0, holding = 0, internal = 0;
  std::uint8_t zeroBasedByte = 0, lowWord = 0;
  std::uint16_t privilegeWord = 0;
  if (!record.u32le(output) || !record.u32le(input) || !record.u32le(holding) || !record.u32le(internal) ||
      !record.u8(zeroBasedByte) || !record.u8(lowWord) || !record.u16le(privilegeWord)) {
    return;
  }
  outputCoilBlock = output;
  inputCoilBlock = input;
  holdingBlock = holding;
  internalBlock = internal;
  ClampBlockSizes();
  zeroBased = zeroBasedByte != 0;
  firstWordLow = lowWord != 0;
  maskWrites = false;
  privileges = PrivilegesFromWord(privilegeWord);
}

bool SlaveTimeoutElapsed(std::uint32_t timeoutS, std::uint32_t since, std::uint32_t now) {
  return timeoutS > 0 && std::uint64_t{now - since} >= std::uint64_t{timeoutS} * 1000;
}

}  // namespace nx::modbus_tcp

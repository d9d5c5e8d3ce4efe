#include "drivers/modbus/drv_modbus_tcp/settings.h"

#include <algorithm>
#include <array>

namespace nx::modbus_tcp {
namespace {

constexpr std::array<std::u16string_view, 3> kPrivilegeNames{u"Read Only", u"Device Writes", u"Memory Map Writes"};

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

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
  for (std::size_t i = 0; i < kPrivilegeNames.size(); ++i) {
    if (EqualNoCase(text, kPrivilegeNames[i])) return static_cast<ClientPrivileges>(i);
  }
  return ClientPrivileges::ReadOnly;
}

std::u16string_view PrivilegesText(ClientPrivileges privileges) {
  const auto index = static_cast<std::size_t>(privileges);
  return index < kPrivilegeNames.size() ? kPrivilegeNames[index] : kPrivilegeNames[0];
}

void DeviceSettings::ApplyModelRules(Model model) {
  tcp = LinkFor(model).tcp;
  if (model != Model::Modbus) {
    blockStringReads = false;
    dataBadUntilWrite = false;
    slaveTimeoutS = 0;
  }
  if (model != Model::Mailbox) privileges = ClientPrivileges::ReadOnly;
  if (IsRegisterMapModel(model)) zeroBasedAddressing = false;
  if (model == Model::RoxarRfm || model == Model::FluentaFgm) firstWordLow = false;
  if (model == Model::Mailbox || model == Model::RoxarRfm || model == Model::FluentaFgm) modbusByteOrder = true;
}

void DeviceSettings::ClampBlockSizes() {
  outputBlock = ClampCoilBlock(outputBlock);
  inputBlock = ClampCoilBlock(inputBlock);
  internalBlock = ClampRegisterBlock(internalBlock);
  holdingBlock = ClampRegisterBlock(holdingBlock);
}

void DeviceSettings::ApplySettingsRecord(bytes::ByteReader record) {
  std::uint32_t output = 0, input = 0, holding = 0, internal = 0;
  std::uint8_t zeroBased = 0, lowWord = 0;
  std::uint16_t privilegeWord = 0;
  if (!record.u32le(output) || !record.u32le(input) || !record.u32le(holding) || !record.u32le(internal) ||
      !record.u8(zeroBased) || !record.u8(lowWord) || !record.u16le(privilegeWord)) {
    return;
  }
  outputBlock = output;
  inputBlock = input;
  holdingBlock = holding;
  internalBlock = internal;
  ClampBlockSizes();
  zeroBasedAddressing = zeroBased != 0;
  firstWordLow = lowWord != 0;
  holdingBitMaskWrites = false;
  privileges = PrivilegesFromWord(privilegeWord);
}

bool SlaveTimeoutElapsed(std::uint32_t timeoutS, std::uint32_t since, std::uint32_t now) {
  return timeoutS > 0 && std::uint64_t{now - since} >= std::uint64_t{timeoutS} * 1000;
}

}  // namespace nx::modbus_tcp

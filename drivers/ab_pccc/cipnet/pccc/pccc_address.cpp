#include "drivers/ab_pccc/cipnet/pccc/pccc_address.h"

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/protocols/pccc/gateway_file_tables.h"

namespace nx::cipnet {
namespace {

constexpr std::uint32_t Mask(std::initializer_list<int> models) {
  std::uint32_t mask = 0;
  for (int m : models) mask |= 1u << m;
  return mask;
}

// Three file letters, octal O and I on the PLC-5 models, slot I/O on the SLC modular models,
// no "W" after an ST element, "_" in member names, no arrays of bits.
constexpr pccc::PcccSyntax kSyntax{3,    kDhPlusPlc5, Mask({kDhPlusSlc504, kEniSlcModular}), false,
                                   true, false,       Mask({kControlNetPlc5C, kEniPlc5})};

// A blocked function file (CS, IOS) is read in blocks of a sixth of the request size.
constexpr int kFunctionFileDivisor = 6;

}  // namespace

std::span<const pccc::PcccFileEntry> PcccFileTable(int model) {
  using G = pccc::GatewayFileGroup;
  if (IsPlc5Model(model)) return pccc::GatewayFileTable(G::Plc5);
  if (IsSlcModularModel(model)) return pccc::GatewayFileTable(G::SlcModular);
  if (model == kEniSlcFixed) return pccc::GatewayFileTable(G::SlcFixed);
  if (model == kEniMicroLogix || model == kMicroLogix1400) return pccc::GatewayFileTable(G::MicroLogix);
  if (model == kMicroLogix1100) return pccc::GatewayFileTable(G::MicroLogix1100);
  return {};
}

int ParsePcccAddress(std::u16string_view text, const PcccDevice& device, int& dataType, int& access,
                     pccc::PcccTableAddress& out) {
  out = pccc::PcccTableAddress{};
  pccc::PcccTableDevice d;
  d.model = device.model;
  d.highestModel = kModelCount - 1;
  d.syntax = kSyntax;
  d.table = PcccFileTable(device.model);
  d.slots = device.slots;
  d.requestSize = device.requestSize;
  d.unknownFile = pccc::AddressCode::NotSupported;
  d.functionFileDivisor = kFunctionFileDivisor;
  if (access != -1 && access != 0) access = 1;
  return static_cast<int>(pccc::ValidateTableAddress(text, d, dataType, access, out));
}

std::uint32_t PcccValueCount(const pccc::PcccTableAddress& address) {
  const pccc::PcccAddress& a = address.address;
  if (address.entry == nullptr) return 0;
  if (address.entry->kind == pccc::FileKind::String) return 84;
  if (address.entry->kind == pccc::FileKind::Ascii) return static_cast<std::uint32_t>(a.elementCount);
  return a.HasArray() ? a.readSize / 2u : 0;
}

}  // namespace nx::cipnet

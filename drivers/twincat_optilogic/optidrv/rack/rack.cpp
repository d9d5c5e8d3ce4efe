#include "drivers/twincat_optilogic/optidrv/rack/rack.h"

#include "common/contract/tag.h"
#include "drivers/protocols/opti/base_definition.h"
#include "drivers/twincat_optilogic/optidrv/rack/analog_modules.h"
#include "drivers/twincat_optilogic/optidrv/rack/counter_modules.h"
#include "drivers/twincat_optilogic/optidrv/rack/discrete_modules.h"
#include "drivers/twincat_optilogic/optidrv/rack/panel_modules.h"
#include "drivers/twincat_optilogic/optidrv/rack/serial_modules.h"
#include "drivers/twincat_optilogic/optidrv/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::optilogic {
namespace {

namespace opti = protocols::opti;

constexpr std::size_t kBaseReadBytes = 64;
constexpr std::size_t kPanelReadBytes = 128;
constexpr std::size_t kSlotReadBytes = 32;

void AppendReads(const OptiModule* module, std::size_t limit, opti::RequestPayload& payload) {
  if (module == nullptr) return;
  opti::RequestPayload own;
  module->BuildReads(own);
  if (own.Bytes().size() <= limit) payload.Append(own);
}

void LogMissing(CScanTag& record, UINT id) {
  OptiTagFields& fields = OptiFieldsOf(record);
  if (fields.logged) return;
  fields.logged = true;
  LogAddressMessage(id, record);
}

}  // namespace

std::unique_ptr<OptiModule> MakeSlotModule(const ModuleIdentity& identity) {
  if (auto module = MakeDiscreteModule(identity)) return module;
  if (auto module = MakeAnalogModule(identity)) return module;
  if (auto module = MakeCounterModule(identity)) return module;
  return MakeSerialModule(identity);
}

OptiRack::OptiRack() = default;
OptiRack::~OptiRack() = default;

bool OptiRack::ApplyBaseDefinition(std::span<const opti::ReplySection> sections) {
  m_configValid = false;
  const auto definition = opti::ParseBaseDefinition(sections);
  if (!definition) return false;
  if (m_base == nullptr || definition->baseType != 0) {
    m_base = MakeBase(
        {.type = 0, .address = opti::kBaseAddress, .subtype = definition->baseType, .third = definition->major});
  }
  const opti::ModuleEntry& panel = definition->panel;
  if (panel.type == 0) {
    m_panel.reset();
  } else if (m_panel == nullptr || m_panel->TypeCode() != panel.type) {
    m_panel =
        MakePanel({.type = panel.type, .address = opti::kPanelAddress, .subtype = panel.subtype, .third = panel.third});
    if (m_panel == nullptr) FwLogMessage(strings::kPanelNotSupported, panel.type, panel.subtype);
  }
  for (std::size_t slot = 0; slot < definition->slots.size(); ++slot) {
    const opti::ModuleEntry& entry = definition->slots[slot];
    std::unique_ptr<OptiModule>& module = m_slots[slot];
    if (entry.type == 0) {
      module.reset();
    } else if (module == nullptr || module->TypeCode() != entry.type) {
      module = MakeSlotModule({.type = entry.type,
                               .address = static_cast<std::uint8_t>(slot),
                               .subtype = entry.subtype,
                               .third = entry.third});
      if (module == nullptr) {
        FwLogMessage(strings::kModuleNotSupported, static_cast<int>(slot), entry.type, entry.subtype);
      }
    }
  }
  m_configValid = true;
  return true;
}

OptiModule* OptiRack::ModuleAt(std::uint8_t address) const {
  if (address == opti::kPanelAddress) return m_panel.get();
  if (address == opti::kBaseAddress || address == opti::kBaseAddressInReply) return m_base.get();
  return address < m_slots.size() ? m_slots[address].get() : nullptr;
}

OptiModule* OptiRack::ModuleOf(CScanTag& record) {
  const OptiTagFields& fields = OptiFieldsOf(record);
  switch (fields.kind) {
    case ItemKind::Base:
      if (m_base == nullptr) LogMissing(record, strings::kNoBase);
      return m_base.get();
    case ItemKind::Panel:
      if (m_panel == nullptr) LogMissing(record, strings::kNoPanel);
      return m_panel.get();
    default: {
      OptiModule* module = fields.slot >= 0 ? ModuleAt(static_cast<std::uint8_t>(fields.slot)) : nullptr;
      if (module == nullptr) LogMissing(record, strings::kNoSlotModule);
      return module;
    }
  }
}

bool OptiRack::ValidateTag(CScanTag& record, bool write) {
  if (record.flags.blockRecord) return true;
  const OptiModule* module = ModuleOf(record);
  return module != nullptr && module->Validate(record, write);
}

opti::RequestPayload OptiRack::ReadPayload() const {
  opti::RequestPayload payload;
  AppendReads(m_base.get(), kBaseReadBytes, payload);
  AppendReads(m_panel.get(), kPanelReadBytes, payload);
  for (const auto& module : m_slots) AppendReads(module.get(), kSlotReadBytes, payload);
  return payload;
}

WriteBuilt OptiRack::BuildWrite(CScanTag& record, opti::RequestPayload& payload) {
  OptiModule* module = ModuleOf(record);
  if (module == nullptr) return WriteBuilt::None;
  bool stored = false;
  if (module->BuildWrite(record, payload, stored)) return WriteBuilt::Section;
  return stored ? WriteBuilt::StoredOnly : WriteBuilt::None;
}

Dispatched OptiRack::Dispatch(std::span<const opti::ReplySection> sections, CScanTag* write) {
  for (const opti::ReplySection& section : sections) {
    OptiModule* module = ModuleAt(section.address);
    if (module == nullptr) return Dispatched::UnknownModule;
    switch (module->TakeSection(section, write)) {
      case SectionResult::Taken:
        break;
      case SectionResult::WriteRefused:
        return Dispatched::WriteRefused;
      case SectionResult::FrameError:
        return Dispatched::FrameError;
      case SectionResult::NotAnOutput:
        return Dispatched::NotAnOutput;
    }
  }
  return Dispatched::Taken;
}

void OptiRack::ClearModuleErrors() {
  if (m_base) m_base->ClearErrors();
  if (m_panel) m_panel->ClearErrors();
  for (const auto& module : m_slots) {
    if (module) module->ClearErrors();
  }
}

void OptiRack::GenerateTags(TagSink& sink) const {
  if (m_base) m_base->GenerateTags(sink);
  if (m_panel) m_panel->GenerateTags(sink);
  for (const auto& module : m_slots) {
    if (module) module->GenerateTags(sink);
  }
}

}  // namespace nx::optilogic

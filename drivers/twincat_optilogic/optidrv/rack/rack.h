// The rack of one OptiLogic device: the base (address 81), up to eight slot modules and an
// optional operator panel (address 80), as the last parsed base definition made them. Its
// configuration is valid once a definition was parsed. A read of the device asks every module
// at once; a reply's sections go to the modules they name.
#pragma once

#include <array>
#include <memory>
#include <span>

#include "drivers/protocols/opti/opti_frames.h"
#include "drivers/twincat_optilogic/optidrv/rack/module.h"

namespace nx::optilogic {

// What the sections of a reply came to: taken, a module refused a write, a frame error, a
// section for a module the rack does not have (the configuration is read again), or a write
// section at a module that takes none.
enum class Dispatched : std::uint8_t { Taken, WriteRefused, FrameError, UnknownModule, NotAnOutput };

// What a write's section came to: built, only stored in the module (a frame with no sections
// goes), or none (the value has no coding, or the tag's module refused it).
enum class WriteBuilt : std::uint8_t { Section, StoredOnly, None };

class OptiRack {
 public:
  OptiRack();
  ~OptiRack();
  OptiRack(const OptiRack&) = delete;
  OptiRack& operator=(const OptiRack&) = delete;

  bool ConfigValid() const { return m_configValid; }
  // Applies a base definition from a checked reply's sections; false (the configuration then
  // invalid) when they hold none.
  bool ApplyBaseDefinition(std::span<const protocols::opti::ReplySection> sections);

  // The tag's module; none (logged once per tag: 2607, 2600 or 2601) when the rack lacks it.
  OptiModule* ModuleOf(CScanTag& record);
  // The module takes the tag (messages as ModuleOf and the module's own).
  bool ValidateTag(CScanTag& record, bool write);

  // The sections of a read of the device: the base's, the panel's, then each slot's.
  protocols::opti::RequestPayload ReadPayload() const;
  WriteBuilt BuildWrite(CScanTag& record, protocols::opti::RequestPayload& payload);
  Dispatched Dispatch(std::span<const protocols::opti::ReplySection> sections, CScanTag* write);
  void ClearModuleErrors();
  void GenerateTags(TagSink& sink) const;

  // The module at a section's address; null: none there.
  OptiModule* ModuleAt(std::uint8_t address) const;

 private:
  std::unique_ptr<OptiModule> m_base;
  std::array<std::unique_ptr<OptiModule>, protocols::opti::kSlots> m_slots;
  std::unique_ptr<OptiModule> m_panel;
  bool m_configValid = false;
};

// A module of the type code for a slot; null when the driver has no class for it.
std::unique_ptr<OptiModule> MakeSlotModule(const ModuleIdentity& identity);

}  // namespace nx::optilogic

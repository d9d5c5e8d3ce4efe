// One module of an OptiLogic rack (the base, a slot module, the operator panel): its type code,
// address and subtype from the base definition, its image from the last replies, the address
// items it supports, how it decodes a tag from its image, the sections it reads with and a
// write's section, and its error state (the value of a NAK to a read, logged once; a NAK to a
// write logged at once).
//
// A write leaves the image as it was until the controller's ACK, whose echo applies the written
// value (EchoWrite from the same tag). Threads: a module is used under its channel's table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "drivers/protocols/opti/opti_frames.h"
#include "drivers/twincat_optilogic/optidrv/tag_fields.h"
#include "drivers/twincat_optilogic/optidrv/tag_sink.h"
#include "platform/mfc/cstring.h"

class CScanTag;
class CVariantValue;

namespace nx::optilogic {

// What a module answers for a tag's row and index.
enum class Support : std::uint8_t { Yes, NoSuchItem, OutOfRange };

// The outcome of one reply section: taken, a write the module refused (NAK), a section that
// does not fit the module (a frame error), or a write section at a module that takes none.
enum class SectionResult : std::uint8_t { Taken, WriteRefused, FrameError, NotAnOutput };

struct ModuleIdentity {
  std::uint8_t type = 0;
  std::uint8_t address = 0;
  std::uint8_t subtype = 0;
  std::uint8_t third = 0;
};

class OptiModule {
 public:
  explicit OptiModule(const ModuleIdentity& identity) : m_identity(identity) {}
  virtual ~OptiModule() = default;
  OptiModule(const OptiModule&) = delete;
  OptiModule& operator=(const OptiModule&) = delete;

  std::uint8_t TypeCode() const { return m_identity.type; }
  std::uint8_t Address() const { return m_identity.address; }
  std::uint8_t Subtype() const { return m_identity.subtype; }
  bool IsPanel() const { return m_identity.address == protocols::opti::kPanelAddress; }
  // The model's name by the subtype; "????" where the driver has none.
  virtual std::u16string ModelName() const;

  // Whether the module takes the tag; logs once per tag why not (2604/2605 or the panel's
  // 2603/2606, the write forms 50 higher).
  bool Validate(CScanTag& record, bool write) const;
  // Logs a pending read error value once; whether one is pending (the tag is then invalid).
  bool ReportError();
  void ClearErrors();

  // The tag's value from the image into the record's value.
  virtual void Decode(CScanTag& record) const = 0;
  // The write's section into `payload`; false when the write sends none (a value the module
  // only stores, or one it has no coding for). `stored` tells which of the two.
  virtual bool BuildWrite(CScanTag& record, protocols::opti::RequestPayload& payload, bool& stored) = 0;
  // The sections of a read of the device.
  virtual void BuildReads(protocols::opti::RequestPayload& payload) const = 0;
  // One section of a reply: to a read of the device (`write` null) or to that write.
  SectionResult TakeSection(const protocols::opti::ReplySection& section, CScanTag* write);
  // The module's tags for generation, in its group.
  virtual void GenerateTags(TagSink& sink) const = 0;
  // "SLOT<n>_<model>", "BASE_<model>", "PANEL_<model>".
  virtual std::u16string GroupName() const;

 protected:
  virtual Support Supports(const OptiTagFields& fields, int dataType) const = 0;
  // The ACK data of a read; false: they do not fit (a frame error).
  virtual bool TakeRead(std::uint8_t command, std::span<const std::uint8_t> data) = 0;
  // The ACK to a write of the tag: the written value into the image.
  virtual void EchoWrite(CScanTag& /*record*/, std::span<const std::uint8_t> /*data*/) {}
  // The model names by subtype from 1.
  virtual std::span<const std::u16string_view> ModelNames() const = 0;
  // Whether the module takes writes at all.
  virtual bool IsOutput() const { return true; }
  // A port's NAK carries the port before the value; the messages name it.
  virtual bool HasPorts() const { return false; }

  // "SLOT<n>".
  std::u16string SlotGroup() const;
  // The slot (or the base's address) messages show.
  int SlotShown() const { return m_identity.address; }

 private:
  void LogWriteRefused() const;

  ModuleIdentity m_identity;
  int m_readError = -1;  // -1: none pending
  int m_readErrorPort = 0;
  bool m_readErrorLogged = false;
  int m_writeError = -1;
  int m_writeErrorPort = 0;
};

// The texts a message names a tag by: its address and its device's qualified name.
struct TagMessageNames {
  CString address;
  CString device;
};
TagMessageNames MessageNamesOf(const CScanTag& record);
// Logs the message `id`, which names the tag's address and then its device.
void LogAddressMessage(UINT id, const CScanTag& record);

// The shared value setters: a number into the record's value by its data type.
void SetNumber(CScanTag& record, double value);
// The write's value as a number, as a whole number, as a flag.
double WrittenNumber(const CScanTag& record);
std::uint32_t WrittenWhole(const CScanTag& record);
bool WrittenBit(const CScanTag& record);
// The write's value as text in 8-bit characters.
std::string WrittenAnsi(const CScanTag& record);

}  // namespace nx::optilogic

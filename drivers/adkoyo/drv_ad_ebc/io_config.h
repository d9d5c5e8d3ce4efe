// What an EBC device holds of its I/O: the modules its base definition describes, slot by slot
// in each base, with their element counts, the size of a complete I/O image, the image blocks
// of each module as the last image reply gave them, the output block of a write and the module
// status a status reply reports. Descriptions give one byte to each count. Pure code: the
// device's engine decides when each step happens and logs the notes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/adkoyo/drv_ad_ebc/serial_port.h"
#include "drivers/protocols/koyo/ebc_frames.h"

namespace nx::ebc {

inline constexpr std::size_t kKindIndexes = 13;  // 0 for identification, status and unknown kinds
inline constexpr int kMaxBases = 4;
inline constexpr int kSlots = 255;
inline constexpr int kSerialModulePorts = 3;

// The table index of a data kind, and the bytes of `count` elements of it.
std::size_t KindIndex(std::uint8_t kind);
std::size_t KindBytes(std::uint8_t kind, std::size_t count);

struct ModuleStatus {
  std::uint8_t flags = 0;
  std::uint8_t error = 0;
  std::uint8_t warning = 0;
  std::uint8_t information = 0;
  std::uint8_t internalError = 0;
  std::uint8_t extendedType = 0;
  std::vector<std::uint8_t> extended;  // the extended error block's data bytes
  bool errorActive = false;
  bool internalActive = false;
  bool extendedActive = false;
};

struct EbcModule {
  bool present = false;
  bool isEbc = false;           // the base controller's own slot
  bool extendedStatus = false;  // reports an extended error byte per channel (Terminator I/O)
  std::uint8_t moduleClass = 0;
  std::uint8_t identification = 0;
  std::array<std::uint16_t, kKindIndexes> counts{};  // elements per kind index
  int ports = 0;                                     // serial ports
  int firstPort = 0;
  std::array<SerialPortImage, kSerialModulePorts> portImages{};
  std::array<std::vector<std::uint8_t>, kKindIndexes> images{};
  std::array<bool, kKindIndexes> imageValid{};
  ModuleStatus status;

  // The module's bytes in a complete I/O image of `format`, at `slot`.
  std::size_t ImageShare(int format, int slot) const;
  // The image of the port numbered `number`; null when the module has no such port.
  SerialPortImage* Port(int number) {
    const int index = number - firstPort;
    return index >= 0 && index < ports ? &portImages[static_cast<std::size_t>(index)] : nullptr;
  }
  // An error, internal error or extended error the filter list does not name is standing; a
  // module with an extended error byte per channel whose block is of type 1 counts the byte of
  // `channel` alone among its extended errors.
  bool ConditionActive(std::size_t channel) const;
};

// What a step found worth a message.
struct IoNote {
  enum class Kind : std::uint8_t { Unsupported, UnexpectedBlock, Error, Warning, Information, Internal, Extended };
  Kind kind = Kind::Unsupported;
  int base = 0;
  int slot = 0;
  std::uint32_t value = 0;  // the module's class, the block's kind, or the reported code
  std::uint8_t identification = 0;
};
using IoNotes = std::function<void(const IoNote& note)>;

enum class StatusResult : std::uint8_t { Success, Failure, Refresh };

class EbcIoConfig {
 public:
  // Rebuilds the configuration from a base definition's data (its stream, with its format
  // marker). `model` is a model index; the model a format-1 description names, if any, goes
  // into `actualModel`. A stream that does not walk gives its result and leaves the
  // configuration unknown.
  koyo::EbcResult Build(int model, int format, std::span<const std::uint8_t> data, const IoNotes& notes,
                        std::optional<int>* actualModel = nullptr);
  bool Known() const { return m_known; }
  int PresentBases() const { return m_presentBases; }
  bool BasePresent(int base) const {
    return base >= 0 && base < kMaxBases && m_basePresent[static_cast<std::size_t>(base)];
  }
  int Format() const { return m_format; }
  const EbcModule* Module(int base, int slot) const;
  EbcModule* Module(int base, int slot);

  // The bytes of a complete I/O image; a shorter reply is a frame error.
  std::size_t ImageSize() const;

  // Takes the blocks of `base` from an image reply's data into its modules.
  koyo::EbcResult StoreImage(int base, std::span<const std::uint8_t> data, const IoNotes& notes);
  // Every module image of `base` marked not valid.
  void MarkStale(int base);

  // The output block of a write of `value` (little-endian, its size the tag's) at byte
  // `offset` of the module's current `kind` image; empty when the module has no such image or
  // the value does not fit it.
  std::vector<std::uint8_t> OutputBlock(int base, int slot, std::uint8_t kind, std::size_t offset,
                                        std::span<const std::uint8_t> value) const;

  // Evaluates a module status reply's data. `filtered` tells a listed (ignored) code;
  // `ownSlot` is the slot of the tag that asked (-1: a plain read, which every slot reports).
  StatusResult EvaluateStatus(std::span<const std::uint8_t> data, const std::function<bool(std::uint32_t)>& filtered,
                              int ownBase, int ownSlot, const IoNotes& notes);

 private:
  int m_model = 0;
  int m_format = 0;
  bool m_known = false;
  int m_presentBases = 0;
  std::array<bool, kMaxBases> m_basePresent{};
  std::vector<EbcModule> m_modules = std::vector<EbcModule>(kMaxBases * kSlots);
};

// A value of `type` (a DATATYPE) at `offset` of `image`, little-endian: Boolean as the 32-bit
// word there AND `mask`, a Float whose exponent is all zeros or all ones as 0.0. Nothing beyond
// the image or for another type.
std::optional<double> ImageValue(std::span<const std::uint8_t> image, int type, std::size_t offset, std::uint32_t mask);

}  // namespace nx::ebc

#include "drivers/adkoyo/drv_ad_ebc/io_config.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "common/values/datatype.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"
#include "drivers/protocols/koyo/ebc_stream.h"

namespace nx::ebc {
namespace {

using koyo::EbcKind;
using koyo::EbcResult;

constexpr std::array<std::uint8_t, kKindIndexes> kKindOfIndex{0, 3, 4, 16, 17, 5, 6, 8, 9, 18, 19, 20, 21};
constexpr std::uint8_t kClassPlain = 1;
constexpr std::uint8_t kClassDoubleWords = 3;
constexpr std::uint8_t kClassFull = 5;
constexpr std::uint8_t kClassPairs = 7;
constexpr std::uint8_t kClassNone = 0xFF;
constexpr std::uint8_t kDoubleWordsId = 0x18;
constexpr std::uint8_t kSerialModuleId = 0x50;
constexpr int kOwnSlotFormat0 = 15;
constexpr int kOwnSlotFormat1 = 254;
constexpr std::uint8_t kRefreshCode = 154;
constexpr std::uint8_t kExtendedTrailer[2] = {0x00, 0x0A};
constexpr std::uint8_t kExtendedId[2] = {0x25, 0x73};
constexpr std::uint8_t kPerChannelBlock = 1;
// The double words of a class-3 module's input block that are its outputs.
constexpr std::array<std::size_t, 4> kClass3OutputOffsets{4, 8, 12, 20};
// Flag bits of a status block and the order in which they are taken.
constexpr std::uint8_t kFlagError = 0x01;
constexpr std::uint8_t kFlagWarning = 0x02;
constexpr std::uint8_t kFlagInformation = 0x04;
constexpr std::uint8_t kFlagInternal = 0x08;
constexpr std::uint8_t kFlagExtended = 0x10;
constexpr std::size_t kStatusHead = 7;  // flags, four codes, extended type and count

using Slots = std::map<std::pair<int, int>, std::span<const std::uint8_t>>;

int OwnSlot(int format) { return format == 0 ? kOwnSlotFormat0 : kOwnSlotFormat1; }

// The first block of `kind` in each slot of the stream; nothing when it does not walk or names
// a base or slot the model lacks.
std::optional<Slots> BlocksOf(int model, const koyo::EbcStreamShape& shape, std::span<const std::uint8_t> data,
                              std::uint8_t kind, EbcResult& result) {
  Slots slots;
  bool fits = true;
  result = koyo::WalkEbcStream(shape, data, [&](const koyo::EbcBlock& block) {
    if (block.base >= BaseCount(model) || block.slot >= kSlots) {
      fits = false;
    } else if (block.kind == kind) {
      slots.emplace(std::make_pair(int{block.base}, int{block.slot}), block.bytes);
    }
  });
  if (result == EbcResult::Success && !fits) result = EbcResult::WrongLayout;
  if (result != EbcResult::Success) return std::nullopt;
  return slots;
}

void SetCounts(EbcModule& module, std::span<const std::uint8_t> counts, std::initializer_list<EbcKind> kinds) {
  std::size_t i = 0;
  for (const EbcKind kind : kinds) {
    if (i < counts.size()) module.counts[KindIndex(static_cast<std::uint8_t>(kind))] = counts[i];
    ++i;
  }
}

int ModelOfCode(std::uint8_t code) {
  switch (code) {
    case 4:
      return kH4;
    case 10:
      return kTerminatorIo;
    case 3:
      return kGs1;
    default:
      return kH2;
  }
}

// Reads a description; false when its class describes no module.
bool Describe(int format, std::span<const std::uint8_t> d, EbcModule& module, std::optional<int>* actualModel) {
  if (d.size() < 2) return false;
  module.moduleClass = d[0];
  module.identification = d[1];
  const auto counts = d.subspan(2);
  using K = EbcKind;
  switch (d[0]) {
    case kClassPlain:
      SetCounts(module, counts, {K::DI, K::DO, K::WI, K::WO});
      return true;
    case kClassDoubleWords:
      if (d[1] == kDoubleWordsId) SetCounts(module, counts, {K::DI, K::DO, K::DWI, K::DWO});
      return true;
    case kClassFull:
      SetCounts(module, counts,
                {K::DI, K::DO, K::WI, K::WO, K::DWI, K::DWO, K::BI, K::BO, K::FI, K::FO, K::DBI, K::DBO});
      return true;
    case kClassNone:
      return true;
    case kClassPairs: {
      if (format != 1 || counts.empty()) return false;
      const std::size_t pairs = counts[0];
      const auto list = counts.subspan(1);
      for (std::size_t i = 0; i < pairs && 2 * i + 1 < list.size(); ++i) {
        module.counts[KindIndex(list[2 * i])] = list[2 * i + 1];
      }
      // Two trailer bytes follow the pairs; the second names the device's model. The extended
      // identification after them tells a module with an extended error byte per channel.
      if (list.size() <= 2 * pairs + 1) return true;
      const auto trailer = list.subspan(2 * pairs);
      if (actualModel != nullptr) *actualModel = ModelOfCode(trailer[1]);
      module.extendedStatus = trailer.size() >= 4 && trailer[0] == kExtendedTrailer[0] &&
                              trailer[1] == kExtendedTrailer[1] && trailer[2] == kExtendedId[0] &&
                              trailer[3] == kExtendedId[1];
      return true;
    }
    default:
      return false;
  }
}

void Note(const IoNotes& notes, IoNote note) {
  if (notes) notes(note);
}

}  // namespace

bool EbcModule::ConditionActive(std::size_t channel) const {
  if (extendedStatus && status.extendedType == kPerChannelBlock) {
    return status.errorActive || status.internalActive ||
           (channel < status.extended.size() && status.extended[channel] != 0);
  }
  return status.errorActive || status.internalActive || status.extendedActive;
}

std::size_t KindIndex(std::uint8_t kind) {
  const auto* found = std::find(kKindOfIndex.begin() + 1, kKindOfIndex.end(), kind);
  return found == kKindOfIndex.end() ? 0 : static_cast<std::size_t>(found - kKindOfIndex.begin());
}

std::size_t KindBytes(std::uint8_t kind, std::size_t count) {
  switch (static_cast<EbcKind>(kind)) {
    case EbcKind::DI:
    case EbcKind::DO:
      return (count + 7) / 8;
    case EbcKind::BI:
    case EbcKind::BO:
      return count;
    case EbcKind::WI:
    case EbcKind::WO:
      return 2 * count;
    case EbcKind::DWI:
    case EbcKind::DWO:
    case EbcKind::FI:
    case EbcKind::FO:
      return 4 * count;
    case EbcKind::DBI:
    case EbcKind::DBO:
      return 8 * count;
    default:
      return 0;
  }
}

std::size_t EbcModule::ImageShare(int format, int slot) const {
  if (!present || isEbc || moduleClass == kClassNone) return 0;
  std::size_t share = 0;
  for (std::size_t index = 1; index < kKindIndexes; ++index) {
    const std::uint8_t kind = kKindOfIndex[index];
    if (moduleClass == kClassDoubleWords && kind == static_cast<std::uint8_t>(EbcKind::DWO)) continue;
    const std::size_t bytes = KindBytes(kind, counts[index]);
    if (bytes != 0) share += koyo::EbcBlockSize(format, bytes);
  }
  return share == 0 ? 0 : share + koyo::EbcSlotHeaderSize(format, static_cast<std::size_t>(slot));
}

const EbcModule* EbcIoConfig::Module(int base, int slot) const {
  if (base < 0 || base >= kMaxBases || slot < 0 || slot >= kSlots) return nullptr;
  return &m_modules[static_cast<std::size_t>(base * kSlots + slot)];
}

EbcModule* EbcIoConfig::Module(int base, int slot) {
  return const_cast<EbcModule*>(std::as_const(*this).Module(base, slot));
}

EbcResult EbcIoConfig::Build(int model, int format, std::span<const std::uint8_t> data, const IoNotes& notes,
                             std::optional<int>* actualModel) {
  m_model = model;
  m_format = format;
  m_known = false;
  m_presentBases = 0;
  m_basePresent.fill(false);
  std::fill(m_modules.begin(), m_modules.end(), EbcModule{});
  EbcModule& own = *Module(0, OwnSlot(format));
  own.present = true;
  own.isEbc = true;
  own.ports = 1;

  EbcResult result = EbcResult::Success;
  const auto slots = BlocksOf(model, {format, model == kH4, true}, data, 1, result);
  if (!slots) return result;
  std::array<int, kMaxBases> portsSoFar{};
  for (const auto& [where, description] : *slots) {
    const auto [base, slot] = where;
    EbcModule module;
    if (!Describe(format, description, module, actualModel)) continue;
    m_basePresent[static_cast<std::size_t>(base)] = true;
    const bool serial = module.moduleClass == kClassNone;
    if ((serial && module.identification != kSerialModuleId) ||
        (module.moduleClass == kClassDoubleWords && module.identification != kDoubleWordsId)) {
      Note(notes, {IoNote::Kind::Unsupported, base, slot, module.moduleClass, module.identification});
      continue;
    }
    module.present = true;
    if (serial) {
      module.ports = kSerialModulePorts;
      module.firstPort = 1 + portsSoFar[static_cast<std::size_t>(base)];
      portsSoFar[static_cast<std::size_t>(base)] += kSerialModulePorts;
    }
    *Module(base, slot) = std::move(module);
  }
  m_presentBases = static_cast<int>(std::count(m_basePresent.begin(), m_basePresent.end(), true));
  m_known = true;
  return EbcResult::Success;
}

std::size_t EbcIoConfig::ImageSize() const {
  std::size_t size = m_format == 0 ? 1 : 3;
  for (int base = 0; base < BaseCount(m_model); ++base) {
    std::size_t shares = 0;
    for (int slot = 0; slot < kSlots; ++slot) shares += Module(base, slot)->ImageShare(m_format, slot);
    if (m_format == 1 && !m_basePresent[static_cast<std::size_t>(base)]) continue;
    size += shares;
    if (m_model == kH4 && m_basePresent[static_cast<std::size_t>(base)]) {
      size += koyo::EbcBaseHeaderSize(m_format, static_cast<std::size_t>(base));
    }
  }
  if (m_format == 0 && m_model == kH2) ++size;  // the base controller's own slot
  return size;
}

EbcResult EbcIoConfig::StoreImage(int base, std::span<const std::uint8_t> data, const IoNotes& notes) {
  std::map<std::pair<int, int>, std::vector<std::pair<std::uint8_t, std::span<const std::uint8_t>>>> blocks;
  bool fits = true;
  const EbcResult result =
      koyo::WalkEbcStream({m_format, m_model == kH4, false}, data, [&](const koyo::EbcBlock& block) {
        if (block.base >= BaseCount(m_model) || block.slot >= kSlots) fits = false;
        if (block.base == base) blocks[{block.base, block.slot}].emplace_back(block.kind, block.bytes);
      });
  if (result != EbcResult::Success) return result;
  if (!fits) return EbcResult::WrongLayout;
  for (auto& [where, list] : blocks) {
    EbcModule* module = Module(where.first, where.second);
    if (module == nullptr || !module->present) continue;
    for (const auto& [kind, bytes] : list) {
      const std::size_t index = KindIndex(kind);
      if (index == 0 || module->counts[index] == 0) {
        Note(notes, {IoNote::Kind::UnexpectedBlock, where.first, where.second, kind, module->identification});
        module->imageValid[index] = false;
        continue;
      }
      module->images[index].assign(bytes.begin(), bytes.end());
      module->imageValid[index] = true;
      if (module->moduleClass == kClassDoubleWords && kind == static_cast<std::uint8_t>(EbcKind::DWI)) {
        auto& outputs = module->images[KindIndex(static_cast<std::uint8_t>(EbcKind::DWO))];
        outputs.clear();
        for (const std::size_t at : kClass3OutputOffsets) {
          for (std::size_t i = 0; i < 4; ++i) outputs.push_back(at + i < bytes.size() ? bytes[at + i] : 0);
        }
        module->imageValid[KindIndex(static_cast<std::uint8_t>(EbcKind::DWO))] = true;
      }
    }
  }
  return EbcResult::Success;
}

void EbcIoConfig::MarkStale(int base) {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (EbcModule* module = Module(base, slot)) module->imageValid.fill(false);
  }
}

std::vector<std::uint8_t> EbcIoConfig::OutputBlock(int base, int slot, std::uint8_t kind, std::size_t offset,
                                                   std::span<const std::uint8_t> value) const {
  const EbcModule* module = Module(base, slot);
  if (module == nullptr || !module->present) return {};
  std::vector<std::uint8_t> image = module->images[KindIndex(kind)];
  if (image.empty() || offset > image.size() || value.size() > image.size() - offset) return {};
  std::copy(value.begin(), value.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
  koyo::EbcStreamWriter writer({m_format, m_model == kH4, false}, true);
  if (m_model == kH4) writer.Base(static_cast<std::size_t>(base));
  writer.Slot(static_cast<std::size_t>(slot));
  writer.Block(kind, image);
  return writer.Finish();
}

StatusResult EbcIoConfig::EvaluateStatus(std::span<const std::uint8_t> data,
                                         const std::function<bool(std::uint32_t)>& filtered, int ownBase, int ownSlot,
                                         const IoNotes& notes) {
  EbcResult walked = EbcResult::Success;
  const auto slots = BlocksOf(m_model, {m_format, m_model == kH4, false}, data, 2, walked);
  if (!slots) return StatusResult::Failure;
  StatusResult result = StatusResult::Success;
  bool refresh = false;
  for (int base = 0; base < BaseCount(m_model); ++base) {
    for (int slot = 0; slot < kSlots; ++slot) {
      EbcModule* module = Module(base, slot);
      if (!module->present) continue;
      const auto found = slots->find({base, slot});
      if (found == slots->end() || found->second.size() < kStatusHead) {
        module->status = ModuleStatus{};
        continue;
      }
      const auto b = found->second;
      ModuleStatus& status = module->status;
      const std::uint8_t flags = b[0];
      if (b[1] == kRefreshCode || b[2] == kRefreshCode || b[3] == kRefreshCode) refresh = true;
      if (flags == 0 || (ownSlot >= 0 && (base != ownBase || slot != ownSlot))) continue;
      const bool plainRead = ownSlot < 0;
      const auto report = [&](IoNote::Kind kind, std::uint8_t& stored, std::uint8_t code) {
        if (!plainRead || stored != code) Note(notes, {kind, base, slot, code, module->identification});
        stored = code;
      };
      if (flags & kFlagWarning) report(IoNote::Kind::Warning, status.warning, b[2]);
      if (flags & kFlagInformation) report(IoNote::Kind::Information, status.information, b[3]);
      if (flags & kFlagError) {
        report(IoNote::Kind::Error, status.error, b[1]);
        status.errorActive = !filtered(b[1]);
        result = status.errorActive ? StatusResult::Failure : StatusResult::Success;
      }
      if (flags & kFlagInternal) {
        report(IoNote::Kind::Internal, status.internalError, b[4]);
        status.internalActive = !filtered(b[4]);
        result = status.internalActive ? StatusResult::Failure : StatusResult::Success;
      }
      if (flags & kFlagExtended) {
        const std::size_t count = std::min<std::size_t>(b[6], b.size() - kStatusHead);
        std::vector<std::uint8_t> extended(b.begin() + kStatusHead, b.begin() + kStatusHead + count);
        if (!plainRead || extended != status.extended || b[5] != status.extendedType) {
          Note(notes, {IoNote::Kind::Extended, base, slot, b[5], module->identification});
        }
        status.extended = std::move(extended);
        status.extendedType = b[5];
        status.extendedActive = !filtered(b[5]);
        result = StatusResult::Failure;
      }
    }
  }
  return refresh ? StatusResult::Refresh : result;
}

std::optional<double> ImageValue(std::span<const std::uint8_t> image, int type, std::size_t offset,
                                 std::uint32_t mask) {
  // A Boolean's word may reach past the image, which reads as zeros there.
  const auto bytes = [&](std::size_t n) -> std::optional<std::uint32_t> {
    if (offset >= image.size() || (type != DATATYPE_BOOLEAN && n > image.size() - offset)) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < n && offset + i < image.size(); ++i) value |= std::uint32_t{image[offset + i]} << 8 * i;
    return value;
  };
  switch (type) {
    case DATATYPE_BOOLEAN: {
      const auto word = bytes(4);
      if (!word) return std::nullopt;
      return (*word & mask) != 0 ? 1.0 : 0.0;
    }
    case DATATYPE_CHAR:
      if (const auto v = bytes(1)) return static_cast<std::int8_t>(*v);
      return std::nullopt;
    case DATATYPE_BYTE:
      if (const auto v = bytes(1)) return *v;
      return std::nullopt;
    case DATATYPE_SHORT:
      if (const auto v = bytes(2)) return static_cast<std::int16_t>(*v);
      return std::nullopt;
    case DATATYPE_WORD:
      if (const auto v = bytes(2)) return *v;
      return std::nullopt;
    case DATATYPE_LONG:
      if (const auto v = bytes(4)) return static_cast<std::int32_t>(*v);
      return std::nullopt;
    case DATATYPE_DWORD:
      if (const auto v = bytes(4)) return *v;
      return std::nullopt;
    case DATATYPE_FLOAT: {
      const auto v = bytes(4);
      if (!v) return std::nullopt;
      const std::uint32_t exponent = (*v >> 23) & 0xFF;
      if (exponent == 0 || exponent == 0xFF) return 0.0;
      float f = 0;
      std::memcpy(&f, &*v, sizeof f);
      return f;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace nx::ebc

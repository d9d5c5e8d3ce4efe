/*
 * Turns the symbol tables of an uploaded project into generated tags. GenerateProjectTags runs one
 * ProjectGeneration over the controller's table and then the programs', and its single
 * TagGenerator carries shortened group names and the rename sequence from table to table. Symbols
 * are modified on the way: each keeps its resolved type and a processed mark, so a second run over
 * the same upload skips it.
 */
#include "drivers/ab_pccc/cipnet/generation/project_tags.h"

#include "drivers/ab_pccc/cipnet/generation/l5k_import.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "platform/mfc/cstring.h"

namespace nx::cipnet {
namespace {

constexpr std::uint16_t kCodeBits = 0x0FFF;
constexpr int kInformation = 0;
constexpr int kError = 2;

class ProjectGeneration {
 public:
  ProjectGeneration(UploadState& upload, const TagGenerationSettings& settings, int defaultDataType,
                    kit::TagBuilder& builder, std::uint32_t& renameSequence, const DriverServices& services)
      : m_upload(upload),
        m_default(DefaultAtomicType(defaultDataType)),
        m_services(services),
        m_sequence(renameSequence),
        m_generator(Generation(settings), builder, renameSequence, services) {}

  void Table(LogixSymbolTable& table) {
    // Read before any symbol of the table can raise the counter, so a shortened program group
    // carries the number its table started with.
    const std::uint32_t sequence = m_sequence;
    for (LogixSymbol& symbol : table.symbols) {
      if (symbol.processed) continue;
      // FindTypeByCode needs the bare code; the structure flag would make its comparisons miss.
      const std::uint16_t code = symbol.typeWord & kCodeBits;
      symbol.dataType = m_upload.dataTypes.FindTypeByCode(code);
      if (symbol.dataType == nullptr) {
        // The dimensions are kept, so an unresolved array still expands, as elements of the
        // default type.
        symbol.dataType = &m_default;
        CString text;
        text.Format(strings::Loaded(strings::kUnresolvedCipType), static_cast<int>(code), symbol.name.c_str(),
                    m_default.Name().c_str());
        m_services.Log(text, kError);
      }
      if (!symbol.name.starts_with(u"__")) {
        m_generator.GenerateTag(m_generator.ScopeGroup(table.name, sequence), symbol.name, *symbol.dataType, u"",
                                symbol.dimensions, table.name);
      }
      // Set for "__" symbols too, which have a resolved type by now but no tag.
      symbol.processed = true;
    }
  }

 private:
  static TagGenerationSettings Generation(const TagGenerationSettings& settings) {
    TagGenerationSettings generation = settings;
    generation.fromFile = false;  // atomic by the structure flag, no symbols registered
    return generation;
  }

  UploadState& m_upload;
  const LogixDataType& m_default;
  const DriverServices& m_services;
  // The caller's counter, the same one the generator raises for each shortened name.
  std::uint32_t& m_sequence;
  TagGenerator m_generator;
};

}  // namespace

void GenerateProjectTags(UploadState& upload, const TagGenerationSettings& settings, int defaultDataType,
                         kit::TagBuilder& builder, std::uint32_t& renameSequence, const DriverServices& services) {
  ProjectGeneration generation(upload, settings, defaultDataType, builder, renameSequence, services);
  CString counts;
  counts.Format(strings::Loaded(strings::kProjectImported), static_cast<int>(upload.programCount),
                static_cast<int>(upload.dataTypes.TypeCount()), static_cast<int>(upload.symbolCount));
  services.Log(counts, kInformation);
  services.Log(strings::Loaded(strings::kGeneratingTags), kInformation);
  generation.Table(upload.controller);
  for (const auto& program : upload.programs) {
    if (program) generation.Table(*program);
  }
  // Logged after the last table, since the number is what the builder's container holds by then.
  CString building;
  building.Format(strings::Loaded(strings::kBuildingProject), builder.Container().GetCount());
  services.Log(building, kInformation);
}

}  // namespace nx::cipnet

// Server tags generated from the tags of a Logix project (the controller's uploaded project or
// an L5K export): each tag is expanded into its array elements and structure members down to
// atomic leaves, and every leaf becomes one generated tag with a name fit for the server, a
// group path and its Logix address. Names longer than the device allows are shortened to a
// prefix and a five-digit sequence number (reported once per tag or member); arrays may be
// limited to a number of elements per dimension; group paths stop at seven levels.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/ab_pccc/cipnet/generation/logix_types.h"
#include "drivers/ab_pccc/cipnet/settings/driver_services.h"
#include "drivers/kit/jobs/tag_builder.h"

namespace nx::cipnet {

// The name made fit for the server: ":" becomes "_" unless colons are kept, a group separator
// followed by "_" gets a "U" between them, and a leading "_" becomes "U_".
std::u16string MakeServerName(std::u16string_view name, bool keepColons);
// The zero-fill width of the indexes of a dimension: its decimal digits, 1 to 7; -1 for 0.
int DigitCount(std::uint32_t size);

struct TagGenerationSettings {
  std::uint32_t maxNameLength = 256;          // 31 when the device limits name lengths
  std::optional<std::uint32_t> elementLimit;  // per dimension, when the device imposes it
  bool expanded = true;                       // Expanded tag hierarchy; else Condensed
  bool fromFile = false;                      // an L5K import: atomic types are known by name, and symbols registered
  DWORD scanRateMs = 100;
  DWORD access = 1;
  // Bounds for projects no controller holds (structures that contain themselves, types whose
  // members multiply at every level): a structure inside itself generates nothing, structures
  // nest at most `maxNesting` deep, and a run visits at most `maxItems` tags, elements and
  // members.
  int maxNesting = 64;
  std::size_t maxItems = 4000000;
};

using Dimensions = std::array<std::uint32_t, 3>;  // 0: none

class TagGenerator {
 public:
  // The import's symbol table: every structure tag, member, array element and scalar met, by
  // its address (without a program scope), with its type.
  using SymbolSink = std::function<void(std::u16string_view address, const LogixDataType& type)>;

  // `renameSequence` lives with the device's settings: every shortened name takes its value.
  TagGenerator(const TagGenerationSettings& settings, kit::TagBuilder& builder, std::uint32_t& renameSequence,
               const DriverServices& services, SymbolSink symbols = {});

  // The group of a scope: "Global", or "Prgm_<program>", which keeps one short form (from
  // `sectionSequence`, the sequence when its section began) for the whole run.
  std::u16string ScopeGroup(std::u16string_view program, std::uint32_t sectionSequence);

  // Every leaf of a top-level tag; `program` is empty at controller scope. Throws
  // std::invalid_argument for a member without a type.
  void GenerateTag(std::u16string_view scopeGroup, std::u16string_view name, const LogixDataType& type,
                   std::u16string_view description, const Dimensions& dimensions, std::u16string_view program);

 private:
  struct Item;
  std::u16string Shorten(const std::u16string& name, int reserve, std::uint32_t entered);
  std::u16string ElementBase(const std::u16string& name, const std::array<int, 3>& digits, std::uint32_t entered);
  void Expand(const Item& item, const std::u16string& group, int depth, const Dimensions& limited,
              const std::array<int, 3>& digits, const std::u16string& base, bool shortened, int nesting);
  bool Exhausted() const { return m_visited >= m_settings.maxItems; }
  void GenerateItem(const LogixDataType& type, const std::u16string& group, int depth, const std::u16string& name,
                    const std::u16string& address, const std::u16string& description, bool isString, bool keepGroup,
                    int nesting);
  void GenerateMember(const LogixTypeMember& member, const std::u16string& group, int depth,
                      const std::u16string& address, int nesting);
  void Register(std::u16string_view address, const LogixDataType& type);
  bool IsAtomic(const LogixDataType& type) const { return type.IsAtomic(m_settings.fromFile); }
  Dimensions Limited(const Dimensions& dimensions) const;

  const TagGenerationSettings m_settings;
  kit::TagBuilder& m_builder;
  std::uint32_t& m_renameSequence;
  const DriverServices& m_services;
  SymbolSink m_symbols;
  std::map<std::u16string, std::u16string> m_shortGroups;  // upper-case long program group -> short
  std::size_t m_visited = 0;
  std::vector<const LogixDataType*> m_expanding;  // the structures whose members are being generated
};

}  // namespace nx::cipnet

// A reply's payload split into sections and read as a base definition: a parsed definition has
// at most eight slots, and written again it reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/opti/base_definition.h"

namespace opti = nx::protocols::opti;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto sections = opti::SplitSections(std::span(data + 1, size - 1), data[0] % 4);
  if (!sections) return 0;
  const auto definition = opti::ParseBaseDefinition(*sections);
  if (!definition) return 0;
  if (definition->slots.size() > opti::kSlots) std::abort();
  const opti::Bytes again = opti::BaseDefinitionData(*definition);
  const opti::ReplySection section{
      .address = opti::kBaseAddress, .command = opti::kReadBaseDefinition, .status = opti::kAck, .data = again};
  const auto reread = opti::ParseBaseDefinition(std::span(&section, 1));
  if (!reread || reread->slots.size() != definition->slots.size() || reread->panel.type != definition->panel.type) {
    std::abort();
  }
  return 0;
}

/*
 * Holds a simulated controller's project and builds the replies to an uploading client's requests.
 * Answer parses the path, takes the mutex, counts the request and hands it to one builder per kind
 * of request. The builders do not lock, as they rely on Answer holding the mutex, which is not
 * recursive; the public adders, setters and lookups each lock for themselves. Long lists and
 * templates go out in pieces with a partial status, and the client asks again from a later
 * instance or offset. Two placement maps are kept beside the symbols to find them by data address
 * or by instance.
 */
#include "drivers/ab_pccc/tests/sim/logix/logix_project.h"

#include <algorithm>
#include <iterator>

#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/tag_services.h"
#include "drivers/protocols/enip/upload_services.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::sim {
namespace {

constexpr std::uint8_t kPathSegmentError = 0x04;
constexpr std::uint8_t kPathDestinationUnknown = 0x05;
constexpr std::uint8_t kNotEnoughData = 0x13;
constexpr std::uint8_t kAttributeNotSupported = 0x14;
constexpr std::uint32_t kDefinitionHead = 20;
constexpr std::uint16_t kProgramTypeWord = 0x1068;

// Starts a CIP reply: the service with its reply bit, a reserved zero, the general status, and
// zero words of additional status. The page and fragment limits count only what follows these four
// bytes.
Bytes Head(std::uint8_t service, std::uint8_t general) {
  return {static_cast<std::uint8_t>(service | enip::kReplyBit), 0, general, 0};
}

// A request path: a leading symbolic segment (a program's scope), then class and instance pairs.
struct UploadPath {
  std::optional<std::string> scope;
  std::vector<std::pair<std::uint8_t, std::uint16_t>> steps;
};

// Fails on an empty path, a truncated segment or a segment type it does not know, and on a scope
// that is repeated or comes after a class step. On success there is at least one step, which lets
// Answer take the front one unchecked.
bool ParsePath(std::span<const std::uint8_t> path, UploadPath& out) {
  bytes::ByteReader reader(path);
  std::uint8_t segment = 0;
  while (reader.u8(segment)) {
    if (segment == 0x91) {
      std::uint8_t length = 0;
      std::string name;
      if (!out.steps.empty() || out.scope || !reader.u8(length)) return false;
      name.resize(length);
      // Symbolic names are padded to an even length: "Program:Main" has 12 characters and no pad,
      // while "Program:Pump1" has 13 and one byte to skip.
      if (!reader.bytes(length, name.data()) || (length % 2 != 0 && !reader.skip(1))) return false;
      out.scope = name;
      continue;
    }
    std::uint8_t classId = 0;
    // The class must be in 8-bit form; `segment` is then reused for the type of the instance
    // segment that has to follow.
    if (segment != 0x20 || !reader.u8(classId) || !reader.u8(segment)) return false;
    std::uint16_t instance = 0;
    if (segment == 0x24) {
      std::uint8_t small = 0;
      if (!reader.u8(small)) return false;
      instance = small;
    } else if (segment != 0x25 || !reader.skip(1) || !reader.u16le(instance)) {
      return false;
    }
    out.steps.emplace_back(classId, instance);
  }
  return !out.steps.empty();
}

bool ReadAttributeList(bytes::ByteReader& reader, std::vector<std::uint16_t>& attributes) {
  std::uint16_t count = 0;
  // The whole list is checked against the bytes left before anything is resized, so a large count
  // in a short request allocates nothing and the reads below cannot run out.
  if (!reader.u16le(count) || reader.remaining() < 2u * count) return false;
  attributes.resize(count);
  for (std::uint16_t& attribute : attributes) reader.u16le(attribute);
  return true;
}

}  // namespace

// Each member record takes 8 bytes, so the names start at 8 times the member count: with three
// members the template's name is at offset 24. TemplateAttributes and TemplateRead both build from
// this, which keeps the announced size and the bytes read in step.
Bytes TemplateDefinition(const ProjectTemplate& definition) {
  Bytes bytes;
  bytes::ByteWriter writer(bytes);
  for (const TemplateMember& member : definition.members) {
    writer.u16le(member.information);
    writer.u16le(member.typeWord);
    writer.u32le(member.offset);
  }
  const auto text = [&writer](const std::string& name) {
    writer.bytes(name.data(), name.size());
    writer.u8(0);
  };
  text(definition.name);
  for (const TemplateMember& member : definition.members) text(member.name);
  return bytes;
}

void LogixProject::AddSymbol(std::uint16_t instance, ProjectSymbol symbol) {
  std::lock_guard lock(m_mutex);
  // Placed before the move below, which would leave the symbol's name and address unusable. Adding
  // an instance again replaces both the symbol and its placement.
  PlaceLocked(symbol.name, instance, symbol, 0);
  m_symbols[instance] = std::move(symbol);
}

// Enters a program in two places: as a "Program:" symbol in the controller's table, where a
// controller-scope listing finds it, and in the program list with its own symbols. The program
// symbol itself gets no placement; its symbols are placed under their prefixed names. The move
// into the list comes last because the steps before it read the program.
void LogixProject::AddProgram(ProjectProgram program) {
  std::lock_guard lock(m_mutex);
  ProjectSymbol symbol;
  symbol.name = "Program:" + program.name;
  symbol.typeWord = kProgramTypeWord;
  symbol.address = program.key;
  m_symbols[program.symbolInstance] = std::move(symbol);
  for (const auto& [instance, own] : program.symbols) {
    PlaceLocked("Program:" + program.name + "." + own.name, instance, own, program.objectInstance);
  }
  m_programs.push_back(std::move(program));
}

void LogixProject::AddTemplate(std::uint16_t instance, ProjectTemplate definition) {
  std::lock_guard lock(m_mutex);
  m_templates[instance] = std::move(definition);
}

// The caller must hold m_mutex. An earlier placement of the same instance is dropped first, so a
// symbol that moved is no longer found at its old address, and one whose address is now 0 ends up
// with no placement.
void LogixProject::PlaceLocked(const std::string& name, std::uint16_t instance, const ProjectSymbol& symbol,
                               std::uint16_t programObject) {
  constexpr std::uint32_t kArrayHeader[] = {0, 20, 24, 28};
  const auto old = m_byInstance.find({programObject, instance});
  if (old != m_byInstance.end()) {
    m_byAddress.erase(old->second.dataAddress);
    m_byInstance.erase(old);
  }
  if (symbol.address == 0) return;
  // Bits 13 and 14 of the type word give the number of dimensions, which picks the header size to
  // step over. Type word 0x20C4 has one dimension, so address 0x1000 puts the data at 0x1014; a
  // scalar's data starts at the address itself.
  const Placement placed{name, symbol.address + kArrayHeader[(symbol.typeWord >> 13) & 3], instance, programObject};
  m_byAddress[placed.dataAddress] = placed;
  m_byInstance[{programObject, instance}] = placed;
}

std::optional<LogixProject::Placement> LogixProject::PlacementAt(std::uint32_t address) const {
  std::lock_guard lock(m_mutex);
  // The first placement beyond the address is found, then the one before it is taken. With data at
  // 0x100 and 0x200, address 0x1FF gives the first, 0x200 the second and 0xFF none. Symbol sizes
  // are not considered, so the caller has to judge whether the address is still inside the symbol.
  auto found = m_byAddress.upper_bound(address);
  if (found == m_byAddress.begin()) return std::nullopt;
  return std::prev(found)->second;
}

std::optional<LogixProject::Placement> LogixProject::PlacementOf(std::uint16_t programObject,
                                                                 std::uint16_t instance) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_byInstance.find({programObject, instance});
  if (found == m_byInstance.end()) return std::nullopt;
  return found->second;
}

void LogixProject::AddProgramObject(std::uint16_t instance) {
  std::lock_guard lock(m_mutex);
  // The key is derived from the instance, so bare objects differ from one another: instance 5 gets
  // 0xFFFF0005.
  m_bareObjects[instance] = 0xFFFF0000u | instance;
}

void LogixProject::SetPageRecords(std::size_t records) {
  std::lock_guard lock(m_mutex);
  // At least one record a reply, since a partial reply with no records would give the client no
  // instance to continue from.
  m_pageRecords = std::max<std::size_t>(records, 1);
}

void LogixProject::SetReplyLimit(std::size_t bytes) {
  std::lock_guard lock(m_mutex);
  // Four bytes is one entry of the program object list, so dividing the limit by four there never
  // comes to zero.
  m_replyLimit = std::max<std::size_t>(bytes, 4);
}

void LogixProject::SetTemplateFragment(std::size_t bytes) {
  std::lock_guard lock(m_mutex);
  // At least one byte, so that repeated template reads move forward.
  m_templateFragment = std::max<std::size_t>(bytes, 1);
}

std::size_t LogixProject::Requests(std::uint8_t service) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_requests.find(service);
  return found == m_requests.end() ? 0 : found->second;
}

// An empty optional means the request is not one of the upload's and is left to the caller; a
// request that is recognised but cannot be met gets a reply with an error status instead. The
// first step's class decides the kind, so a path of program then symbol counts as a program
// request.
std::optional<Bytes> LogixProject::Answer(std::uint8_t service, std::span<const std::uint8_t> path,
                                          std::span<const std::uint8_t> rest) {
  UploadPath where;
  if (!ParsePath(path, where)) return std::nullopt;
  const auto [classId, instance] = where.steps.front();
  const bool symbols = classId == enip::kClassSymbol;
  const bool templates = classId == enip::kClassTemplate;
  const bool programs = classId == enip::kClassProgram;
  if (!symbols && !templates && !programs) return std::nullopt;
  std::lock_guard lock(m_mutex);
  // Counted before the request is examined further, so refused requests are included.
  ++m_requests[service];
  if (service == enip::kServiceGetInstanceAttributeList && symbols && where.steps.size() == 1) {
    if (!where.scope) return SymbolList(m_symbols, instance, rest);
    const auto program = std::find_if(m_programs.begin(), m_programs.end(),
                                      [&](const ProjectProgram& p) { return "Program:" + p.name == *where.scope; });
    if (program == m_programs.end()) return Head(service, kPathDestinationUnknown);
    return SymbolList(program->symbols, instance, rest);
  }
  if (where.scope) return std::nullopt;  // a symbolic read of a program's tag
  if (templates && (service == enip::kServiceGetAttributesAll || service == enip::kServiceGetAttributeList)) {
    return TemplateAttributes(service, instance, rest);
  }
  if (templates && service == enip::kServiceReadTemplate) return TemplateRead(instance, rest);
  if (programs && service == enip::kServiceListProgramInstances) return ProgramObjects(instance);
  if (service == enip::kServiceGetAttributeList) return Attributes(path, rest);
  return Head(service, enip::kStatusServiceNotSupported);
}

// Lists symbols in instance order from `start`, inclusive. Gaps in the numbering are skipped, so a
// client can continue with the last instance it received plus one even if no symbol has that
// number.
Bytes LogixProject::SymbolList(const std::map<std::uint16_t, ProjectSymbol>& symbols, std::uint16_t start,
                               std::span<const std::uint8_t> rest) const {
  constexpr std::uint8_t kService = enip::kServiceGetInstanceAttributeList;
  bytes::ByteReader reader(rest);
  std::vector<std::uint16_t> attributes;
  if (!ReadAttributeList(reader, attributes)) return Head(kService, kNotEnoughData);
  Bytes records;
  bytes::ByteWriter writer(records);
  std::size_t given = 0;
  auto symbol = symbols.lower_bound(start);
  for (; symbol != symbols.end() && given < m_pageRecords; ++symbol, ++given) {
    const ProjectSymbol& s = symbol->second;
    // The 22 bytes are a record's fixed part with all four attributes: instance 4, name length 2,
    // type 2, attribute 7 2 and dimensions 12. With 8-character names a record is 30 bytes, so 16
    // fit a limit of 480. The first record is exempt, because a name too long for the limit would
    // otherwise stall the listing.
    if (given > 0 && records.size() + s.name.size() + 22 > m_replyLimit) break;
    writer.u32le(symbol->first);
    for (const std::uint16_t attribute : attributes) {
      if (attribute == 1) {
        writer.u16le(static_cast<std::uint16_t>(s.name.size()));
        writer.bytes(s.name.data(), s.name.size());
      } else if (attribute == 2) {
        writer.u16le(s.typeWord);
      } else if (attribute == 7) {
        writer.u16le(0);
      } else if (attribute == 8) {
        for (const std::uint32_t d : s.dimensions) writer.u32le(d);
      } else {
        // One unsupported attribute refuses the whole request, and the records built so far are
        // discarded.
        return Head(kService, kAttributeNotSupported);
      }
    }
  }
  // Whichever limit ended the loop, symbols left over make the reply partial; an empty table or a
  // start past the last instance gives success with no records.
  Bytes reply = Head(kService, symbol != symbols.end() ? enip::kStatusPartialTransfer : 0);
  reply.insert(reply.end(), records.begin(), records.end());
  return reply;
}

Bytes LogixProject::TemplateAttributes(std::uint8_t service, std::uint16_t instance,
                                       std::span<const std::uint8_t> rest) const {
  const auto found = m_templates.find(instance);
  if (found == m_templates.end()) return Head(service, kPathDestinationUnknown);
  const ProjectTemplate& definition = found->second;
  const std::size_t bytes = TemplateDefinition(definition).size();
  // The size is the definition plus a fixed 20 bytes, rounded up to 32-bit words. Two members
  // named A and B in a template T take 16 + 6 = 22 bytes, so (22 + 20 + 3) / 4 gives 11 words. A
  // size set in the template replaces this one.
  const std::uint32_t words =
      definition.definitionWords.value_or(static_cast<std::uint32_t>((bytes + kDefinitionHead + 3) / 4));
  const auto members = static_cast<std::uint16_t>(definition.members.size());
  Bytes reply = Head(service, 0);
  bytes::ByteWriter writer(reply);
  if (service == enip::kServiceGetAttributesAll) {
    writer.u16le(instance);  // the structure handle
    writer.u16le(members);
    writer.u16le(0);
    writer.u32le(words);
    writer.u32le(definition.structureSize);
    writer.u16le(definition.stringFamily);
    return reply;
  }
  bytes::ByteReader reader(rest);
  std::vector<std::uint16_t> attributes;
  if (!ReadAttributeList(reader, attributes)) return Head(service, kNotEnoughData);
  writer.u16le(static_cast<std::uint16_t>(attributes.size()));
  // Each entry is the attribute number, a zero status and a value whose width depends on the
  // attribute, so the client has to know the widths to find the next entry.
  for (const std::uint16_t attribute : attributes) {
    writer.u16le(attribute);
    writer.u16le(0);
    if (attribute == 1) {
      writer.u16le(instance);
    } else if (attribute == 2) {
      writer.u16le(members);
    } else if (attribute == 4) {
      writer.u32le(words);
    } else if (attribute == 5) {
      writer.u32le(definition.structureSize);
    } else {
      return Head(service, kAttributeNotSupported);
    }
  }
  return reply;
}

// Returns part of the definition from a byte offset. The definition is rebuilt for each request,
// so replacing a template between two fragments gives the client pieces of both.
Bytes LogixProject::TemplateRead(std::uint16_t instance, std::span<const std::uint8_t> rest) const {
  constexpr std::uint8_t kService = enip::kServiceReadTemplate;
  bytes::ByteReader reader(rest);
  std::uint32_t offset = 0;
  std::uint16_t count = 0;
  if (!reader.u32le(offset) || !reader.u16le(count)) return Head(kService, kNotEnoughData);
  const auto found = m_templates.find(instance);
  if (found == m_templates.end()) return Head(kService, kPathDestinationUnknown);
  Bytes definition = TemplateDefinition(found->second);
  // Zeros extend the definition to the end of the range asked for, so a client that reads by the
  // rounded size is not cut short: 40 bytes asked of a 22-byte definition are 22 and then 18
  // zeros.
  definition.resize(std::max<std::size_t>(definition.size(), std::size_t{offset} + count), 0);
  if (offset > definition.size()) return Head(kService, kPathDestinationUnknown);
  const std::size_t wanted = std::min<std::size_t>(count, definition.size() - offset);
  const std::size_t given = std::min({wanted, m_templateFragment, m_replyLimit});
  // Partial as long as this reply falls short of the count asked for. For 500 bytes in fragments
  // of 200, the client gets 200 partial, 200 partial from offset 200, then 100 with success from
  // offset 400.
  Bytes reply = Head(kService, given < wanted ? enip::kStatusPartialTransfer : 0);
  reply.insert(reply.end(), definition.begin() + offset,
               definition.begin() + static_cast<std::ptrdiff_t>(offset + given));
  return reply;
}

Bytes LogixProject::ProgramObjects(std::uint16_t start) const {
  constexpr std::uint8_t kService = enip::kServiceListProgramInstances;
  std::vector<std::uint16_t> objects;
  for (const auto& object : m_bareObjects) objects.push_back(object.first);
  for (const ProjectProgram& program : m_programs) objects.push_back(program.objectInstance);
  // Bare objects and programs come from separate containers, and programs are in the order they
  // were added; the search below and the client's continuation by instance both need one ascending
  // list.
  std::sort(objects.begin(), objects.end());
  const auto first = std::lower_bound(objects.begin(), objects.end(), start);
  const std::size_t left = static_cast<std::size_t>(objects.end() - first);
  const std::size_t given = std::min({left, m_pageRecords, m_replyLimit / 4});
  Bytes reply = Head(kService, given < left ? enip::kStatusPartialTransfer : 0);
  bytes::ByteWriter writer(reply);
  for (auto object = first; object != first + static_cast<std::ptrdiff_t>(given); ++object) writer.u32le(*object);
  return reply;
}

Bytes LogixProject::Attributes(std::span<const std::uint8_t> path, std::span<const std::uint8_t> rest) const {
  constexpr std::uint8_t kService = enip::kServiceGetAttributeList;
  UploadPath where;
  // The result can be ignored because Answer has already parsed this same path successfully.
  ParsePath(path, where);
  bytes::ByteReader reader(rest);
  std::vector<std::uint16_t> attributes;
  if (!ReadAttributeList(reader, attributes)) return Head(kService, kNotEnoughData);
  const ProjectProgram* program = nullptr;
  const ProjectSymbol* symbol = nullptr;
  std::optional<std::uint32_t> bareKey;
  // Steps apply from left to right, and a program step changes the table a later symbol step looks
  // in. Program 5 then symbol 3 is that program's symbol 3, while symbol 3 alone is the
  // controller's. A bare program object has no symbols, so it is accepted only as the sole step.
  for (const auto& [classId, instance] : where.steps) {
    if (classId == enip::kClassProgram) {
      const auto found = std::find_if(m_programs.begin(), m_programs.end(),
                                      [id = instance](const ProjectProgram& p) { return p.objectInstance == id; });
      const auto bare = m_bareObjects.find(instance);
      if (found != m_programs.end()) {
        program = &*found;
      } else if (bare != m_bareObjects.end() && where.steps.size() == 1) {
        bareKey = bare->second;
      } else {
        return Head(kService, kPathDestinationUnknown);
      }
    } else if (classId == enip::kClassSymbol) {
      const std::map<std::uint16_t, ProjectSymbol>& table = program != nullptr ? program->symbols : m_symbols;
      const auto found = table.find(instance);
      if (found == table.end()) return Head(kService, kPathDestinationUnknown);
      symbol = &found->second;
    } else {
      return Head(kService, kPathSegmentError);
    }
  }
  Bytes reply = Head(kService, 0);
  bytes::ByteWriter writer(reply);
  writer.u16le(static_cast<std::uint16_t>(attributes.size()));
  // The last thing the path named decides which attributes exist: once a symbol was reached, 3 and
  // 6 are its own and 16 is refused, even if a program came before it.
  for (const std::uint16_t attribute : attributes) {
    writer.u16le(attribute);
    writer.u16le(0);
    if (symbol != nullptr && attribute == 3) {
      writer.u32le(symbol->address);
    } else if (symbol != nullptr && attribute == 6) {
      writer.u16le(symbol->attribute6);
    } else if (symbol == nullptr && (program != nullptr || bareKey) && attribute == 16) {
      writer.u32le(program != nullptr ? program->key : *bareKey);
    } else {
      return Head(kService, kAttributeNotSupported);
    }
  }
  return reply;
}

}  // namespace nx::sim

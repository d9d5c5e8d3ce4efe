// The project a simulated Logix controller uploads: controller-scope symbols (programs among
// them as "Program:" symbols), each program's symbols, structure templates with their member
// records and names, and program objects. It answers the upload's requests: Get Instance
// Attribute List on the symbol class (any list of attributes 1, 2, 7 and 8, controller or
// program scope, PageRecords() records a reply, status 6 while more follow), the template's
// Get_Attributes_All and Get Attribute List, the template read by offset (TemplateFragment()
// bytes a reply; every reply at most ReplyLimit data bytes, 480 unless set), the program object list (PageRecords() a
// reply) and Get Attribute List of program objects (16) and symbols (3, 6). Thread-safe: tests change it while a client
// reads.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

struct ProjectSymbol {
  std::string name;
  std::uint16_t typeWord = 0;  // CIP type code, or 0x8000 | template instance
  std::array<std::uint32_t, 3> dimensions{};
  std::uint32_t address = 0;  // attribute 3
  std::uint16_t attribute6 = 0;
};

struct TemplateMember {
  std::string name;
  std::uint16_t information = 0;  // array dimension, or the bit of a BOOL
  std::uint16_t typeWord = 0;
  std::uint32_t offset = 0;
};

struct ProjectTemplate {
  std::string name;  // with whatever follows a ';'
  std::vector<TemplateMember> members;
  std::uint32_t structureSize = 0;
  std::uint16_t stringFamily = 0;
  // Given instead of the size the definition takes (in 32-bit words), when set.
  std::optional<std::uint32_t> definitionWords;
};

struct ProjectProgram {
  std::string name;  // behind "Program:"
  std::uint16_t symbolInstance = 0;
  std::uint16_t objectInstance = 0;
  std::uint32_t key = 0;  // the program symbol's attribute 3, the program object's attribute 16
  std::map<std::uint16_t, ProjectSymbol> symbols;
};

class LogixProject {
 public:
  void AddSymbol(std::uint16_t instance, ProjectSymbol symbol);
  void AddProgram(ProjectProgram program);
  void AddTemplate(std::uint16_t instance, ProjectTemplate definition);
  // A program object with no program symbol (its attribute 16 matches none).
  void AddProgramObject(std::uint16_t instance);
  void SetPageRecords(std::size_t records);
  void SetTemplateFragment(std::size_t bytes);
  void SetReplyLimit(std::size_t bytes);
  // Requests of the upload answered so far, by service.
  std::size_t Requests(std::uint8_t service) const;

  // Where a symbol's data lies in the controller's memory (its address behind the array header
  // of its dimensions), by the name the simulator's tags go by ("Program:<program>.<symbol>"
  // for a program's), with its instance and its program's object (0 for the controller's).
  struct Placement {
    std::string name;
    std::uint32_t dataAddress = 0;
    std::uint16_t instance = 0;
    std::uint16_t programObject = 0;
  };
  // The symbol whose data starts at `address` or last before it.
  std::optional<Placement> PlacementAt(std::uint32_t address) const;
  std::optional<Placement> PlacementOf(std::uint16_t programObject, std::uint16_t instance) const;

  // The reply to a request of the upload; none for any other request.
  std::optional<Bytes> Answer(std::uint8_t service, std::span<const std::uint8_t> path,
                              std::span<const std::uint8_t> rest);

 private:
  Bytes SymbolList(const std::map<std::uint16_t, ProjectSymbol>& symbols, std::uint16_t start,
                   std::span<const std::uint8_t> rest) const;
  Bytes TemplateAttributes(std::uint8_t service, std::uint16_t instance, std::span<const std::uint8_t> rest) const;
  Bytes TemplateRead(std::uint16_t instance, std::span<const std::uint8_t> rest) const;
  Bytes ProgramObjects(std::uint16_t start) const;
  Bytes Attributes(std::span<const std::uint8_t> path, std::span<const std::uint8_t> rest) const;

  mutable std::mutex m_mutex;
  std::map<std::uint16_t, ProjectSymbol> m_symbols;  // the programs' own symbols among them
  std::vector<ProjectProgram> m_programs;
  std::map<std::uint16_t, std::uint32_t> m_bareObjects;  // instance, attribute 16
  std::map<std::uint16_t, ProjectTemplate> m_templates;
  std::size_t m_pageRecords = 20;
  std::size_t m_templateFragment = 200;
  std::size_t m_replyLimit = 480;
  std::map<std::uint8_t, std::size_t> m_requests;
  std::map<std::uint32_t, Placement> m_byAddress;
  std::map<std::pair<std::uint16_t, std::uint16_t>, Placement> m_byInstance;  // program object, instance

  void PlaceLocked(const std::string& name, std::uint16_t instance, const ProjectSymbol& symbol,
                   std::uint16_t programObject);
};

// The bytes of a template's definition as a controller gives them: member records, then the
// template's name and the members' names, each ending in a zero.
Bytes TemplateDefinition(const ProjectTemplate& definition);

}  // namespace nx::sim

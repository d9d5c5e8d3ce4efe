// The configuration side's MIB parser: one object per run of the device pages, with its own
// module index over the repository folder, its own list of known modules, its own MIB tree and
// its own error text, so that several objects live side by side with the runtime's tree and
// one can be thrown away without touching the others.
//
// The grammar is that of the SMIv1 and SMIv2 modules the driver meets: IMPORTS, MODULE-IDENTITY,
// OBJECT-TYPE (with SEQUENCE OF tables), OBJECT IDENTIFIER, OBJECT-IDENTITY, OBJECT-GROUP,
// NOTIFICATION-GROUP, TRAP-TYPE, NOTIFICATION-TYPE, TEXTUAL-CONVENTION and type assignments;
// MACRO definitions, MODULE-COMPLIANCE and AGENT-CAPABILITIES are read over. Every parse error
// becomes one line of the error text, "MIB Parse error: " and net-snmp's message with token,
// line and file, so that a module's verdict reads as snmptranslate's does. A module that has an
// error leaves nothing in the tree; a module's objects join the tree at its END.
//
// Used on one thread at a time (the pages' user-interface thread, or a tag generation that
// reads a finished tree).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/snmp/drv_snmp/mib_repository.h"
#include "platform/text/utf.h"

namespace nx::snmp {

// The syntax of an object as the tag generation needs it: a textual convention counts as the
// type it refines; a type name the parser does not know stays kOther.
enum class MibSyntax : std::uint8_t {
  kNone,
  kObjectIdentifier,
  kOctetString,
  kNetworkAddress,
  kIpAddress,
  kNsapAddress,
  kInteger,
  kInteger32,
  kCounter,
  kGauge,
  kTimeTicks,
  kUInteger32,
  kUnsigned32,
  kCounter64,
  kSequenceOf,  // a table
  kOther,
};

enum class MibAccess : std::uint8_t { kNone, kReadOnly, kReadWrite, kWriteOnly, kReadCreate, kNotAccessible, kNotify };

enum class MibNodeKind : std::uint8_t {
  kIdentifier,    // OBJECT IDENTIFIER, MODULE-IDENTITY, groups, or a node only named in an OID
  kObject,        // OBJECT-TYPE
  kTrap,          // TRAP-TYPE
  kNotification,  // NOTIFICATION-TYPE
};

struct MibNode {
  std::string label;  // empty for a sub-identifier no module named
  std::uint32_t subid = 0;
  int module = -1;  // number in the parser's module list; -1 for the roots
  MibNodeKind kind = MibNodeKind::kIdentifier;
  MibSyntax syntax = MibSyntax::kNone;
  MibAccess access = MibAccess::kNone;
  std::string description;  // as written, without the quotes
  MibNode* parent = nullptr;
  std::vector<MibNode*> children;  // ascending sub-identifiers; equal ones in the order linked
};

class CMibParser {
 public:
  CMibParser();
  virtual ~CMibParser();
  CMibParser(const CMibParser&) = delete;
  CMibParser& operator=(const CMibParser&) = delete;

  void SetMibDirectory(const std::u16string& folder) { m_folder = folder; }
  const std::u16string& MibDirectory() const { return m_folder; }
  // The first call indexes the stored folder; later calls do nothing.
  void InitMibTree();
  bool Initialised() const { return m_initialised; }

  // Reads the module and the modules it imports into the tree, each once per object; the
  // outcome is the error text alone (unchanged when the read went well).
  void ReadModule(const std::string& name);
  // Indexes the module files of the folder and lists them as not read yet.
  void AddMibDirectory(const std::u16string& folder);
  // Lists the module (names compared without case) as not read yet; a module listed already
  // only takes the new path.
  void RegisterModule(const std::string& name, const std::u16string& path);
  // The header of one file (`folder` and `fileName` joined, or `folder` alone when the name is
  // empty): its module name, description, date text and the imported modules this object's
  // index has no file for. False when the file cannot be read or is no module.
  bool ReadModuleHeader(const std::u16string& folder, const std::u16string& fileName, std::string& name,
                        std::string& description, std::string& date, std::vector<std::string>& missingImports) const;
  // The module files and descriptions of a folder, without indexing or listing them here.
  void ScanMibDirectory(const std::u16string& folder, std::map<std::string, std::u16string>& files,
                        std::map<std::string, std::string>& descriptions) const;
  // The date text of an indexed module; empty for another. Always true.
  bool GetModuleDate(const std::string& name, std::string& date) const;
  static bool FormatModuleDate(const std::string& date, std::string& display) {
    return nx::snmp::FormatModuleDate(date, display);
  }
  // One row per indexed module, module name and description, each inserted at row 0 in
  // ascending name order. `List` offers InsertItem(row, text) and SetItemText(row, column, text).
  template <class List>
  void FillModuleList(List& list) const {
    for (const auto& [name, description] : m_index.Descriptions()) {
      const std::u16string wideName = nx::text::Utf8ToUtf16(name);
      const std::u16string wideDescription = nx::text::Utf8ToUtf16(description);
      const int row = list.InsertItem(0, wideName.c_str());
      list.SetItemText(row, 1, wideDescription.c_str());
    }
  }

  std::string& ErrorText() { return m_errors; }
  const std::string& ErrorText() const { return m_errors; }

  const std::map<std::string, std::u16string>& ModuleFiles() const { return m_index.Files(); }
  const std::map<std::string, std::string>& ModuleDescriptions() const { return m_index.Descriptions(); }
  const std::vector<std::u16string>& FoldersAdded() const { return m_index.Folders(); }

  // The tree: an unnamed root above ccitt(0), iso(1) and joint-iso-ccitt(2).
  const MibNode& Root() const { return *m_root; }
  // The name of a listed module by its number; empty for another number.
  std::string ModuleName(int module) const;
  // Whether the listed module has been read (its file parsed, with or without errors).
  bool ModuleRead(const std::string& name) const;

 private:
  struct ListedModule;
  struct Module;
  class Reader;
  friend class Reader;

  enum class ReadStatus { kLoaded, kAlreadyLoaded, kNotFound };

  ListedModule* FindListed(const std::string& name);
  const ListedModule* FindListed(const std::string& name) const;
  ReadStatus ReadListed(const std::string& name);
  // Reads the module, or else its replacement; "Cannot find module" when neither has a file.
  void ReadOrReplace(const std::string& name);
  bool ReadReplacements(const std::string& name);
  bool ReadImportReplacement(const std::string& name, const std::string& label);
  void ReportMissing(const std::string& name);
  void AddError(const std::string& message, const std::string& token, bool endOfFile);
  MibNode* NewNode();
  // Links what waits for its parent; true when anything was linked.
  void LinkPending();

  std::u16string m_folder;
  bool m_initialised = false;
  std::string m_errors;
  CMibRepository m_index;
  std::vector<std::unique_ptr<ListedModule>> m_listed;
  std::vector<std::unique_ptr<MibNode>> m_nodes;
  MibNode* m_root = nullptr;
  std::multimap<std::string, MibNode*> m_labels;
  struct PendingNode;
  std::vector<PendingNode> m_pending;
  // Where the parser stands: the file being read and its line ("(none)" and 1 between reads).
  std::string m_file = "(none)";
  int m_line = 1;
  int m_currentModule = -1;
  std::optional<std::string> m_lastMissing;  // the missing module reported last in this file
  int m_depth = 0;
};

}  // namespace nx::snmp

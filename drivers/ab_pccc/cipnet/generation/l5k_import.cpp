/*
 * Turns an L5K export into tags, reading it line by line and steered by keywords. One pass over
 * the controller's sections fills a type dictionary and generates ordinary tags as their sections
 * come; aliases are collected and generated last, since their targets may be declared later. A
 * type used before its definition sends the reader back to the controller's start to look for it,
 * so the line position is shared state that a search must restore or deliberately restart. A file
 * that ends too early throws InvalidFile, which the entry points turn into a result code.
 */
#include "drivers/ab_pccc/cipnet/generation/l5k_import.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "drivers/ab_pccc/cipnet/generation/logix_catalogue.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/ab_pccc/cipnet/tags/subscript_text.h"
#include "drivers/kit/text/import_lines.h"
#include "drivers/kit/text/text_cursor.h"
#include "platform/mfc/cstring.h"
#include "platform/paths/paths.h"
#include "platform/text/ansi.h"

namespace nx::cipnet {
namespace {

constexpr std::size_t kLineLimit = 32766;
// Type names are cut to this length both where they are defined and where they are used, so a
// longer name still matches itself.
constexpr std::size_t kNameWord = 63;
constexpr std::size_t kLongWord = 1023;
constexpr std::size_t kDescriptionLimit = 65;
constexpr std::size_t kProgramSlots = 2048;
constexpr int kMaxSearchNesting = 32;  // searches started while a search is reading a section
constexpr int kInformation = 0;
constexpr int kError = 2;

// The end of the file before "END_CONTROLLER".
struct InvalidFile {};

// Takes negative chars too, which bytes above 127 can be and which std::isspace must not be given
// without a cast.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view SkipSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

bool AtStart(std::string_view line, std::string_view keyword) { return line.starts_with(keyword); }
bool Anywhere(std::string_view line, std::string_view keyword) { return line.find(keyword) != std::string_view::npos; }
// `TAG` with trailing blanks matches; `TAGS` and `TAG (` do not.
bool Alone(std::string_view line, std::string_view keyword) {
  return line.starts_with(keyword) && TrimLeft(line.substr(keyword.size())).empty();
}

// The text up to the first space or tab, cut to `length` characters.
std::string_view Word(std::string_view from, std::size_t length) {
  // With no blank in the text, find_first_of gives npos and `length` wins; substr then stops at
  // the text's end, so a lone `DINT` comes back whole.
  return from.substr(0, std::min(from.find_first_of(" \t"), length));
}

// A word of a statement, which ends at its ";" too.
std::string_view StatementWord(std::string_view from, std::size_t length) {
  const std::string_view word = Word(from, length);
  return word.substr(0, word.find(';'));
}

// What follows a section keyword: the character after it dropped, then spaces and tabs.
std::string_view AfterKeyword(std::string_view line, std::size_t at, std::string_view keyword) {
  std::string_view rest = line.substr(at + keyword.size());
  if (!rest.empty()) rest.remove_prefix(1);
  return SkipSpaces(rest);
}

std::u16string Wide(std::string_view bytes) { return text::AnsiToUtf16(bytes); }

std::u16string Unescaped(std::u16string text) {
  // The search goes on behind the inserted text, so a replacement is not scanned again. `$QA$NB$Q`
  // becomes `"A B"`.
  const auto replace = [&text](std::u16string_view from, std::u16string_view to) {
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  };
  replace(u"$N", u" ");
  replace(u"$Q", u"\"");
  return text;
}

// The symbols and aliases of the controller or of one TAG section of a program. A program with two
// TAG sections has two scopes, and an alias in one does not see the symbols of the other. The type
// pointers are borrowed and must outlive the scope.
struct Scope {
  std::string program;                                     // empty: the controller
  std::map<std::u16string, const LogixDataType*> symbols;  // upper-case name
  struct Alias {
    std::string name;
    std::string target;
    std::u16string description;
    bool processed = false;
  };
  std::vector<Alias> aliases;
  std::set<std::string> aliasNames;
  bool retry = false;

  // Both the key and the name asked for are in upper case, so `motor` finds `Motor`.
  const LogixDataType* Find(std::string_view name) const {
    const auto found = symbols.find(kit::UpperAscii(Wide(name)));
    return found == symbols.end() ? nullptr : found->second;
  }
};

// A target whose last "." is followed by a digit names a bit.
bool IsBitTarget(std::string_view target) {
  // `Status.3` is a bit; `Motor.Speed` and a target ending in "." are not.
  const std::size_t dot = target.rfind('.');
  return dot != std::string_view::npos && dot + 1 < target.size() &&
         std::isdigit(static_cast<unsigned char>(target[dot + 1])) != 0;
}

// Reads one file once. It keeps references to the caller's contents, settings, builder and
// sequence, which must outlive it, and its generator holds a callback on `this`, so an instance
// must not be copied or moved.
class L5kReader {
 public:
  L5kReader(std::string_view contents, const L5kImportSettings& settings, kit::TagBuilder& builder,
            std::uint32_t& renameSequence, const DriverServices& services)
      : m_contents(contents),
        m_lines(contents, kLineLimit),
        m_settings(settings),
        m_builder(builder),
        m_sequence(renameSequence),
        m_services(services),
        m_default(DefaultAtomicType(settings.defaultDataType)),
        m_generator(Generation(settings), builder, renameSequence, services,
                    [this](std::u16string_view address, const LogixDataType& type) { Register(address, type); }) {
    ImportCatalogue();
  }

  // The order matters: ReadToController sets the position that type searches go back to, and
  // aliases need the symbols that ParseController's tags registered.
  void Import() {
    Log(strings::kImportingNonAliasTags, kInformation);
    ReadToController();
    ParseController();
    Log(strings::kImportingAliasTags, kInformation);
    GenerateAliasTags();
    CString text;
    text.Format(strings::Loaded(strings::kBuildingProject), m_builder.Container().GetCount());
    m_services.Log(text);
  }

 private:
  static TagGenerationSettings Generation(const L5kImportSettings& settings) {
    TagGenerationSettings generation = settings.generation;
    generation.fromFile = true;
    return generation;
  }

  void Log(UINT id, int eventType) { m_services.Log(strings::Loaded(id), eventType); }
  template <typename... Args>
  void LogFormatted(UINT id, int eventType, const Args&... args) {
    // The arguments go to a printf-style Format, so strings are passed as c_str() and must match
    // the loaded text's placeholders in number and type.
    CString text;
    text.Format(strings::Loaded(id), args...);
    m_services.Log(text, eventType);
  }

  // ---- Lines ----

  // The next line without its leading white space. The end of the file, also while the rest
  // of an over-long last line would be thrown away, makes the file invalid.
  std::string_view NextLine() {
    const std::optional<kit::ImportLine> line = m_lines.Next();
    if (!line) throw InvalidFile{};
    if (line->cut && m_lines.AtEnd() && m_contents.back() != '\n') throw InvalidFile{};
    return TrimLeft(line->bytes);
  }

  // Returns the END line itself, so the caller goes on behind the section. A section that is never
  // closed runs into the end of the file and throws InvalidFile.
  std::string_view SkipTo(std::string_view end) {
    for (;;) {
      const std::string_view line = NextLine();
      if (AtStart(line, end)) return line;
    }
  }

  // A statement's lines after its first while its ";" has not come.
  static bool StillPending(bool& pending, std::string_view line) {
    if (!pending) return false;
    // The line that brings the ";" still belongs to the statement, so it too is reported as
    // pending and skipped.
    if (Anywhere(line, ";")) pending = false;
    return true;
  }

  // The description of a statement or header into `out` (65 characters, unescaped), reading on
  // while its closing quote has not come; where that quote is in `line` (then the line holding
  // it), or nothing.
  std::optional<std::size_t> ReadDescription(std::string_view& line, std::size_t from, std::u16string& out) {
    out.clear();
    if (!m_settings.descriptions) return std::nullopt;
    const std::size_t open = line.find('(', from);
    if (open == std::string_view::npos) return std::nullopt;
    std::size_t attribute = line.find("Description :=", open);
    if (attribute == std::string_view::npos) {
      attribute = line.find("Description:", open);
      // "Description:" is 12 characters long, so the 5 after it must be exactly ` := "`.
      if (attribute == std::string_view::npos || line.substr(attribute + 12, 5) != " := \"") return std::nullopt;
    }
    const std::size_t quote = line.find('"', attribute);
    if (quote == std::string_view::npos) return std::nullopt;
    std::string text;
    std::size_t at = quote + 1;
    std::size_t close = line.find('"', at);
    while (close == std::string_view::npos) {
      // After 65 characters the text is no longer collected, but lines are still read until the
      // closing quote, so that the caller goes on from the right place.
      if (text.size() < kDescriptionLimit) text.append(line.substr(at)).push_back('\n');
      line = NextLine();
      at = 0;
      close = line.find('"');
    }
    text.append(line.substr(at, close - at));
    // Cut first and unescaped after, so an escape such as `$N` counts as two characters and the
    // result can be shorter than the limit.
    out = Unescaped(Wide(std::string_view(text).substr(0, kDescriptionLimit)));
    return close;
  }

  // The ";" of a statement from `from` on: the line is cut there; none: the statement goes on.
  static void EndStatement(std::string_view& line, std::size_t from, bool& pending) {
    // Callers pass the closing quote of the description as `from`, so a ";" inside the description
    // does not end the statement.
    const std::size_t end = line.find(';', std::min(from, line.size()));
    if (end == std::string_view::npos) {
      pending = true;
    } else {
      line = line.substr(0, end);
    }
  }

  // ---- The controller ----

  void ReadToController() {
    for (;;) {
      if (AtStart(NextLine(), "CONTROLLER")) break;
    }
    // The line after the CONTROLLER line. Type searches and restarts seek here, so it must be set
    // before a type is looked up.
    m_restart = m_lines.Position();
  }

  // Routines, modules, tasks and encoded data are skipped whole, so that words in them are not
  // taken for section keywords. After a restart the position is back at the controller's start,
  // and this loop simply reads the sections again.
  void ParseController() {
    for (;;) {
      std::string_view line = NextLine();
      if (AtStart(line, "MODULE")) line = SkipTo("END_MODULE");
      if (AtStart(line, "FBD_ROUTINE")) line = SkipTo("END_FBD_ROUTINE");
      if (AtStart(line, "ROUTINE")) line = SkipTo("END_ROUTINE");
      if (AtStart(line, "TASK")) line = SkipTo("END_TASK");
      if (AtStart(line, "ENCODED_DATA")) line = SkipTo("END_ENCODED_DATA");
      if (Anywhere(line, "DATATYPE")) {
        ParseDataType(line);
        continue;
      }
      if (Anywhere(line, "ADD_ON_INSTRUCTION_DEFINITION")) {
        ParseAddOnInstruction(line);
        continue;
      }
      if (Alone(line, "TAG")) {
        if (!m_controller) m_controller = std::make_unique<Scope>();
        ParseTags(m_controller.get());
        continue;
      }
      if (Anywhere(line, "PROGRAM") && ParseProgram(line)) continue;
      if (Alone(line, "END_CONTROLLER")) return;
    }
  }

  // ---- Types ----

  // The header's name and, after a "(", its description and attributes up to the ")".
  std::string_view ReadHeader(std::string_view& line, std::size_t at, std::string_view keyword) {
    const std::string_view rest = AfterKeyword(line, at, keyword);
    const std::string_view name = Word(rest, kNameWord);
    // `rest` is a view into `line`, so the difference of the pointers is the name's place in the
    // line.
    const std::size_t nameEnd = static_cast<std::size_t>(rest.data() - line.data()) + name.size();
    if (line.find('(', nameEnd) == std::string_view::npos) return name;
    std::u16string unused;
    const std::string_view header = line;
    const std::optional<std::size_t> close = ReadDescription(line, 0, unused);
    // Searched from the description's closing quote, so a ")" inside the text does not close the
    // header. The header's further lines are passed over here, or they would be read as members.
    if (line.find(')', close.value_or(nameEnd)) == std::string_view::npos) {
      while (!Anywhere(NextLine(), ")")) {
      }
    }
    // The caller gets the header line back, and `name` points into it, so a line's bytes must stay
    // readable after NextLine has moved on.
    line = header;
    return name;
  }

  // The type of a member; an unknown one is searched for further down (when the search finds
  // it, `restart` is set: the section is read again from the controller's start) or becomes
  // the default type.
  const LogixDataType* MemberType(std::string_view name, LogixDataType* reading, bool addOnFirst, bool& restart) {
    if (const LogixDataType* known = m_dictionary.FindType(Wide(name))) return known;
    const std::size_t remembered = m_lines.Position();
    // Each name is searched for once, which keeps a type that is nowhere in the file from causing
    // restarts without end. The nesting test comes first, so a name turned down for depth is not
    // marked and can be searched for later.
    if (m_searchNesting < kMaxSearchNesting && m_searched.insert(std::string(name)).second) {
      for (const bool addOn : {addOnFirst, !addOnFirst}) {
        m_lines.Seek(m_restart);
        if (addOn ? Find(name, "ADD_ON_INSTRUCTION_DEFINITION") : Find(name, "DATATYPE")) {
          // Read anew after the restart; its members go, the type stays for those that hold it.
          if (reading != nullptr) reading->ClearMembers();
          m_lines.Seek(m_restart);
          restart = true;
          return nullptr;
        }
      }
    }
    // A failed search leaves the position at the controller's end; this goes back to the line
    // after the member.
    m_lines.Seek(remembered);
    LogFormatted(strings::kMemberTypeNotFound, kError, Wide(name).c_str(),
                 reading != nullptr ? reading->Name().c_str() : u"", m_default.Name().c_str());
    return &m_default;
  }

  // Every section of the keyword whose line names the type, read from here to the
  // controller's end.
  bool Find(std::string_view name, std::string_view keyword) {
    ++m_searchNesting;
    bool found = false;
    for (;;) {
      std::string_view line = NextLine();
      if (Alone(line, "END_CONTROLLER")) break;
      // The name may be any part of the line: a search for `Pump` also reads `DATATYPE PumpGroup`.
      // If `Pump` itself is then still unknown after the restart, it is already in `m_searched`
      // and gets the default type.
      if (!Anywhere(line, keyword) || !Anywhere(line, name)) continue;
      // Reading a section can itself search and restart; the loop then goes on from the
      // controller's start until END_CONTROLLER.
      keyword == "DATATYPE" ? ParseDataType(line) : ParseAddOnInstruction(line);
      found = true;
    }
    --m_searchNesting;
    return found;
  }

  LogixDataType* TypeToRead(std::string_view name) {
    return m_dictionary.OwnType(m_dictionary.FindOrAddType(Wide(name)));  // null: a predefined type
  }

  void ParseDataType(std::string_view line) {
    const std::size_t at = line.find("DATATYPE");
    if (at == std::string_view::npos) return;
    const bool stringFamily = Anywhere(line.substr(at), "FamilyType := StringFamily");
    LogixDataType* type = TypeToRead(ReadHeader(line, at, "DATATYPE"));
    bool pending = false;
    for (;;) {
      line = NextLine();
      if (StillPending(pending, line)) continue;
      if (Alone(line, "END_DATATYPE")) return;
      EndStatement(line, 0, pending);
      const std::size_t hidden = line.find("Hidden := 1");
      // A hidden member is left out, except where "Hidden := 1" stands behind a description on the
      // line; that member is read like the others.
      if (hidden != std::string_view::npos) {
        std::size_t described = line.find("Description :=");
        if (described == std::string_view::npos) described = line.find("Description:");
        if (described == std::string_view::npos || described > hidden) continue;
      }
      std::string_view typeName = Word(line, kNameWord);
      std::size_t gap = line.find(' ');
      if (gap == std::string_view::npos) gap = line.find('\t');
      if (gap == std::string_view::npos) continue;
      std::string_view memberName = Word(SkipSpaces(line.substr(gap)), kNameWord);
      if (typeName == "BIT") typeName = "BOOL";
      // In a DATATYPE the subscripts follow the member's name, as in `DINT Data[10]`; in
      // parameters and tags they follow the type, as in `Data : DINT[10]`. TakeSubscripts shortens
      // the name it is given.
      const Dimensions dimensions = TakeSubscripts(memberName);
      bool restart = false;
      const LogixDataType* memberType = MemberType(typeName, type, false, restart);
      if (restart) return;
      // The members of a predefined type are read past, not stored, though their types have been
      // looked up.
      if (type == nullptr) continue;
      type->SetStringFamily(stringFamily);
      type->AddMember(*memberType, Wide(memberName), dimensions[0], dimensions[1], dimensions[2]);
    }
  }

  void ParseAddOnInstruction(std::string_view line) {
    constexpr std::string_view kKeyword = "ADD_ON_INSTRUCTION_DEFINITION";
    const std::size_t at = line.find(kKeyword);
    if (at == std::string_view::npos) return;
    LogixDataType* type = TypeToRead(ReadHeader(line, at, kKeyword));
    if (type != nullptr) {
      type->SetStringFamily(false);
      // These two members come before the ones read from the parameter and local tag sections.
      const LogixDataType& boolean = *FindAtomicType(u"BOOL");
      type->AddMember(boolean, u"EnableIn");
      type->AddMember(boolean, u"EnableOut");
    }
    for (;;) {
      line = NextLine();
      if (AtStart(line, "END_ADD_ON_INSTRUCTION_DEFINITION")) return;
      for (const auto& [keyword, end, parameters] :
           {std::tuple{std::string_view("PARAMETERS"), "END_PARAMETERS", true},
            std::tuple{std::string_view("LOCAL_TAGS"), "END_LOCAL_TAGS", false}}) {
        if (AtStart(line, keyword)) {
          // False means the position is already back at the controller's start, so reading on here
          // would mix in other sections.
          if (!ReadParameters(type, end, parameters)) return;
        } else if (Anywhere(line, keyword)) {
          return;
        }
      }
    }
  }

  // False after a restart.
  bool ReadParameters(LogixDataType* type, std::string_view end, bool inOutRule) {
    bool pending = false;
    for (;;) {
      std::string_view line = NextLine();
      if (StillPending(pending, line)) continue;
      if (Alone(line, end)) return true;
      const std::string_view name = Word(line, kNameWord);
      const std::size_t colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      std::string_view typeName = StatementWord(SkipSpaces(line.substr(colon + 1)), kNameWord);
      const std::size_t usage = line.find("Usage :=");
      // Taken before ReadDescription, which may move `line` on to the line with the closing quote.
      const bool inOut = inOutRule && usage != std::string_view::npos && Anywhere(line.substr(usage + 8), "InOut");
      std::u16string unused;
      const std::optional<std::size_t> close = ReadDescription(line, 0, unused);
      EndStatement(line, close.value_or(0), pending);
      const Dimensions dimensions = TakeSubscripts(typeName);
      bool restart = false;
      const LogixDataType* memberType = MemberType(typeName, type, true, restart);
      if (restart) return false;
      // An InOut parameter is a reference without data in the instance, so it does not become a
      // member.
      if (type != nullptr && !inOut) {
        type->AddMember(*memberType, Wide(name), dimensions[0], dimensions[1], dimensions[2]);
      }
    }
  }

  // ---- Tags ----

  bool ParseProgram(std::string_view line) {
    // The caller only looks for the word anywhere in the line, which `END_PROGRAM` also has; false
    // lets it go on with its other checks.
    if (!AtStart(line, "PROGRAM")) return false;
    const std::string program(Word(AfterKeyword(line, 0, "PROGRAM"), kNameWord));
    for (;;) {
      line = NextLine();
      if (AtStart(line, "FBD_ROUTINE")) line = SkipTo("END_FBD_ROUTINE");
      if (AtStart(line, "ROUTINE")) line = SkipTo("END_ROUTINE");
      if (Alone(line, "TAG")) {
        ParseTags(ProgramScope(program));
        continue;
      }
      if (Alone(line, "END_PROGRAM")) return true;
    }
  }

  // The tables of a program's next TAG section; null past the last slot (said once).
  Scope* ProgramScope(const std::string& program) {
    // The slots count TAG sections, not programs: a program with two sections takes two.
    if (m_programs.size() == kProgramSlots) {
      if (!m_toldProgramsSkipped) LogFormatted(strings::kTooManyPrograms, kError, static_cast<int>(kProgramSlots));
      m_toldProgramsSkipped = true;
      return nullptr;
    }
    // Held by unique_ptr, so the pointer returned stays valid when the vector grows.
    m_programs.push_back(std::make_unique<Scope>());
    m_programs.back()->program = program;
    return m_programs.back().get();
  }

  // One TAG section; without a scope its statements are read past.
  void ParseTags(Scope* scope) {
    // Taken once, so that all tags of the section get their scope group from the same number even
    // if generating them moves `m_sequence`.
    const std::uint32_t sectionSequence = m_sequence;
    bool pending = false;
    for (;;) {
      std::string_view line = NextLine();
      if (StillPending(pending, line)) continue;
      if (line.empty() || (std::isalpha(static_cast<unsigned char>(line.front())) == 0 && line.front() != '_'))
        continue;
      if (Alone(line, "END_TAG")) return;
      const std::string_view rest = TrimLeft(line.substr(Word(line, kNameWord).size()));
      // `Start OF Panel.0;` is an alias, `Speed : DINT;` an ordinary tag; a line of neither form
      // is passed over.
      const bool alias = rest.starts_with("OF");
      if (!alias && !rest.starts_with(":")) continue;
      const std::string_view name = Word(line, kLongWord);
      std::string_view typeText;
      if (alias) {
        typeText = StatementWord(SkipSpaces(rest.substr(2)), kLongWord);
      } else {
        typeText = StatementWord(SkipSpaces(line.substr(line.find(':', name.size()) + 1)), kNameWord);
      }
      const std::string nameText(name);
      std::string typeName(typeText);
      std::u16string description;
      const std::optional<std::size_t> close = ReadDescription(line, 0, description);
      EndStatement(line, close.value_or(0), pending);
      // Only after EndStatement, so that a statement over several lines is followed to its end in
      // a skipped section too.
      if (scope == nullptr) continue;
      if (alias) {
        // The first alias of a name wins; a repeated one is dropped.
        if (scope->aliasNames.insert(nameText).second) scope->aliases.push_back({nameText, typeName, description});
        continue;
      }
      std::string_view cut = typeName;
      const Dimensions dimensions = TakeSubscripts(cut);
      GenerateTag(*scope, nameText, std::string(cut), description, dimensions, sectionSequence);
    }
  }

  std::u16string ScopeGroupOf(const Scope& scope, std::uint32_t sequence) {
    return m_generator.ScopeGroup(Wide(scope.program), sequence);
  }

  // Generates one ordinary tag. A type not yet known is searched for once, among the DATATYPE
  // sections only, and if it stays unknown the tag is logged and left out, whereas a member of
  // unknown type gets the default type.
  void GenerateTag(Scope& scope, const std::string& name, const std::string& typeName,
                   const std::u16string& description, const Dimensions& dimensions, std::uint32_t sectionSequence) {
    const LogixDataType* type = m_dictionary.FindType(Wide(typeName));
    if (type == nullptr && m_searched.insert(typeName).second) {
      const std::size_t remembered = m_lines.Position();
      // The search reads to END_CONTROLLER, so the place in the TAG section is put back
      // afterwards.
      m_lines.Seek(m_restart);
      Find(typeName, "DATATYPE");
      m_lines.Seek(remembered);
      type = m_dictionary.FindType(Wide(typeName));
    }
    if (type == nullptr) {
      LogFormatted(strings::kTagTypeNotFound, kError, Wide(typeName).c_str(), Wide(name).c_str());
      return;
    }
    Generate(scope, name, *type, description, dimensions, sectionSequence);
  }

  void Generate(Scope& scope, const std::string& name, const LogixDataType& type, const std::u16string& description,
                const Dimensions& dimensions, std::uint32_t sequence) {
    // Set only while the generator runs, so that its calls to Register file the symbols under this
    // scope.
    m_scope = &scope;
    m_generator.GenerateTag(ScopeGroupOf(scope, sequence), Wide(name), type, description, dimensions,
                            Wide(scope.program));
    m_scope = nullptr;
  }

  void Register(std::u16string_view address, const LogixDataType& type) {
    // emplace keeps the first type registered for an address.
    if (m_scope != nullptr) m_scope->symbols.emplace(kit::UpperAscii(address), &type);
  }

  // ---- Aliases ----

  void GenerateAliasTags() {
    // The controller goes first, because aliases in programs fall back on its symbols, including
    // those its own aliases add.
    if (m_controller) {
      m_controller->retry = false;
      AliasPass(*m_controller);
      if (m_controller->retry) AliasPass(*m_controller);
    }
    for (const auto& program : m_programs) {
      if (program->aliases.empty()) continue;
      program->retry = false;
      AliasPass(*program);
      // The second pass lets an alias find a symbol that a later alias of the first pass
      // registered; aliases already processed are skipped, so none is generated twice.
      AliasPass(*program);
    }
  }

  void AliasPass(Scope& scope) {
    const std::uint32_t passSequence = m_sequence;
    for (Scope::Alias& alias : scope.aliases) {
      if (alias.processed) continue;
      const LogixDataType* type = nullptr;
      // A bit is BOOL whatever holds it, so the target need not be a known symbol.
      if (IsBitTarget(alias.target)) {
        type = FindAtomicType(u"BOOL");
      } else {
        // The scope's own symbols hide the controller's symbols of the same name.
        type = scope.Find(alias.target);
        if (type == nullptr && &scope != m_controller.get() && m_controller) type = m_controller->Find(alias.target);
      }
      if (type == nullptr) {
        if (!scope.retry) {
          scope.retry = true;
          continue;
        }
        type = &m_default;
        LogFormatted(strings::kAliasTypeUnknown, kError, Wide(alias.target).c_str(), Wide(alias.name).c_str(),
                     m_default.Name().c_str());
      }
      Generate(scope, alias.name, *type, alias.description, {}, passSequence);
      alias.processed = true;
    }
  }

  std::string_view m_contents;
  kit::ImportLineReader m_lines;
  const L5kImportSettings& m_settings;
  kit::TagBuilder& m_builder;
  std::uint32_t& m_sequence;
  const DriverServices& m_services;
  const LogixDataType& m_default;
  // Serves as the holder of the types read from the file. Scopes and members point to types in it,
  // so it must live as long as they are used.
  LogixDataType m_dictionary;
  // Declared after the members its constructor is given. `m_scope` comes later still, so the
  // callback must not run while the generator is being constructed.
  TagGenerator m_generator;
  std::size_t m_restart = 0;
  // Shared by members and tags, with the names as written in the file, so the same name in another
  // case is searched for again.
  std::set<std::string> m_searched;
  int m_searchNesting = 0;
  std::unique_ptr<Scope> m_controller;
  std::vector<std::unique_ptr<Scope>> m_programs;
  bool m_toldProgramsSkipped = false;
  Scope* m_scope = nullptr;  // whose tag is being generated
};

}  // namespace

UINT L5kResultMessage(L5kResult result) {
  switch (result) {
    case L5kResult::Done:
      // 0 stands for no message.
      return 0;
    case L5kResult::NotOpened:
      return strings::kImportFileNotFound;
    case L5kResult::Invalid:
      return strings::kImportFileInvalid;
    case L5kResult::LowResources:
      return strings::kLowMemoryResources;
    case L5kResult::Unexpected:
      break;
  }
  return strings::kUnknownError;
}

// Signed, unsigned and BCD types of one size share an atomic type, so DATATYPE_DWORD and
// DATATYPE_LONG both give DINT. A type not listed gives BOOL. The result is dereferenced
// unchecked, so each name used here must be in the atomic table.
const LogixDataType& DefaultAtomicType(int dataType) {
  const char16_t* name = u"BOOL";
  switch (dataType) {
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      name = u"SINT";
      break;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      name = u"INT";
      break;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      name = u"DINT";
      break;
    case DATATYPE_FLOAT:
      name = u"REAL";
      break;
    case DATATYPE_DOUBLE:
      name = u"DREAL";
      break;
    default:
      break;
  }
  return *FindAtomicType(name);
}

// Turns the exceptions of the import into results, so none leaves this function. Tags already
// handed to the builder are not taken back on failure, and Done can also mean that single tags
// were logged and left out.
L5kResult ImportL5k(std::string_view contents, const L5kImportSettings& settings, kit::TagBuilder& builder,
                    std::uint32_t& renameSequence, const DriverServices& services) {
  try {
    L5kReader(contents, settings, builder, renameSequence, services).Import();
    return L5kResult::Done;
  } catch (const InvalidFile&) {
    return L5kResult::Invalid;
  } catch (const std::bad_alloc&) {
    return L5kResult::LowResources;
  } catch (...) {
    return L5kResult::Unexpected;
  }
}

L5kResult ImportL5kFile(const std::u16string& path, const L5kImportSettings& settings, kit::TagBuilder& builder,
                        std::uint32_t& renameSequence, const DriverServices& services) {
  std::string contents;
  {
    std::ifstream file(paths::ToOs(path), std::ios::binary);
    if (!file) return L5kResult::NotOpened;
    // Needs its own handler, because this allocation happens outside ImportL5k's.
    try {
      contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::bad_alloc&) {
      return L5kResult::LowResources;
    }
    // A read error after a successful opening is reported as NotOpened too, so that a partly read
    // file is not imported.
    if (file.bad()) return L5kResult::NotOpened;
  }
  return ImportL5k(contents, settings, builder, renameSequence, services);
}

}  // namespace nx::cipnet

/*
 * Parses SNMP MIB module files into one tree of OID nodes shared by the modules read. Folders are
 * indexed first and their modules listed; ReadModule then finds a listed name, or a newer module
 * that replaced it, and runs a Reader over the file's text. IMPORTS makes the Reader read other
 * modules on the spot, nested, while definitions are kept as pending nodes that LinkPending joins
 * to the tree at the module's END. The file, line and current module are parser state that
 * ReadListed saves and restores around each nested read, and messages gather in one error text.
 */
#include "drivers/snmp/drv_snmp/mib_parser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/paths/paths.h"

namespace nx::snmp {
namespace {

// Longest token kept: a quoted text, and everything else.
constexpr std::size_t kQuoteLimit = 4096;
// A word keeps at most limit - 1 characters, so 127 here, and a cut is reported. A quoted text may
// fill its whole limit and loses the rest without a message.
constexpr std::size_t kTokenLimit = 128;
// Most sub-identifiers in one OID value.
constexpr int kOidLimit = 32;
// Deepest chain of modules read for each other's imports.
constexpr int kImportDepthLimit = 64;

// The order matters between kObjId and kNull: IsSyntaxType tests that range. A new syntax type
// must be added inside it, and other tokens must stay outside.
enum class Tok : std::uint8_t {
  kEof,
  kLabel,
  kNumber,
  kQuote,
  kEquals,
  kLeftBracket,
  kRightBracket,
  kLeftParen,
  kRightParen,
  kLeftSquare,
  kRightSquare,
  kComma,
  kSemi,
  kBar,
  kRange,
  kOther,  // a character of no meaning here
  // Syntax types (the ones a textual convention may stand for).
  kObjId,
  kOctetString,
  kInteger,
  kInteger32,
  kUInteger32,
  kUnsigned32,
  kCounter,
  kCounter64,
  kGauge,
  kTimeTicks,
  kIpAddress,
  kNetworkAddress,
  kNsapAddress,
  kOpaque,
  kBits,
  kNull,
  // Keywords.
  kDefinitions,
  kBegin,
  kEnd,
  kImports,
  kExports,
  kFrom,
  kObject,
  kIdentifier,
  kObjectType,
  kObjectGroup,
  kNotificationGroup,
  kObjectIdentity,
  kModuleIdentity,
  kModuleCompliance,
  kAgentCapabilities,
  kTrapType,
  kNotificationType,
  kConvention,
  kMacro,
  kSequence,
  kChoice,
  kOf,
  kSyntax,
  kAccess,
  kMinAccess,
  kStatus,
  kDescription,
  kReference,
  kIndex,
  kAugments,
  kDefval,
  kUnits,
  kImplied,
  kSize,
  kNumEntries,
  kDisplayHint,
  kEnterprise,
  kVariables,
  kObjects,
  kNotifications,
  kLastUpdated,
  kOrganization,
  kContactInfo,
  kRevision,
  kImplicit,
  kReadOnly,
  kReadWrite,
  kWriteOnly,
  kNoAccess,
  kReadCreate,
  kAccNotify,
  kMandatory,
  kCurrent,
  kOptional,
  kObsolete,
  kDeprecated,
  kObjSyntax,
  kAppSyntax,
  kSimpleSyntax,
  kObjName,
  kNotifName,
  kKeywordOther,  // a reserved word the grammar here gives no role
};

// kSequence and kChoice lie outside the range, so ParseTypeAssignment deals with them before it
// asks this.
bool IsSyntaxType(Tok type) { return type >= Tok::kObjId && type <= Tok::kNull; }

// The table is built on the first call, and its views point at string literals, so they stay
// valid. The lookup is case-sensitive: Counter is a keyword, counter a label. Spellings with one
// meaning share a token (Counter and Counter32, ACCESS and MAX-ACCESS), so the old and new forms
// of a clause take the same path through the grammar.
const std::unordered_map<std::string_view, Tok>& Keywords() {
  static const std::unordered_map<std::string_view, Tok> keywords = {
      {"OBJECT", Tok::kObject},
      {"IDENTIFIER", Tok::kIdentifier},
      {"OCTETSTRING", Tok::kOctetString},
      {"INTEGER", Tok::kInteger},
      {"Integer32", Tok::kInteger32},
      {"UInteger32", Tok::kUInteger32},
      {"Unsigned32", Tok::kUnsigned32},
      {"Counter", Tok::kCounter},
      {"Counter32", Tok::kCounter},
      {"Counter64", Tok::kCounter64},
      {"Gauge", Tok::kGauge},
      {"Gauge32", Tok::kGauge},
      {"TimeTicks", Tok::kTimeTicks},
      {"IpAddress", Tok::kIpAddress},
      {"NetworkAddress", Tok::kNetworkAddress},
      {"NsapAddress", Tok::kNsapAddress},
      {"Opaque", Tok::kOpaque},
      {"BITS", Tok::kBits},
      {"NULL", Tok::kNull},
      {"DEFINITIONS", Tok::kDefinitions},
      {"BEGIN", Tok::kBegin},
      {"END", Tok::kEnd},
      {"IMPORTS", Tok::kImports},
      {"EXPORTS", Tok::kExports},
      {"FROM", Tok::kFrom},
      {"OBJECT-TYPE", Tok::kObjectType},
      {"OBJECT-GROUP", Tok::kObjectGroup},
      {"NOTIFICATION-GROUP", Tok::kNotificationGroup},
      {"OBJECT-IDENTITY", Tok::kObjectIdentity},
      {"MODULE-IDENTITY", Tok::kModuleIdentity},
      {"MODULE-COMPLIANCE", Tok::kModuleCompliance},
      {"AGENT-CAPABILITIES", Tok::kAgentCapabilities},
      {"TRAP-TYPE", Tok::kTrapType},
      {"NOTIFICATION-TYPE", Tok::kNotificationType},
      {"TEXTUAL-CONVENTION", Tok::kConvention},
      {"MACRO", Tok::kMacro},
      {"SEQUENCE", Tok::kSequence},
      {"CHOICE", Tok::kChoice},
      {"OF", Tok::kOf},
      {"SYNTAX", Tok::kSyntax},
      {"ACCESS", Tok::kAccess},
      {"MAX-ACCESS", Tok::kAccess},
      {"MIN-ACCESS", Tok::kMinAccess},
      {"STATUS", Tok::kStatus},
      {"DESCRIPTION", Tok::kDescription},
      {"REFERENCE", Tok::kReference},
      {"INDEX", Tok::kIndex},
      {"AUGMENTS", Tok::kAugments},
      {"DEFVAL", Tok::kDefval},
      {"UNITS", Tok::kUnits},
      {"IMPLIED", Tok::kImplied},
      {"SIZE", Tok::kSize},
      {"NUM-ENTRIES", Tok::kNumEntries},
      {"DISPLAY-HINT", Tok::kDisplayHint},
      {"ENTERPRISE", Tok::kEnterprise},
      {"VARIABLES", Tok::kVariables},
      {"OBJECTS", Tok::kObjects},
      {"NOTIFICATIONS", Tok::kNotifications},
      {"LAST-UPDATED", Tok::kLastUpdated},
      {"ORGANIZATION", Tok::kOrganization},
      {"CONTACT-INFO", Tok::kContactInfo},
      {"REVISION", Tok::kRevision},
      {"IMPLICIT", Tok::kImplicit},
      {"read-only", Tok::kReadOnly},
      {"read-write", Tok::kReadWrite},
      {"write-only", Tok::kWriteOnly},
      {"not-accessible", Tok::kNoAccess},
      {"read-create", Tok::kReadCreate},
      {"accessible-for-notify", Tok::kAccNotify},
      {"mandatory", Tok::kMandatory},
      {"current", Tok::kCurrent},
      {"optional", Tok::kOptional},
      {"obsolete", Tok::kObsolete},
      {"deprecated", Tok::kDeprecated},
      {"ObjectSyntax", Tok::kObjSyntax},
      {"ApplicationSyntax", Tok::kAppSyntax},
      {"SimpleSyntax", Tok::kSimpleSyntax},
      {"ObjectName", Tok::kObjName},
      {"NotificationName", Tok::kNotifName},
      {"-", Tok::kKeywordOther},
      {"MODULE", Tok::kKeywordOther},
      {"GROUP", Tok::kKeywordOther},
      {"WRITE-SYNTAX", Tok::kKeywordOther},
      {"PRODUCT-RELEASE", Tok::kKeywordOther},
      {"SUPPORTS", Tok::kKeywordOther},
      {"INCLUDES", Tok::kKeywordOther},
      {"VARIATION", Tok::kKeywordOther},
      {"CREATION-REQUIRES", Tok::kKeywordOther},
      {"MANDATORY-GROUPS", Tok::kKeywordOther},
  };
  return keywords;
}

// The hyphen makes read-only or OBJECT-TYPE a single word. The cast is needed because isalnum is
// undefined for negative values, which bytes above 127 give where char is signed.
bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_'; }

// One leading minus is allowed but needs a digit after it: "-5" is a number, while "-" and "1a"
// are not.
bool IsNumber(std::string_view text) {
  std::size_t at = text.starts_with('-') ? 1 : 0;
  if (at >= text.size()) return false;
  for (; at < text.size(); ++at) {
    if (std::isdigit(static_cast<unsigned char>(text[at])) == 0) return false;
  }
  return true;
}

// kSequence stands for SEQUENCE OF here; ParseObjectType puts kOther in its place when no OF
// follows. Types without a case of their own, such as BITS and Opaque, and names that could not be
// resolved also end as kOther.
MibSyntax SyntaxOf(Tok type) {
  switch (type) {
    case Tok::kObjId:
      return MibSyntax::kObjectIdentifier;
    case Tok::kOctetString:
      return MibSyntax::kOctetString;
    case Tok::kNetworkAddress:
      return MibSyntax::kNetworkAddress;
    case Tok::kIpAddress:
      return MibSyntax::kIpAddress;
    case Tok::kNsapAddress:
      return MibSyntax::kNsapAddress;
    case Tok::kInteger:
      return MibSyntax::kInteger;
    case Tok::kInteger32:
      return MibSyntax::kInteger32;
    case Tok::kCounter:
      return MibSyntax::kCounter;
    case Tok::kGauge:
      return MibSyntax::kGauge;
    case Tok::kTimeTicks:
      return MibSyntax::kTimeTicks;
    case Tok::kUInteger32:
      return MibSyntax::kUInteger32;
    case Tok::kUnsigned32:
      return MibSyntax::kUnsigned32;
    case Tok::kCounter64:
      return MibSyntax::kCounter64;
    case Tok::kSequence:
      return MibSyntax::kSequenceOf;
    default:
      return MibSyntax::kOther;
  }
}

// ParseObjectType rejects tokens other than the six access words before it calls this, so the
// default is not reached from there.
MibAccess AccessOf(Tok type) {
  switch (type) {
    case Tok::kReadOnly:
      return MibAccess::kReadOnly;
    case Tok::kReadWrite:
      return MibAccess::kReadWrite;
    case Tok::kWriteOnly:
      return MibAccess::kWriteOnly;
    case Tok::kReadCreate:
      return MibAccess::kReadCreate;
    case Tok::kNoAccess:
      return MibAccess::kNotAccessible;
    case Tok::kAccNotify:
      return MibAccess::kNotify;
    default:
      return MibAccess::kNone;
  }
}

// The sizes are compared first because this form of std::equal trusts b to be as long as a.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Modules that newer ones replaced: a module read for a name that has no file, for all its
// labels (no tag) or for the labels that begin with the tag (its whole length when tagLength
// is 0).
struct Replacement {
  // Compared exactly, case included, unlike the names FindListed looks up.
  const char* oldModule;
  const char* newModule;
  // Null means the row holds for each label of the module.
  const char* tag;
  // With "sys" and 3 the row takes sysDescr and sysUpTime; with "mib-2" and 0 it takes the label
  // mib-2 alone.
  std::size_t tagLength;
};
// The order counts, as the first matching row wins: the dot1dSr row must stand before the row that
// takes the rest of RFC1286-MIB. Rows also chain: without their files, RFC1065-SMI leads to
// RFC1155-SMI and that to SNMPv2-SMI. New rows must not lead back to an earlier name, since
// following a chain has no depth check of its own.
constexpr Replacement kReplacements[] = {
    {"RFC1065-SMI", "RFC1155-SMI", nullptr, 0},
    {"RFC1066-MIB", "RFC1156-MIB", nullptr, 0},
    {"RFC1156-MIB", "RFC1158-MIB", nullptr, 0},
    {"RFC1158-MIB", "RFC1213-MIB", nullptr, 0},
    {"RFC1155-SMI", "SNMPv2-SMI", nullptr, 0},
    {"RFC1213-MIB", "SNMPv2-SMI", "mib-2", 0},
    {"RFC1213-MIB", "SNMPv2-MIB", "sys", 3},
    {"RFC1213-MIB", "IF-MIB", "if", 2},
    {"RFC1213-MIB", "IP-MIB", "ip", 2},
    {"RFC1213-MIB", "IP-MIB", "icmp", 4},
    {"RFC1213-MIB", "TCP-MIB", "tcp", 3},
    {"RFC1213-MIB", "UDP-MIB", "udp", 3},
    {"RFC1213-MIB", "SNMPv2-SMI", "transmission", 0},
    {"RFC1213-MIB", "SNMPv2-MIB", "snmp", 4},
    {"RFC1231-MIB", "TOKENRING-MIB", nullptr, 0},
    {"RFC1271-MIB", "RMON-MIB", nullptr, 0},
    {"RFC1286-MIB", "SOURCE-ROUTING-MIB", "dot1dSr", 7},
    {"RFC1286-MIB", "BRIDGE-MIB", nullptr, 0},
    {"RFC1315-MIB", "FRAME-RELAY-DTE-MIB", nullptr, 0},
    {"RFC1316-MIB", "CHARACTER-MIB", nullptr, 0},
    {"RFC1406-MIB", "DS1-MIB", nullptr, 0},
    {"RFC-1213", "RFC1213-MIB", nullptr, 0},
};

}  // namespace

// A module known by name, whether or not its file has been read. The parser holds each entry
// through a pointer, so its address stays the same while nested imports add further modules.
struct CMibParser::ListedModule {
  std::string name;
  std::u16string path;
  // Means that reading has begun, not that it succeeded: it is set before the parse, and also for
  // a file that cannot be opened.
  bool read = false;
  // The entry's index in m_listed. Nodes and pending nodes refer to their module by it, so entries
  // must keep their place.
  int number = 0;
  std::map<std::string, std::string> imports;  // label to the module it comes from
  std::map<std::string, Tok> conventions;      // textual conventions by the type they stand for
};

// A node waiting for its parent: linked at its module's END, or once a module read later
// defines the parent.
struct CMibParser::PendingNode {
  std::string parent;  // the parent's label (an internal name for an unnamed parent)
  std::string label;   // the node's label, or an internal name when unnamed
  // False for a number without a name inside an OID value: the tree node then gets an empty label,
  // and the internal name serves just to find it as a parent.
  bool named = true;
  // -1 stands for no number given; 64 bits keep it apart from each 32-bit sub-identifier.
  std::int64_t subid = -1;
  int module = -1;
  MibNodeKind kind = MibNodeKind::kIdentifier;
  MibSyntax syntax = MibSyntax::kNone;
  MibAccess access = MibAccess::kNone;
  std::string description;
};

// One pass over a module file, with the grammar's functions.
class CMibParser::Reader {
 public:
  Reader(CMibParser& parser, std::string text) : m_parser(parser), m_text(std::move(text)) {}

  void Parse();

 private:
  struct Token {
    Tok type = Tok::kEof;
    std::string text;
  };
  // One element of an OID value: "iso" fills the label, "6" the number, and "org(3)" both.
  struct OidPart {
    std::string label;
    std::int64_t subid = -1;
  };
  // What the clauses of a definition say about its node. The defaults describe a plain OBJECT
  // IDENTIFIER, so groups, identities and compliances pass an empty one.
  struct Definition {
    MibNodeKind kind = MibNodeKind::kIdentifier;
    MibSyntax syntax = MibSyntax::kNone;
    MibAccess access = MibAccess::kNone;
    std::string description;
  };

  Tok Next(std::string& text, std::size_t limit = kTokenLimit);
  // The word at the reading position, whole ("--" inside a word is part of it).
  std::string ReadWord() {
    // No length limit applies here; Next cuts the word afterwards. The result is empty when the
    // position is not on a word character.
    const std::size_t begin = m_at;
    while (m_at < m_text.size() && IsWordCharacter(m_text[m_at])) ++m_at;
    return m_text.substr(begin, m_at - begin);
  }
  // For callers that need just the type; the text goes to a scratch string that the next such call
  // overwrites.
  Tok Next() { return Next(m_scratch); }
  // The quoted text a clause takes; false, with the error reported, for anything else.
  bool Quoted(std::string& token, const char* message) {
    // The larger limit must be passed here, since the default one would keep just 128 characters
    // of a description.
    const Tok type = Next(token, kQuoteLimit);
    if (type == Tok::kQuote) return true;
    Error(message, token, type);
    return false;
  }
  // The type decides how the token is shown: kEof prints "(EOF)" in its place, so callers whose
  // token should be seen pass another type.
  void Error(const std::string& message, const std::string& token, Tok type) {
    m_parser.AddError(message, token, type == Tok::kEof);
  }

  void ParseImports();
  bool ParseObjectType(const std::string& name);
  bool ParseObjectGroup(const std::string& name, Tok listKeyword);
  // TRAP-TYPE or NOTIFICATION-TYPE.
  bool ParseEvent(const std::string& name, MibNodeKind kind);
  bool ParseModuleIdentity(const std::string& name);
  bool ParseSkippedMacroValue(const std::string& name);
  bool ParseMacro();
  // A type assignment ("Name ::= ..."); the token after it is left in `next`.
  void ParseTypeAssignment(const std::string& name, Token& next);
  void ParseEnumerations();
  void ParseRanges();
  // A "{ ... }" list of names after the clause keyword (`token`, `type`); false, reported with
  // `message`, when it holds none.
  bool ParseList(const std::string& token, Tok type, const char* message);
  void CheckTimestamp(const std::string& text);
  // The type a textual convention stands for, as the module sees it; kLabel when unknown.
  Tok ConventionOf(const std::string& label) const;
  // The OID value after "::=" as nodes of the module; false on a bad value (reported).
  bool ParseObjectId(const std::string& name, const Definition& definition);
  int ReadOid(std::vector<OidPart>& parts);
  void Keep(PendingNode node) { m_nodes.push_back(std::move(node)); }
  std::string Anonymous() {
    // The leading byte 1 is no word character, so the name cannot equal a word of the file. The
    // node count helps tell readers apart and the counter tells names within one reader apart:
    // with the four nodes of a fresh parser, the first name is that byte followed by "4.0".
    return "\x01" + std::to_string(m_parser.m_nodes.size()) + "." + std::to_string(m_anonymous++);
  }

  CMibParser& m_parser;
  const std::string m_text;
  std::size_t m_at = 0;
  std::string m_scratch;
  std::vector<PendingNode> m_nodes;  // the current module's, linked at its END
  int m_anonymous = 0;
};

// Skips blanks and comments, reads one token and leaves the position right after it. It also moves
// the parser's line number, so text that is passed over elsewhere must have its line breaks
// counted too, or later messages name the wrong line.
Tok CMibParser::Reader::Next(std::string& text, std::size_t limit) {
  text.clear();
  int& line = m_parser.m_line;
  for (;;) {
    while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])) != 0) {
      if (m_text[m_at] == '\n') ++line;
      ++m_at;
    }
    if (m_at >= m_text.size()) {
      // The end of the file reads as the byte 0xFF, as messages show it.
      text = "\xff";
      return Tok::kEof;
    }
    // compare stops at the end of the text, so no separate check is needed when one character is
    // left.
    if (m_text.compare(m_at, 2, "--") != 0) break;
    // A comment runs to the end of its line or to the next "--".
    m_at += 2;
    while (m_at < m_text.size() && m_text[m_at] != '\n' && m_text.compare(m_at, 2, "--") != 0) ++m_at;
    // A line break is left in place for the blank loop above, which counts it; a closing "--" is
    // stepped over.
    if (m_at < m_text.size() && m_text[m_at] != '\n') m_at += 2;
  }
  const char first = m_text[m_at];
  if (first == '"' || first == '\'') {
    // A quoted text, or a binary or hexadecimal constant: 'text' and its letter.
    ++m_at;
    // There are no escapes: the first mark of the same kind closes the text, and the other kind
    // may stand inside it.
    while (m_at < m_text.size() && m_text[m_at] != first) {
      // Lines are counted in quoted texts, not in constants.
      if (m_text[m_at] == '\n' && first == '"') ++line;
      // Characters over the limit are dropped but still read, so the position ends behind the
      // closing mark. A description of 5000 characters read with kQuoteLimit keeps its first 4096.
      if (text.size() < limit) text.push_back(m_text[m_at]);
      ++m_at;
    }
    // A text that is not closed runs to the end of the file and counts as that end, with the part
    // collected left in `text`.
    if (m_at >= m_text.size()) return Tok::kEof;
    ++m_at;
    if (first == '"') return Tok::kQuote;
    while (m_at < m_text.size() && IsWordCharacter(m_text[m_at])) ++m_at;
    // For '1F'H the text is 1F and the H is read over; the token counts as a number although it
    // may hold letters.
    return Tok::kNumber;
  }
  if (IsWordCharacter(first)) {
    std::string word = ReadWord();
    // "OCTET" runs on into the word after it: "OCTET STRING" is the one token OCTETSTRING.
    if (word == "OCTET") {
      // The look ahead uses local copies: position and line move just when a word follows.
      // Otherwise OCTET remains a label by itself and the blanks are read again.
      std::size_t after = m_at;
      int lines = 0;
      while (after < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[after])) != 0) {
        if (m_text[after] == '\n') ++lines;
        ++after;
      }
      if (after < m_text.size() && IsWordCharacter(m_text[after])) {
        m_at = after;
        line += lines;
        word += ReadWord();
      }
    }
    // A word longer than the token buffer is cut, with a warning.
    if (word.size() > limit - 1) {
      word.resize(limit - 1);
      Error("Warning: token too long", word, Tok::kOther);
    }
    text = std::move(word);
    // Tested before the keywords, and on the whole word: 802 is a number, 802dot3 a label.
    if (IsNumber(text)) return Tok::kNumber;
    const auto found = Keywords().find(text);
    return found == Keywords().end() ? Tok::kLabel : found->second;
  }
  // Must come before the single characters, or "::=" would fall apart into labels.
  if (m_text.compare(m_at, 3, "::=") == 0) {
    // The token's text is its first character, as messages show it.
    m_at += 3;
    text = ":";
    return Tok::kEquals;
  }
  // Dots are not word characters, so "1..10" without blanks still gives number, range, number.
  if (m_text.compare(m_at, 2, "..") == 0) {
    m_at += 2;
    text = "..";
    return Tok::kRange;
  }
  ++m_at;
  text.assign(1, first);
  static constexpr std::pair<char, Tok> kSingles[] = {
      {'{', Tok::kLeftBracket}, {'}', Tok::kRightBracket}, {'(', Tok::kLeftParen},
      {')', Tok::kRightParen},  {'[', Tok::kLeftSquare},   {']', Tok::kRightSquare},
      {',', Tok::kComma},       {';', Tok::kSemi},         {'|', Tok::kBar},
  };
  for (const auto& [character, type] : kSingles) {
    if (character == first) return type;
  }
  // Any other character is a name of its own.
  return Tok::kLabel;
}

// Works definition by definition: the first switch judges the word that opens one, the second the
// operator after it. Nodes gather in m_nodes and reach the parser at END, so a return before it
// leaves the current module's nodes out of the tree. Modules finished earlier in the same file
// stay linked.
void CMibParser::Reader::Parse() {
  enum class State { kBetweenModules, kInModule };
  State state = State::kBetweenModules;
  Token token;
  Tok type = Tok::kLabel;
  bool carried = false;  // `token` already holds the next token
  // Each file starts afresh, so a module that an earlier file already missed is reported again
  // with this file's name and line.
  m_parser.m_lastMissing.reset();
  while (type != Tok::kEof) {
    if (carried) {
      carried = false;
      type = token.type;
    } else {
      type = token.type = Next(token.text);
    }
    // Kept because `type` is overwritten by the operator, while the old OID form and the
    // reserved-word message still depend on the first token.
    const Tok nameType = type;
    // A definition that did not parse ends the file's reading.
    const auto failed = [&](bool parsed, const char* what) {
      if (!parsed) Error(std::string("Bad parse of ") + what, "", type);
      return !parsed;
    };
    switch (type) {
      case Tok::kEnd:
        if (state != State::kInModule) {
          Error("Error, END before start of MIB", "", type);
          return;
        }
        // The nodes move to the parser because those whose parent is still unknown must outlive
        // this reader.
        for (PendingNode& node : m_nodes) m_parser.m_pending.push_back(std::move(node));
        m_nodes.clear();
        // The modules imported were read at IMPORTS, so what they could link is already in the
        // tree when this module's nodes look for parents.
        m_parser.LinkPending();
        state = State::kBetweenModules;
        continue;
      case Tok::kImports:
        ParseImports();
        continue;
      // The exported names are read over up to the semicolon; lookups do not ask whether a label
      // was exported.
      case Tok::kExports:
        while (type != Tok::kSemi && type != Tok::kEof) type = Next();
        continue;
      case Tok::kLabel:
      // Modules that define the base types use these words as names, as in "Integer32 ::=
      // INTEGER", so they may open a definition like a label.
      case Tok::kInteger:
      case Tok::kInteger32:
      case Tok::kUInteger32:
      case Tok::kUnsigned32:
      case Tok::kCounter:
      case Tok::kCounter64:
      case Tok::kGauge:
      case Tok::kIpAddress:
      case Tok::kNetworkAddress:
      case Tok::kNsapAddress:
      case Tok::kObjSyntax:
      case Tok::kAppSyntax:
      case Tok::kSimpleSyntax:
      case Tok::kObjName:
      case Tok::kNotifName:
      case Tok::kOpaque:
      case Tok::kTimeTicks:
        break;
      case Tok::kEof:
        continue;
      // Other reserved words may open nothing but a macro definition, as in "OBJECT-TYPE MACRO ::=
      // BEGIN ... END". Anything else is reported, and reading goes on after the two tokens.
      default: {
        const std::string name = token.text;
        type = Next();
        if (type == Tok::kMacro) {
          if (!ParseMacro()) Error("Bad parse of MACRO", "", type);
        } else {
          Error(name, "is a reserved word", nameType);
        }
        continue;
      }
    }
    // Copied, since the next call puts the operator's text into the same token.
    const std::string name = token.text;
    type = Next(token.text);
    // The obsolete form that gives a module an OID before DEFINITIONS.
    if (nameType == Tok::kLabel && type == Tok::kLeftBracket) {
      while (type != Tok::kRightBracket && type != Tok::kEof) type = Next(token.text);
      if (type == Tok::kEof) {
        Error("Expected \"}\"", token.text, type);
        return;
      }
      type = Next(token.text);
    }
    switch (type) {
      case Tok::kDefinitions: {
        if (state != State::kBetweenModules) {
          Error("Error, nested MIBS", "", type);
          return;
        }
        state = State::kInModule;
        ListedModule* module = m_parser.FindListed(name);
        // The name after the file's own heading decides, not the name asked for. A module not
        // listed under it, such as a second one in the same file, is listed now so that it has a
        // number for its nodes.
        if (module == nullptr) {
          m_parser.RegisterModule(name, nx::text::Utf8ToUtf16(m_parser.m_file));
          module = m_parser.FindListed(name);
        }
        // For a further module in the file this is the first mark; without it a later import would
        // parse the file again.
        module->read = true;
        m_parser.m_currentModule = module->number;
        // Passes over "::=" and tags up to BEGIN. At the end of the file `type` stays kEof, which
        // ends the outer loop.
        while ((type = Next()) != Tok::kEof) {
          if (type == Tok::kBegin) break;
        }
        break;
      }
      case Tok::kObjectType:
        if (failed(ParseObjectType(name), "OBJECT-TYPE")) return;
        break;
      case Tok::kObjectGroup:
        if (failed(ParseObjectGroup(name, Tok::kObjects), "OBJECT-GROUP")) return;
        break;
      case Tok::kNotificationGroup:
        if (failed(ParseObjectGroup(name, Tok::kNotifications), "NOTIFICATION-GROUP")) return;
        break;
      case Tok::kTrapType:
        if (failed(ParseEvent(name, MibNodeKind::kTrap), "TRAP-TYPE")) return;
        break;
      case Tok::kNotificationType:
        if (failed(ParseEvent(name, MibNodeKind::kNotification), "NOTIFICATION-TYPE")) return;
        break;
      case Tok::kModuleCompliance:
        if (failed(ParseSkippedMacroValue(name), "MODULE-COMPLIANCE")) return;
        break;
      case Tok::kAgentCapabilities:
        if (failed(ParseSkippedMacroValue(name), "AGENT-CAPABILITIES")) return;
        break;
      case Tok::kMacro:
        if (!ParseMacro()) Error("Bad parse of MACRO", "", type);
        break;
      case Tok::kModuleIdentity:
        if (failed(ParseModuleIdentity(name), "MODULE-IDENTITY")) return;
        break;
      case Tok::kObjectIdentity:
        // OBJECT-IDENTITY has the clauses of a group without the member list, and ParseObjectGroup
        // accepts a missing list.
        if (failed(ParseObjectGroup(name, Tok::kObjects), "OBJECT-IDENTITY")) return;
        break;
      case Tok::kObject:
        type = Next(token.text);
        if (type != Tok::kIdentifier) {
          Error("Expected IDENTIFIER", token.text, type);
          return;
        }
        type = Next(token.text);
        if (type != Tok::kEquals) {
          Error("Expected \"::=\"", token.text, type);
          return;
        }
        if (failed(ParseObjectId(name, Definition{}), "OBJECT IDENTIFIER")) return;
        break;
      case Tok::kEquals:
        ParseTypeAssignment(name, token);
        // A type assignment has no closing mark, so its parser must read one token too far to see
        // whether a range or enumeration follows. That token opens the next definition and would
        // be lost if the loop read a new one.
        carried = true;
        break;
      case Tok::kEof:
        break;
      default:
        Error("Bad operator", token.text, type);
        return;
    }
  }
}

// Takes groups of "label, label FROM module" up to the semicolon. Each module is read as soon as
// its group ends, because the definitions that follow need its textual conventions and its nodes.
// The nested read restores the parser's position, and this reader goes on with its own text.
void CMibParser::Reader::ParseImports() {
  // The pointer stays good through the nested reads below, though they may lengthen the list: the
  // list holds pointers to the entries, not the entries themselves.
  ListedModule* current = nullptr;
  for (const auto& module : m_parser.m_listed) {
    if (module->number == m_parser.m_currentModule) current = module.get();
  }
  std::vector<std::string> labels;  // those since the last FROM
  std::string token;
  Tok type = Next(token);
  while (type != Tok::kSemi && type != Tok::kEof) {
    // Keywords and commas have other types and are passed over, so just labels gather here.
    if (type == Tok::kLabel) {
      labels.push_back(token);
    } else if (type == Tok::kFrom) {
      type = Next(token);
      // "Counter32, OBJECT-TYPE FROM SNMPv2-SMI" holds two keywords and no label, so that module
      // is not read on account of this group.
      if (labels.empty()) {
        // Only keywords of the grammar: nothing to read for them.
        type = Next(token);
        continue;
      }
      const std::string module = token;
      // The source is recorded under the name written in the file, even when a replacement is read
      // for it.
      if (current != nullptr) {
        for (const std::string& label : labels) current->imports[label] = module;
      }
      if (m_parser.ReadListed(module) == ReadStatus::kNotFound) {
        bool found = false;
        // The call stands before "|| found" so that it runs for each label. The other way round,
        // the first success would stop the rest: with no RFC1213-MIB, sysDescr needs SNMPv2-MIB
        // and ifIndex needs IF-MIB.
        for (const std::string& label : labels) found = m_parser.ReadImportReplacement(module, label) || found;
        if (!found) m_parser.ReportMissing(module);
      }
      labels.clear();
    }
    type = Next(token);
  }
}

// Looks in the current module, then in the one module the label is imported from; it does not
// follow that module's own imports. kLabel doubles as "not found", which works because a stored
// convention is a syntax type.
Tok CMibParser::Reader::ConventionOf(const std::string& label) const {
  const auto search = [&](int number) {
    if (number < 0 || static_cast<std::size_t>(number) >= m_parser.m_listed.size()) return Tok::kLabel;
    const auto& conventions = m_parser.m_listed[static_cast<std::size_t>(number)]->conventions;
    const auto found = conventions.find(label);
    return found == conventions.end() ? Tok::kLabel : found->second;
  };
  const Tok own = search(m_parser.m_currentModule);
  // The test for a negative number must come before the indexing below; it holds while no module
  // has been entered.
  if (own != Tok::kLabel || m_parser.m_currentModule < 0) return own;
  const auto& imports = m_parser.m_listed[static_cast<std::size_t>(m_parser.m_currentModule)]->imports;
  const auto imported = imports.find(label);
  if (imported == imports.end()) return Tok::kLabel;
  const ListedModule* from = m_parser.FindListed(imported->second);
  return from == nullptr ? Tok::kLabel : search(from->number);
}

// SYNTAX, UNITS, ACCESS and STATUS must come in that order, and the remaining clauses may follow
// in any order up to "::=". After the syntax, `next` holds the token read ahead while `token`
// keeps the type's name for messages. False makes Parse give up the file.
bool CMibParser::Reader::ParseObjectType(const std::string& name) {
  std::string token;
  std::string next;
  Tok type = Next(token);
  if (type != Tok::kSyntax) {
    Error("Bad format for OBJECT-TYPE", token, type);
    return false;
  }
  Definition definition;
  definition.kind = MibNodeKind::kObject;
  type = Next(token);
  if (type == Tok::kObject) {
    type = Next(token);
    if (type != Tok::kIdentifier) {
      Error("Expected IDENTIFIER", token, type);
      return false;
    }
    // The two words OBJECT IDENTIFIER count as one type from here on.
    type = Tok::kObjId;
  }
  // A textual convention counts as its type; an unknown type name stays a label.
  const Tok shape = type == Tok::kLabel ? ConventionOf(token) : type;
  // A convention is stored as its base type: a SYNTAX of DisplayString, known as OCTET STRING,
  // gives kOctetString.
  definition.syntax = SyntaxOf(shape);
  Tok nextType = Next(next);
  switch (shape) {
    case Tok::kSequence:
      if (nextType == Tok::kOf) {
        // In "SEQUENCE OF IfEntry" the first call reads the row type's name, which is not kept,
        // and the second the token after it.
        nextType = Next(next);
        nextType = Next(next);
      } else {
        definition.syntax = MibSyntax::kOther;
      }
      break;
    case Tok::kInteger:
    case Tok::kInteger32:
    case Tok::kUInteger32:
    case Tok::kUnsigned32:
    case Tok::kCounter:
    case Tok::kGauge:
    case Tok::kBits:
    // A type name that could not be resolved may still carry an enumeration or a range, so it is
    // read like an integer.
    case Tok::kLabel:
      if (nextType == Tok::kLeftBracket) {
        ParseEnumerations();
        nextType = Next(next);
      } else if (nextType == Tok::kLeftParen) {
        ParseRanges();
        nextType = Next(next);
      }
      break;
    case Tok::kOctetString:
    case Tok::kOpaque:
      // "(SIZE (0..255))" has two pairs of parentheses. ParseRanges reads through the inner
      // closing one, and the outer one is checked here.
      if (nextType == Tok::kLeftParen) {
        nextType = Next(next);
        if (nextType == Tok::kSize) {
          nextType = Next(next);
          if (nextType == Tok::kLeftParen) {
            ParseRanges();
            nextType = Next(next);
            if (nextType == Tok::kRightParen) {
              nextType = Next(next);
              // Leaves the switch, not just the ifs; each other way through this block reaches the
              // error below.
              break;
            }
          }
        }
        Error("Bad SIZE syntax", token, type);
        return false;
      }
      break;
    case Tok::kObjId:
    case Tok::kNetworkAddress:
    case Tok::kIpAddress:
    case Tok::kTimeTicks:
    case Tok::kNull:
    case Tok::kNsapAddress:
    case Tok::kCounter64:
      break;
    default:
      Error("Bad syntax", token, type);
      return false;
  }
  if (nextType == Tok::kUnits) {
    if (!Quoted(token, "Bad UNITS")) return false;
    nextType = Next(next);
  }
  if (nextType != Tok::kAccess) {
    Error("Should be ACCESS", next, nextType);
    return false;
  }
  type = Next(token);
  // Both generations of access words are accepted, whichever of ACCESS and MAX-ACCESS came before
  // them.
  if (type != Tok::kReadOnly && type != Tok::kReadWrite && type != Tok::kWriteOnly && type != Tok::kNoAccess &&
      type != Tok::kReadCreate && type != Tok::kAccNotify) {
    Error("Bad ACCESS type", token, type);
    return false;
  }
  definition.access = AccessOf(type);
  type = Next(token);
  if (type != Tok::kStatus) {
    Error("Should be STATUS", token, type);
    return false;
  }
  type = Next(token);
  if (type != Tok::kMandatory && type != Tok::kCurrent && type != Tok::kOptional && type != Tok::kObsolete &&
      type != Tok::kDeprecated) {
    Error("Bad STATUS", token, type);
    return false;
  }
  // A row has its own index or takes another row's; the two flags refuse the second clause
  // whichever comes first.
  bool indexed = false;
  bool augmented = false;
  type = Next(token);
  while (type != Tok::kEquals && type != Tok::kEof) {
    switch (type) {
      case Tok::kDescription:
        if (!Quoted(token, "Bad DESCRIPTION")) return false;
        definition.description = token;
        break;
      case Tok::kReference:
        if (!Quoted(token, "Bad REFERENCE")) return false;
        break;
      case Tok::kIndex:
        if (augmented) {
          Error("Cannot have both INDEX and AUGMENTS", token, type);
          return false;
        }
        // The keyword's own text goes in, so a message about an empty list names the clause as the
        // file spells it.
        if (!ParseList(token, type, "Bad INDEX list")) return false;
        indexed = true;
        break;
      case Tok::kAugments:
        if (indexed) {
          Error("Cannot have both INDEX and AUGMENTS", token, type);
          return false;
        }
        if (!ParseList(token, type, "Bad AUGMENTS list")) return false;
        augmented = true;
        break;
      case Tok::kDefval: {
        type = Next(token);
        if (type != Tok::kLeftBracket) {
          Error("Bad DEFAULTVALUE", token, type);
          return false;
        }
        // The default value may hold braces itself. In "{ { a, b } }" the level goes 1, 2, 1, 0,
        // and the last brace ends the clause.
        int level = 1;
        for (;;) {
          type = Next(token);
          if ((type == Tok::kRightBracket && --level == 0) || type == Tok::kEof) break;
          if (type == Tok::kLeftBracket) ++level;
        }
        if (type != Tok::kRightBracket) {
          Error("Bad DEFAULTVALUE", token, type);
          return false;
        }
        break;
      }
      case Tok::kNumEntries: {
        std::vector<OidPart> parts;
        // The OID reader serves here because the clause has the same form, a number in braces; the
        // value is thrown away.
        if (ReadOid(parts) == 0) {
          Error("Bad Object Identifier", token, type);
          return false;
        }
        break;
      }
      default:
        Error("Bad format of optional clauses", token, type);
        return false;
    }
    type = Next(token);
  }
  if (type != Tok::kEquals) {
    Error("Bad format", token, type);
    return false;
  }
  return ParseObjectId(name, definition);
}

// Reads groups and object identities, whose member list may be missing and is not kept. A fault in
// the clauses is reported and sets `skip`, and reading goes on to "::=" so that the name still
// gets its node for others to hang under. A missing quoted text is the exception: it returns false
// and ends the file.
bool CMibParser::Reader::ParseObjectGroup(const std::string& name, Tok listKeyword) {
  std::string token;
  Tok type = Next(token);
  bool skip = false;
  if (type == listKeyword) {
    type = Next(token);
    if (type != Tok::kLeftBracket) {
      Error("Expected \"{\"", token, type);
      skip = true;
    } else {
      do {
        type = Next(token);
        if (type != Tok::kLabel) {
          Error("Bad identifier", token, type);
          skip = true;
          break;
        }
        type = Next(token);
      } while (type == Tok::kComma);
      if (!skip && type != Tok::kRightBracket) {
        Error("Expected \"}\" after list", token, type);
        skip = true;
      }
      if (!skip) type = Next(token);
    }
  }
  if (!skip) {
    if (type != Tok::kStatus) {
      Error("Expected STATUS", token, type);
      skip = true;
    }
  }
  if (!skip) {
    type = Next(token);
    if (type != Tok::kCurrent && type != Tok::kDeprecated && type != Tok::kObsolete) {
      Error("Bad STATUS value", token, type);
      skip = true;
    }
  }
  if (!skip) {
    type = Next(token);
    if (type != Tok::kDescription) {
      Error("Expected DESCRIPTION", token, type);
      skip = true;
    }
  }
  if (!skip) {
    if (!Quoted(token, "Bad DESCRIPTION")) return false;
    type = Next(token);
    if (type == Tok::kReference) {
      if (!Quoted(token, "Bad REFERENCE")) return false;
      type = Next(token);
    }
    if (type != Tok::kEquals) Error("Expected \"::=\"", token, type);
  }
  while (type != Tok::kEquals && type != Tok::kEof) type = Next(token);
  // If the file ended before "::=", this fails on the missing brace and so reports the definition
  // as bad.
  return ParseObjectId(name, Definition{});
}

// The two forms differ at the end: the value of NOTIFICATION-TYPE is an OID, that of TRAP-TYPE a
// plain number below its enterprise. Clauses without a branch here, such as STATUS, are passed
// over token by token.
bool CMibParser::Reader::ParseEvent(const std::string& name, MibNodeKind kind) {
  const bool trap = kind == MibNodeKind::kTrap;
  std::string token;
  std::string enterprise;
  Definition definition;
  definition.kind = kind;
  Tok type = Next(token);
  while (type != Tok::kEquals && type != Tok::kEof) {
    if (type == Tok::kDescription) {
      if (!Quoted(token, "Bad DESCRIPTION")) return false;
      definition.description = token;
    } else if (type == Tok::kReference) {
      if (!Quoted(token, trap ? "Bad REFERENCE" : "Bad DESCRIPTION")) return false;
    } else if (trap && type == Tok::kEnterprise) {
      type = Next(token);
      // The enterprise is written as "snmp" or "{ snmp }". In braces the first label is taken and
      // the token after it read, normally the closing brace.
      if (type == Tok::kLeftBracket) {
        type = Next(token);
        if (type != Tok::kLabel) {
          Error("Bad Trap Format", token, type);
          return false;
        }
        enterprise = token;
        type = Next(token);
      } else if (type == Tok::kLabel) {
        enterprise = token;
      } else {
        // No message of its own: Parse reports the bad TRAP-TYPE.
        return false;
      }
    } else if (type == (trap ? Tok::kVariables : Tok::kObjects)) {
      if (!ParseList(token, type, trap ? "Bad VARIABLES list" : "Bad OBJECTS list")) return false;
    }
    type = Next(token);
  }
  if (!trap) return ParseObjectId(name, definition);
  type = Next(token);
  if (type != Tok::kNumber) {
    Error("Expected a Number", token, type);
    return false;
  }
  if (enterprise.empty()) return true;  // no place in the tree
  // The trap's OID is the enterprise's, then 0, then the specific number.
  PendingNode zero;
  zero.parent = enterprise;
  // "#" cannot be part of a word, so this name meets no label of the file. Traps of one enterprise
  // each bring such a node, and LinkPending merges them into one: traps 1 and 2 of "snmp" both
  // hang under the same unnamed 0.
  zero.label = enterprise + "#";
  zero.named = false;
  zero.subid = 0;
  zero.module = m_parser.m_currentModule;
  PendingNode node;
  node.parent = zero.label;
  node.label = name;
  node.subid = std::strtoll(token.c_str(), nullptr, 10);
  node.module = m_parser.m_currentModule;
  node.kind = definition.kind;
  node.description = definition.description;
  // Both are kept with the module's other nodes, since the enterprise may be defined further down
  // or in another module.
  Keep(std::move(zero));
  Keep(std::move(node));
  return true;
}

// Checks LAST-UPDATED and REVISION texts and only reports: the parse goes on whatever it finds.
// Eleven characters are a two-digit year, month, day, hour, minute and Z; thirteen have a
// four-digit year. Messages pass kQuote so that the text itself is shown.
void CMibParser::Reader::CheckTimestamp(const std::string& text) {
  if (text.empty() || (text.back() != 'Z' && text.back() != 'z')) {
    Error("Timestamp should end with Z", text, Tok::kQuote);
    return;
  }
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int fields = 0;
  if (text.size() == 11) {
    fields = std::sscanf(text.c_str(), "%2d%2d%2d%2d%2dZ", &year, &month, &day, &hour, &minute);
  } else if (text.size() == 13) {
    fields = std::sscanf(text.c_str(), "%4d%2d%2d%2d%2dZ", &year, &month, &day, &hour, &minute);
  } else {
    Error("Bad timestamp format (11 or 13 characters)", text, Tok::kQuote);
    return;
  }
  // sscanf counts the five numbers and not the Z, which was tested on the last character above.
  if (fields != 5) {
    Error("Bad timestamp format", text, Tok::kQuote);
    return;
  }
  if (month < 1 || month > 12) Error("Bad month in timestamp", text, Tok::kQuote);
  if (day < 1 || day > 31) Error("Bad day in timestamp", text, Tok::kQuote);
  if (hour < 0 || hour > 23) Error("Bad hour in timestamp", text, Tok::kQuote);
  if (minute < 0 || minute > 59) Error("Bad minute in timestamp", text, Tok::kQuote);
}

bool CMibParser::Reader::ParseModuleIdentity(const std::string& name) {
  std::string token;
  Tok type = Tok::kEof;
  // Each clause in its order; the first one missing is reported and the rest read over.
  const auto clauses = [&]() {
    type = Next(token);
    // Error returns nothing, so returning it reports the fault and leaves the lambda in one step.
    if (type != Tok::kLastUpdated) return Error("Expected LAST-UPDATED", token, type);
    type = Next(token);
    if (type != Tok::kQuote) return Error("Need STRING for LAST-UPDATED", token, type);
    CheckTimestamp(token);
    type = Next(token);
    if (type != Tok::kOrganization) return Error("Expected ORGANIZATION", token, type);
    type = Next(token, kQuoteLimit);
    if (type != Tok::kQuote) return Error("Bad ORGANIZATION", token, type);
    type = Next(token);
    if (type != Tok::kContactInfo) return Error("Expected CONTACT-INFO", token, type);
    type = Next(token, kQuoteLimit);
    if (type != Tok::kQuote) return Error("Bad CONTACT-INFO", token, type);
    type = Next(token);
    if (type != Tok::kDescription) return Error("Expected DESCRIPTION", token, type);
    type = Next(token, kQuoteLimit);
    if (type != Tok::kQuote) return Error("Bad DESCRIPTION", token, type);
    type = Next(token);
    // Revisions may be absent or repeated, each with its own description. The loop ends on the
    // first other token, which should be "::=".
    while (type == Tok::kRevision) {
      type = Next(token);
      if (type != Tok::kQuote) return Error("Bad REVISION", token, type);
      CheckTimestamp(token);
      type = Next(token);
      if (type != Tok::kDescription) return Error("Expected DESCRIPTION", token, type);
      type = Next(token, kQuoteLimit);
      if (type != Tok::kQuote) return Error("Bad DESCRIPTION", token, type);
      type = Next(token);
    }
    if (type != Tok::kEquals) Error("Expected \"::=\"", token, type);
  };
  clauses();
  while (type != Tok::kEquals && type != Tok::kEof) type = Next(token, kQuoteLimit);
  // Reached after a faulty clause too, because the module's other definitions often hang under the
  // node made here.
  return ParseObjectId(name, Definition{});
}

// Passes over the clauses, whose content the tree does not use, and takes the OID value. A "::="
// inside a quoted text does not stop the loop, as such a text is a single token.
bool CMibParser::Reader::ParseSkippedMacroValue(const std::string& name) {
  Tok type = Next();
  while (type != Tok::kEquals && type != Tok::kEof) type = Next(m_scratch, kQuoteLimit);
  if (type == Tok::kEof) return false;
  return ParseObjectId(name, Definition{});
}

// The order of the three loops matters: the body has "::=" signs of its own, so BEGIN is sought
// after the first of them, and END after that. The macro's END must be consumed here, or Parse
// would take it for the end of the module.
bool CMibParser::Reader::ParseMacro() {
  Tok type = Next();
  while (type != Tok::kEquals && type != Tok::kEof) type = Next();
  while (type != Tok::kBegin && type != Tok::kEof) type = Next();
  while (type != Tok::kEnd && type != Tok::kEof) type = Next();
  return type == Tok::kEnd;
}

// Records the base type of a textual convention and reads over other type definitions. Each way
// out leaves in `next` the first token not used, because Parse starts its next round from it.
void CMibParser::Reader::ParseTypeAssignment(const std::string& name, Token& next) {
  std::string token;
  Tok type = Next(token);
  if (type == Tok::kSequence || type == Tok::kChoice) {
    // The opening brace is still to come, so the count starts at 0 and the type ends when it
    // returns there. The columns or choices inside are not kept.
    int level = 0;
    while ((type = Next(token)) != Tok::kEof) {
      if (type == Tok::kLeftBracket) {
        ++level;
      } else if (type == Tok::kRightBracket && --level == 0) {
        next.type = Next(next.text);
        return;
      }
    }
    Error("Expected \"}\"", token, type);
    // The end of the file is handed on so that the loop in Parse stops as well.
    next.type = Tok::kEof;
    next.text.clear();
    return;
  }
  if (type == Tok::kLeftBracket) {
    // One step back is enough, since the bracket is one character and Next stops right behind it;
    // ReadOid then reads it again.
    --m_at;  // the OID value begins with this bracket
    if (ParseObjectId(name, Definition{})) {
      next.type = Next(next.text);
    } else {
      next.type = Next(next.text);
    }
    return;
  }
  // A tagged type such as "[APPLICATION 1] IMPLICIT INTEGER (0..4294967295)" is checked and read
  // over; this branch records no convention.
  if (type == Tok::kLeftSquare) {
    do {
      type = Next(token);
    } while (type != Tok::kEof && type != Tok::kRightSquare);
    if (type != Tok::kRightSquare) {
      Error("Expected \"]\"", token, type);
      next.type = Next(next.text);
      return;
    }
    type = Next(token);
    if (type == Tok::kImplicit) type = Next(token);
    next.type = Next(next.text);
    if (next.type == Tok::kLeftParen && (type == Tok::kOctetString || type == Tok::kInteger)) {
      // Remembers that "(SIZE (" opened two parentheses, so that two are expected at the end.
      bool size = false;
      if (type == Tok::kOctetString) {
        next.type = Next(next.text);
        if (next.type != Tok::kSize) {
          Error("Expected SIZE", next.text, next.type);
          next.type = Next(next.text);
          return;
        }
        size = true;
        next.type = Next(next.text);
        if (next.type != Tok::kLeftParen) {
          Error("Expected \"(\" after SIZE", next.text, next.type);
          next.type = Next(next.text);
          return;
        }
      }
      next.type = Next(next.text);
      // Each round takes one number or one range, and "|" asks for another: "0..10 | 20" needs two
      // rounds.
      do {
        if (next.type != Tok::kNumber) Error("Expected NUMBER", next.text, next.type);
        next.type = Next(next.text);
        if (next.type == Tok::kRange) {
          next.type = Next(next.text);
          if (next.type != Tok::kNumber) Error("Expected NUMBER", next.text, next.type);
          next.type = Next(next.text);
        }
      } while (next.type == Tok::kBar);
      if (next.type != Tok::kRightParen) {
        Error("Expected \")\"", next.text, next.type);
        next.type = Next(next.text);
        return;
      }
      next.type = Next(next.text);
      if (size) {
        if (next.type != Tok::kRightParen) {
          Error("Expected \")\" to terminate SIZE", next.text, next.type);
          next.type = Next(next.text);
          return;
        }
        next.type = Next(next.text);
      }
    }
    return;
  }
  if (type == Tok::kConvention) {
    // Passes over the convention's clauses up to SYNTAX. The word inside a description does not
    // end the loop, because a quoted text is one token.
    while (type != Tok::kSyntax && type != Tok::kEof) {
      if (type == Tok::kDisplayHint) {
        type = Next(token, kQuoteLimit);
        if (type != Tok::kQuote) Error("DISPLAY-HINT must be string", token, type);
      } else if (type == Tok::kDescription) {
        type = Next(token, kQuoteLimit);
        if (type != Tok::kQuote) Error("DESCRIPTION must be string", token, type);
      } else {
        type = Next(token, kQuoteLimit);
      }
    }
    type = Next(token);
    if (type == Tok::kObject) {
      type = Next(token);
      if (type != Tok::kIdentifier) {
        Error("Expected IDENTIFIER", token, type);
        next.type = Next(next.text);
        return;
      }
      type = Tok::kObjId;
    }
  } else if (type == Tok::kObject) {
    type = Next(token);
    if (type != Tok::kIdentifier) {
      Error("Expected IDENTIFIER", token, type);
      next.type = Next(next.text);
      return;
    }
    type = Tok::kObjId;
  }
  // A convention based on another is resolved now, so what is stored is a base type and later
  // lookups need one step. The one it builds on must therefore already be known, from further up
  // or from an imported module.
  if (type == Tok::kLabel) type = ConventionOf(token);
  if (!IsSyntaxType(type)) {
    Error("Textual convention doesn't map to real type", token, type);
    next.type = Next(next.text);
    return;
  }
  for (const auto& module : m_parser.m_listed) {
    // emplace keeps the first definition when a module defines a name twice.
    if (module->number == m_parser.m_currentModule) module->conventions.emplace(name, type);
  }
  next.type = Next(next.text);
  if (next.type == Tok::kLeftParen) {
    ParseRanges();
    next.type = Next(next.text);
  } else if (next.type == Tok::kLeftBracket) {
    ParseEnumerations();
    next.type = Next(next.text);
  }
}

// Entered after "{" and reads through "}". For "up(1), down(2)" each label must have its number in
// parentheses, and commas pass unnoticed; neither names nor numbers are kept. "deprecated" is a
// keyword, yet allowed here as the name of a value.
void CMibParser::Reader::ParseEnumerations() {
  std::string token;
  Tok type = Tok::kEof;
  while ((type = Next(token)) != Tok::kEof) {
    if (type == Tok::kRightBracket) break;
    if (type == Tok::kLabel || type == Tok::kDeprecated) {
      type = Next(token);
      if (type != Tok::kLeftParen) {
        Error("Expected \"(\"", token, type);
        return;
      }
      type = Next(token);
      if (type != Tok::kNumber) {
        Error("Expected integer", token, type);
        return;
      }
      type = Next(token);
      if (type != Tok::kRightParen) {
        Error("Expected \")\"", token, type);
        return;
      }
    }
  }
  if (type == Tok::kEof) Error("Expected \"}\"", token, type);
}

// Entered after "(" and reads through the matching ")"; the limits are not kept. For "0..10 | 20)"
// the 0 is already read, then "..", 10 and "|" end the first round, and 20 and ")" the second.
void CMibParser::Reader::ParseRanges() {
  std::string token;
  Tok type = Next(token);
  bool size = false;
  bool taken = true;
  if (type == Tok::kSize) {
    size = true;
    taken = false;
    type = Next(token);
    if (type != Tok::kLeftParen) Error("Expected \"(\" after SIZE", token, type);
  }
  // `taken` tells that the first value is already in hand. After SIZE the token in hand is the
  // inner "(" instead, so the loop must read the value itself.
  do {
    if (!taken) {
      type = Next(token);
    } else {
      taken = false;
    }
    type = Next(token);
    if (type == Tok::kRange) {
      type = Next(token);
      type = Next(token);
    }
  } while (type == Tok::kBar);
  // The loop stopped at the inner ")"; the outer one is read here and tested below.
  if (size) {
    if (type != Tok::kRightParen) Error("Expected \")\" after SIZE", token, type);
    type = Next(token);
  }
  if (type != Tok::kRightParen) Error("Expected \")\"", token, type);
}

// Syntax types count as names, since an index may give a type in place of an object, as in "INDEX
// { IpAddress }". Commas and IMPLIED pass without counting, so a list of those alone is refused.
bool CMibParser::Reader::ParseList(const std::string& keyword, Tok keywordType, const char* message) {
  std::string token;
  Tok type = Next(token);
  bool any = false;
  if (type == Tok::kLeftBracket) {
    type = Next(token);
    while (type != Tok::kRightBracket && type != Tok::kEof) {
      if (type == Tok::kLabel || IsSyntaxType(type)) any = true;
      type = Next(token);
    }
  }
  if (!any) Error(message, keyword, keywordType);
  return any;
}

// Returns the number of parts, with 0 for a failure as well as for "{ }"; after a failure `parts`
// may hold the ones read so far. "{ iso org(3) 6 }" returns 3: iso without a number, org with 3,
// and 6 without a label.
int CMibParser::Reader::ReadOid(std::vector<OidPart>& parts) {
  std::string token;
  Tok type = Next(token);
  if (type != Tok::kLeftBracket) {
    Error("Expected \"{\"", token, type);
    return 0;
  }
  type = Next(token);
  for (int count = 0; count < kOidLimit; ++count) {
    if (type == Tok::kRightBracket) return count;
    OidPart part;
    if (type == Tok::kLabel) {
      part.label = token;
      type = Next(token);
      if (type == Tok::kLeftParen) {
        type = Next(token);
        if (type == Tok::kNumber) {
          part.subid = std::strtoll(token.c_str(), nullptr, 10);
          if ((type = Next(token)) != Tok::kRightParen) {
            Error("Expected a closing parenthesis", token, type);
            return 0;
          }
        } else {
          Error("Expected a number", token, type);
          return 0;
        }
      } else {
        parts.push_back(std::move(part));
        // Looking for "(" has already read the next token, so the read at the end of the loop must
        // be left out.
        continue;
      }
    } else if (type == Tok::kNumber) {
      part.subid = std::strtoll(token.c_str(), nullptr, 10);
    } else {
      Error("Expected label or number", token, type);
      return 0;
    }
    parts.push_back(std::move(part));
    type = Next(token);
  }
  Error("Too long OID", token, type);
  return 0;
}

// Turns an OID value into a chain of pending nodes, each naming the part before it as its parent.
// For internet as "{ iso org(3) dod(6) 1 }" it keeps org 3 under iso, dod 6 under org and internet
// 1 under dod. The tree is not touched until the module's END.
bool CMibParser::Reader::ParseObjectId(const std::string& name, const Definition& definition) {
  std::vector<OidPart> parts;
  const int length = ReadOid(parts);
  if (length == 0) {
    Error("Bad object identifier", "", Tok::kOther);
    return false;
  }
  // A value of numbers only names its first sub-identifier by the root it stands for.
  if (parts[0].label.empty()) {
    if (length == 1) {
      Error("Attempt to define a root oid", name, Tok::kObject);
      return false;
    }
    // In "{ 1 3 6 }" the 1 becomes iso. A first number that matches no root makes the definition
    // fail.
    for (const MibNode* root : m_parser.m_root->children) {
      if (root->subid == parts[0].subid) {
        parts[0].label = root->label;
        break;
      }
    }
    if (parts[0].label.empty()) return false;
  }
  if (length == 1) return true;  // "{ parent }" names no sub-identifier of its own
  for (int i = 0; i + 1 < length; ++i) {
    OidPart& child = parts[static_cast<std::size_t>(i) + 1];
    PendingNode node;
    node.parent = parts[static_cast<std::size_t>(i)].label;
    node.module = m_parser.m_currentModule;
    // The last part takes the name being defined and its clauses; the parts before it become plain
    // identifiers.
    if (i == length - 2) {
      node.label = name;
      node.kind = definition.kind;
      node.syntax = definition.syntax;
      node.access = definition.access;
      node.description = definition.description;
    } else {
      if (child.label.empty()) {
        // Written back into the part, because the next round reads it as the parent's label.
        child.label = Anonymous();
        node.named = false;
      }
      node.label = child.label;
    }
    if (child.subid != -1) {
      node.subid = child.subid;
    } else {
      Error("Warning: This entry is pretty silly", node.named ? node.label : std::string(), Tok::kOther);
    }
    Keep(std::move(node));
  }
  return true;
}

// The roots are there before any module is read, since each OID chain must begin at a known label.
// Their order gives the sub-identifiers 0, 1 and 2. The node above them is not entered in the
// label table, so definitions cannot name it.
CMibParser::CMibParser() {
  m_root = NewNode();
  static constexpr const char* kRoots[] = {"ccitt", "iso", "joint-iso-ccitt"};
  for (std::uint32_t i = 0; i < 3; ++i) {
    MibNode* node = NewNode();
    node->label = kRoots[i];
    node->subid = i;
    node->parent = m_root;
    m_root->children.push_back(node);
    m_labels.emplace(node->label, node);
  }
}

// Defined here because the listed modules and pending nodes are complete types in this file and
// not in the header.
CMibParser::~CMibParser() = default;

// m_nodes owns the nodes; children, parents and the label table hold plain pointers. These stay
// good while the list grows, since it stores pointers to the nodes, but removing an entry would
// leave them dangling.
MibNode* CMibParser::NewNode() {
  m_nodes.push_back(std::make_unique<MibNode>());
  return m_nodes.back().get();
}

// The folder is indexed on the first call alone; folders needed later go through AddMibDirectory.
void CMibParser::InitMibTree() {
  if (m_initialised) return;
  m_initialised = true;
  AddMibDirectory(m_folder);
}

void CMibParser::AddMibDirectory(const std::u16string& folder) {
  // A copy, as AddFolder changes the index. The comparison afterwards registers just the modules
  // that are new or whose path changed.
  const std::map<std::string, std::u16string> before = m_index.Files();
  m_index.AddFolder(folder);
  for (const auto& [name, path] : m_index.Files()) {
    const auto old = before.find(name);
    if (old == before.end() || old->second != path) RegisterModule(name, path);
  }
}

void CMibParser::RegisterModule(const std::string& name, const std::u16string& path) {
  // A known module keeps its number and its read mark and merely gets the new path, so one already
  // read is not read again from there.
  if (ListedModule* listed = FindListed(name)) {
    if (listed->path != path) listed->path = path;
    return;
  }
  auto module = std::make_unique<ListedModule>();
  module->name = name;
  module->path = path;
  // Taken before the entry is added, so that the number equals its index.
  module->number = static_cast<int>(m_listed.size());
  m_listed.push_back(std::move(module));
}

// Looks at a file's heading without adding to the tree or the module list. With an empty file
// name, `folder` is the whole path. On failure the outputs are left as they were; an import counts
// as missing when the index has no file for it.
bool CMibParser::ReadModuleHeader(const std::u16string& folder, const std::u16string& fileName, std::string& name,
                                  std::string& description, std::string& date,
                                  std::vector<std::string>& missingImports) const {
  const std::u16string path = fileName.empty() ? folder : nx::paths::Join(folder, fileName);
  std::ifstream file(nx::paths::ToOs(path), std::ios::binary);
  if (!file) return false;
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  MibModuleHeader header;
  const auto known = [this](const std::string& module) { return m_index.Files().contains(module); };
  if (!ReadMibModuleHeader(text, known, header)) return false;
  name = header.name;
  description = header.description;
  date = header.date;
  missingImports = header.missingImports;
  return true;
}

// Uses an index of its own, so the parser's stays unchanged. Results are merged into the caller's
// maps: entries already there remain, and one with the same name is overwritten.
void CMibParser::ScanMibDirectory(const std::u16string& folder, std::map<std::string, std::u16string>& files,
                                  std::map<std::string, std::string>& descriptions) const {
  CMibRepository scan;
  scan.AddFolder(folder);
  for (const auto& [name, path] : scan.Files()) files[name] = path;
  for (const auto& [name, description] : scan.Descriptions()) descriptions[name] = description;
}

bool CMibParser::GetModuleDate(const std::string& name, std::string& date) const {
  date = m_index.DateOf(name);
  return true;
}

std::string CMibParser::ModuleName(int module) const {
  // Numbers out of range, such as the -1 of a node without a module, give an empty name.
  if (module < 0 || static_cast<std::size_t>(module) >= m_listed.size()) return {};
  return m_listed[static_cast<std::size_t>(module)]->name;
}

bool CMibParser::ModuleRead(const std::string& name) const {
  const ListedModule* listed = FindListed(name);
  return listed != nullptr && listed->read;
}

// Ignores case, so an import finds its module even when the spelling of the name differs.
CMibParser::ListedModule* CMibParser::FindListed(const std::string& name) {
  for (const auto& module : m_listed) {
    if (EqualNoCase(module->name, name)) return module.get();
  }
  return nullptr;
}

const CMibParser::ListedModule* CMibParser::FindListed(const std::string& name) const {
  // The cast is allowed because the other overload changes nothing.
  return const_cast<CMibParser*>(this)->FindListed(name);
}

void CMibParser::ReadModule(const std::string& name) {
  m_file = "(none)";
  m_line = 1;
  m_currentModule = -1;
  ReadOrReplace(name);
}

// The module's own file comes first, then its replacement, and the report last. ReadReplacements
// calls back here, which is how a chain of replacements is followed.
void CMibParser::ReadOrReplace(const std::string& name) {
  if (ReadListed(name) == ReadStatus::kNotFound && !ReadReplacements(name)) ReportMissing(name);
}

// kNotFound means that the name is not listed, which sends callers to the replacements.
// kAlreadyLoaded also covers a module still being read, an import chain that is too deep and a
// file that does not open; in these cases callers go on without a message.
CMibParser::ReadStatus CMibParser::ReadListed(const std::string& name) {
  ListedModule* module = FindListed(name);
  if (module == nullptr) return ReadStatus::kNotFound;
  if (module->read) return ReadStatus::kAlreadyLoaded;
  // The read mark stays unset, so a later request from less deep can still read the module.
  if (m_depth >= kImportDepthLimit) return ReadStatus::kAlreadyLoaded;
  std::ifstream file(nx::paths::ToOs(module->path));
  if (!file) {
    module->read = true;
    return ReadStatus::kAlreadyLoaded;
  }
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Set before the parse so that modules importing each other come to an end: when B asks for A
  // while A is being read, it gets kAlreadyLoaded.
  module->read = true;
  // The reader stands in this file until it is done, then where it stood before.
  const std::string oldFile = m_file;
  const int oldLine = m_line;
  const int oldModule = m_currentModule;
  m_file = nx::text::Utf16ToUtf8(module->path);
  m_line = 1;
  m_currentModule = module->number;
  ++m_depth;
  Reader(*this, std::move(text)).Parse();
  --m_depth;
  m_file = oldFile;
  m_line = oldLine;
  m_currentModule = oldModule;
  return ReadStatus::kLoaded;
}

// Takes the first row for the name whatever its tag, so RFC1213-MIB leads to SNMPv2-SMI here. True
// means that a row exists; if the new module is missing too, the nested call has already reported
// that.
bool CMibParser::ReadReplacements(const std::string& name) {
  for (const Replacement& replacement : kReplacements) {
    if (name == replacement.oldModule) {
      ReadOrReplace(replacement.newModule);
      return true;
    }
  }
  return false;
}

// Chooses the replacement by label. From RFC1213-MIB, tcpInSegs matches "tcp" and reads TCP-MIB,
// while egpInMsgs matches no row and falls back to the module's first row, SNMPv2-SMI.
bool CMibParser::ReadImportReplacement(const std::string& name, const std::string& label) {
  for (const Replacement& replacement : kReplacements) {
    if (name != replacement.oldModule) continue;
    const bool matches = replacement.tagLength == 0 ? replacement.tag == nullptr || label == replacement.tag
                                                    : label.compare(0, replacement.tagLength, replacement.tag) == 0;
    if (matches) {
      ReadOrReplace(replacement.newModule);
      return true;
    }
  }
  return ReadReplacements(name);
}

void CMibParser::ReportMissing(const std::string& name) {
  // The same name is reported once in a row, so several labels or imports of one absent module
  // give one line.
  if (m_lastMissing != name) AddError("Cannot find module", name, false);
  m_lastMissing = name;
}

void CMibParser::AddError(const std::string& message, const std::string& token, bool endOfFile) {
  std::string line = "MIB Parse error: " + message;
  // A token shows up to its first NUL byte.
  const std::string shown = token.substr(0, token.find('\0'));
  if (endOfFile) {
    line += " (EOF)";
  } else if (!shown.empty()) {
    line += " (" + shown + ")";
  }
  line += ": At line " + std::to_string(m_line) + " in " + m_file + "\r\n";
  m_errors += line;
}

// Repeats its pass until one links nothing, because a file may define a child before its parent.
// With b under a listed before a under iso, the first pass links a and the second b. What remains
// stays pending and is tried again at the END of a later module.
void CMibParser::LinkPending() {
  // A label is looked up as its module sees it: its own definitions, then the module it
  // imports the label from, then the roots, then any module's.
  const auto find = [this](const PendingNode& node, const std::set<std::pair<int, std::string>>& waiting) {
    // A label may stand for several nodes, as different modules can define the same name.
    const auto [first, last] = m_labels.equal_range(node.parent);
    MibNode* any = nullptr;
    MibNode* root = nullptr;
    MibNode* imported = nullptr;
    // -2 equals neither a module's number nor the -1 tested for the roots, so a label without an
    // import matches nothing by it.
    int importedFrom = -2;
    if (node.module >= 0 && static_cast<std::size_t>(node.module) < m_listed.size()) {
      const auto& imports = m_listed[static_cast<std::size_t>(node.module)]->imports;
      const auto found = imports.find(node.parent);
      if (found != imports.end()) {
        if (const ListedModule* from = FindListed(found->second)) importedFrom = from->number;
      }
    }
    for (auto it = first; it != last; ++it) {
      MibNode* candidate = it->second;
      if (candidate->module == node.module) return candidate;
      if (candidate->module == importedFrom && imported == nullptr) imported = candidate;
      if (candidate->module == -1 && root == nullptr) root = candidate;
      if (any == nullptr) any = candidate;
    }
    // The module defines the label itself, later: wait for its own.
    if (waiting.contains({node.module, node.parent})) return static_cast<MibNode*>(nullptr);
    if (imported != nullptr) return imported;
    // The last resort accepts a label that the module did not import, taking the first one entered
    // under that name.
    return root != nullptr ? root : any;
  };
  bool progress = true;
  while (progress && !m_pending.empty()) {
    progress = false;
    std::set<std::pair<int, std::string>> waiting;
    // Labels that this round may still define, each with its module, so that children do not
    // settle for another module's node of the same name.
    for (const PendingNode& node : m_pending) waiting.emplace(node.module, node.label);
    std::vector<PendingNode> still;
    for (PendingNode& node : m_pending) {
      MibNode* parent = find(node, waiting);
      if (parent == nullptr) {
        still.push_back(std::move(node));
        continue;
      }
      progress = true;
      // Later nodes of this pass need no longer wait for the label, even if it merges below into a
      // node that belongs to another module.
      waiting.erase({node.module, node.label});
      const auto subid = static_cast<std::uint32_t>(node.subid);
      MibNode* existing = nullptr;
      for (MibNode* child : parent->children) {
        if (child->subid != subid) continue;
        // Modules often spell out the same path, such as org(3) dod(6); the same number and label
        // under one parent give one node. The same number with another label gets a node of its
        // own, and unnamed nodes merge just with unnamed ones.
        if (node.named ? child->label == node.label : child->label.empty()) {
          existing = child;
          break;
        }
      }
      if (existing == nullptr) {
        existing = NewNode();
        existing->label = node.named ? node.label : std::string();
        existing->subid = subid;
        existing->parent = parent;
        // upper_bound keeps the children ascending by sub-identifier and puts a new one behind
        // those of equal number, so equals stay in the order of their definition.
        const auto at =
            std::upper_bound(parent->children.begin(), parent->children.end(), subid,
                             [](std::uint32_t value, const MibNode* child) { return value < child->subid; });
        parent->children.insert(at, existing);
      }
      // A plain identifier met again leaves the node with its first module, while an object, trap
      // or notification claims it. Its details are overwritten below for the same reason.
      if (existing->module == -1 || node.kind != MibNodeKind::kIdentifier) existing->module = node.module;
      if (node.kind != MibNodeKind::kIdentifier) {
        existing->kind = node.kind;
        existing->syntax = node.syntax;
        existing->access = node.access;
        existing->description = node.description;
      }
      // Entered under the pending name, not the node's label: children of an unnamed node can find
      // it just by its internal name.
      m_labels.emplace(node.label, existing);
    }
    m_pending = std::move(still);
  }
}

}  // namespace nx::snmp

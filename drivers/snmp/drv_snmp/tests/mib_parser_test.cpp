// The configuration side's MIB parser: its verdict on small modules (clean, or the first
// error's message and line) as snmptranslate gives it over the same folder, the tree it builds,
// its module list and its index.
#include "drivers/snmp/drv_snmp/mib_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "drivers/snmp/drv_snmp/tests/snmp_test_folder.h"
#include "tests/support/temp_folder.h"

namespace nx::snmp {
namespace {

// The stub of the SMI the test modules build on.
constexpr const char* kSmi =
    "TEST-SMI DEFINITIONS ::= BEGIN\n"
    "org OBJECT IDENTIFIER ::= { iso 3 }\n"
    "dod OBJECT IDENTIFIER ::= { org 6 }\n"
    "internet OBJECT IDENTIFIER ::= { dod 1 }\n"
    "mib-2 OBJECT IDENTIFIER ::= { internet 2 1 }\n"
    "enterprises OBJECT IDENTIFIER ::= { internet 4 1 }\n"
    "DisplayString ::= TEXTUAL-CONVENTION\n"
    "    DISPLAY-HINT \"255a\"\n"
    "    STATUS current\n"
    "    DESCRIPTION \"Text.\"\n"
    "    SYNTAX OCTET STRING (SIZE (0..255))\n"
    "END\n";

// A module of the tests with one definition in place of `body`.
std::string Module(const std::string& name, const std::string& body) {
  return name + " DEFINITIONS ::= BEGIN\nIMPORTS mib-2, enterprises, DisplayString FROM TEST-SMI;\n" + body + "END\n";
}

// One folder of modules and the outcome expected for it. The files are pairs of file name and
// text, all written into the same folder and then all read, so a case can cover an import from one
// file to another, or an import that finds no file.
struct VerdictCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;
  // The first error line without its prefix and file, "message (token): At line N"; empty
  // for a clean read.
  std::string verdict;
};

// Other tests take entries 0 and 1 by position, and files[1] of entry 0 as the text of GOOD-MIB,
// so a new case belongs after these two. Line numbers in the verdicts count from the top of the
// file concerned. The date case shows how an odd length is taken: the eleven characters of
// "2000010100Z" are reported for a bad month, as they would be with a two-digit year, 20, followed
// by month 00.
const VerdictCase kVerdictCases[] = {
    {"an SMIv2 module with identity, convention, table and notification",
     {{"SMI.txt", kSmi},
      {"GOOD.txt",
       Module("GOOD-MIB",
              "goodMIB MODULE-IDENTITY\n  LAST-UPDATED \"200001010000Z\"\n  ORGANIZATION \"Org\"\n"
              "  CONTACT-INFO \"Someone\"\n  DESCRIPTION \"A module.\"\n  REVISION \"199901010000Z\"\n"
              "  DESCRIPTION \"First.\"\n  ::= { enterprises 99 }\n"
              "Level ::= TEXTUAL-CONVENTION\n  STATUS current\n  DESCRIPTION \"A level.\"\n"
              "  SYNTAX INTEGER { low(1), high(2) }\n"
              "goodTable OBJECT-TYPE\n  SYNTAX SEQUENCE OF GoodEntry\n  MAX-ACCESS not-accessible\n"
              "  STATUS current\n  DESCRIPTION \"A table.\"\n  ::= { goodMIB 1 }\n"
              "goodEntry OBJECT-TYPE\n  SYNTAX GoodEntry\n  MAX-ACCESS not-accessible\n  STATUS current\n"
              "  DESCRIPTION \"A row.\"\n  INDEX { goodIndex }\n  ::= { goodTable 1 }\n"
              "GoodEntry ::= SEQUENCE { goodIndex Integer32, goodName DisplayString, goodLevel Level }\n"
              "goodIndex OBJECT-TYPE\n  SYNTAX Integer32 (1..100)\n  MAX-ACCESS read-only\n  STATUS current\n"
              "  DESCRIPTION \"Index.\"\n  ::= { goodEntry 1 }\n"
              "goodName OBJECT-TYPE\n  SYNTAX DisplayString (SIZE (0..32))\n  MAX-ACCESS read-write\n"
              "  STATUS current\n  DESCRIPTION \"Name.\"\n  DEFVAL { \"none\" }\n  ::= { goodEntry 2 }\n"
              "goodLevel OBJECT-TYPE\n  SYNTAX Level\n  UNITS \"steps\"\n  MAX-ACCESS read-create\n"
              "  STATUS current\n  DESCRIPTION \"Level.\"\n  ::= { goodEntry 3 }\n"
              "goodEvent NOTIFICATION-TYPE\n  OBJECTS { goodName }\n  STATUS current\n"
              "  DESCRIPTION \"An event.\"\n  ::= { goodMIB 0 1 }\n"
              "goodGroup OBJECT-GROUP\n  OBJECTS { goodName, goodLevel }\n  STATUS current\n"
              "  DESCRIPTION \"Group.\"\n  ::= { goodMIB 2 }\n")}},
     ""},
    {"an SMIv1 module with a trap",
     {{"SMI.txt", kSmi},
      {"V1.txt",
       "V1-MIB DEFINITIONS ::= BEGIN\nIMPORTS enterprises FROM TEST-SMI OBJECT-TYPE FROM RFC-1212\n"
       "  TRAP-TYPE FROM RFC-1215;\nv1 OBJECT IDENTIFIER ::= { enterprises 7 }\n"
       "v1Value OBJECT-TYPE\n  SYNTAX Counter\n  ACCESS read-only\n  STATUS mandatory\n"
       "  DESCRIPTION \"Value.\"\n  ::= { v1 1 }\n"
       "v1Trap TRAP-TYPE\n  ENTERPRISE v1\n  VARIABLES { v1Value }\n  DESCRIPTION \"Trap.\"\n  ::= 3\nEND\n"}},
     ""},
    {"an SMI with macros, application types and a choice",
     {{"SMI.txt",
       "SMI-MIB DEFINITIONS ::= BEGIN\n"
       "org OBJECT IDENTIFIER ::= { iso 3 }\n"
       "OBJECT-TYPE MACRO ::=\nBEGIN\n  TYPE NOTATION ::= \"SYNTAX\" Syntax\n  VALUE NOTATION ::= value(VALUE "
       "ObjectName)\n"
       "END\n"
       "ObjectName ::= OBJECT IDENTIFIER\n"
       "SimpleSyntax ::= CHOICE { integer-value INTEGER (-2147483648..2147483647), string-value OCTET STRING }\n"
       "Integer32 ::= INTEGER (-2147483648..2147483647)\n"
       "IpAddress ::= [APPLICATION 0] IMPLICIT OCTET STRING (SIZE (4))\n"
       "Counter32 ::= [APPLICATION 1] IMPLICIT INTEGER (0..4294967295)\n"
       "END\n"}},
     ""},
    {"an import from a module without a file",
     {{"SMI.txt", kSmi},
      {"M.txt", "M-MIB DEFINITIONS ::= BEGIN\nIMPORTS\n  mib-2 FROM TEST-SMI\n  ifIndex FROM IF-MIB;\nEND\n"}},
     "Cannot find module (IF-MIB): At line 4"},
    {"a missing module named twice in a row is reported once",
     {{"M.txt", "M-MIB DEFINITIONS ::= BEGIN\nIMPORTS a FROM GONE-MIB b FROM GONE-MIB;\nEND\n"}},
     "Cannot find module (GONE-MIB): At line 2"},
    {"a replaced module is read for its successor",
     {{"SMI.txt", "SNMPv2-SMI DEFINITIONS ::= BEGIN\nenterprises OBJECT IDENTIFIER ::= { iso 3 6 1 4 1 }\nEND\n"},
      {"M.txt",
       "M-MIB DEFINITIONS ::= BEGIN\nIMPORTS enterprises FROM RFC1155-SMI;\n"
       "m OBJECT IDENTIFIER ::= { enterprises 5 }\nEND\n"}},
     ""},
    {"a missing import of an imported module names that module's file",
     {{"SMI.txt", kSmi},
      {"A.txt", "A-MIB DEFINITIONS ::= BEGIN\nIMPORTS b FROM B-MIB;\nEND\n"},
      {"B.txt",
       "B-MIB DEFINITIONS ::= BEGIN\n\nIMPORTS mib-2 FROM TEST-SMI\n  c FROM C-MIB;\nb OBJECT IDENTIFIER ::= { mib-2 5 "
       "}\nEND\n"}},
     "Cannot find module (C-MIB): At line 4"},
    {"an unknown access",
     {{"SMI.txt", kSmi},
      {"B.txt", Module("BAD-MIB",
                       "ok OBJECT-TYPE\n SYNTAX INTEGER\n MAX-ACCESS read-only\n STATUS current\n DESCRIPTION \"x\"\n"
                       " ::= { mib-2 1 }\nbad OBJECT-TYPE\n SYNTAX INTEGER\n MAX-ACCESS sometimes\n STATUS current\n"
                       " ::= { mib-2 2 }\n")}},
     "Bad ACCESS type (sometimes): At line 11"},
    {"a description that runs to the end of the file",
     {{"SMI.txt", kSmi},
      {"B.txt",
       "U-MIB DEFINITIONS ::= BEGIN\nIMPORTS mib-2 FROM TEST-SMI;\nx OBJECT-TYPE\n SYNTAX INTEGER\n"
       " ACCESS read-only\n STATUS current\n DESCRIPTION \"abc\n\n"}},
     "Bad DESCRIPTION (EOF): At line 9"},
    {"an OID value without its bracket",
     {{"SMI.txt", kSmi},
      {"B.txt",
       Module("B-MIB", "x OBJECT-TYPE\n SYNTAX INTEGER\n MAX-ACCESS read-only\n STATUS current\n ::= mib-2 2 }\n")}},
     "Expected \"{\" (mib-2): At line 7"},
    {"OBJECT without IDENTIFIER as a syntax",
     {{"SMI.txt", kSmi},
      {"B.txt",
       Module("B-MIB",
              "x OBJECT-TYPE\n SYNTAX OBJECT foo\n MAX-ACCESS read-only\n STATUS current\n ::= { mib-2 2 }\n")}},
     "Expected IDENTIFIER (foo): At line 4"},
    {"an enumeration without parentheses",
     {{"SMI.txt", kSmi},
      {"B.txt", Module("B-MIB",
                       "x OBJECT-TYPE\n SYNTAX INTEGER { up(1), down 2 }\n MAX-ACCESS read-only\n STATUS current\n"
                       " ::= { mib-2 2 }\n")}},
     "Expected \"(\" (2): At line 4"},
    {"a sub-identifier without a number",
     {{"SMI.txt", kSmi}, {"B.txt", Module("B-MIB", "\ny OBJECT IDENTIFIER ::= { mib-2 a b }\n")}},
     "Warning: This entry is pretty silly (a): At line 4"},
    {"a numeric OID under no root",
     {{"SMI.txt", kSmi}, {"B.txt", Module("B-MIB", "z OBJECT IDENTIFIER ::= { 7 3 }\n")}},
     "Bad parse of OBJECT IDENTIFIER: At line 3"},
    {"a reserved word as a name",
     {{"SMI.txt", kSmi}, {"B.txt", Module("B-MIB", "x OBJECT IDENTIFIER ::= { mib-2 3 }\nSYNTAX ::= INTEGER\n")}},
     "SYNTAX (is a reserved word): At line 4"},
    {"a trap without its number",
     {{"SMI.txt", kSmi},
      {"B.txt", Module("B-MIB", "t TRAP-TYPE\n ENTERPRISE enterprises\n DESCRIPTION \"t\"\n ::= { enterprises 1 }\n")}},
     "Expected a Number ({): At line 6"},
    {"a notification with an unquoted description",
     {{"SMI.txt", kSmi},
      {"B.txt", Module("B-MIB", "n NOTIFICATION-TYPE\n STATUS current\n DESCRIPTION none\n ::= { mib-2 0 1 }\n")}},
     "Bad DESCRIPTION (none): At line 5"},
    {"a module identity without its organization",
     {{"SMI.txt", kSmi},
      {"B.txt", Module("B-MIB",
                       "m MODULE-IDENTITY\n LAST-UPDATED \"200001010000Z\"\n CONTACT-INFO \"c\"\n DESCRIPTION \"d\"\n"
                       " ::= { enterprises 3 }\n")}},
     "Expected ORGANIZATION (CONTACT-INFO): At line 5"},
    {"a module identity with a date of the wrong length",
     {{"SMI.txt", kSmi},
      {"B.txt", Module("B-MIB",
                       "m MODULE-IDENTITY\n LAST-UPDATED \"2000010100Z\"\n ORGANIZATION \"o\"\n CONTACT-INFO \"c\"\n"
                       " DESCRIPTION \"d\"\n ::= { enterprises 3 }\n")}},
     "Bad month in timestamp (2000010100Z): At line 4"},
    {"a convention of a type nobody defines",
     {{"SMI.txt", kSmi}, {"B.txt", Module("B-MIB", "Odd ::= NoSuchType\n")}},
     "Textual convention doesn't map to real type (NoSuchType): At line 3"},
    {"a definition of no known kind",
     {{"SMI.txt", kSmi}, {"B.txt", Module("B-MIB", "x WHATEVER ::= { mib-2 1 }\n")}},
     "Bad operator (WHATEVER): At line 3"},
    {"an END after the module's own",
     {{"B.txt", "B-MIB DEFINITIONS ::= BEGIN\nEND\n\nEND\n"}},
     "Error, END before start of MIB: At line 4"},
    {"an object type without its syntax",
     {{"SMI.txt", kSmi},
      {"B.txt", Module("B-MIB", "x OBJECT-TYPE\n MAX-ACCESS read-only\n STATUS current\n ::= { mib-2 2 }\n")}},
     "Bad format for OBJECT-TYPE (MAX-ACCESS): At line 4"},
    {"a size without its parenthesis",
     {{"SMI.txt", kSmi},
      {"B.txt", Module("B-MIB",
                       "x OBJECT-TYPE\n SYNTAX OCTET STRING (SIZE 4)\n MAX-ACCESS read-only\n STATUS current\n"
                       " ::= { mib-2 2 }\n")}},
     "Bad SIZE syntax (OCTETSTRING): At line 4"},
    // How the tokens fall.
    {"a character of no meaning is a name of its own",
     {{"B.txt",
       "B-MIB DEFINITIONS ::= BEGIN\nx OBJECT IDENTIFIER ::= { iso 3 }\na:b OBJECT IDENTIFIER ::= { iso 4 }\nEND\n"}},
     "Bad operator (:): At line 3"},
    {"the assignment shows as its first character",
     {{"B.txt", "B-MIB DEFINITIONS ::= BEGIN\nIMPORTS\n  a FROM ::=;\nEND\n"}},
     "Cannot find module (:): At line 3"},
    {"the end of the file after FROM",
     {{"B.txt", "B-MIB DEFINITIONS ::= BEGIN\nIMPORTS a FROM "}},
     "Cannot find module (\xff): At line 2"},
    {"a NUL byte is a name that shows empty",
     {{"B.txt", std::string("B-MIB DEFINITIONS ::= BEGIN\nx OBJECT IDENTIFIER ::= { iso 3 }\ny ") + '\0' + "\nEND\n"}},
     "Bad operator: At line 3"},
    {"two dashes inside a word are part of it",
     {{"B.txt", "B-MIB DEFINITIONS ::= BEGIN--\nx OBJECT-TYPE ::= { iso 3 }\nEND\n"}},
     ""},
    {"a word longer than a token is cut with a warning",
     {{"B.txt", "B-MIB DEFINITIONS ::= BEGIN\nx OBJECT IDENTIFIER ::= { iso 3 }\n" + std::string(130, 'y') +
                    " OBJECT IDENTIFIER ::= { iso 4 }\nEND\n"}},
     "Warning: token too long (" + std::string(127, 'y') + "): At line 3"},
    {"lines inside a constant are not counted",
     {{"B.txt",
       "B-MIB DEFINITIONS ::= BEGIN\nx OBJECT-TYPE\n SYNTAX INTEGER\n MAX-ACCESS read-only\n STATUS current\n"
       " DEFVAL { 'a\nb'H }\n ::= { iso 3 }\nw WHAT\nEND\n"}},
     "Bad operator (WHAT): At line 8"},
    {"OCTET runs on into the next word",
     {{"B.txt",
       "B-MIB DEFINITIONS ::= BEGIN\nx OBJECT-TYPE\n SYNTAX OCTET\n STRING (SIZE)\n MAX-ACCESS read-only\n"
       "STATUS current\n ::= { iso 3 }\nEND\n"}},
     "Bad SIZE syntax (OCTETSTRING): At line 4"},
};

std::string FirstError(const std::string& errors) {
  // Error lines end in CR LF. Without one, find gives npos and substr takes the whole text, so a
  // clean read passes through here unharmed.
  const std::string line = errors.substr(0, errors.find("\r\n"));
  const std::string prefix = "MIB Parse error: ";
  // Text without the prefix is returned as it stands, so an unexpected form shows up in the failed
  // comparison instead of being cut.
  if (!line.starts_with(prefix)) return line;
  // The last " in " is the one before the file name; searching from the end keeps an " in " inside
  // the message from cutting it short. The subtraction turns a position in the line into a length
  // counted from the end of the prefix.
  return line.substr(prefix.size(), line.rfind(" in ") - prefix.size());
}

// Runs snmptranslate through a shell and returns what it prints. -Lo sends its log to standard
// output and 2>&1 adds standard error, so parse errors and results arrive in one text. The
// arguments go into the command line unquoted, so the shell splits them at spaces.
std::string ToolOutput(const std::string& arguments) {
  // The tool keeps its state in the test's own folder, not the user's.
  FILE* pipe = popen((test::SnmpToolEnvironment() + "snmptranslate -Lo " + arguments + " 2>&1").c_str(), "r");
  // Null means the pipe or the shell could not be started. A tool that is not installed does not
  // end here, since the shell itself still starts; that is why the callers look for the program's
  // file first.
  if (pipe == nullptr) return {};
  std::string output;
  // fgets delivers at most 511 characters a call, so a longer line comes in pieces; appending them
  // to the output joins it again.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // Waits for the tool to end and releases the pipe. The exit status is not used: the callers
  // judge by the printed text.
  pclose(pipe);
  return output;
}

// snmptranslate's first error over the folder, in the same form; nothing when the tool is
// not installed.
std::optional<std::string> ToolVerdict(const std::filesystem::path& folder) {
  // Keeps "no tool to ask" apart from "the tool found no error": the first gives nullopt and the
  // caller skips the comparison, the second gives a string that is compared.
  if (!std::filesystem::exists("/usr/bin/snmptranslate")) return std::nullopt;
  // -M names the folder to search and -m ALL loads every module in it, the counterpart of ReadAll.
  // The OID .1 gives the tool something to translate; what it prints for that does not look like
  // an error line and is passed over below.
  std::istringstream lines(ToolOutput("-M " + folder.string() + " -m ALL .1"));
  // The group ends with the digits after "At line", so the " in " and the file name drop out and
  // the result has the same shape as FirstError's.
  const std::regex error("^(.*: At line [0-9]+) in .*$");
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    // The first matching line ends the search. Later errors are left out here just as FirstError
    // leaves them out on the parser's side.
    if (std::regex_match(line, match, error)) return match[1].str();
  }
  // Reached when no line has the form of an error, which stands for a clean read.
  return std::string();
}

// Reads every module of the index, in the order in which the index lists them. That order matters
// to a case with several errors, because only the first one is compared.
void ReadAll(CMibParser& parser) {
  std::vector<std::string> names;
  // The names are copied before the first read, so the loop over the index is over by the time
  // ReadModule runs, and nothing a read may do to the index can disturb the iteration.
  for (const auto& [name, path] : parser.ModuleFiles()) names.push_back(name);
  for (const std::string& name : names) parser.ReadModule(name);
}

// Parser and tool are each compared with the literal verdict and not with each other, so a failure
// tells which of the two departs from it. Without the tool the parser's half still runs.
TEST(MibParser, GivesTheVerdictOfSnmptranslateOnEachModule) {
  for (const VerdictCase& test : kVerdictCases) {
    SCOPED_TRACE(test.what);
    // A folder and a parser of its own for each case: files, index, tree and errors of one case
    // cannot reach the next.
    TempFolder folder;
    for (const auto& [name, text] : test.files) folder.WriteAll(name, text);
    CMibParser parser;
    parser.SetMibDirectory(folder.Wide(""));
    // Comes after SetMibDirectory, which names the folder to index, and before ReadAll, which
    // takes its module names from that index.
    parser.InitMibTree();
    ReadAll(parser);
    // The whole error text goes into the failure message, since the comparison itself shows just
    // the first line.
    EXPECT_EQ(FirstError(parser.ErrorText()), test.verdict) << parser.ErrorText();
    // A missing tool gives nullopt and skips the check. The test is on the optional, not on its
    // text, so a clean verdict from the tool is compared too.
    if (const std::optional<std::string> tool = ToolVerdict(folder.Os(""))) {
      EXPECT_EQ(*tool, test.verdict);
    }
  }
}

// The error lines of a folder, each once, without their prefix.
std::set<std::string> ErrorLines(const std::string& errors) {
  // A set drops both the order and the number of repeats, so two texts compare equal when they
  // report the same errors, however often and in whatever sequence.
  std::set<std::string> lines;
  std::istringstream stream(errors);
  for (std::string line; std::getline(stream, line);) {
    // getline splits at LF, which leaves the CR of the parser's CR LF on the line. The tool's
    // lines have none, and the two would never match if it stayed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // 17 is the length of "MIB Parse error: " with its final space. Lines of the tool do not start
    // with it and are kept whole.
    if (line.starts_with("MIB Parse error: ")) line.erase(0, 17);
    if (!line.empty()) lines.insert(line);
  }
  return lines;
}

// Each module read on its own, with the modules it imports, as snmptranslate reads it.
TEST(MibParser, ReportsOnTheSystemsModulesWhatSnmptranslateReports) {
  const std::filesystem::path folder = "/usr/share/snmp/mibs";
  // One module that comes with net-snmp serves as the sign that the modules are installed; without
  // it the test is skipped rather than failed.
  if (!std::filesystem::exists(folder / "UCD-SNMP-MIB.txt")) GTEST_SKIP() << "no net-snmp modules installed";
  // This parser only supplies the list of modules. It reads none of them, so its index stays as it
  // is during the loop below and can be iterated directly, without the copy ReadAll makes.
  CMibParser index;
  index.SetMibDirectory(nx::paths::FromOs(folder.string()));
  index.InitMibTree();
  // Ends the test if the folder was not indexed; with an empty index the loop below would check
  // nothing and still pass.
  ASSERT_TRUE(index.ModuleFiles().contains("UCD-SNMP-MIB"));
  for (const auto& [module, path] : index.ModuleFiles()) {
    SCOPED_TRACE(module);
    // A new parser for each module, because a parser reads a module once and gathers its errors in
    // one text. With a shared one, a module already read as another's import would report nothing
    // when its own turn came.
    CMibParser parser;
    parser.SetMibDirectory(nx::paths::FromOs(folder.string()));
    parser.InitMibTree();
    parser.ReadModule(module);
    const std::set<std::string> ours = ErrorLines(parser.ErrorText());
    if (module == "UCD-SNMP-MIB") {
      EXPECT_TRUE(ours.contains("Cannot find module (SNMPv2-SMI): At line 34 in /usr/share/snmp/mibs/UCD-SNMP-MIB.txt"))
          << parser.ErrorText();
    }
    // The fixed expectation above has been checked by now; only the comparison needs the program.
    if (!std::filesystem::exists("/usr/bin/snmptranslate")) continue;
    std::set<std::string> theirs;
    // The tool also prints its answer for .1 and possibly other messages, so its lines are
    // narrowed to those that give a position. The parser's lines are not narrowed: one without a
    // position would fail the comparison.
    for (const std::string& line : ErrorLines(ToolOutput("-M " + folder.string() + " -m " + module + " .1"))) {
      if (line.find(": At line ") != std::string::npos) theirs.insert(line);
    }
    // Equality of sets works both ways: an error the parser misses fails as much as one it reports
    // alone. The file names are still part of the lines, so they have to agree as well.
    EXPECT_EQ(ours, theirs);
  }
}

// Stubs of the standard modules net-snmp's own modules import, so that their trees link.
const std::pair<const char*, const char*> kStandardStubs[] = {
    {"SNMPv2-SMI.txt",
     "SNMPv2-SMI DEFINITIONS ::= BEGIN\n"
     "org            OBJECT IDENTIFIER ::= { iso 3 }\n"
     "dod            OBJECT IDENTIFIER ::= { org 6 }\n"
     "internet       OBJECT IDENTIFIER ::= { dod 1 }\n"
     "directory      OBJECT IDENTIFIER ::= { internet 1 }\n"
     "mgmt           OBJECT IDENTIFIER ::= { internet 2 }\n"
     "mib-2          OBJECT IDENTIFIER ::= { mgmt 1 }\n"
     "transmission   OBJECT IDENTIFIER ::= { mib-2 10 }\n"
     "experimental   OBJECT IDENTIFIER ::= { internet 3 }\n"
     "private        OBJECT IDENTIFIER ::= { internet 4 }\n"
     "enterprises    OBJECT IDENTIFIER ::= { private 1 }\n"
     "security       OBJECT IDENTIFIER ::= { internet 5 }\n"
     "snmpV2         OBJECT IDENTIFIER ::= { internet 6 }\n"
     "snmpDomains    OBJECT IDENTIFIER ::= { snmpV2 1 }\n"
     "snmpProxys     OBJECT IDENTIFIER ::= { snmpV2 2 }\n"
     "snmpModules    OBJECT IDENTIFIER ::= { snmpV2 3 }\n"
     "Integer32 ::= INTEGER (-2147483648..2147483647)\n"
     "IpAddress ::= [APPLICATION 0] IMPLICIT OCTET STRING (SIZE (4))\n"
     "Counter32 ::= [APPLICATION 1] IMPLICIT INTEGER (0..4294967295)\n"
     "Gauge32 ::= [APPLICATION 2] IMPLICIT INTEGER (0..4294967295)\n"
     "Unsigned32 ::= [APPLICATION 2] IMPLICIT INTEGER (0..4294967295)\n"
     "TimeTicks ::= [APPLICATION 3] IMPLICIT INTEGER (0..4294967295)\n"
     "Opaque ::= [APPLICATION 4] IMPLICIT OCTET STRING\n"
     "Counter64 ::= [APPLICATION 6] IMPLICIT INTEGER (0..18446744073709551615)\n"
     "END\n"},
    {"SNMPv2-TC.txt",
     "SNMPv2-TC DEFINITIONS ::= BEGIN\n"
     "IMPORTS TimeTicks FROM SNMPv2-SMI;\n"
     "DisplayString ::= TEXTUAL-CONVENTION\n"
     "    DISPLAY-HINT \"255a\"\n"
     "    STATUS       current\n"
     "    DESCRIPTION  \"Text.\"\n"
     "    SYNTAX       OCTET STRING (SIZE (0..255))\n"
     "TruthValue ::= TEXTUAL-CONVENTION\n"
     "    STATUS       current\n"
     "    DESCRIPTION  \"Boolean.\"\n"
     "    SYNTAX       INTEGER { true(1), false(2) }\n"
     "RowStatus ::= TEXTUAL-CONVENTION\n"
     "    STATUS       current\n"
     "    DESCRIPTION  \"Row status.\"\n"
     "    SYNTAX       INTEGER { active(1), notInService(2), notReady(3), createAndGo(4), createAndWait(5), destroy(6) "
     "}\n"
     "StorageType ::= TEXTUAL-CONVENTION\n"
     "    STATUS       current\n"
     "    DESCRIPTION  \"Storage.\"\n"
     "    SYNTAX       INTEGER { other(1), volatile(2), nonVolatile(3), permanent(4), readOnly(5) }\n"
     "TimeStamp ::= TEXTUAL-CONVENTION\n"
     "    STATUS       current\n"
     "    DESCRIPTION  \"Time stamp.\"\n"
     "    SYNTAX       TimeTicks\n"
     "END\n"},
    {"SNMPv2-CONF.txt",
     "SNMPv2-CONF DEFINITIONS ::= BEGIN\n"
     "END\n"},
    {"HCNUM-TC.txt",
     "HCNUM-TC DEFINITIONS ::= BEGIN\n"
     "IMPORTS Counter64 FROM SNMPv2-SMI;\n"
     "CounterBasedGauge64 ::= TEXTUAL-CONVENTION\n"
     "    STATUS       current\n"
     "    DESCRIPTION  \"Gauge.\"\n"
     "    SYNTAX       Counter64\n"
     "END\n"},
    {"SNMP-FRAMEWORK-MIB.txt",
     "SNMP-FRAMEWORK-MIB DEFINITIONS ::= BEGIN\n"
     "SnmpAdminString ::= TEXTUAL-CONVENTION\n"
     "    DISPLAY-HINT \"255t\"\n"
     "    STATUS       current\n"
     "    DESCRIPTION  \"Admin string.\"\n"
     "    SYNTAX       OCTET STRING (SIZE (0..255))\n"
     "END\n"},
    {"INET-ADDRESS-MIB.txt",
     "INET-ADDRESS-MIB DEFINITIONS ::= BEGIN\n"
     "InetAddressType ::= TEXTUAL-CONVENTION\n"
     "    STATUS       current\n"
     "    DESCRIPTION  \"Type.\"\n"
     "    SYNTAX       INTEGER { unknown(0), ipv4(1), ipv6(2) }\n"
     "InetAddress ::= TEXTUAL-CONVENTION\n"
     "    STATUS       current\n"
     "    DESCRIPTION  \"Address.\"\n"
     "    SYNTAX       OCTET STRING (SIZE (0..255))\n"
     "END\n"},
    {"SNMP-VIEW-BASED-ACM-MIB.txt",
     "SNMP-VIEW-BASED-ACM-MIB DEFINITIONS ::= BEGIN\n"
     "IMPORTS snmpModules FROM SNMPv2-SMI;\n"
     "snmpVacmMIB OBJECT IDENTIFIER ::= { snmpModules 16 }\n"
     "vacmMIBObjects OBJECT IDENTIFIER ::= { snmpVacmMIB 1 }\n"
     "vacmAccessEntry OBJECT IDENTIFIER ::= { vacmMIBObjects 4 1 }\n"
     "END\n"},
};

// The OID of every named node, ".1.3..." by label.
void CollectOids(const MibNode& node, const std::string& oid, std::map<std::string, std::set<std::string>>& oids) {
  // Walks the tree below the node and passes the OID so far down as a prefix. The starting node
  // adds nothing itself, so the walk from the root begins with the subidentifiers of its children.
  // Each label maps to a set, because the same name may stand at several places.
  for (const MibNode* child : node.children) {
    const std::string childOid = oid + "." + std::to_string(child->subid);
    // A node without a name is not recorded, but the walk still goes below it. In "{ internet 2 1
    // }" the node 2 has no name and the named mib-2 hangs under it.
    if (!child->label.empty()) oids[child->label].insert(childOid);
    CollectOids(*child, childOid, oids);
  }
}

// With stubs of the standard modules, net-snmp's own modules link into the tree at the OIDs
// snmptranslate gives their objects.
TEST(MibParser, LinksTheSystemsModulesWhereSnmptranslateDoes) {
  const std::filesystem::path system = "/usr/share/snmp/mibs";
  if (!std::filesystem::exists(system / "UCD-SNMP-MIB.txt")) GTEST_SKIP() << "no net-snmp modules installed";
  // Works on a copy, so that stubs can be added without touching the installed folder.
  TempFolder folder;
  for (const auto& entry : std::filesystem::directory_iterator(system)) {
    // Copying comes before the stubs are written. copy_file without options fails if its target
    // exists, so a stub already in place would stop the test if the system had a file of that
    // name.
    std::filesystem::copy_file(entry.path(), folder.Os(entry.path().filename().string()));
  }
  for (const auto& [name, text] : kStandardStubs) folder.WriteAll(name, text);
  CMibParser parser;
  parser.SetMibDirectory(folder.Wide(""));
  parser.InitMibTree();
  ReadAll(parser);
  // Holds only while the stubs define all that the installed modules need from the standard ones.
  // If a newer set of modules imports one more, this fails and shows the module to add.
  EXPECT_EQ(parser.ErrorText(), "");
  std::map<std::string, std::set<std::string>> ours;
  CollectOids(parser.Root(), "", ours);
  // Two fixed points that are checked even without the tool. Comparing whole sets also demands
  // that each label occurs at just one place. The stubs give enterprises as .1.3.6.1.4.1, and
  // ucdavis is 2021 below it.
  EXPECT_EQ(ours["ucdavis"], std::set<std::string>{".1.3.6.1.4.1.2021"});
  EXPECT_EQ(ours["nsExtendOutput1Line"], std::set<std::string>{".1.3.6.1.4.1.8072.1.3.2.3.1.1"});
  if (!std::filesystem::exists("/usr/bin/snmptranslate")) return;
  // -Tz makes the tool list the labels of its tree with their OIDs, a pair to a line.
  std::istringstream lines(ToolOutput("-M " + folder.Os("").string() + " -m ALL -Tz"));
  // Takes a line such as "ucdavis" "1.3.6.1.4.1.2021", both parts in quotes: the first group is
  // the label, the second the OID without a leading dot.
  const std::regex entry("^\"([^\"]+)\"\\s+\"([0-9.]+)\"$");
  std::size_t compared = 0;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    // The tool names the nodes that no module names "anonymous#N"; here they have no name.
    if (!std::regex_match(line, match, entry) || match[1].str().starts_with("anonymous#")) continue;
    SCOPED_TRACE(line);
    // Asks whether the tool's place is among ours, not whether it is the only one, because a label
    // with several places has a line for each. Indexing the map with an unknown label creates an
    // empty set, so a missing node fails the expectation instead of throwing. The dot put in front
    // matches the form CollectOids builds.
    EXPECT_TRUE(ours[match[1].str()].contains("." + match[2].str()));
    ++compared;
  }
  // Guards against a comparison of nothing: if the tool printed another format or no tree at all,
  // no line would match and the loop would pass without a check.
  EXPECT_GT(compared, 400u);
}

// Depth first, the node itself before its children and these in their order; the first match wins
// when a label occurs more than once. Null when the label is nowhere below. The pointer leads into
// the parser's own tree, so it is not the caller's to free.
const MibNode* Find(const MibNode& node, const std::string& label) {
  if (node.label == label) return &node;
  for (const MibNode* child : node.children) {
    if (const MibNode* found = Find(*child, label)) return found;
  }
  return nullptr;
}

// Climbs from the node to the root and puts each number in front of the text so far: for goodTable
// ".1", then ".99.1", up to ".1.3.6.1.4.1.99.1". The root has no parent and adds no number; a null
// node gives an empty text.
std::string OidOf(const MibNode* node) {
  std::string oid;
  for (; node != nullptr && node->parent != nullptr; node = node->parent) oid = "." + std::to_string(node->subid) + oid;
  return oid;
}

TEST(MibParser, BuildsTheTreeOfTheModulesRead) {
  TempFolder folder;
  // Both cases bring the same SMI.txt, so writing it twice changes nothing, and the folder ends up
  // with three modules.
  for (const auto& [name, text] : kVerdictCases[0].files) folder.WriteAll(name, text);
  for (const auto& [name, text] : kVerdictCases[1].files) folder.WriteAll(name, text);
  CMibParser parser;
  parser.SetMibDirectory(folder.Wide(""));
  parser.InitMibTree();
  // TEST-SMI is never asked for by name, yet mib-2 is expected in the tree below: reading a module
  // also reads what it imports.
  parser.ReadModule("GOOD-MIB");
  parser.ReadModule("V1-MIB");
  // V1-MIB imports OBJECT-TYPE and TRAP-TYPE from RFC-1212 and RFC-1215, for which the folder has
  // no file, and no error is expected for either. An assertion, because after a failed read the
  // nodes below would be missing as well.
  ASSERT_EQ(parser.ErrorText(), "");

  // What one node must hold. Syntax and access apply to object types; the other kinds listed carry
  // kNone in both.
  struct Expected {
    const char* label;
    const char* oid;
    MibNodeKind kind;
    MibSyntax syntax;
    MibAccess access;
    const char* module;
    const char* description;
  };
  // The syntax expected is the base type at the end of a chain of conventions: DisplayString comes
  // out as an octet string and Level as an integer. Integer32 is known although neither GOOD-MIB
  // nor TEST-SMI defines it.
  const Expected expected[] = {
      {"goodTable", ".1.3.6.1.4.1.99.1", MibNodeKind::kObject, MibSyntax::kSequenceOf, MibAccess::kNotAccessible,
       "GOOD-MIB", "A table."},
      {"goodIndex", ".1.3.6.1.4.1.99.1.1.1", MibNodeKind::kObject, MibSyntax::kInteger32, MibAccess::kReadOnly,
       "GOOD-MIB", "Index."},
      // A convention imported from the SMI stub, and one of the module's own.
      {"goodName", ".1.3.6.1.4.1.99.1.1.2", MibNodeKind::kObject, MibSyntax::kOctetString, MibAccess::kReadWrite,
       "GOOD-MIB", "Name."},
      {"goodLevel", ".1.3.6.1.4.1.99.1.1.3", MibNodeKind::kObject, MibSyntax::kInteger, MibAccess::kReadCreate,
       "GOOD-MIB", "Level."},
      {"goodEvent", ".1.3.6.1.4.1.99.0.1", MibNodeKind::kNotification, MibSyntax::kNone, MibAccess::kNone, "GOOD-MIB",
       "An event."},
      {"v1Value", ".1.3.6.1.4.1.7.1", MibNodeKind::kObject, MibSyntax::kCounter, MibAccess::kReadOnly, "V1-MIB",
       "Value."},
      // A trap sits below its enterprise's 0.
      {"v1Trap", ".1.3.6.1.4.1.7.0.3", MibNodeKind::kTrap, MibSyntax::kNone, MibAccess::kNone, "V1-MIB", "Trap."},
      {"mib-2", ".1.3.6.1.2.1", MibNodeKind::kIdentifier, MibSyntax::kNone, MibAccess::kNone, "TEST-SMI", ""},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.label);
    const MibNode* node = Find(parser.Root(), e.label);
    // An assertion and not an expectation, because the lines below dereference the node.
    ASSERT_NE(node, nullptr);
    // Find came down through the children and OidOf goes up through the parents, so this also
    // checks that the two directions of the links agree.
    EXPECT_EQ(OidOf(node), e.oid);
    EXPECT_EQ(node->kind, e.kind);
    EXPECT_EQ(node->syntax, e.syntax);
    EXPECT_EQ(node->access, e.access);
    // The node keeps a module number, not a name; the parser that built it translates the number.
    EXPECT_EQ(parser.ModuleName(node->module), e.module);
    EXPECT_EQ(node->description, e.description);
  }
  // The node of "2" in "{ internet 2 1 }" has no name; children keep ascending order.
  const MibNode* internet = Find(parser.Root(), "internet");
  ASSERT_NE(internet, nullptr);
  // Two children, 2 and 4: mib-2 hangs below the first and enterprises below the second. An
  // assertion, since the elements are indexed next.
  ASSERT_EQ(internet->children.size(), 2u);
  EXPECT_EQ(internet->children[0]->label, "");
  EXPECT_EQ(internet->children[0]->subid, 2u);
  EXPECT_EQ(internet->children[1]->subid, 4u);
}

TEST(MibParser, AModuleWithAnErrorLeavesNothingInTheTree) {
  TempFolder folder;
  folder.WriteAll("SMI.txt", kSmi);
  // "first" is correct and comes before the faulty access of x, so it tells a module that is
  // dropped as a whole from one that is merely cut off at its error.
  folder.WriteAll("B.txt", Module("B-MIB",
                                  "first OBJECT IDENTIFIER ::= { mib-2 9 }\nx OBJECT-TYPE\n SYNTAX INTEGER\n"
                                  " MAX-ACCESS never\n STATUS current\n ::= { mib-2 2 }\n"));
  CMibParser parser;
  parser.SetMibDirectory(folder.Wide(""));
  parser.InitMibTree();
  parser.ReadModule("B-MIB");
  EXPECT_NE(parser.ErrorText(), "");
  // A failed module still counts as read.
  EXPECT_TRUE(parser.ModuleRead("B-MIB"));
  // Neither the error nor the dropped module touches the import: mib-2 from TEST-SMI stays in the
  // tree.
  EXPECT_EQ(Find(parser.Root(), "first"), nullptr);
  EXPECT_NE(Find(parser.Root(), "mib-2"), nullptr);
}

TEST(MibParser, AnUnknownModuleLeavesOneLineAndAModuleIsReadOnce) {
  TempFolder folder;
  folder.WriteAll("SMI.txt", kSmi);
  CMibParser parser;
  parser.SetMibDirectory(folder.Wide(""));
  parser.InitMibTree();
  parser.InitMibTree();  // does nothing the second time
  // The folder is listed once although the tree was initialised twice.
  EXPECT_EQ(parser.FoldersAdded().size(), 1u);

  parser.ReadModule("NOSUCH-MIB");
  EXPECT_EQ(parser.ErrorText(), "MIB Parse error: Cannot find module (NOSUCH-MIB): At line 1 in (none)\r\n");
  // ErrorText hands out the parser's own text, which grows until the caller clears it. Without
  // this the checks below would still see the line for NOSUCH-MIB.
  parser.ErrorText().clear();
  parser.ReadModule("TEST-SMI");
  EXPECT_EQ(parser.ErrorText(), "");
  // Module names are compared without case in the module list.
  EXPECT_TRUE(parser.ModuleRead("test-smi"));
  // The file is replaced by text that gives errors if it is parsed, so the clean result of the
  // second ReadModule shows that the file was not opened again.
  folder.WriteAll("SMI.txt", "garbage that would not parse");
  parser.ReadModule("TEST-SMI");
  EXPECT_EQ(parser.ErrorText(), "");
}

TEST(MibParser, TheLaterFileOfAModuleIsTheOneRead) {
  TempFolder folder;
  folder.WriteAll("SMI.txt", kSmi);
  // Both files define the same module and put their node at the same OID under different labels,
  // so the label found tells which file was read.
  folder.WriteAll("a.txt", Module("TWICE-MIB", "early OBJECT IDENTIFIER ::= { mib-2 1 }\n"));
  folder.WriteAll("b.txt", Module("TWICE-MIB", "late OBJECT IDENTIFIER ::= { mib-2 1 }\n"));
  CMibParser parser;
  parser.SetMibDirectory(folder.Wide(""));
  parser.InitMibTree();
  // The index has one entry for a module name, and the file later in the folder has taken it over
  // from a.txt.
  EXPECT_EQ(parser.ModuleFiles().at("TWICE-MIB"), folder.Wide("b.txt"));
  parser.ReadModule("TWICE-MIB");
  EXPECT_EQ(parser.ErrorText(), "");
  // The replaced file is not read at all, not even in addition to the later one.
  EXPECT_EQ(Find(parser.Root(), "early"), nullptr);
  EXPECT_NE(Find(parser.Root(), "late"), nullptr);

  // A module registered again under another case of its name only takes the new path.
  parser.RegisterModule("twice-mib", folder.Wide("a.txt"));
  // A parser can also be filled by hand: the modules are registered one by one, with neither a
  // folder set nor InitMibTree called.
  CMibParser fresh;
  fresh.RegisterModule("TEST-SMI", folder.Wide("SMI.txt"));
  fresh.RegisterModule("TWICE-MIB", folder.Wide("b.txt"));
  // Differs from the entry before it only in case. "early" below shows that the path went over to
  // a.txt.
  fresh.RegisterModule("twice-MIB", folder.Wide("a.txt"));
  fresh.ReadModule("TWICE-MIB");
  EXPECT_NE(Find(fresh.Root(), "early"), nullptr);
  // The entry keeps the spelling it was first registered with, and the second registration does
  // not rename module 1.
  EXPECT_EQ(fresh.ModuleName(1), "TWICE-MIB");
}

// Takes the place of a list control in FillModuleList and records what it is given: the first
// column arrives with InsertItem, the second with SetItemText, and each row becomes a pair that
// can be compared.
struct RecordingList {
  std::vector<std::pair<std::u16string, std::u16string>> rows;
  // The row is a position from 0 to the number of rows; later rows move down, as in a real list.
  // The text is copied into the row, so the caller's buffer need not outlive the call, but it must
  // not be null.
  int InsertItem(int row, const char16_t* text) {
    rows.insert(rows.begin() + row, {text, u""});
    return row;
  }
  void SetItemText(int row, int column, const char16_t* text) {
    // Other columns are ignored. The row must have been inserted before, as the index is not
    // checked.
    if (column == 1) rows[static_cast<std::size_t>(row)].second = text;
  }
};

TEST(MibParser, ListsScansAndDatesTheIndexedModules) {
  TempFolder folder;
  folder.WriteAll("SMI.txt", kSmi);
  // The text of GOOD-MIB under another file name: the list below still shows GOOD-MIB, so a
  // module's name comes from its heading and not from its file.
  folder.WriteAll("G.txt", kVerdictCases[0].files[1].second);
  CMibParser parser;
  parser.SetMibDirectory(folder.Wide(""));
  parser.InitMibTree();

  RecordingList list;
  // No module has been read at this point, so the names and descriptions come from indexing alone.
  parser.FillModuleList(list);
  // TEST-SMI has no MODULE-IDENTITY to take a description from and gets the fixed text. Its
  // conventions do have a DESCRIPTION, and that one is not used. The order of the rows is part of
  // the check.
  const std::vector<std::pair<std::u16string, std::u16string>> rows = {{u"TEST-SMI", u"No Description Available"},
                                                                       {u"GOOD-MIB", u"A module."}};
  EXPECT_EQ(list.rows, rows);

  std::string date;
  EXPECT_TRUE(parser.GetModuleDate("GOOD-MIB", date));
  // The value of LAST-UPDATED, not the older date of the REVISION clause that follows in the same
  // module.
  EXPECT_EQ(date, "200001010000Z");
  // The result is true for a module outside the index as well, so it does not tell whether the
  // module is known; the date has to be looked at.
  EXPECT_TRUE(parser.GetModuleDate("OTHER-MIB", date));
  EXPECT_EQ(date, "");

  // A file's header, with the imports the index has no file for.
  TempFolder other;
  // Lies in a second folder that the parser does not index. One of its imports comes from
  // GOOD-MIB, which the index has, and one from GONE-MIB, which it has not.
  other.WriteAll("I.txt",
                 "IMP-MIB DEFINITIONS ::= BEGIN\nIMPORTS x FROM GOOD-MIB y FROM GONE-MIB;\n"
                 "i MODULE-IDENTITY LAST-UPDATED \"9502021800Z\" DESCRIPTION \"Imports.\" ::= { x 1 }\nEND\n");
  std::string name;
  std::string description;
  std::vector<std::string> missing;
  ASSERT_TRUE(parser.ReadModuleHeader(other.Wide(""), u"I.txt", name, description, date, missing));
  EXPECT_EQ(name, "IMP-MIB");
  EXPECT_EQ(description, "Imports.");
  // Eleven characters with a two-digit year, against the thirteen of GOOD-MIB's date: the header
  // gives the date as written and does not bring the two forms into one.
  EXPECT_EQ(date, "9502021800Z");
  // GOOD-MIB is left out because the parser's index has it, though the folder of I.txt does not.
  EXPECT_EQ(missing, std::vector<std::string>{"GONE-MIB"});
  // The whole path may also come in the first argument.
  EXPECT_TRUE(parser.ReadModuleHeader(other.Wide("I.txt"), u"", name, description, date, missing));
  // A file that is not there gives false, and so does, below, a file that is there but has no
  // module heading.
  EXPECT_FALSE(parser.ReadModuleHeader(other.Wide(""), u"none.txt", name, description, date, missing));
  other.WriteAll("notes.txt", "Just notes.");
  EXPECT_FALSE(parser.ReadModuleHeader(other.Wide(""), u"notes.txt", name, description, date, missing));

  other.WriteAll("N.txt", "NEW-MIB DEFINITIONS ::= BEGIN END");
  std::map<std::string, std::u16string> files;
  std::map<std::string, std::string> descriptions;
  // Fills the caller's two maps, both keyed by module name: one with the path of the file, one
  // with the description.
  parser.ScanMibDirectory(other.Wide(""), files, descriptions);
  EXPECT_EQ(files.at("NEW-MIB"), other.Wide("N.txt"));
  EXPECT_EQ(files.at("IMP-MIB"), other.Wide("I.txt"));
  EXPECT_EQ(descriptions.at("NEW-MIB"), "No Description Available");
  // Scanning indexes and lists nothing here.
  EXPECT_FALSE(parser.ModuleFiles().contains("NEW-MIB"));
  // ReadModule goes by the index alone: N.txt exists and has just been scanned, but nothing
  // registered it, so the module is not found.
  parser.ReadModule("NEW-MIB");
  EXPECT_NE(parser.ErrorText().find("Cannot find module (NEW-MIB)"), std::string::npos);
}

}  // namespace
}  // namespace nx::snmp

/*
 * Runs GenerateProjectTags on upload states built by hand, without a connection, and compares the
 * generated leaves and the recorded log lines. The fixture keeps state, settings and sequence from
 * run to run while every run fills a new container, so symbols marked as processed yield nothing
 * the second time. The log lines are static and shared, so the fixture empties them before each
 * test.
 */
#include "drivers/ab_pccc/cipnet/generation/project_tags.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drivers/ab_pccc/cipnet/tests/generated_tags.h"

namespace nx::cipnet {
namespace {

LogixSymbol Symbol(std::u16string name, std::uint16_t typeWord, Subscripts dimensions = {}) {
  LogixSymbol symbol;
  symbol.name = std::move(name);
  symbol.typeWord = typeWord;
  symbol.instance = 1;
  symbol.dimensions = dimensions;
  return symbol;
}

class ProjectTags : public ::testing::Test {
 protected:
  ProjectTags() { RecordedLog::Lines().clear(); }

  std::vector<GeneratedLeaf> Generate() {
    CTagDatabaseContainer container(64);
    kit::TagBuilder builder(container);
    GenerateProjectTags(upload_, settings_, DATATYPE_FLOAT, builder, sequence_, kRecordingServices);
    return LeavesOf(container);
  }

  // Takes the next free slot and keeps index and count in step. The table is held by pointer, so
  // the returned reference stays good when further programs are added.
  LogixSymbolTable& Program(std::u16string name) {
    auto& table = upload_.programs[upload_.programIndex++];
    table = std::make_unique<LogixSymbolTable>();
    table->name = std::move(name);
    ++upload_.programCount;
    return *table;
  }

  UploadState upload_;
  TagGenerationSettings settings_;
  std::uint32_t sequence_ = 0;
};

TEST_F(ProjectTags, SymbolsOfTheControllerAndItsPrograms) {
  upload_.controller.Add(Symbol(u"__X", 0xC4));
  upload_.controller.Add(Symbol(u"Count", 0xC4));
  // A type word that resolves to no CIP type, so the tag gets the default type handed over by
  // Generate.
  upload_.controller.Add(Symbol(u"Odd", 0x0123));
  upload_.controller.Add(Symbol(u"Arr", 0xC3, {3}));
  Program(u"Main").Add(Symbol(u"Step", 0xC4));
  // Set by hand because Add on a table does not reach this total; the import message prints it.
  upload_.symbolCount = 5;
  const std::vector<GeneratedLeaf> leaves = Generate();
  ASSERT_EQ(leaves.size(), 1u + 1u + 3u + 1u);
  EXPECT_EQ(leaves[0], (GeneratedLeaf{u"Global", u"Count", u"Count", DATATYPE_LONG}));
  EXPECT_EQ(leaves[1], (GeneratedLeaf{u"Global", u"Odd", u"Odd", DATATYPE_FLOAT}));
  EXPECT_EQ(leaves[2], (GeneratedLeaf{u"Global\\Arr_x", u"Arr_0", u"Arr[0]", DATATYPE_SHORT}));
  EXPECT_EQ(leaves[5], (GeneratedLeaf{u"Prgm_Main", u"Step", u"Program:Main.Step", DATATYPE_LONG}));
  EXPECT_TRUE(upload_.controller.symbols[0].processed) << "a system symbol is marked, not generated";
  EXPECT_EQ(upload_.controller.symbols[2].dataType->Name(), u"REAL");
  EXPECT_EQ(
      RecordedLog::Count(u"Unable to resolve CIP data type '0x123' for tag 'Odd'.  Setting to Default Type 'REAL'."),
      1u);
  EXPECT_EQ(RecordedLog::Count(u"'1' Program(s)/'0' Data Type(s)/'5' Tag(s) Imported."), 1u);
  // Six tags from five symbols: Count, Odd, three elements of Arr and Step.
  EXPECT_EQ(RecordedLog::Count(u"Building '6' Tag Project"), 1u);
  EXPECT_TRUE(Generate().empty()) << "a second run adds nothing";
}

TEST_F(ProjectTags, ALongProgramGroupIsShortenedOnceForAllItsTags) {
  settings_.maxNameLength = 31;
  // With "Prgm_" in front the group has 35 characters, four over the limit.
  LogixSymbolTable& table = Program(std::u16string(30, u'P'));
  table.Add(Symbol(u"A", 0xC4));
  table.Add(Symbol(u"B", 0xC4));
  const std::vector<GeneratedLeaf> leaves = Generate();
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_EQ(leaves[0].group, leaves[1].group);
  EXPECT_EQ(leaves[0].group.size(), 31u);
  EXPECT_EQ(RecordedLog::Count(u"Program group 'Prgm_"), 1u);
}

}  // namespace
}  // namespace nx::cipnet

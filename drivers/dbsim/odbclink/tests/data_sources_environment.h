// The data sources of a test program: "nexlite", SQLite in a file of the program's own, and
// "nexpg", a private PostgreSQL, set up once for the whole program (the driver manager reads
// its ini files once per process). A program derives its environment from this one and fills
// the data sources in Fill.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/temp_folder.h"

namespace nx::odbclink::test {

class DataSourcesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    server = std::make_unique<nx::test::PostgresServer>();
    folder = std::make_unique<TempFolder>();
    nx::test::UseOdbcIni(*folder,
                         server->DataSourceSection("nexpg") +
                             "[nexlite]\nDriver=SQLite3\nDatabase=" + folder->Os("nex.sqlite").string() + "\n",
                         "");
    Fill();
  }
  void TearDown() override {
    server.reset();
    folder.reset();
  }

  inline static std::unique_ptr<nx::test::PostgresServer> server;
  inline static std::unique_ptr<TempFolder> folder;

 protected:
  virtual void Fill() {}
};

}  // namespace nx::odbclink::test

// The program "opctarvel": a thin start-up around the OPC test client's module
// (tools/client_program). Its parameters go to the client ("-autobuild=<ProgID>").
#include "common/contract/opctarvel_entry.h"
#include "tools/client_program/client_program.h"

int main(int argc, char** argv) {
  return nx::tools::RunClientProgram({kOpcTarvelModuleName, kOpcTarvelOpenName, kOpcTarvelCloseName, "opctarvel"}, argc,
                                     argv);
}

// The program "dxclient": a thin start-up around the client's module (tools/client_program).
#include "common/contract/dxclient_entry.h"
#include "tools/client_program/client_program.h"

int main(int argc, char** argv) {
  return nx::tools::RunClientProgram({kDxClientModuleName, kDxClientOpenName, kDxClientCloseName, "dxclient"}, argc,
                                     argv);
}

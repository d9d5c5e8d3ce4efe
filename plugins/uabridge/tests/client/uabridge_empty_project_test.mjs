// The OPC UA server interface of a server that starts on an empty project (its projects
// folder holds nothing to open): the endpoint is served, and node-opcua's client opens a
// session, reads ServerStatus and browses Objects, which holds the Server object and the
// server's own "_System" branch.
//   node uabridge_empty_project_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when node-opcua-client is missing (run npm ci in this folder).
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { startProgram } from "../../../../platform/ui_web/tests/browser/harness.mjs";
import { freePort, uaProgramFolder, within } from "./ua_program.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "package.json"));
let opcua;
try {
  opcua = require("node-opcua-client");
} catch {
  console.log("SKIPPED: no node-opcua-client (run npm ci in plugins/uabridge/tests/client)");
  process.exit(77);
}
const { OPCUAClient, AttributeIds } = opcua;

const port = await freePort();
const url = `opc.tcp://127.0.0.1:${port}`;
const { root, folder, env } = uaProgramFolder(resolve(process.argv[2]), "nx-uabridge-empty-", url, "", true);
const program = startProgram(join(folder, "nexhost"), [], env);
let passed = false;
try {
  await program.line(/the configuration page is at (\S+)/, 60000);
  const [, offered] = await program.line(/the OPC UA endpoint is at (\S+)/, 5000);
  assert.equal(offered, url);
  const client = OPCUAClient.create({ endpointMustExist: false, connectionStrategy: { maxRetry: 0 } });
  await within(10000, "connect", client.connect(url));
  try {
    const session = await within(10000, "create session", client.createSession());
    const state = await within(5000, "read", session.read({ nodeId: "i=2259", attributeId: AttributeIds.Value }));
    assert.equal(state.value.value, 0, "the server is running");
    const objects = await within(5000, "browse", session.browse("i=85"));
    const names = objects.references.map((reference) => reference.browseName.toString());
    assert.ok(names.includes("Server") && names.includes("1:_System"), `Objects holds ${names}`);
    assert.ok(!names.includes("1:Simulator"), "no channel of the default project");
    await within(5000, "close session", session.close());
  } finally {
    await within(5000, "disconnect", client.disconnect());
  }
  passed = true;
  console.log("uabridge_empty_project_test: passed");
} catch (error) {
  console.log(`FAILED: ${error?.stack ?? error}`);
} finally {
  program.stop();
  const code = await program.exited();
  if (code !== 0) {
    passed = false;
    console.log(`FAILED: the server stops in order on SIGTERM (${code})`);
  }
  rmSync(root, { recursive: true, force: true });
}
process.exit(passed ? 0 : 1);

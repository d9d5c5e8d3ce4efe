// A TIWAY channel and device made through the wizards in a real browser, read and written over
// a pseudo-terminal: a simulated MHIU host adapter holds the other end of the line, which the
// server takes for COM1; nexhost starts on an empty project; chromium (driven by
// puppeteer-core) adds a channel of the TIWAY Host Adapter driver, walking its wizard with the
// defaults (UNILINK, MHIU), and a device on it (secondary 1). node-opcua's client reads V100
// with Good quality and writes V101, which the secondary then holds.
//   node hiunet_wizard_test.mjs PROGRAM_FOLDER PTY_ADAPTER
// Exits 77 (skipped) when node-opcua-client, chromium, puppeteer-core or a pseudo-terminal pair
// is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { join, resolve } from "node:path";
import {
  loadPuppeteer, startProgram, startPtyDevice, withBrowser,
} from "../../../../../platform/ui_web/tests/browser/harness.mjs";
import { addChannel, addDevice, treeItem } from "../../../../../tests/end_to_end/main_window_page.mjs";
import {
  freePort, nodeOpcuaClient, readNodeValue, stoppedInOrder, uaProgramFolder, writeNodeValue,
} from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const built = resolve(process.argv[2]);
const opcua = nodeOpcuaClient();
const puppeteer = await loadPuppeteer();

const { device: adapter, tty } = await startPtyDevice(resolve(process.argv[3]));

const uaPort = await freePort();
const url = `opc.tcp://127.0.0.1:${uaPort}`;
const { root, folder, env } = uaProgramFolder(built, "nx-hiunet-wizard-", url, "", true);
const program = startProgram(join(folder, "nexhost"), [], { ...env, NX_COM1: tty });
let passed = false;
try {
  await program.line(/the OPC UA endpoint is at (\S+)/, 60000);
  const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
  await withBrowser(puppeteer, program, async (browser) => {
    const page = await browser.newPage();
    await page.goto(address);
    await addChannel(page, "Network", "TIWAY Host Adapter");
    await addDevice(page, "Network", "Secondary");
    await page.waitForSelector(treeItem("Secondary"), { timeout: 30000 });

    const word = await readNodeValue(opcua, url, "ns=1;s=Network.Secondary.V100");
    assert.equal(word.statusCode.name, "Good");
    assert.equal(word.value.value, 4660);

    const written = await writeNodeValue(opcua, url, "ns=1;s=Network.Secondary.V101", opcua.DataType.UInt16, 4321);
    assert.equal(written.name, "Good");
    await adapter.line(/V101=4321/, 20000);
  });
  passed = true;
  console.log("hiunet_wizard_test: passed");
} finally {
  passed = (await stoppedInOrder(program)) && passed;
  adapter.stop();
  rmSync(root, { recursive: true, force: true });
}
process.exit(passed ? 0 : 1);

// A 505 serial device made through the wizards in a real browser, read and written over a
// pseudo-terminal: a simulated controller holds the other end of the line, which the server
// takes for COM1; nexhost starts on an empty project; chromium (driven by puppeteer-core) adds a
// channel of the Simatic 505 driver and a device on it, choosing 1-based bits on the device's
// Addressing Options page. node-opcua's client reads V100 and its bit 16 (the most significant
// with 1-based, least-significant-first numbering) with Good quality, and writes V101, which the
// controller then holds.
//   node cpser_wizard_test.mjs PROGRAM_FOLDER PTY_CONTROLLER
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

const ONE_BASED = 1011;

const built = resolve(process.argv[2]);
const opcua = nodeOpcuaClient();
const puppeteer = await loadPuppeteer();

const { device: controller, tty } = await startPtyDevice(resolve(process.argv[3]), ["nitp"]);

const uaPort = await freePort();
const url = `opc.tcp://127.0.0.1:${uaPort}`;
const { root, folder, env } = uaProgramFolder(built, "nx-cpser-wizard-", url, "", true);
const program = startProgram(join(folder, "nexhost"), [], { ...env, NX_COM1: tty });
let passed = false;
try {
  await program.line(/the OPC UA endpoint is at (\S+)/, 60000);
  const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
  await withBrowser(puppeteer, program, async (browser) => {
    const page = await browser.newPage();
    await page.goto(address);
    await addChannel(page, "Line", "Simatic 505");
    await addDevice(page, "Line", "PLC", { [ONE_BASED]: (selector) => page.click(selector) });
    await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

    const word = await readNodeValue(opcua, url, "ns=1;s=Line.PLC.V100");
    assert.equal(word.statusCode.name, "Good");
    assert.equal(word.value.value, 0x8001);
    const bit = await readNodeValue(opcua, url, "ns=1;s=Line.PLC.V100.16");
    assert.equal(bit.statusCode.name, "Good");
    assert.equal(bit.value.value, true);

    const written = await writeNodeValue(opcua, url, "ns=1;s=Line.PLC.V101", opcua.DataType.UInt16, 4321);
    assert.equal(written.name, "Good");
    await controller.line(/V101=4321/, 20000);
  });
  passed = true;
  console.log("cpser_wizard_test: passed");
} finally {
  passed = (await stoppedInOrder(program)) && passed;
  controller.stop();
  rmSync(root, { recursive: true, force: true });
}
process.exit(passed ? 0 : 1);

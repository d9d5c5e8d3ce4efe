// A 505 Ethernet device made through the wizards in a real browser, read and written over
// loopback UDP: a simulated CP module answers; nexhost starts on an empty project; chromium
// (driven by puppeteer-core) adds a channel of the Simatic 505 Ethernet driver and a device on
// it, typing the module's address as the device ID and its port on the Communications page.
// node-opcua's client reads V100 with Good quality and writes V101, which the module then holds.
//   node cpnet_wizard_test.mjs PROGRAM_FOLDER UDP_MODULE
// Exits 77 (skipped) when node-opcua-client, chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../platform/ui_web/tests/browser/harness.mjs";
import { addChannel, addDevice, treeItem, typeInto } from "../../../../../tests/end_to_end/main_window_page.mjs";
import {
  freePort, nodeOpcuaClient, readNodeValue, stoppedInOrder, uaProgramFolder, writeNodeValue,
} from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const ID_EDIT = 1009;
const PORT_EDIT = 1000;

const built = resolve(process.argv[2]);
const opcua = nodeOpcuaClient();
const puppeteer = await loadPuppeteer();

const module = startProgram(resolve(process.argv[3]), []);
const [, modulePort] = await module.line(/port: (\d+)/, 20000);

const uaPort = await freePort();
const url = `opc.tcp://127.0.0.1:${uaPort}`;
const { root, folder, env } = uaProgramFolder(built, "nx-cpnet-wizard-", url, "", true);
const program = startProgram(join(folder, "nexhost"), [], env);
let passed = false;
try {
  await program.line(/the OPC UA endpoint is at (\S+)/, 60000);
  const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
  await withBrowser(puppeteer, program, async (browser) => {
    const page = await browser.newPage();
    await page.goto(address);
    await addChannel(page, "Net", "Simatic 505 Ethernet");
    await addDevice(page, "Net", "CP", {
      [ID_EDIT]: (selector) => typeInto(page, selector, "127.0.0.1"),
      [PORT_EDIT]: (selector) => typeInto(page, selector, modulePort),
    });
    await page.waitForSelector(treeItem("CP"), { timeout: 30000 });

    const word = await readNodeValue(opcua, url, "ns=1;s=Net.CP.V100");
    assert.equal(word.statusCode.name, "Good");
    assert.equal(word.value.value, 1234);

    const written = await writeNodeValue(opcua, url, "ns=1;s=Net.CP.V101", opcua.DataType.UInt16, 4321);
    assert.equal(written.name, "Good");
    await module.line(/V101=4321/, 20000);
  });
  passed = true;
  console.log("cpnet_wizard_test: passed");
} finally {
  passed = (await stoppedInOrder(program)) && passed;
  module.stop();
  rmSync(root, { recursive: true, force: true });
}
process.exit(passed ? 0 : 1);

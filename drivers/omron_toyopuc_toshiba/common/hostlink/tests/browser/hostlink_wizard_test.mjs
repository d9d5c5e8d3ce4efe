// A Host Link channel and controller made through the wizards in a real browser, read and
// written over a pseudo-terminal: a simulated controller holds the other end of the line, which
// the server takes for COM1; nexhost starts on an empty project; chromium (driven by
// puppeteer-core) adds a channel of the driver with its line settings and a device of the model
// on it (ID 0); node-opcua's client reads the item with Good quality and writes the other, which
// the controller then holds.
//   node hostlink_wizard_test.mjs PROGRAM_FOLDER PTY_CONTROLLER c200h|e5cn
//     c200h: the Omron Host Link driver, a C200H: DM100 reads 1234, 4321 written to DM101
//     e5cn:  the Omron E5 driver, an E5CN_TC: SV reads 25, 12.5 written to SV
// Exits 77 (skipped) when node-opcua-client, chromium, puppeteer-core or a pseudo-terminal pair
// is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { join, resolve } from "node:path";
import {
  loadPuppeteer, startProgram, startPtyDevice, withBrowser,
} from "../../../../../../platform/ui_web/tests/browser/harness.mjs";
import { addChannel, addDevice, treeItem } from "../../../../../../tests/end_to_end/main_window_page.mjs";
import {
  freePort, nodeOpcuaClient, readNodeValue, stoppedInOrder, uaProgramFolder, writeNodeValue,
} from "../../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const MODEL_LIST = 2104;
const kinds = {
  c200h: {
    driver: "Omron Host Link", model: "C200H", read: "DM100", value: 1234,
    write: "DM101", type: "UInt16", written: 4321, held: /DM101=4321/,
  },
  e5cn: {
    driver: "Omron E5", model: "E5CN_TC", read: "SV", value: 25,
    write: "SV", type: "Float", written: 12.5, held: /S1=0125/,
  },
};
const kind = kinds[process.argv[4]];

const built = resolve(process.argv[2]);
const opcua = nodeOpcuaClient();
const puppeteer = await loadPuppeteer();

const { device: controller, tty } = await startPtyDevice(resolve(process.argv[3]), [process.argv[4]]);

const uaPort = await freePort();
const url = `opc.tcp://127.0.0.1:${uaPort}`;
const { root, folder, env } = uaProgramFolder(built, "nx-hostlink-wizard-", url, "", true);
const program = startProgram(join(folder, "nexhost"), [], { ...env, NX_COM1: tty });
let passed = false;
try {
  await program.line(/the OPC UA endpoint is at (\S+)/, 60000);
  const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
  await withBrowser(puppeteer, program, async (browser) => {
    const page = await browser.newPage();
    await page.goto(address);
    await addChannel(page, "Line", kind.driver);
    await addDevice(page, "Line", "Unit", { [MODEL_LIST]: (selector) => page.select(selector, kind.model) });
    await page.waitForSelector(treeItem("Unit"), { timeout: 30000 });

    // Read again while the device's first answers are still to come.
    const item = `ns=1;s=Line.Unit.${kind.read}`;
    let read = await readNodeValue(opcua, url, item);
    for (let tries = 0; tries < 40 && read.statusCode.name !== "Good"; ++tries) {
      await new Promise((done) => setTimeout(done, 250));
      read = await readNodeValue(opcua, url, item);
    }
    assert.equal(read.statusCode.name, "Good");
    assert.equal(read.value.value, kind.value);

    const written = await writeNodeValue(opcua, url, `ns=1;s=Line.Unit.${kind.write}`, opcua.DataType[kind.type],
      kind.written);
    assert.equal(written.name, "Good");
    await controller.line(kind.held, 20000);
  });
  passed = true;
  console.log(`hostlink_wizard_test ${process.argv[4]}: passed`);
} finally {
  passed = (await stoppedInOrder(program)) && passed;
  controller.stop();
  rmSync(root, { recursive: true, force: true });
}
process.exit(passed ? 0 : 1);

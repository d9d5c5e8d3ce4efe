// A FINS Ethernet channel and CS1 device made through the wizards in a real browser, read and
// written over loopback UDP: a simulated CS1 answers; nexhost starts on an empty project;
// chromium (driven by puppeteer-core) adds a channel of the Omron FINS Ethernet driver with the
// controller's port on its Communications Parameters page, and a CS1 on it with the
// controller's address as the device ID. node-opcua's client reads D100 with Good quality and
// writes D101, which the controller then holds.
//   node fins_wizard_test.mjs PROGRAM_FOLDER UDP_CONTROLLER
// Exits 77 (skipped) when node-opcua-client, chromium or puppeteer-core is missing.
import { rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../platform/ui_web/tests/browser/harness.mjs";
import { addChannel, addDevice, treeItem, typeInto } from "../../../../../tests/end_to_end/main_window_page.mjs";
import {
  freePort, nodeOpcuaClient, stoppedInOrder, uaProgramFolder,
} from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";
import { readAndWriteCs1 } from "../../../common/fins/tests/browser/cs1_values.mjs";

const ID_EDIT = 1009;
const PORT_EDIT = 1000;
const MODEL_LIST = 2104;

const built = resolve(process.argv[2]);
const opcua = nodeOpcuaClient();
const puppeteer = await loadPuppeteer();

const controller = startProgram(resolve(process.argv[3]), []);
const [, controllerPort] = await controller.line(/port: (\d+)/, 20000);

const uaPort = await freePort();
const url = `opc.tcp://127.0.0.1:${uaPort}`;
const { root, folder, env } = uaProgramFolder(built, "nx-fins-wizard-", url, "", true);
const program = startProgram(join(folder, "nexhost"), [], env);
let passed = false;
try {
  await program.line(/the OPC UA endpoint is at (\S+)/, 60000);
  const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
  await withBrowser(puppeteer, program, async (browser) => {
    const page = await browser.newPage();
    await page.goto(address);
    await addChannel(page, "Net", "Omron FINS Ethernet", {
      [`New Channel - Communications Parameters|${PORT_EDIT}`]: (selector) => typeInto(page, selector, controllerPort),
    });
    await addDevice(page, "Net", "PLC", {
      [MODEL_LIST]: (selector) => page.select(selector, "CS1"),
      [ID_EDIT]: (selector) => typeInto(page, selector, "127.0.0.1"),
    });
    await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

    await readAndWriteCs1(opcua, url, "Net.PLC", controller);
  });
  passed = true;
  console.log("fins_wizard_test: passed");
} finally {
  passed = (await stoppedInOrder(program)) && passed;
  controller.stop();
  rmSync(root, { recursive: true, force: true });
}
process.exit(passed ? 0 : 1);

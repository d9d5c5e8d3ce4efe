// A FINS serial channel and CS1 device made through the wizards in a real browser, read and
// written over a pseudo-terminal: a simulated CS1 holds the other end of the Host Link line,
// which the server takes for COM1; nexhost starts on an empty project; chromium (driven by
// puppeteer-core) adds a channel of the Omron FINS Serial driver, walking its wizard with the
// driver's line settings, and a CS1 on it (the default ID 0.0.0), its request size chosen on the
// driver's page, from which Next leads to the summary and Finish. node-opcua's client reads D100
// with Good quality and writes D101, which the controller then holds.
//   node fins_serial_wizard_test.mjs PROGRAM_FOLDER PTY_CONTROLLER
// Exits 77 (skipped) when node-opcua-client, chromium, puppeteer-core or a pseudo-terminal pair
// is missing.
import { rmSync } from "node:fs";
import { join, resolve } from "node:path";
import {
  loadPuppeteer, startProgram, startPtyDevice, withBrowser,
} from "../../../../../platform/ui_web/tests/browser/harness.mjs";
import { addChannel, addDevice, treeItem } from "../../../../../tests/end_to_end/main_window_page.mjs";
import {
  freePort, nodeOpcuaClient, stoppedInOrder, uaProgramFolder,
} from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";
import { readAndWriteCs1 } from "../../../common/fins/tests/browser/cs1_values.mjs";

const MODEL_LIST = 2104;
const REQUEST_SIZE_LIST = 1003;

const built = resolve(process.argv[2]);
const opcua = nodeOpcuaClient();
const puppeteer = await loadPuppeteer();

const { device: controller, tty } = await startPtyDevice(resolve(process.argv[3]));

const uaPort = await freePort();
const url = `opc.tcp://127.0.0.1:${uaPort}`;
const { root, folder, env } = uaProgramFolder(built, "nx-fins-serial-wizard-", url, "", true);
const program = startProgram(join(folder, "nexhost"), [], { ...env, NX_COM1: tty });
let passed = false;
try {
  await program.line(/the OPC UA endpoint is at (\S+)/, 60000);
  const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
  await withBrowser(puppeteer, program, async (browser) => {
    const page = await browser.newPage();
    await page.goto(address);
    await addChannel(page, "Line", "Omron FINS Serial");
    await addDevice(page, "Line", "PLC", {
      [MODEL_LIST]: (selector) => page.select(selector, "CS1"),
      // The timing page's attempts edit has the list's ID too.
      [`New Device - Communication Parameters|${REQUEST_SIZE_LIST}`]: (selector) =>
        page.select(`${selector}:is(select)`, "256"),
    });
    await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

    await readAndWriteCs1(opcua, url, "Line.PLC", controller);
  });
  passed = true;
  console.log("fins_serial_wizard_test: passed");
} finally {
  passed = (await stoppedInOrder(program)) && passed;
  controller.stop();
  rmSync(root, { recursive: true, force: true });
}
process.exit(passed ? 0 : 1);

// A Q-series PLC read and written over a pseudo-terminal from a channel made in a real browser:
// a simulated PLC holds the other end of the line, which the server takes for COM1; nexhost
// starts on an empty project; chromium (driven by puppeteer-core) adds a channel of the
// Mitsubishi Serial driver and a Q-series device on it, going through its Bridging page (where
// PC number 65 is refused with a message before 255 is taken) and its First Word Low page.
// node-opcua's client reads D100 with Good quality and writes D101, which the PLC then holds.
//   node mel_ser_wizard_test.mjs PROGRAM_FOLDER PTY_PLC
// Exits 77 (skipped) when node-opcua-client, chromium, puppeteer-core or a pseudo-terminal pair
// is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../platform/ui_web/tests/browser/harness.mjs";
import {
  addChannel, addDevice, answerWindow, control, shownElement, treeItem, typeIntoShown, wizard,
} from "../../../../../tests/end_to_end/main_window_page.mjs";
import {
  freePort, nodeOpcuaClient, readNodeValue, stoppedInOrder, uaProgramFolder, writeNodeValue,
} from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const MODEL_LIST = 2104;
const PC_NUMBER = 1001;
const IDOK = 1;
const ID_WIZNEXT = 0x3024;
const boxSaying = (text) => `xpath/.//div[contains(@class,'window')][.//text()[contains(.,'${text}')]]`;

const built = resolve(process.argv[2]);
const opcua = nodeOpcuaClient();
const puppeteer = await loadPuppeteer();

const plc = startProgram(resolve(process.argv[3]), []);
const [, tty] = await plc.line(/device: (\S+)|no pseudo-terminal pair/, 20000);
if (!tty) {
  console.log("SKIPPED: no pseudo-terminal pair");
  plc.stop();
  process.exit(77);
}

const uaPort = await freePort();
const url = `opc.tcp://127.0.0.1:${uaPort}`;
const { root, folder, env } = uaProgramFolder(built, "nx-mel-ser-wizard-", url, "", true);
const program = startProgram(join(folder, "nexhost"), [], { ...env, NX_COM1: tty });
let passed = false;
try {
  await program.line(/the OPC UA endpoint is at (\S+)/, 60000);
  const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
  await withBrowser(puppeteer, program, async (browser) => {
    const page = await browser.newPage();
    await page.goto(address);
    await addChannel(page, "Line", "Mitsubishi Serial");
    await addDevice(page, "Line", "PLC", {
      [MODEL_LIST]: (selector) => page.select(selector, "Q Series"),
      [`New Device - Bridging|${PC_NUMBER}`]: async (selector) => {
        // The server's pages hold controls of the same ID: the edit is the one shown.
        await typeIntoShown(await shownElement(page, selector), "65");
        await (await shownElement(page, `${wizard} ${control(ID_WIZNEXT)}`)).click();
        await answerWindow(page, boxSaying("Please enter a PC Number between 0 and 64, or 255 for local."), IDOK);
        await typeIntoShown(await shownElement(page, selector), "255");
      },
    });
    await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

    let word = await readNodeValue(opcua, url, "ns=1;s=Line.PLC.D100");
    for (let tries = 0; tries < 20 && word.statusCode.name !== "Good"; ++tries) {
      await new Promise((done) => setTimeout(done, 250));
      word = await readNodeValue(opcua, url, "ns=1;s=Line.PLC.D100");
    }
    assert.equal(word.statusCode.name, "Good");
    assert.equal(word.value.value, 1234);

    const written = await writeNodeValue(opcua, url, "ns=1;s=Line.PLC.D101", opcua.DataType.Int16, 4321);
    assert.equal(written.name, "Good");
    await plc.line(/D101=4321/, 20000);
  });
  passed = true;
  console.log("mel_ser_wizard_test: passed");
} finally {
  passed = (await stoppedInOrder(program)) && passed;
  plc.stop();
  rmSync(root, { recursive: true, force: true });
}
process.exit(passed ? 0 : 1);

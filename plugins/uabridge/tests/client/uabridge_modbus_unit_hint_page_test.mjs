// A Modbus Ethernet device whose slave serves unit 1 alone, made on the configuration page from
// the hint under its ID field: nexhost starts on an empty project; chromium (driven by
// puppeteer-core) adds a channel of the Modbus Ethernet driver and a device on it, typing the
// slave's address alone, then the ID the hint gives for unit 1. The summary names unit 1, and
// node-opcua's client reads a holding register of the device with Good quality. pymodbus
// serves on port 502 of an address of a network namespace of the test's own (a device on
// loopback would be the driver's own local slave).
//   node uabridge_modbus_unit_hint_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when node-opcua-client, chromium, puppeteer-core or pymodbus is missing,
// or where no network namespace can be made (unshare and ip, as root).
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { rmSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import {
  inPrivateNetwork, loadPuppeteer, startProgram, withBrowser,
} from "../../../../platform/ui_web/tests/browser/harness.mjs";
import {
  clickOn, control, expand, treeItem, typeInto, walkWizard, wizard,
} from "../../../../tests/end_to_end/main_window_page.mjs";
import {
  freePort, listening, nodeOpcuaClient, readNodeValue, stoppedInOrder, uaProgramFolder,
} from "./ua_program.mjs";

const kSlaveAddress = "10.78.0.2";
inPrivateNetwork(`ip addr add ${kSlaveAddress}/32 dev lo`);

const python = "/usr/bin/python3";
if (spawnSync(python, ["-c", "import pymodbus"]).status !== 0) {
  console.log("SKIPPED: no pymodbus for /usr/bin/python3");
  process.exit(77);
}
const opcua = nodeOpcuaClient();

const NAME_EDIT = 1007;
const DRIVER_LIST = 1008;
const DEVICE_ID_EDIT = 1009;
const DEVICE_ID_HINT = 1283;
const SUMMARY_TEXT = 4601;
// mb_server.py holds 100 + i in holding register i (40001 is register 0).
const REGISTER = "400011";
const HELD = 110;

const here = dirname(fileURLToPath(import.meta.url));
const built = resolve(process.argv[2]);
const puppeteer = await loadPuppeteer();
const addItem = (what) => `xpath/.//div[@role='treeitem'][./span[starts-with(text(),'Click to add a ${what}')]]`;
const textOf = (page, selector) => page.$eval(selector, (element) => element.textContent);

const uaPort = await freePort();
const url = `opc.tcp://127.0.0.1:${uaPort}`;
const slave = spawn(python, [join(here, "../../../../tests/peers/mb_server.py"), "tcp", kSlaveAddress, "502"],
                    { stdio: "inherit" });
const { root, folder, env } = uaProgramFolder(built, "nx-uabridge-unit-hint-", url, "", true);
const program = startProgram(join(folder, "nexhost"), [], env);
let passed = false;
try {
  await listening(502, kSlaveAddress);
  await program.line(/the OPC UA endpoint is at (\S+)/, 60000);
  const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
  await withBrowser(puppeteer, program, async (browser) => {
    const page = await browser.newPage();
    await page.goto(address);
    await clickOn(page, addItem("channel"));
    await page.waitForSelector(`${wizard} ${control(NAME_EDIT)}`, { visible: true });
    await walkWizard(page, {
      [NAME_EDIT]: (selector) => typeInto(page, selector, "Line"),
      [DRIVER_LIST]: (selector) => page.select(selector, "Modbus Ethernet"),
    });

    await expand(page, treeItem("Line"));
    await clickOn(page, addItem("device"));
    await page.waitForSelector(`${wizard} ${control(NAME_EDIT)}`, { visible: true });
    let summary = "";
    await walkWizard(page, {
      [NAME_EDIT]: (selector) => typeInto(page, selector, "PLC"),
      [DEVICE_ID_EDIT]: async (selector) => {
        const hint = `${wizard} ${control(DEVICE_ID_HINT)}`;
        await typeInto(page, selector, kSlaveAddress);
        // The hint follows what is typed once the server has seen it.
        const unitZero = `unit 0 at ${kSlaveAddress}`;
        await page.waitForFunction((where, text) => document.querySelector(where)?.textContent.includes(text),
          { timeout: 10000 }, hint, unitZero).catch(() => {});
        const said = await textOf(page, hint);
        assert.ok(said.includes(unitZero), `the hint names the unit: ${said}`);
        const [, unitOne] = said.match(/(\S+) is unit 1\b/) ?? assert.fail(`no ID of unit 1 in the hint: ${said}`);
        await typeInto(page, selector, unitOne);
        await page.waitForFunction((where) => document.querySelector(where)?.textContent.includes("unit 1 at"), {}, hint);
      },
      [SUMMARY_TEXT]: async (selector) => {
        summary = await textOf(page, selector);
      },
    });
    assert.match(summary, /ID: <10\.78\.0\.2>\.1\s+Requests go to unit 1 at 10\.78\.0\.2\./);
    await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

    const value = await readNodeValue(opcua, url, `ns=1;s=Line.PLC.${REGISTER}`);
    assert.equal(value.statusCode.name, "Good");
    assert.equal(value.value.value, HELD);
  });
  passed = true;
  console.log("uabridge_modbus_unit_hint_page_test: passed");
} finally {
  passed = (await stoppedInOrder(program)) && passed;
  slave.kill("SIGTERM");
  rmSync(root, { recursive: true, force: true });
}
process.exit(passed ? 0 : 1);

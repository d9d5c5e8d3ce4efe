// A Modbus Ethernet device made through the configuration page and read by an OPC UA client:
// nexhost starts on the default project; chromium (driven by puppeteer-core) deletes its
// channels (the project is not saved), adds a channel of the Modbus Ethernet driver and a
// device on it at pymodbus's TCP server, through a relay that counts what the server sends
// the device. Nothing reaches the device until node-opcua's client reads a holding register
// of it by its address; the value read is what the slave holds.
// A Modbus device whose ID names this computer (any 127.x address among them) is the
// driver's own local slave, served from its memory: so the whole test runs in a network
// namespace of its own, whose loopback also holds the relay's address.
//   node uabridge_modbus_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when node-opcua-client, chromium, puppeteer-core or pymodbus is missing,
// or where no network namespace can be made (unshare and ip, as root).
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { rmSync } from "node:fs";
import { createRequire } from "node:module";
import { connect, createServer } from "node:net";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import {
  inPrivateNetwork, loadPuppeteer, startProgram, withBrowser,
} from "../../../../platform/ui_web/tests/browser/harness.mjs";
import { chooseCommand, clickOn, control, expand, pause, treeItem } from "../../../../tests/end_to_end/main_window_page.mjs";
import { freePort, listening, readNodeValue, stoppedInOrder, uaProgramFolder } from "./ua_program.mjs";

const kPeerAddress = "10.77.0.2";
inPrivateNetwork(`ip addr add ${kPeerAddress}/32 dev lo`);

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "package.json"));
let opcua;
try {
  opcua = require("node-opcua-client");
} catch {
  console.log("SKIPPED: no node-opcua-client (run npm ci in plugins/uabridge/tests/client)");
  process.exit(77);
}
const python = "/usr/bin/python3";
if (spawnSync(python, ["-c", "import pymodbus"]).status !== 0) {
  console.log("SKIPPED: no pymodbus for /usr/bin/python3");
  process.exit(77);
}

const ID_WIZNEXT = 0x3024;
const ID_WIZFINISH = 0x3025;
const NAME_EDIT = 1007;
const DRIVER_LIST = 1008;
const DEVICE_ID_EDIT = 1009;
const PORT_EDIT = 1015;
const IDYES = 6;
// mb_server.py holds 100 + i in holding register i (40001 is register 0).
const REGISTER = "400011";
const HELD = 110;

const built = resolve(process.argv[2]);
const puppeteer = await loadPuppeteer();

const wizard = `.window:has(${control(ID_WIZNEXT)})`;
const addItem = (what) => `xpath/.//div[@role='treeitem'][./span[starts-with(text(),'Click to add a ${what}')]]`;

async function typeInto(page, selector, text) {
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.type(text);
  await page.keyboard.press("Tab");
}

const shown = (page, id) =>
  page.evaluate((selector) => Boolean(document.querySelector(selector)?.checkVisibility()), `${wizard} ${control(id)}`);

// Next until Finish, typing `fields` (control id to text) into the pages that show them.
async function finishWizard(page, fields = {}) {
  for (let step = 0; step < 30; ++step) {
    for (const [id, text] of Object.entries(fields)) {
      if (await shown(page, id)) await typeInto(page, `${wizard} ${control(id)}`, text);
    }
    if (await shown(page, ID_WIZFINISH)) {
      const finish = await page.$(`${wizard} ${control(ID_WIZFINISH)}`);
      if (await finish.evaluate((button) => !button.disabled)) {
        await finish.click();
        await page.waitForFunction((selector) => !document.querySelector(selector), { timeout: 30000 }, wizard);
        return;
      }
    }
    const before = await page.evaluate(
      (selector) => [...document.querySelectorAll(`${selector} [data-control-id]`)]
        .filter((element) => element.checkVisibility()).map((element) => element.dataset.controlId).join(),
      wizard);
    await page.click(`${wizard} ${control(ID_WIZNEXT)}`);
    for (let wait = 0; wait < 100; ++wait) {
      const now = await page.evaluate(
        (selector) => [...document.querySelectorAll(`${selector} [data-control-id]`)]
          .filter((element) => element.checkVisibility()).map((element) => element.dataset.controlId).join(),
        wizard);
      if (now !== before) break;
      await pause(100);
    }
  }
  assert.fail("the wizard never offered Finish");
}

// The channel chosen in the tree and deleted. A click on an item (or a menu) that the page
// draws anew at that moment is lost with the old one: each step is done again until it shows.
async function deleteChannel(page, name) {
  for (let attempt = 0; attempt < 10; ++attempt) {
    await clickOn(page, treeItem(name));
    const chosen = await page.waitForSelector(`${treeItem(name)}[contains(concat(' ', @class, ' '), ' selected ')]`,
                                              { timeout: 1000 }).catch(() => null);
    if (chosen === null) continue;
    await chooseCommand(page, "Edit", "Delete").catch(() => {});
    const yes = await page.waitForSelector(`.window ${control(IDYES)}`, { timeout: 3000 }).catch(() => null);
    if (yes === null) continue;
    await yes.click();
    await page.waitForSelector(treeItem(name), { hidden: true, timeout: 30000 });
    return;
  }
  assert.fail(`the channel ${name} could not be deleted`);
}

// Accepts on the peer address's `port` and passes every byte on to the slave; counts what the
// server sends.
function relay(port, slavePort) {
  const state = { toDevice: 0, server: null };
  state.server = createServer((client) => {
    const device = connect(slavePort, "127.0.0.1");
    client.on("data", (data) => {
      state.toDevice += data.length;
      device.write(data);
    });
    device.on("data", (data) => client.write(data));
    client.on("close", () => device.destroy());
    device.on("close", () => client.destroy());
    client.on("error", () => device.destroy());
    device.on("error", () => client.destroy());
  });
  return new Promise((resolve) => state.server.listen(port, kPeerAddress, () => resolve(state)));
}

const [uaPort, slavePort, relayPort] = [await freePort(), await freePort(), await freePort()];
const url = `opc.tcp://127.0.0.1:${uaPort}`;
const slave = spawn(python, [join(here, "../../../../tests/peers/mb_server.py"), "tcp", "127.0.0.1", String(slavePort)],
                    { stdio: "inherit" });
const { root, folder, env } = uaProgramFolder(built, "nx-uabridge-modbus-", url);
const program = startProgram(join(folder, "nexhost"), [], env);
let passed = false;
let gate = null;
try {
  await listening(slavePort);
  gate = await relay(relayPort, slavePort);
  await program.line(/the OPC UA endpoint is at (\S+)/, 60000);
  const [, address] = await program.line(/the configuration page is at (\S+)/, 60000);
  await withBrowser(puppeteer, program, async (browser) => {
    const page = await browser.newPage();
    await page.goto(address);
    await page.waitForSelector("xpath/.//div[@role='treeitem']", { timeout: 20000 });
    // The default project's channels go, so that the tree offers to add one.
    for (const name of ["Simulator", "Memory"]) await deleteChannel(page, name);
    await clickOn(page, addItem("channel"));
    await page.waitForSelector(`${wizard} ${control(NAME_EDIT)}`, { visible: true });
    await typeInto(page, `${wizard} ${control(NAME_EDIT)}`, "Line");
    await page.click(`${wizard} ${control(ID_WIZNEXT)}`);
    await page.waitForSelector(`${wizard} ${control(DRIVER_LIST)}`, { visible: true });
    await page.select(`${wizard} ${control(DRIVER_LIST)}`, "Modbus Ethernet");
    await finishWizard(page);

    await expand(page, treeItem("Line"));
    await clickOn(page, addItem("device"));
    await page.waitForSelector(`${wizard} ${control(NAME_EDIT)}`, { visible: true });
    await typeInto(page, `${wizard} ${control(NAME_EDIT)}`, "PLC");
    await finishWizard(page, { [DEVICE_ID_EDIT]: `<${kPeerAddress}>.1`, [PORT_EDIT]: String(relayPort) });
    await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

    // No client has the tag yet: the device is left alone.
    await pause(1500);
    assert.equal(gate.toDevice, 0, "nothing was sent to the device before a client read its tag");
    const value = await readNodeValue(opcua, url, `ns=1;s=Line.PLC.${REGISTER}`);
    assert.equal(value.statusCode.name, "Good");
    assert.equal(value.value.value, HELD);
    assert.ok(gate.toDevice > 0, "the device was polled");
  });
  passed = true;
  console.log("uabridge_modbus_page_test: passed");
} finally {
  passed = (await stoppedInOrder(program)) && passed;
  gate?.server.close();
  slave.kill("SIGTERM");
  rmSync(root, { recursive: true, force: true });
}
process.exit(passed ? 0 : 1);

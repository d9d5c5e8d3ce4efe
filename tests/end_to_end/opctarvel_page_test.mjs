// The OPC test client in a real browser, run by opctarvel_page_test (which serves the page
// from the server in its process, in a private network): chromium (driven by puppeteer-core)
// opens the client with the main window's Tools > OPC Test Client. The client opens below the
// main window's menu bar (whose menus still open), with every item of the project and none
// refused, the first device's group chosen, its columns within the page; it lists a device's
// tags in the main window's order, and shows an item's time stamp alike in the list and in
// its properties. It sees the auto-built simulator group show the Ramp changing with Good
// quality and rising time stamps, writes 42.25 to the memory tag Setpoint through the write
// dialog and reads it back from the device, reads a deactivated item as "Bad: Out of
// Service", and sees the Modbus device's registers read from pymodbus's server (started here,
// in the test's network), Bad once the server stops (the main window logging that the device
// does not respond), Good again when it is back. Screenshots go to the artifacts folder.
//   node opctarvel_page_test.mjs PAGE_ADDRESS MB_SERVER_SCRIPT PEER_ADDRESS PEER_PORT ARTIFACTS_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  answerWindow, chooseCommand, clickOn, client, clientCell as cell, clientRow as row, control, showClientGroup as showGroup,
  showSimulatorTags, treeItem, typeInto, until,
} from "./main_window_page.mjs";

const [address, mbServer, peerAddress, peerPort, artifacts] = process.argv.slice(2);
mkdirSync(artifacts, { recursive: true });
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

const IDOK = 1;
const WRITE_VALUE = 1132;
const writeDialog = `.window:has(${control(WRITE_VALUE)})`;
const TIME_STAMP = /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$/;

// The texts of the first cells of a list's rows, in their order.
const firstCells = (list) => list.evaluate((element) => [...element.querySelectorAll("[role=row]")]
  .map((rowElement) => rowElement.firstElementChild?.textContent.trim()));
// The client's lists: the items, the properties, the event pane.
const clientList = (page, index) => page.waitForSelector(`xpath/(${client}//div[contains(@class,'listview')])[${index}]`);
// The main window: the page's tab is titled as it is.
const mainWindow = (page) => page.evaluateHandle(() => [...document.querySelectorAll("#desktop > .window")]
  .find((frame) => frame.querySelector(":scope > .caption")?.textContent === document.title));
// The messages of the main window's event pane (the list whose first column is the date).
const mainEvents = async (page) => (await mainWindow(page)).evaluate((frame) => {
  const events = [...frame.querySelectorAll(".listview")].find((list) => list.querySelector(".header > div")?.textContent === "Date");
  return [...(events?.querySelectorAll("[role=row]") ?? [])].map((rowElement) => rowElement.lastElementChild?.textContent ?? "");
});

// pymodbus's TCP server on the test's peer address, until stopped.
function startSlave() {
  return spawn("/usr/bin/python3", [mbServer, "tcp", peerAddress, peerPort], { stdio: "ignore" });
}
function stopSlave(slave) {
  return new Promise((resolve) => {
    slave.once("exit", resolve);
    slave.kill("SIGTERM");
  });
}

let slave = startSlave();
try {
  await withBrowser(puppeteer, server, async (browser) => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(address);
    await page.waitForSelector(treeItem("Simulator"), { timeout: 20000 });
    const mainTags = await firstCells(await (await showSimulatorTags(page)).evaluateHandle((tag) => tag.closest(".listview")));
    await chooseCommand(page, "Tools", "OPC Test Client");
    const shown = await page.waitForSelector(`xpath/${client}`, { visible: true, timeout: 30000 });

    // Below the main window's menu bar, whose menus still open; within the page.
    const menuBar = await (await mainWindow(page)).evaluate((frame) => frame.querySelector(":scope > .menubar").getBoundingClientRect().bottom);
    const box = await shown.evaluate((element) => element.getBoundingClientRect().toJSON());
    assert.ok(box.top >= menuBar, `the client (top ${box.top}) leaves the main window's menu bar (to ${menuBar}) free`);
    assert.ok(box.right <= 1280 && box.bottom <= 800, `the client lies within the page: ${JSON.stringify(box)}`);
    await chooseCommand(page, "Help", "About");
    await answerWindow(page, "xpath/.//div[contains(@class,'window')][./div[@class='caption'][starts-with(text(),'About')]]", IDOK);

    // Every item made, none refused (the SNMP device's model tags among them, named as the
    // server resolves them); the first device's group (the first channel's, Line) chosen.
    const told = await until(async () => firstCells(await clientList(page, 3)), (lines) => lines.some((line) => line.startsWith("Auto-build")));
    assert.deepEqual(told.filter((line) => / was refused/.test(line)), [], "no item of the auto-build is refused");
    const chosen = await page.$eval(`xpath/${client}//div[@role='treeitem'][contains(concat(' ', @class, ' '), ' selected ')]`,
      (item) => item.textContent.trim());
    assert.equal(chosen, "Line.PLC", "the first device's group is chosen");
    await page.waitForSelector(`xpath/${row("Line.PLC.Level")}`, { timeout: 10000 });
    await showGroup(page, "Net.Agent._ModelTags", "Net.Agent._ScanRateFloor");

    // The columns lie within the list.
    const columns = await (await clientList(page, 1)).evaluate((list) => ({
      right: list.getBoundingClientRect().right,
      cells: [...list.querySelectorAll(".header > div")].map((cell) => cell.getBoundingClientRect().right),
    }));
    assert.equal(columns.cells.length, 6);
    assert.ok(columns.cells.every((right) => right <= columns.right), `the columns fit the list: ${JSON.stringify(columns)}`);

    // The Ramp changes, Good, with rising time stamps; the device's items in its tags' order.
    await showGroup(page, "Simulator.Functions", "Simulator.Functions.Ramp");
    const ramp = "Simulator.Functions.Ramp";
    const items = await firstCells(await clientList(page, 1));
    assert.deepEqual(items, mainTags.map((tag) => `Simulator.Functions.${tag}`), "the items in the tags' order");
    const good = await until(() => cell(page, ramp, 5), (quality) => quality === "Good");
    assert.equal(good, "Good", "the Ramp's quality");
    const first = { value: await cell(page, ramp, 3), stamp: await cell(page, ramp, 4) };
    const later = await until(async () => ({ value: await cell(page, ramp, 3), stamp: await cell(page, ramp, 4) }),
      (now) => now.value !== first.value && now.stamp > first.stamp);
    assert.notEqual(later.value, first.value, "the Ramp changes");
    assert.ok(later.stamp > first.stamp, `rising time stamps: ${first.stamp} then ${later.stamp}`);
    assert.equal(await cell(page, ramp, 2), "Float");
    // The time stamp property reads as the list's time stamps.
    await clickOn(page, `xpath/${row(ramp)}`);
    const stamp = await until(async () => {
      const properties = await (await clientList(page, 2)).evaluate((list) =>
        [...list.querySelectorAll("[role=row]")].map((r) => [...r.children].map((c) => c.textContent)));
      return properties.find(([name]) => name === "4 Item Timestamp")?.[1];
    }, (text) => text !== undefined);
    assert.match(stamp ?? "", TIME_STAMP, "the time stamp property");
    assert.match(later.stamp, TIME_STAMP, "the list's time stamp");
    await page.screenshot({ path: join(artifacts, "opctarvel_ramp.png") });

    // 42.25 written to the memory tag and read back from the device.
    const setpoint = "Memory.Setpoints.Setpoint";
    await showGroup(page, "Memory.Setpoints", setpoint);
    await clickOn(page, `xpath/${row(setpoint)}`);
    await page.waitForSelector(`xpath/${row(setpoint)}[contains(@class,'selected')]`, { timeout: 10000 });
    await chooseCommand(page, "Tools", "Write", writeDialog, client);
    await typeInto(page, `${writeDialog} ${control(WRITE_VALUE)}`, "42.25");
    await answerWindow(page, writeDialog, IDOK);
    await chooseCommand(page, "Tools", "Synchronous Read (Device)", null, client);
    const written = await until(() => cell(page, setpoint, 3), (value) => value === "42.25");
    assert.equal(written, "42.25", "the memory tag reads back what was written");

    // A deactivated item read from the cache: its quality with the sub-status.
    await chooseCommand(page, "Edit", "Deactivate", null, client);
    await chooseCommand(page, "Tools", "Synchronous Read (Cache)", null, client);
    const outOfService = await until(() => cell(page, setpoint, 5), (quality) => quality === "Bad: Out of Service");
    assert.equal(outOfService, "Bad: Out of Service", "a deactivated item's quality");
    await chooseCommand(page, "Edit", "Activate", null, client);

    // The Modbus device's registers, Bad when its server stops, Good when it is back.
    const level = "Line.PLC.Level";
    await showGroup(page, "Line.PLC", level);
    const read = await until(async () => [await cell(page, level, 5), await cell(page, level, 3)],
      ([quality]) => quality === "Good");
    assert.deepEqual(read, ["Good", "100"], "the first holding register");
    assert.equal(await until(() => cell(page, "Line.PLC.Flow", 3), (value) => value === "101"), "101");
    await page.screenshot({ path: join(artifacts, "opctarvel_modbus_good.png") });
    await stopSlave(slave);
    slave = null;
    const bad = await until(() => cell(page, level, 5), (quality) => quality?.startsWith("Bad"));
    // The server reports a failed read as bad without a sub-status.
    assert.equal(bad, "Bad", "the register goes Bad without its server");
    const failure = (message) => message.startsWith("Device 'Line.PLC' is not responding");
    const logged = await until(() => mainEvents(page), (messages) => messages.some(failure));
    assert.ok(logged.some(failure), `the main window logs the device's failure: ${logged.slice(-5)}`);
    await page.screenshot({ path: join(artifacts, "opctarvel_modbus_bad.png") });
    slave = startSlave();
    const back = await until(() => cell(page, level, 5), (quality) => quality === "Good", 60000);
    assert.equal(back, "Good", "the register is Good again when its server is back");
    // The failure was logged once; a recovery has no event of its own.
    assert.equal((await mainEvents(page)).filter(failure).length, 1);
  });
} finally {
  if (slave) await stopSlave(slave);
}

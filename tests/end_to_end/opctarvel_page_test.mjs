// The OPC test client in a real browser, run by opctarvel_page_test (which serves the page
// from the server in its process, in a private network): chromium (driven by puppeteer-core)
// opens the client with the main window's Tools > OPC Test Client, sees the auto-built
// simulator group show the Ramp changing with Good quality and rising time stamps, writes
// 42.25 to the memory tag Setpoint through the write dialog and reads it back from the
// device, and sees the Modbus device's registers read from pymodbus's server (started here,
// in the test's network), Bad once the server stops, Good again when it is back.
// Screenshots go to the artifacts folder.
//   node opctarvel_page_test.mjs PAGE_ADDRESS MB_SERVER_SCRIPT PEER_ADDRESS PEER_PORT ARTIFACTS_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  answerWindow, chooseCommand, clickOn, client, clientCell as cell, clientRow as row, control, showClientGroup as showGroup,
  treeItem, typeInto, until,
} from "./main_window_page.mjs";

const [address, mbServer, peerAddress, peerPort, artifacts] = process.argv.slice(2);
mkdirSync(artifacts, { recursive: true });
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

const IDOK = 1;
const WRITE_VALUE = 1132;
const writeDialog = `.window:has(${control(WRITE_VALUE)})`;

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
    await chooseCommand(page, "Tools", "OPC Test Client");
    await page.waitForSelector(`xpath/${client}`, { visible: true, timeout: 30000 });

    // The Ramp changes, Good, with rising time stamps.
    await showGroup(page, "Simulator.Functions", "Simulator.Functions.Ramp");
    const ramp = "Simulator.Functions.Ramp";
    const good = await until(() => cell(page, ramp, 5), (quality) => quality === "Good");
    assert.equal(good, "Good", "the Ramp's quality");
    const first = { value: await cell(page, ramp, 3), stamp: await cell(page, ramp, 4) };
    const later = await until(async () => ({ value: await cell(page, ramp, 3), stamp: await cell(page, ramp, 4) }),
      (now) => now.value !== first.value && now.stamp > first.stamp);
    assert.notEqual(later.value, first.value, "the Ramp changes");
    assert.ok(later.stamp > first.stamp, `rising time stamps: ${first.stamp} then ${later.stamp}`);
    assert.equal(await cell(page, ramp, 2), "Float");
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
    assert.ok(bad?.startsWith("Bad"), `the register goes Bad without its server: ${bad}`);
    await page.screenshot({ path: join(artifacts, "opctarvel_modbus_bad.png") });
    slave = startSlave();
    const back = await until(() => cell(page, level, 5), (quality) => quality === "Good", 60000);
    assert.equal(back, "Good", "the register is Good again when its server is back");
  });
} finally {
  if (slave) await stopSlave(slave);
}

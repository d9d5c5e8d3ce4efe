// The property sheet of an S7-300 device in a real browser: chromium, driven by puppeteer-core,
// opens the page of the test program (ui_web_s7_tcp_device_sheet) at 1280x800, where the sheet
// shows its three pages; on the communication page a new port is typed, on the S7 page a new
// rack, Apply is pressed and the device's stored settings must change. The sheet's picture is
// kept as an artifact.
//   node device_sheet_test.mjs PATH_TO_ui_web_s7_tcp_device_sheet PATH_TO_DRIVER_MODULE PATH_OF_THE_SCREENSHOT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../../platform/ui_web/tests/browser/harness.mjs";

const PORT_EDIT = 1000;
const RACK_EDIT = 1004;
const ID_APPLY_NOW = 0x3021;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
const [, port, rack] = await program.line(/model: port=(\d+) rack=(\d+)/);
assert.equal(port, "102");
assert.equal(rack, "0");
const screenshot = process.argv[4];

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `.window:not([hidden]) [data-control-id="${id}"]`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Device1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector("[role=tab][aria-selected=true]");
  const tabs = await page.$$eval("[role=tab]", (all) => all.map((tab) => tab.textContent));
  assert.deepEqual(tabs, ["Communication Parameters", "S7 Comm. Parameters", "Addressing Options"]);

  await page.waitForFunction((s) => document.querySelector(s)?.checkVisibility(), {}, control(PORT_EDIT));
  await page.click(control(PORT_EDIT), { clickCount: 3 });
  await page.keyboard.type("1102");
  await page.keyboard.press("Tab");

  await page.click("[role=tab]:nth-child(2)");
  await page.waitForFunction((s) => document.querySelector(s)?.checkVisibility(), {}, control(RACK_EDIT));
  await page.click(control(RACK_EDIT), { clickCount: 3 });
  await page.keyboard.type("3");
  await page.keyboard.press("Tab");

  await new Promise((resolve) => setTimeout(resolve, 300));
  const picture = await (await page.$(sheet)).screenshot();
  mkdirSync(dirname(screenshot), { recursive: true });
  writeFileSync(screenshot, picture);

  await page.waitForFunction((s) => !document.querySelector(s).disabled, {}, `[data-control-id="${ID_APPLY_NOW}"]`);
  program.forget();
  await page.click(`[data-control-id="${ID_APPLY_NOW}"]`);
  const [, storedPort, storedRack] = await program.line(/model: port=(\d+) rack=(\d+)/);
  assert.equal(storedPort, "1102");
  assert.equal(storedRack, "3");
  console.log("s7_tcp device_sheet_test: passed");
});

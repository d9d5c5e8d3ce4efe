// The property sheet of a TwinCAT PLC device in a real browser: chromium, driven by
// puppeteer-core, opens the page of the test program (ui_web_adsdrv_device_sheet) at 1280x800,
// where the sheet must show its three pages; a new port number is typed on the first, the
// filter option and a filter string are set on Symbolic Settings, Apply is pressed, and the
// device's stored port and filter must change. The picture of Symbolic Settings is kept as an
// artifact.
//   node device_sheet_test.mjs PATH_TO_ui_web_adsdrv_device_sheet PATH_TO_DRIVER_MODULE PATH_OF_THE_SCREENSHOT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../../platform/ui_web/tests/browser/harness.mjs";

const PORT_EDIT = 1005;
const FILTER_EDIT = 1007;
const ONLY_OPC_CHECK = 1009;
const ID_APPLY_NOW = 0x3021;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
const [, before] = await program.line(/model: port=(\d+)/);
assert.equal(before, "801");
const screenshot = process.argv[4];

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `[data-control-id="${id}"]`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Device1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForFunction(() => document.body.innerText.includes("Port Number:"));
  const tabs = await page.$$eval("[role=tab]", (all) => all.map((tab) => tab.textContent));
  assert.deepEqual(tabs, ["Communication Parameters", "Options", "Symbolic Settings"]);
  await page.click(control(PORT_EDIT), { clickCount: 3 });
  await page.keyboard.type("851");
  await page.keyboard.press("Tab");

  await page.click("xpath/.//*[@role='tab'][text()='Symbolic Settings']");
  await page.waitForFunction(() => document.body.innerText.includes("Import and Runtime Compatibility"));
  await page.waitForFunction((s) => document.querySelector(s).disabled, {}, control(FILTER_EDIT));
  await page.click(control(ONLY_OPC_CHECK));
  await page.waitForFunction((s) => !document.querySelector(s).disabled, {}, control(FILTER_EDIT));
  await page.click(control(FILTER_EDIT));
  await page.keyboard.type("LINE1");
  await page.waitForFunction((s) => !document.querySelector(s).disabled, {}, control(ID_APPLY_NOW));
  program.forget();
  await page.click(control(ID_APPLY_NOW));
  const [, port, filter] = await program.line(/model: port=(\d+) filter=(\S*)/);
  assert.equal(port, "851");
  assert.equal(filter, "LINE1");
  const picture = await (await page.$(sheet)).screenshot();
  mkdirSync(dirname(screenshot), { recursive: true });
  writeFileSync(screenshot, picture);
  console.log("adsdrv device_sheet_test: passed");
});

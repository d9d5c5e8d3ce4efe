// The property sheet of a BACnet channel in a real browser: chromium, driven by puppeteer-core,
// opens the page of the test program (ui_web_bacnet_channel_sheet) at 1280x800, where
// Channel1's sheet shows Network Settings and Foreign Device. Ports of 70000 and 0 are refused
// with the range message (the page in the browser does not limit the edit's length, the headless
// tests check that); checking "Foreign device"
// enables the BBMD address and the time to live, and Apply stores port 47809 and a time to live
// of 120. The sheet's picture is kept as an artifact.
//   node channel_sheet_test.mjs PATH_TO_ui_web_bacnet_channel_sheet PATH_TO_DRIVER_MODULE PATH_OF_THE_SCREENSHOT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../../platform/ui_web/tests/browser/harness.mjs";

const UDP_PORT = 1001;
const FOREIGN_DEVICE = 1057;
const BBMD_ADDRESS = 1058;
const TIME_TO_LIVE = 1059;
const IDOK = 1;
const ID_APPLY_NOW = 0x3021;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
const [, port, foreign, ttl] = await program.line(/model: port=(\d+) foreign=(\d) ttl=(\d+)/);
assert.deepEqual([port, foreign, ttl], ["47808", "0", "60"]);
const screenshot = process.argv[4];

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `[data-control-id="${id}"]`;
  const input = (id) => `${control(id)} input, input${control(id)}`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Channel1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector("[role=tab][aria-selected=true]");
  const tabs = await page.$$eval("[role=tab]", (all) => all.map((tab) => tab.textContent.trim()));
  assert.deepEqual(tabs, ["Network Settings", "Foreign Device"]);
  const disabled = (id) => page.$eval(`${control(id)} input, input${control(id)}, ${control(id)}`,
    (element) => element.disabled || element.getAttribute("aria-disabled") === "true");
  const waitDisabled = (id, wanted) => page.waitForFunction((s, w) => {
    const element = document.querySelector(s);
    return element && (element.disabled || element.getAttribute("aria-disabled") === "true") === w;
  }, { timeout: 10000 }, control(id), wanted);
  const typeInto = async (id, text) => {
    await page.waitForFunction((s) => document.querySelector(s)?.checkVisibility(), {}, input(id));
    await page.click(input(id), { clickCount: 3 });
    await page.keyboard.type(text);
    await page.keyboard.press("Tab");
  };
  const apply = async () => {
    await page.waitForFunction((s) => !document.querySelector(s).disabled, {}, control(ID_APPLY_NOW));
    await page.click(control(ID_APPLY_NOW));
  };

  const range = "xpath/.//div[contains(@class,'window')][not(./div[@class='caption'][text()='Channel1 Properties'])]"
    + `//*[@data-control-id='${IDOK}']`;
  for (const refused of ["70000", "0"]) {
    await typeInto(UDP_PORT, refused);
    await apply();
    await (await page.waitForSelector(range, { timeout: 30000 })).click();
    await page.waitForFunction((s) => !document.evaluate(s.slice(6), document, null,
      XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue, { timeout: 30000 }, range);
  }
  await typeInto(UDP_PORT, "47809");

  const [foreignTab] = await page.$$("xpath/.//*[@role='tab'][normalize-space(.)='Foreign Device']");
  await foreignTab.click();
  await page.waitForFunction((s) => document.querySelector(s)?.checkVisibility(), {}, input(FOREIGN_DEVICE));
  assert.equal(await disabled(TIME_TO_LIVE), true);
  await page.click(input(FOREIGN_DEVICE));
  await waitDisabled(TIME_TO_LIVE, false);
  await waitDisabled(BBMD_ADDRESS, false);
  await typeInto(TIME_TO_LIVE, "120");

  await new Promise((resolve) => setTimeout(resolve, 300));
  const picture = await (await page.$(sheet)).screenshot();
  mkdirSync(dirname(screenshot), { recursive: true });
  writeFileSync(screenshot, picture);
  assert.ok(statSync(screenshot).size > 1000, "the screenshot is empty");

  program.forget();
  await apply();
  const [, storedPort, storedForeign, storedTtl] = await program.line(/model: port=(\d+) foreign=(\d) ttl=(\d+)/);
  assert.deepEqual([storedPort, storedForeign, storedTtl], ["47809", "1", "120"]);
  console.log(`bacnet channel_sheet_test: passed, screenshot: ${screenshot}`);
});

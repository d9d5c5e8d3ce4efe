// The property sheet of a ControlLogix device in a real browser: chromium, driven by
// puppeteer-core, opens the page of the test program (ui_web_cipnet_device_sheet) at 1280x800,
// where the sheet must be drawn with its five pages and the communications page's settings,
// like the reference image kept beside this script; its picture is kept as an artifact.
//   node device_sheet_test.mjs PATH_TO_ui_web_cipnet_device_sheet PATH_TO_DRIVER_MODULE PATH_OF_THE_SCREENSHOT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import {
  expectLikeReference, loadPuppeteer, startProgram, withBrowser,
} from "../../../../../../platform/ui_web/tests/browser/harness.mjs";

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
const screenshot = process.argv[4];

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Device1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForFunction(() => document.body.innerText.includes("Array Block Size"));
  const shown = await page.evaluate(() => document.body.innerText);
  for (const text of ["Logix Comm. Parameters", "Logix Options", "Logix Database Settings",
    "ENI DF1/DH+/CN Gtwy Comm. Parameters", "SLC Slot Configuration", "Port Number:", "Inactivity Watchdog",
    "Bit Elements"]) {
    assert.ok(shown.includes(text), `the sheet shows no "${text}"`);
  }
  await new Promise((resolve) => setTimeout(resolve, 500));
  const drawn = await page.$(sheet);
  const picture = await drawn.screenshot();
  mkdirSync(dirname(screenshot), { recursive: true });
  writeFileSync(screenshot, picture);
  assert.ok(statSync(screenshot).size > 1000, "the screenshot is empty");
  await expectLikeReference(browser, picture,
    join(dirname(fileURLToPath(import.meta.url)), "reference", "cipnet_device_sheet.png"));
  console.log(`screenshot: ${screenshot}`);
});

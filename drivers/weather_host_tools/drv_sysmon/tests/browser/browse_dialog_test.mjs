// The system monitor's counter browse dialog in a real browser: chromium, driven by
// puppeteer-core, opens the page of the test program (ui_web_sysmon_browse) at 1280x800, where
// the dialog shows the machine opened at Memory with its counters picked; the dialog must be
// drawn with its tree, list and buttons, and its picture is kept as an artifact.
//   node browse_dialog_test.mjs PATH_TO_ui_web_sysmon_browse PATH_OF_THE_SCREENSHOT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../platform/ui_web/tests/browser/harness.mjs";

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2]);
const [, address] = await program.line(/page: (\S+)/);
await program.line(/picked/);
const screenshot = process.argv[3];

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const dialog = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Select Items to Import']]";
  await page.waitForSelector(dialog);
  await page.waitForFunction(() => document.body.innerText.includes("Available Bytes"));
  const shown = await page.evaluate(() => document.body.innerText);
  for (const text of ["localhost", "Memory", "Processor", "Memory\\Available Bytes", "&Add >>".replace("&", ""),
    "Item Count:"]) {
    assert.ok(shown.includes(text), `the dialog shows no "${text}"`);
  }
  await new Promise((resolve) => setTimeout(resolve, 500));
  const drawn = await page.$(dialog);
  const picture = await drawn.screenshot();
  mkdirSync(dirname(screenshot), { recursive: true });
  writeFileSync(screenshot, picture);
  assert.ok(statSync(screenshot).size > 1000, "the screenshot is empty");
  console.log(`screenshot: ${screenshot}`);
});

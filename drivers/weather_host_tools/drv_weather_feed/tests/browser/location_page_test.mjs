// The weather device's Location page and its Station ID Wizard in a real browser: chromium,
// driven by puppeteer-core, opens the page of the test program (ui_web_weather_location) at
// 1280x800; the page must show its ZIP code and station fields and buttons, the wizard the
// stations the stub service listed; the pictures of both are kept as artifacts.
//   node location_page_test.mjs PATH_TO_ui_web_weather_location MODULE FIXTURES LOCATION_PNG WIZARD_PNG
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../platform/ui_web/tests/browser/harness.mjs";

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3], process.argv[4]]);
const [, address] = await program.line(/page: (\S+)/);
const [locationShot, wizardShot] = [process.argv[5], process.argv[6]];

async function keep(element, file) {
  const picture = await element.screenshot();
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, picture);
  assert.ok(statSync(file).size > 1000, `the screenshot ${file} is empty`);
  console.log(`screenshot: ${file}`);
}

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await program.line(/location/);
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Springfield Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForFunction(() => document.body.innerText.includes("Station"));
  await new Promise((resolve) => setTimeout(resolve, 500));
  const shown = await page.evaluate(() => document.body.innerText);
  for (const text of ["ZIP Code", "Station", "Name:", "Location:", "Type:"]) {
    assert.ok(shown.includes(text), `the Location page shows no "${text}"`);
  }
  await keep(await page.$(sheet), locationShot);

  await program.line(/wizard/);
  const wizard = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Station ID Wizard']]";
  await page.waitForSelector(wizard);
  await page.waitForFunction(() => document.body.innerText.includes("Station 0"), { timeout: 15000 });
  await new Promise((resolve) => setTimeout(resolve, 500));
  const listed = await page.evaluate(() => document.body.innerText);
  for (const text of ["ID", "Name", "Distance", "Refresh", "Station 0"]) {
    assert.ok(listed.includes(text), `the Station ID Wizard shows no "${text}"`);
  }
  await keep(await page.$(wizard), wizardShot);
});

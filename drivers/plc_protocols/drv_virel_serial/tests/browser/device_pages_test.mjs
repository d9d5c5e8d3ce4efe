// A Virel serial device's property sheet in a real browser: chromium, driven by
// puppeteer-core, opens the page of the test program (ui_web_virel_serial_pages) at 1280x800;
// the Block Sizes page must show its groups and fields, the Data Encoding page its check box
// and the import file with its browse button; the pictures of both are kept as artifacts.
//   node device_pages_test.mjs PATH_TO_ui_web_virel_serial_pages MODULE BLOCKS_PNG ENCODING_PNG
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../platform/ui_web/tests/browser/harness.mjs";

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
const [blocksShot, encodingShot] = [process.argv[4], process.argv[5]];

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
  await program.line(/blocks/);
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Press3 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForFunction(() => document.body.innerText.includes("Discretes"));
  await new Promise((resolve) => setTimeout(resolve, 500));
  const blocks = await page.evaluate(() => document.body.innerText);
  for (const text of ["Block Sizes", "Data Encoding", "Discretes (8-1024 in multiples of 8)", "Registers (1-120)"]) {
    assert.ok(blocks.includes(text), `the sheet shows no "${text}"`);
  }
  await keep(await page.$(sheet), blocksShot);

  await program.line(/encoding/);
  await page.waitForFunction(() => document.body.innerText.includes("First word low"));
  await new Promise((resolve) => setTimeout(resolve, 500));
  const encoding = await page.evaluate(() => document.body.innerText);
  assert.ok(encoding.includes("First word low in 32 bit data types"), "the Data Encoding page shows no check box");
  assert.ok(encoding.includes("Tag import file"), "the Data Encoding page shows no import file");
  const shownFile = await page.evaluate(() => [...document.querySelectorAll("input")].map((input) => input.value));
  assert.ok(shownFile.includes("/data/press3.txt"), `the import file field shows ${shownFile}`);
  await keep(await page.$(sheet), encodingShot);
});

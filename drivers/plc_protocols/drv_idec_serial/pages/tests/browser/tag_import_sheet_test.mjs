// An Idec device's Tag Import Settings page in a real browser: chromium, driven by
// puppeteer-core, opens the page of the test program (ui_web_idec_tag_import_sheet) at 1280x800,
// where Device1's sheet shows its one page, Tag Import Settings, with the defaults ("*.txt",
// descriptions shown). The user types a file name (a '/' is not taken), unticks the
// descriptions and presses OK: the name and the descriptions switch are stored. The sheet's
// picture is kept as an artifact.
//   node tag_import_sheet_test.mjs PATH_TO_ui_web_idec_tag_import_sheet PATH_TO_DRIVER_MODULE PATH_OF_THE_SCREENSHOT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../../platform/ui_web/tests/browser/harness.mjs";

const FILE_EDIT = 1001;
const DESCRIPTIONS_CHECK = 1003;
const IDOK = 1;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
const [, file, descriptions] = await program.line(/model: file=(\S*) descriptions=(\d)/);
assert.deepEqual([file, descriptions], ["*.txt", "1"]);
const screenshot = process.argv[4];

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const input = (id) =>
    `.window:not([hidden]) [data-control-id="${id}"] input, .window:not([hidden]) input[data-control-id="${id}"]`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Device1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector("[role=tab][aria-selected=true]");
  const tabs = await page.$$eval("[role=tab]", (all) => all.map((tab) => tab.textContent));
  assert.deepEqual(tabs, ["Tag Import Settings"]);
  await page.waitForFunction((s) => document.querySelector(s)?.checkVisibility(), {}, input(FILE_EDIT));
  assert.equal(await page.$eval(input(FILE_EDIT), (edit) => edit.value), "*.txt");
  assert.equal(await page.$eval(input(DESCRIPTIONS_CHECK), (box) => box.checked), true);

  await page.click(input(FILE_EDIT), { clickCount: 3 });
  await page.keyboard.type("C:\\Data/\\Tags.txt");
  await page.click(input(DESCRIPTIONS_CHECK));
  await page.waitForFunction((s) => document.querySelector(s).checked === false, {}, input(DESCRIPTIONS_CHECK));
  assert.equal(await page.$eval(input(FILE_EDIT), (edit) => edit.value), "C:\\Data\\Tags.txt", "no '/' taken");

  const picture = await (await page.$(sheet)).screenshot();
  mkdirSync(dirname(screenshot), { recursive: true });
  writeFileSync(screenshot, picture);

  program.forget();
  await page.click(`[data-control-id="${IDOK}"]`);
  const [, storedFile, storedDescriptions] = await program.line(/model: file=(\S*) descriptions=(\d)/);
  assert.equal(storedFile, "C:\\Data\\Tags.txt");
  assert.equal(storedDescriptions, "0");
  console.log("idec tag_import_sheet_test: passed");
});

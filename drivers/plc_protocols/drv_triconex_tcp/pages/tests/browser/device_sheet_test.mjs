// The property sheet of a Triconex device in a real browser: chromium, driven by puppeteer-core,
// opens the page of the test program (ui_web_triconex_device_sheet) at 1280x800, where Device1's
// sheet shows its three pages with the defaults. A bin data update period of 49 is refused before
// 250 is taken; an import file without a node name is refused with the driver's message before
// the node "NODE2" is taken, and OK stores them. The sheet's picture is kept as an artifact.
//   node device_sheet_test.mjs PATH_TO_ui_web_triconex_device_sheet PATH_TO_DRIVER_MODULE PATH_OF_THE_SCREENSHOT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../../platform/ui_web/tests/browser/harness.mjs";
import { answerWindow, control, showTab, typeIntoShown } from "../../../../../../tests/end_to_end/main_window_page.mjs";

const IMPORT_FILE_EDIT = 1010;
const IMPORT_NODE_EDIT = 1012;
const PERIOD_EDIT = 1021;
const SUBSCRIPTION_EDIT = 1025;
const IDOK = 1;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
const model = /model: period=(\d+) interval=(\d+) file=(\S*) node=(\S*)/;
const [, period, interval, file, node] = await program.line(model);
assert.deepEqual([period, interval, file, node], ["1000", "10", "", "TRINODE"]);
const screenshot = process.argv[4];

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const input = (id) => `${control(id)} input, input${control(id)}`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Device1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector("[role=tab][aria-selected=true]");
  const tabs = await page.$$eval("[role=tab]", (all) => all.map((tab) => tab.textContent.trim()));
  assert.deepEqual(tabs, ["CM Configuration", "Communications", "Tag Import"]);
  const field = (id) => page.waitForSelector(input(id), { visible: true });
  const typeInto = async (id, text) => typeIntoShown(await field(id), text);
  const box = (text) => `xpath/.//div[contains(@class,'window')][.//text()[contains(.,'${text}')]]`;

  await showTab(page, "Communications", PERIOD_EDIT);
  assert.equal(await page.$eval(input(PERIOD_EDIT), (field) => field.value), "1000");
  assert.equal(await page.$eval(input(SUBSCRIPTION_EDIT), (field) => field.value), "10");
  await new Promise((resolve) => setTimeout(resolve, 300));
  const picture = await (await page.$(sheet)).screenshot();
  mkdirSync(dirname(screenshot), { recursive: true });
  writeFileSync(screenshot, picture);
  assert.ok(statSync(screenshot).size > 1000, "the screenshot is empty");
  await typeInto(PERIOD_EDIT, "49");
  await page.click(control(IDOK));
  await answerWindow(page, box("between 50 and 10000"), IDOK);
  await typeInto(PERIOD_EDIT, "250");

  await showTab(page, "Tag Import", IMPORT_FILE_EDIT);
  await typeInto(IMPORT_FILE_EDIT, "plant.xml");
  const nodeEdit = await field(IMPORT_NODE_EDIT);
  await nodeEdit.click({ count: 3 });
  await nodeEdit.press("Backspace");
  await page.click(control(IDOK));
  await answerWindow(page, box("Please specify the name of the node"), IDOK);
  await typeInto(IMPORT_NODE_EDIT, "NODE2");
  program.forget();
  await page.click(control(IDOK));
  // Each page stores its own values, one after the other.
  let stored = await program.line(model);
  for (let i = 0; i < 2 && stored[4] !== "NODE2"; ++i) stored = await program.line(model);
  assert.deepEqual(stored.slice(1), ["250", "10", "plant.xml", "NODE2"]);
  console.log(`triconex device_sheet_test: passed, screenshot: ${screenshot}`);
});

// The property sheet of a BACnet device in a real browser: chromium, driven by puppeteer-core,
// opens the page of the test program (ui_web_bacnet_device_sheet) at 1280x800, where Device1's
// sheet shows its five pages. The command priority shows "Priority 8 (Manual Operator)";
// "Do not use COV" disables the cancel box and the interval; choosing the CSV export file
// enables the file and disables the device's options; "Select all" in Tag Import Objects and OK,
// then Apply, store bits 0 to 22. The sheet's picture is kept as an artifact.
//   node device_sheet_test.mjs PATH_TO_ui_web_bacnet_device_sheet PATH_TO_DRIVER_MODULE PATH_OF_THE_SCREENSHOT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../../platform/ui_web/tests/browser/harness.mjs";

const COMMAND_PRIORITY = 1006;
const NO_COV = 1009;
const CANCEL_ON_SHUTDOWN = 1010;
const RESUBSCRIPTION = 1011;
const IMPORT_METHOD = 1054;
const IMPORT_FILE = 1055;
const READ_WRITE = 1042;
const SELECT_OBJECTS = 1020;
const SELECT_ALL = 1021;
const IDOK = 1;
const ID_APPLY_NOW = 0x3021;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
const [, cov, method, types, priority] = await program.line(/model: cov=(\d+) method=(\d+) types=(\w+) priority=(\d+)/);
assert.deepEqual([cov, method, types, priority], ["0", "0", "1B", "8"]);
const screenshot = process.argv[4];

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `[data-control-id="${id}"]`;
  const input = (id) => `${control(id)} input, input${control(id)}`;
  const select = (id) => `${control(id)} select, select${control(id)}`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Device1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector("[role=tab][aria-selected=true]");
  const tabs = await page.$$eval("[role=tab]", (all) => all.map((tab) => tab.textContent.trim()));
  assert.deepEqual(tabs, ["APDU", "Command", "COV", "Tag Import", "Discovery"]);
  const showTab = async (name) => {
    const [tab] = await page.$$(`xpath/.//*[@role='tab'][normalize-space(.)='${name}']`);
    assert.ok(tab, `no ${name} tab`);
    await tab.click();
    await page.waitForFunction((n) => [...document.querySelectorAll("[role=tab]")]
      .some((t) => t.textContent.trim() === n && t.getAttribute("aria-selected") === "true"), { timeout: 30000 }, name);
  };
  const waitDisabled = (selector, wanted) => page.waitForFunction((s, w) => document.querySelector(s)?.disabled === w,
    { timeout: 10000 }, selector, wanted);

  await showTab("Command");
  await page.waitForSelector(select(COMMAND_PRIORITY));
  const shownPriority = await page.$eval(select(COMMAND_PRIORITY),
    (list) => list.options[list.selectedIndex]?.textContent);
  assert.equal(shownPriority, "Priority 8 (Manual Operator)");

  await showTab("COV");
  await page.waitForSelector(input(NO_COV));
  await waitDisabled(input(CANCEL_ON_SHUTDOWN), false);
  await page.click(input(NO_COV));
  await waitDisabled(input(CANCEL_ON_SHUTDOWN), true);
  await waitDisabled(input(RESUBSCRIPTION), true);

  await showTab("Tag Import");
  await page.waitForSelector(select(IMPORT_METHOD));
  await waitDisabled(input(IMPORT_FILE), true);
  const option = await page.waitForFunction((s) =>
    [...(document.querySelector(s)?.options ?? [])]
      .find((o) => o.textContent === "Cimetrics OPC Server csv export file")?.value,
  { timeout: 10000 }, select(IMPORT_METHOD));
  await page.select(select(IMPORT_METHOD), await option.jsonValue());
  await waitDisabled(input(IMPORT_FILE), false);
  await waitDisabled(input(READ_WRITE), true);

  await page.click(control(SELECT_OBJECTS));
  const dialog = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Tag Import Objects']]";
  await page.waitForSelector(dialog);
  const inDialog = (id) => `xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Tag Import Objects']]//*[@data-control-id='${id}']`;
  await (await page.waitForSelector(inDialog(SELECT_ALL))).click();
  await page.waitForFunction(() => {
    const boxes = [...document.querySelectorAll("input[type=checkbox]")].filter((b) => b.checkVisibility());
    return boxes.length >= 23 && boxes.filter((b) => b.checked).length >= 23;
  }, { timeout: 10000 });
  await (await page.waitForSelector(inDialog(IDOK))).click();
  await page.waitForFunction(() => !document.body.innerText.includes("Life Safety Zone"), { timeout: 30000 });

  await new Promise((resolve) => setTimeout(resolve, 300));
  const picture = await (await page.$(sheet)).screenshot();
  mkdirSync(dirname(screenshot), { recursive: true });
  writeFileSync(screenshot, picture);
  assert.ok(statSync(screenshot).size > 1000, "the screenshot is empty");

  program.forget();
  await page.waitForFunction((s) => !document.querySelector(s).disabled, {}, `[data-control-id="${ID_APPLY_NOW}"]`);
  await page.click(`[data-control-id="${ID_APPLY_NOW}"]`);
  const [, storedCov, storedMethod, storedTypes, storedPriority] =
    await program.line(/model: cov=(\d+) method=(\d+) types=(\w+) priority=(\d+)/);
  assert.deepEqual([storedCov, storedMethod, storedTypes, storedPriority], ["2", "1", "7FFFFF", "8"]);
  console.log(`bacnet device_sheet_test: passed, screenshot: ${screenshot}`);
});

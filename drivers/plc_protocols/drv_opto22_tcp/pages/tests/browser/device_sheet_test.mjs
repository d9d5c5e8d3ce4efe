// The property sheet of an Opto22 device in a real browser: chromium, driven by puppeteer-core,
// opens the page of the test program (ui_web_opto22_device_sheet) at 1280x800, where Device1's
// sheet shows its two pages with the defaults (TCP/IP on port 2001, the engine on 22001). An I/O
// unit port of 0 is refused before 2002 is taken; an import file and OK store them. The sheet's
// picture is kept as an artifact.
//   node device_sheet_test.mjs PATH_TO_ui_web_opto22_device_sheet PATH_TO_DRIVER_MODULE PATH_OF_THE_SCREENSHOT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../../platform/ui_web/tests/browser/harness.mjs";
import { control, showTab } from "../../../../../../tests/end_to_end/main_window_page.mjs";

const IMPORT_FILE_EDIT = 1000;
const IO_UNIT_PORT_EDIT = 1002;
const ENGINE_PORT_EDIT = 1003;
const IDOK = 1;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
const model = /model: protocol=(\d) port=(\d+) engine=(\d+) file=(.*)/;
const [, protocol, port, engine, file] = await program.line(model);
assert.deepEqual([protocol, port, engine, file], ["1", "2001", "22001", ""]);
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
  assert.deepEqual(tabs, ["Communications Parameters", "Import"]);
  const typeInto = async (id, text) => {
    const field = await page.waitForSelector(input(id), { visible: true });
    await field.click({ clickCount: 3 });
    await field.type(text);
    await page.keyboard.press("Tab");  // the edit hands its text over as it loses the focus
  };

  await page.waitForSelector(input(IO_UNIT_PORT_EDIT), { visible: true });
  assert.equal(await page.$eval(input(ENGINE_PORT_EDIT), (field) => field.value), "22001");
  await new Promise((resolve) => setTimeout(resolve, 300));
  const picture = await (await page.$(sheet)).screenshot();
  mkdirSync(dirname(screenshot), { recursive: true });
  writeFileSync(screenshot, picture);
  assert.ok(statSync(screenshot).size > 1000, "the screenshot is empty");

  await typeInto(IO_UNIT_PORT_EDIT, "0");
  await page.click(control(IDOK));
  const box = "xpath/.//div[contains(@class,'window')][.//text()[contains(.,'65535')]]";
  await page.waitForSelector(box, { timeout: 30000 });
  await (await page.waitForSelector(`${box}//*[@data-control-id='${IDOK}']`)).click();
  await typeInto(IO_UNIT_PORT_EDIT, "2002");

  await showTab(page, "Import", IMPORT_FILE_EDIT);
  await typeInto(IMPORT_FILE_EDIT, "/data/unit.bdb");
  program.forget();
  await page.click(control(IDOK));
  // Each page stores its own values, one after the other.
  let stored = await program.line(model);
  if (stored[2] !== "2002" || stored[4] !== "/data/unit.bdb") stored = await program.line(model);
  assert.deepEqual(stored.slice(1), ["1", "2002", "22001", "/data/unit.bdb"]);
  console.log(`opto22 device_sheet_test: passed, screenshot: ${screenshot}`);
});

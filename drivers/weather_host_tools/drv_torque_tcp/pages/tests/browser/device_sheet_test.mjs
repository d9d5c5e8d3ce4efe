// The property sheet of a torque-tool device in a real browser: chromium, driven by
// puppeteer-core, opens the page of the test program (ui_web_torque_device_sheet) at 1280x800,
// where Device1's sheet shows its two pages with the defaults. A last tightening revision of 6 is
// refused with "Enter a number between 0 and 5, or 999." before 999 is taken; the disable-tool
// box, a port of 4546 and OK store them. The sheet's picture is kept as an artifact.
//   node device_sheet_test.mjs PATH_TO_ui_web_torque_device_sheet PATH_TO_DRIVER_MODULE PATH_OF_THE_SCREENSHOT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../../platform/ui_web/tests/browser/harness.mjs";
import { control, showTab } from "../../../../../../tests/end_to_end/main_window_page.mjs";

const PORT_EDIT = 1000;
const POLL_TIME_EDIT = 1014;
const DISABLE_ON_LTR = 1018;
const LAST_REVISION_EDIT = 1019;
const IDOK = 1;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
const model = /model: port=(\d+) poll=(\d+) ltr=(\d+) disable=(\d)/;
const [, port, poll, ltr, disable] = await program.line(model);
assert.deepEqual([port, poll, ltr, disable], ["4545", "10", "0", "0"]);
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
  assert.deepEqual(tabs, ["Communications Parameters", "Settings"]);
  const typeInto = async (id, text) => {
    const field = await page.waitForSelector(input(id), { visible: true });
    await field.click({ clickCount: 3 });
    await field.type(text);
    await page.keyboard.press("Tab");  // the edit hands its text over as it loses the focus
  };

  await page.waitForSelector(input(PORT_EDIT), { visible: true });
  assert.equal(await page.$eval(input(POLL_TIME_EDIT), (field) => field.value), "10");
  await new Promise((resolve) => setTimeout(resolve, 300));
  const picture = await (await page.$(sheet)).screenshot();
  mkdirSync(dirname(screenshot), { recursive: true });
  writeFileSync(screenshot, picture);
  assert.ok(statSync(screenshot).size > 1000, "the screenshot is empty");
  await typeInto(PORT_EDIT, "4546");

  await showTab(page, "Settings", LAST_REVISION_EDIT);
  await typeInto(LAST_REVISION_EDIT, "6");
  await page.click(control(IDOK));
  const box = "xpath/.//div[contains(@class,'window')][.//text()[contains(.,'Enter a number between 0 and 5, or 999.')]]";
  await page.waitForSelector(box, { timeout: 30000 });
  await (await page.waitForSelector(`${box}//*[@data-control-id='${IDOK}']`)).click();
  await typeInto(LAST_REVISION_EDIT, "999");
  await page.click(input(DISABLE_ON_LTR));
  program.forget();
  await page.click(control(IDOK));
  // Each page stores its own values, one after the other.
  let stored = await program.line(model);
  if (stored[1] !== "4546" || stored[3] !== "999") stored = await program.line(model);
  assert.deepEqual(stored.slice(1), ["4546", "10", "999", "1"]);
  console.log(`torque device_sheet_test: passed, screenshot: ${screenshot}`);
});

// The temperature controller driver's Value Scaling page in a real browser: chromium, driven
// by puppeteer-core, opens the page of the test program (ui_web_tempctl_sheet) at 1280x800;
// the factor's edit is disabled until Process Value Scaling is checked, a factor of 0.05 is
// refused with the range message, and OK stores scaling on, the factor 2.5 and the analog
// input chosen in the Input Type list.
//   node tempctl_sheet_test.mjs PATH_TO_ui_web_tempctl_sheet PATH_TO_DRIVER_MODULE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, startProgram, withBrowser } from "./harness.mjs";

const FACTOR_EDIT = 1000;
const INPUT_LIST = 1001;
const SCALING_CHECK = 1012;
const IDOK = 1;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
await program.line(/model: scaling=0 factor=10 input=0/);

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `[data-control-id="${id}"]`;
  const input = (id) => `${control(id)} input, input${control(id)}`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Device1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector(control(SCALING_CHECK));
  const disabled = (id) => page.$eval(`${control(id)} input, input${control(id)}, select${control(id)}`,
    (element) => element.disabled);
  const waitDisabled = (id, wanted) => page.waitForFunction((s, w) => document.querySelector(s)?.disabled === w,
    { timeout: 10000 }, input(id), wanted);

  // The factor follows the check box at once; the input type is there for an enhanced model.
  assert.equal(await disabled(FACTOR_EDIT), true);
  assert.equal(await disabled(INPUT_LIST), false);
  await page.click(input(SCALING_CHECK));
  await waitDisabled(FACTOR_EDIT, false);

  const typeFactor = async (text) => {
    await page.click(input(FACTOR_EDIT), { clickCount: 3 });
    await page.keyboard.press("End");
    for (let i = 0; i < 10; ++i) await page.keyboard.press("Backspace");
    await page.keyboard.type(text);
  };
  const selector = `${control(INPUT_LIST)} select, select${control(INPUT_LIST)}`;
  const option = await page.waitForFunction((s) =>
    [...(document.querySelector(s)?.options ?? [])].find((o) => o.textContent === "Analog Input")?.value,
    { timeout: 10000 }, selector);
  await page.select(selector, await option.jsonValue());

  // 0.05 is refused with the range message; 2.5 is taken.
  await typeFactor("0.05");
  await page.click(control(IDOK));
  const box = "xpath/.//div[contains(@class,'window')][.//*[contains(text(),'1000')]]";
  await page.waitForSelector(box, { timeout: 10000 });
  const [boxOk] = await page.$$(`${box}//button[normalize-space(.)='OK']`);
  assert.ok(boxOk, "the range message has no OK button");
  await boxOk.click();
  await typeFactor("2.5");
  program.forget();
  await page.click(control(IDOK));
  await program.line(/model: scaling=1 factor=2.5 input=1/);
  console.log("tempctl_sheet_test: passed");
});

// The InTouch client driver's device property sheet in a real browser: chromium, driven by
// puppeteer-core, opens the page of the test program (ui_web_itclient_sheet) at 1280x800,
// switches the import method (the CSV file's edit is enabled and the project folder's
// disabled at once), shows the Mode page, where "InTouch notifies driver" disables the maximum
// active time and "Combination" enables it again, refuses 3600001 ms with the range message,
// and OK stores the CSV method, the combination and 3600000 ms.
//   node itclient_sheet_test.mjs PATH_TO_ui_web_itclient_sheet PATH_TO_DRIVER_MODULE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, startProgram, withBrowser } from "./harness.mjs";

const METHOD_LIST = 1001;
const PROJECT_EDIT = 1002;
const CSV_EDIT = 1004;
const NOTIFY_RADIO = 1009;
const COMBINATION_RADIO = 1010;
const MAX_ACTIVE_EDIT = 1011;
const DELETE_INACTIVE = 1012;
const IDOK = 1;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
await program.line(/model: method=0 mode=0 maxActive=60000/);

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `[data-control-id="${id}"]`;
  const input = (id) => `${control(id)} input, input${control(id)}`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Device1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector(control(METHOD_LIST));
  const disabled = (id) => page.$eval(`${control(id)} input, input${control(id)}, select${control(id)}`,
    (element) => element.disabled);
  const waitDisabled = (id, wanted) => page.waitForFunction((s, w) => document.querySelector(s)?.disabled === w,
    { timeout: 10000 }, input(id), wanted);

  // The import method: the CSV file's pair follows the choice at once.
  assert.equal(await disabled(CSV_EDIT), true);
  assert.equal(await disabled(PROJECT_EDIT), false);
  const selector = `${control(METHOD_LIST)} select, select${control(METHOD_LIST)}`;
  const option = await page.waitForFunction((s) =>
    [...(document.querySelector(s)?.options ?? [])].find((o) => o.textContent === "Import from InTouch CSV file")?.value,
    { timeout: 10000 }, selector);
  await page.select(selector, await option.jsonValue());
  await waitDisabled(CSV_EDIT, false);
  await waitDisabled(PROJECT_EDIT, true);

  // The Mode page.
  const [modeTab] = await page.$$("xpath/.//*[@role='tab'][normalize-space(.)='Mode']");
  assert.ok(modeTab, "no Mode tab");
  await modeTab.click();
  await page.waitForSelector(control(NOTIFY_RADIO));
  await page.click(input(NOTIFY_RADIO));
  await waitDisabled(MAX_ACTIVE_EDIT, true);
  await waitDisabled(DELETE_INACTIVE, true);
  await page.click(input(COMBINATION_RADIO));
  await waitDisabled(MAX_ACTIVE_EDIT, false);
  await waitDisabled(DELETE_INACTIVE, true);

  // 3600001 ms is refused with the range message; 3600000 is taken.
  const typeTime = async (text) => {
    await page.click(input(MAX_ACTIVE_EDIT), { clickCount: 3 });
    await page.keyboard.press("End");
    for (let i = 0; i < 8; ++i) await page.keyboard.press("Backspace");
    await page.keyboard.type(text);
  };
  await typeTime("3600001");
  await page.click(control(IDOK));
  const box = "xpath/.//div[contains(@class,'window')][.//*[contains(text(),'3600000')]]";
  await page.waitForSelector(box, { timeout: 10000 });
  const [boxOk] = await page.$$(`${box.replace(/^xpath\//, "xpath/")}//button[normalize-space(.)='OK']`);
  assert.ok(boxOk, "the range message has no OK button");
  await boxOk.click();
  await typeTime("3600000");
  program.forget();
  await page.click(control(IDOK));
  await program.line(/model: method=1 mode=2 maxActive=3600000/);
  console.log("itclient_sheet_test: passed");
});

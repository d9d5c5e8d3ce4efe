// The PPI driver's Master ID page in a real browser: chromium, driven by puppeteer-core, opens
// the page of the test program (ui_web_s7_ppi_sheet) at 1280x800; the ID of the channel's
// device is refused with its message, and OK stores another.
//   node s7_ppi_sheet_test.mjs PATH_TO_ui_web_s7_ppi_sheet PATH_TO_DRIVER_MODULE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, startProgram, withBrowser } from "./harness.mjs";

const MASTER_ID_EDIT = 1000;
const IDOK = 1;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
await program.line(/model: master=0/);

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `[data-control-id="${id}"]`;
  const input = (id) => `${control(id)} input, input${control(id)}`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Channel1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector(input(MASTER_ID_EDIT));
  const type = async (id, text) => {
    await page.click(input(id), { clickCount: 3 });
    await page.keyboard.press("End");
    for (let i = 0; i < 6; ++i) await page.keyboard.press("Backspace");
    await page.keyboard.type(text);
  };

  // The device's ID is refused with its message.
  await type(MASTER_ID_EDIT, "2");
  await page.click(control(IDOK));
  const box = "xpath/.//div[contains(@class,'window')][.//*[contains(text(),'conflicts with the ID assigned')]]";
  await page.waitForSelector(box, { timeout: 10000 });
  const [boxOk] = await page.$$(`${box}//button[normalize-space(.)='OK']`);
  assert.ok(boxOk, "the conflict message has no OK button");
  await boxOk.click();
  await type(MASTER_ID_EDIT, "7");
  program.forget();
  await page.click(control(IDOK));
  await program.line(/model: master=7/);
  console.log("s7_ppi_sheet_test: passed");
});

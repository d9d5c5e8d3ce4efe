// The S5 3964R driver's Protocol Options page in a real browser: chromium, driven by
// puppeteer-core, opens the page of the test program (ui_web_s5_3964r_sheet) at 1280x800; the
// CPU number's edit is disabled until its check box is set, a CPU number of 5 is refused with
// the range message, and OK stores the block check off, CPU number 2 and the byte order
// reversed.
//   node s5_3964r_sheet_test.mjs PATH_TO_ui_web_s5_3964r_sheet PATH_TO_DRIVER_MODULE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, startProgram, withBrowser } from "./harness.mjs";

const CPU_CHECK = 1002;
const CPU_EDIT = 1003;
const BCC_CHECK = 1009;
const REVERSE_CHECK = 1010;
const IDOK = 1;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
await program.line(/model: bcc=1 cpu=0\/1 handshake=0\/0\/0 reversed=0/);

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `[data-control-id="${id}"]`;
  const input = (id) => `${control(id)} input, input${control(id)}`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Device1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector(control(CPU_CHECK));
  const disabled = (id) => page.$eval(input(id), (element) => element.disabled);
  const waitDisabled = (id, wanted) => page.waitForFunction((s, w) => document.querySelector(s)?.disabled === w,
    { timeout: 10000 }, input(id), wanted);

  // The CPU number follows its check box at once.
  assert.equal(await disabled(CPU_EDIT), true);
  await page.click(input(CPU_CHECK));
  await waitDisabled(CPU_EDIT, false);
  await page.click(input(BCC_CHECK));
  await page.click(input(REVERSE_CHECK));

  const typeCpu = async (text) => {
    await page.click(input(CPU_EDIT), { clickCount: 3 });
    await page.keyboard.press("End");
    for (let i = 0; i < 3; ++i) await page.keyboard.press("Backspace");
    await page.keyboard.type(text);
  };

  // 5 is refused with the range message; 2 is taken.
  await typeCpu("5");
  await page.click(control(IDOK));
  const box = "xpath/.//div[contains(@class,'window')][.//*[contains(text(),'CPU number must be between 1 and 4.')]]";
  await page.waitForSelector(box, { timeout: 10000 });
  const [boxOk] = await page.$$(`${box}//button[normalize-space(.)='OK']`);
  assert.ok(boxOk, "the range message has no OK button");
  await boxOk.click();
  await typeCpu("2");
  program.forget();
  await page.click(control(IDOK));
  await program.line(/model: bcc=0 cpu=1\/2 handshake=0\/0\/0 reversed=1/);
  console.log("s5_3964r_sheet_test: passed");
});

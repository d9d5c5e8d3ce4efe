// The DF1 serial driver's Link Settings page in a real browser: chromium, driven by
// puppeteer-core, opens the page of the test program (ui_web_serlink_sheet) at 1280x800; Radio
// Modem disables the poll delay and the station filter, a half-duplex master enables the delay
// alone, a station number that the channel's device has as its ID is refused with its message,
// and OK stores the station number, the protocol and the delay.
//   node serlink_sheet_test.mjs PATH_TO_ui_web_serlink_sheet PATH_TO_DRIVER_MODULE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, startProgram, withBrowser } from "./harness.mjs";

const POLL_DELAY_EDIT = 1010;
const PROTOCOL_LIST = 1024;
const STATION_EDIT = 1025;
const FILTER_CHECK = 1037;
const IDOK = 1;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
await program.line(/model: station=0 protocol=0 delay=500 filter=0/);

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `[data-control-id="${id}"]`;
  const input = (id) => `${control(id)} input, input${control(id)}`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Channel1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector(control(PROTOCOL_LIST));
  const waitDisabled = (id, wanted) => page.waitForFunction((s, w) => document.querySelector(s)?.disabled === w,
    { timeout: 10000 }, input(id), wanted);
  const selector = `${control(PROTOCOL_LIST)} select, select${control(PROTOCOL_LIST)}`;
  const choose = async (name) => {
    const option = await page.waitForFunction((s, n) =>
      [...(document.querySelector(s)?.options ?? [])].find((o) => o.textContent === n)?.value,
      { timeout: 10000 }, selector, name);
    await page.select(selector, await option.jsonValue());
  };
  const type = async (id, text) => {
    await page.click(input(id), { clickCount: 3 });
    await page.keyboard.press("End");
    for (let i = 0; i < 6; ++i) await page.keyboard.press("Backspace");
    await page.keyboard.type(text);
  };

  // Full duplex: the filter, no delay. Each choice of protocol applies its rule at once.
  await waitDisabled(POLL_DELAY_EDIT, true);
  await waitDisabled(FILTER_CHECK, false);
  await choose("Radio Modem");
  await waitDisabled(FILTER_CHECK, true);
  await waitDisabled(POLL_DELAY_EDIT, true);
  await choose("Half Duplex Master");
  await waitDisabled(POLL_DELAY_EDIT, false);
  await waitDisabled(FILTER_CHECK, true);
  await type(POLL_DELAY_EDIT, "250");

  // The device's ID is refused with its message, and the stored number comes back.
  await type(STATION_EDIT, "1");
  await page.click(control(IDOK));
  const box = "xpath/.//div[contains(@class,'window')][.//*[contains(text(),'conflicts with the Id')]]";
  await page.waitForSelector(box, { timeout: 10000 });
  const [boxOk] = await page.$$(`${box}//button[normalize-space(.)='OK']`);
  assert.ok(boxOk, "the conflict message has no OK button");
  await boxOk.click();
  await page.waitForFunction((s) => document.querySelector(s)?.value === "0", { timeout: 10000 }, input(STATION_EDIT));
  await type(STATION_EDIT, "7");
  program.forget();
  await page.click(control(IDOK));
  await program.line(/model: station=7 protocol=1 delay=250 filter=0/);
  console.log("serlink_sheet_test: passed");
});

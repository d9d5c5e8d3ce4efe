// The MPI driver's bus page in a real browser: chromium, driven by puppeteer-core, opens the
// page of the test program (ui_web_s7_mpi_sheet) at 1280x800; the station address of the
// channel's device is refused as the local address with its message, and OK stores another
// local address, the only-master box cleared and the highest station address 126.
//   node s7_mpi_sheet_test.mjs PATH_TO_ui_web_s7_mpi_sheet PATH_TO_DRIVER_MODULE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, startProgram, withBrowser } from "./harness.mjs";

const HIGHEST_STATION_LIST = 1002;
const ONLY_MASTER_CHECK = 1007;
const LOCAL_STATION_EDIT = 1008;
const IDOK = 1;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
await program.line(/model: local=1 master=1 highest=0/);

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `[data-control-id="${id}"]`;
  const input = (id) => `${control(id)} input, input${control(id)}`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Channel1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector(input(LOCAL_STATION_EDIT));
  const type = async (id, text) => {
    await page.click(input(id), { clickCount: 3 });
    await page.keyboard.press("End");
    for (let i = 0; i < 6; ++i) await page.keyboard.press("Backspace");
    await page.keyboard.type(text);
  };

  // The device's station address is refused with its message.
  await type(LOCAL_STATION_EDIT, "2");
  await page.click(control(IDOK));
  const box = "xpath/.//div[contains(@class,'window')][.//*[contains(text(),'conflicts with the station address')]]";
  await page.waitForSelector(box, { timeout: 10000 });
  const [boxOk] = await page.$$(`${box}//button[normalize-space(.)='OK']`);
  assert.ok(boxOk, "the conflict message has no OK button");
  await boxOk.click();

  await type(LOCAL_STATION_EDIT, "7");
  await page.click(input(ONLY_MASTER_CHECK));
  const select = `${control(HIGHEST_STATION_LIST)} select, select${control(HIGHEST_STATION_LIST)}`;
  const option = await page.waitForFunction((s) =>
    [...(document.querySelector(s)?.options ?? [])].find((o) => o.textContent === "126")?.value,
    { timeout: 10000 }, select);
  await page.select(select, await option.jsonValue());
  program.forget();
  await page.click(control(IDOK));
  await program.line(/model: local=7 master=0 highest=3/);
  console.log("s7_mpi_sheet_test: passed");
});

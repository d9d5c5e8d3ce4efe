// The Ethernet PCCC driver's device sheet in a real browser: chromium, driven by
// puppeteer-core, opens the page of the test program (ui_web_pcccnet_sheet) at 1280x800; a
// port of 70000 is refused with the range message, the Protocol list is disabled, and OK
// stores the port 2223, the request size 1024, the destination node 7 typed on the Protocol
// Parameters page and the first module of the list put in slot 2 on the Slot Configuration page.
//   node pcccnet_sheet_test.mjs PATH_TO_ui_web_pcccnet_sheet PATH_TO_DRIVER_MODULE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, startProgram, withBrowser } from "./harness.mjs";

const SLOT_LIST = 1000;
const ADD_MODULE = 1003;
const PORT = 1007;
const PROTOCOL = 1008;
const REQUEST_SIZE = 1009;
const DST = 1010;
const IDOK = 1;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
await program.line(/model: port=2222 size=512 dst=0 slot2=255/);

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `[data-control-id="${id}"]`;
  const input = (id) => `${control(id)} input, input${control(id)}`;
  const select = (id) => `${control(id)} select, select${control(id)}`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Device1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector(input(PORT));
  assert.equal(await page.$eval(`${select(PROTOCOL)}, ${input(PROTOCOL)}`, (element) => element.disabled), true);

  const typeInto = async (id, text) => {
    await page.click(input(id), { clickCount: 3 });
    await page.keyboard.press("End");
    for (let i = 0; i < 6; ++i) await page.keyboard.press("Backspace");
    await page.keyboard.type(text);
  };
  const option = await page.waitForFunction((s) =>
    [...(document.querySelector(s)?.options ?? [])].find((o) => o.textContent === "1024")?.value,
    { timeout: 10000 }, select(REQUEST_SIZE));
  await page.select(select(REQUEST_SIZE), await option.jsonValue());

  // 70000 is refused with the range message; 2223 is taken.
  await typeInto(PORT, "70000");
  await page.click(control(IDOK));
  const box = "xpath/.//div[contains(@class,'window')][.//*[contains(text(),'65535')]]";
  await page.waitForSelector(box, { timeout: 10000 });
  const [boxOk] = await page.$$(`${box}//button[normalize-space(.)='OK']`);
  assert.ok(boxOk, "the range message has no OK button");
  await boxOk.click();
  await typeInto(PORT, "2223");

  const showTab = async (name) => {
    const tabs = await page.$$eval("[role=tab]", (all) => all.map((tab) => tab.textContent));
    const at = tabs.findIndex((text) => text.includes(name));
    assert.ok(at >= 0, `no ${name} tab among ${tabs}`);
    await page.click(`[role=tab]:nth-child(${at + 1})`);
    await page.waitForFunction((i) => document.querySelectorAll("[role=tab]")[i]?.getAttribute("aria-selected") === "true",
      { timeout: 10000 }, at);
  };
  await showTab("Protocol Parameters");
  await page.waitForSelector(input(DST), { visible: true });
  await typeInto(DST, "7");

  // The first module of the list is chosen when the page opens; slot 2 is the list's second row.
  await showTab("Slot Configuration");
  const row = `${control(SLOT_LIST)} .row[data-row="1"]`;
  await page.waitForSelector(row, { visible: true });
  await page.click(row);
  await page.waitForSelector(`${row}.selected`, { timeout: 10000 });
  await page.click(control(ADD_MODULE));
  await page.waitForFunction((s) => !document.querySelector(s)?.textContent.includes("<No Module>"),
    { timeout: 10000 }, row);

  program.forget();
  await page.click(control(IDOK));
  await program.line(/model: port=2223 size=1024 dst=7 slot2=0/);
  console.log("pcccnet_sheet_test: passed");
});

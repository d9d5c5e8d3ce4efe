// The card driver's Interface Card page in a real browser: chromium, driven by puppeteer-core,
// opens the page of the test program (ui_web_interface_card) at 1280x800, compares the page
// as first drawn with its reference image (kept as the test's artifact), chooses another
// board type and network, and the station's label follows the network; OK stores both.
//   node interface_card_test.mjs PATH_TO_ui_web_interface_card PATH_TO_DRIVER_MODULE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { expectLikeReference, loadPuppeteer, startProgram, withBrowser } from "./harness.mjs";

const CARD_TYPE = 1010;
const NETWORK = 1011;
const STATION_LABEL = 1023;
const IDOK = 1;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
await program.line(/model: cardType=0 network=0/);

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `[data-control-id="${id}"]`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Channel1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector(control(CARD_TYPE));
  await new Promise((resolve) => setTimeout(resolve, 500));
  const drawn = await page.$(sheet);
  await expectLikeReference(browser, await drawn.screenshot(),
    join(dirname(fileURLToPath(import.meta.url)), "reference", "cardnet_interface_card.png"));

  const labelText = () => page.$eval(control(STATION_LABEL), (element) => element.textContent);
  assert.match(await labelText(), /Station Address \(oct\):/);
  // Chooses the option of that text once the page shows it (lists are rebuilt as the user
  // chooses, and the page hears of it a moment later).
  const select = async (id, text) => {
    const selector = `${control(id)} select, select${control(id)}`;
    const option = await page.waitForFunction((s, wanted) =>
      [...(document.querySelector(s)?.options ?? [])].find((o) => o.textContent === wanted)?.value,
      { timeout: 10000 }, selector, text);
    const value = await option.jsonValue();
    assert.ok(value !== undefined, `no option ${text} in control ${id}`);
    await page.select(selector, value);
  };
  await select(CARD_TYPE, "KTX(D)");
  await select(NETWORK, "DH-485");
  await page.waitForFunction((s) => /\(dec\)/.test(document.querySelector(s)?.textContent ?? ""), {},
    control(STATION_LABEL));
  program.forget();
  await page.click(control(IDOK));
  await program.line(/model: cardType=1 network=1/);
  console.log("interface_card_test: passed");
});

// A channel's communication diagnostics window in a real browser, run by
// nexhost_diagnostics_page_test (which serves the page, keeps the channel reading and has
// opened the window): chromium (driven by puppeteer-core) finds the window titled with the
// channel's name, sees its counters of sent and received bytes and good reads rise while the
// status says it is capturing, and sees the terminal draw the requests in the TX colour and
// the replies in the RX colour (dark green and white on black by default).
//   node nexhost_diagnostics_page_test.mjs PAGE_ADDRESS CHANNEL_NAME
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";

const [address, channel] = process.argv.slice(2);
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

// The counter form's texts, and the terminal: the splitter's first pane, which has the
// splitter's own number.
const kSentBytes = 1113, kReceivedBytes = 1114, kGoodReads = 1115, kStatus = 1121;
const kFirstPane = 0xe900;

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.goto(address);
  const title = `${channel} - Communication Diagnostics`;
  const window = `xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='${title}']]`;
  assert.ok(await page.waitForSelector(window, { timeout: 20000 }), "the diagnostics window is shown");
  const inWindow = (id) => `${window}//*[@data-control-id='${id}']`;
  const count = async (id) => Number(await (await page.waitForSelector(inWindow(id))).evaluate((e) => e.textContent));

  // The form follows the channel's counters at the window's 100 ms tick.
  const counted = async () => ({ sent: await count(kSentBytes), received: await count(kReceivedBytes),
    reads: await count(kGoodReads) });
  const deadline = Date.now() + 30000;
  let first = await counted();
  while ((first.sent === 0 || first.received === 0 || first.reads === 0) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 200));
    first = await counted();
  }
  assert.ok(first.sent > 0 && first.received > 0 && first.reads > 0, `no traffic counted: ${JSON.stringify(first)}`);
  const status = await page.waitForSelector(inWindow(kStatus));
  assert.equal(await status.evaluate((e) => e.textContent), "Capturing.");
  let later = first;
  while (later.reads <= first.reads && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 200));
    later = await counted();
  }
  assert.ok(later.reads > first.reads && later.sent > first.sent, "the read goes on");

  // The frames on the terminal: pixels of the TX and the RX colour.
  const pane = `${inWindow(kFirstPane)}[not(.//*[@data-control-id='${kFirstPane}'])]`;
  const terminal = await page.waitForSelector(`${pane}//canvas[contains(@class,'drawing')]`);
  const colours = () => terminal.evaluate((canvas) => {
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let tx = 0, rx = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
      if (g > 80 && r < 40 && b < 40) ++tx;
      if (r > 200 && g > 200 && b > 200) ++rx;
    }
    return { tx, rx };
  });
  let drawn = await colours();
  while ((drawn.tx < 50 || drawn.rx < 50) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 200));
    drawn = await colours();
  }
  assert.ok(drawn.tx >= 50 && drawn.rx >= 50, `the terminal shows no frames: ${JSON.stringify(drawn)}`);
  console.log(`nexhost_diagnostics_page_test: passed (${JSON.stringify({ first, later, drawn })})`);
});

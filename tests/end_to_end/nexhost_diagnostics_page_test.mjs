// A channel's communication diagnostics window in a real browser, run by
// nexhost_diagnostics_page_test (which serves the page and keeps the channel reading):
// chromium (driven by puppeteer-core) selects the channel in the device tree and opens its
// window with the main window's View > Channel Diagnostics, finds the window titled with the
// channel's name, sees its counters of sent and received bytes and good reads rise while the
// status says it is capturing, sees the terminal draw the requests in the TX colour and the
// replies in the RX colour (dark green and white on black by default), and pauses and
// resumes the capture with the form's button.
//   node nexhost_diagnostics_page_test.mjs PAGE_ADDRESS CHANNEL_NAME
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import { chooseCommand, chooseTreeItem, treeItem } from "./main_window_page.mjs";

const [address, channel] = process.argv.slice(2);
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

// The counter form's texts, and the terminal: the splitter's first pane, which has the
// splitter's own number.
const kSentBytes = 1113, kReceivedBytes = 1114, kGoodReads = 1115, kStatus = 1121, kPause = 1188;
const kFirstPane = 0xe900;
// View > Channel Diagnostics.
const kDiagnosticsCommand = 40052;

// Reads until `done` holds for what was read (or the time is up); the last reading.
async function until(read, done, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  let value = await read();
  while (!done(value) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 200));
    value = await read();
  }
  return value;
}

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.goto(address);
  await page.waitForSelector(treeItem(channel), { timeout: 20000 });
  await chooseTreeItem(page, channel);
  const command = `#desktop > .window .menubar button[data-command="${kDiagnosticsCommand}"]`;
  await page.waitForSelector(`${command}:not([disabled])`, { timeout: 30000 });
  await chooseCommand(page, "View", "Channel Diagnostics");

  const title = `${channel} - Communication Diagnostics`;
  const window = `xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='${title}']]`;
  assert.ok(await page.waitForSelector(window, { timeout: 30000 }), "the diagnostics window is shown");
  const inWindow = (id) => `${window}//*[@data-control-id='${id}']`;
  const text = async (id) => (await page.waitForSelector(inWindow(id))).evaluate((e) => e.textContent);

  // The form follows the channel's counters at the window's 100 ms tick.
  const counted = async () => ({ sent: Number(await text(kSentBytes)), received: Number(await text(kReceivedBytes)),
    reads: Number(await text(kGoodReads)) });
  const first = await until(counted, (c) => c.sent > 0 && c.received > 0 && c.reads > 0);
  assert.ok(first.sent > 0 && first.received > 0 && first.reads > 0, `no traffic counted: ${JSON.stringify(first)}`);
  assert.equal(await text(kStatus), "Capturing.");
  const later = await until(counted, (c) => c.reads > first.reads && c.sent > first.sent);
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
  const drawn = await until(colours, (d) => d.tx >= 50 && d.rx >= 50);
  assert.ok(drawn.tx >= 50 && drawn.rx >= 50, `the terminal shows no frames: ${JSON.stringify(drawn)}`);

  // The form's pause button, pressed in the page, pauses the terminal and resumes it.
  const pause = await page.waitForSelector(inWindow(kPause));
  for (const status of ["Paused.", "Capturing."]) {
    await pause.click();
    assert.equal(await until(() => text(kStatus), (shown) => shown === status), status);
  }
  console.log(`nexhost_diagnostics_page_test: passed (${JSON.stringify({ first, later, drawn })})`);
});

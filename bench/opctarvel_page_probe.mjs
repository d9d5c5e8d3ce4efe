// The browser's side of the OPC test client's benchmark (bench/opctarvel_page_bench.cpp):
// chromium, driven by puppeteer-core, opens the server's page at the address given, where the
// client's window shows a group of 1,000 items changing every 100 ms, and for SECONDS seconds
// times each redraw of the item list: from the arrival of the server's message that changed
// it to the first animation frame after the change (the page's update and its drawing). It
// reports on stdout
//   "redraws <count> <median ms> <p90 ms> <most rows drawn> <rows of the list>"
// and ends. Exits 77 when chromium or puppeteer-core is missing.
//   node opctarvel_page_probe.mjs ADDRESS SECONDS
import { loadPuppeteer, withBrowser } from "../platform/ui_web/tests/browser/harness.mjs";

const [address, seconds] = process.argv.slice(2);
const puppeteer = await loadPuppeteer();
const say = (line) => process.stdout.write(line + "\n");
const client = "//div[contains(@class,'window')][./div[@class='caption'][starts-with(text(),'OPC Test Client')]]";

await withBrowser(puppeteer, { stop() {} }, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  // Every message of the page's socket is stamped when it arrives.
  await page.evaluateOnNewDocument(() => {
    window.nxLastMessage = 0;
    const Native = window.WebSocket;
    window.WebSocket = class extends Native {
      constructor(...args) {
        super(...args);
        this.addEventListener("message", () => { window.nxLastMessage = performance.now(); });
      }
    };
  });
  await page.goto(address);
  const list = await page.waitForSelector(`xpath/(${client}//div[contains(@class,'listview')])[1]`, { timeout: 60000 });
  await page.waitForSelector(`xpath/(${client}//div[contains(@class,'listview')])[1]//div[@role='row']`,
    { timeout: 60000 });
  const result = await list.evaluate((element, ms) => new Promise((resolve) => {
    const times = [];
    let mostRows = 0;
    const rows = element.querySelector(".rows");
    const observer = new MutationObserver(() => {
      const arrived = window.nxLastMessage;
      mostRows = Math.max(mostRows, rows.querySelectorAll(".row").length);
      requestAnimationFrame(() => times.push(performance.now() - arrived));
    });
    observer.observe(rows, { childList: true, subtree: true, characterData: true });
    setTimeout(() => {
      observer.disconnect();
      times.sort((a, b) => a - b);
      const at = (share) => times.length ? times[Math.min(times.length - 1, Math.floor(share * times.length))] : -1;
      const spacer = element.querySelector(".spacer");
      resolve({ count: times.length, median: at(0.5), p90: at(0.9), mostRows,
        listRows: Math.round(spacer.getBoundingClientRect().height / 20) });
    }, ms);
  }), Number(seconds) * 1000);
  say(`redraws ${result.count} ${result.median.toFixed(2)} ${result.p90.toFixed(2)} ${result.mostRows} ${result.listRows}`);
});

// The browser's side of the page benchmark (bench/ui_web_page_bench.cpp): chromium, driven by
// puppeteer-core, opens the page at the address given and reports on stdout
//   "ready"                      once the benchmark's window is drawn;
//   "drawn <text>"               each time the static of control ID 100 shows a new text, at the
//                                first animation frame after the change, that is, once drawn;
//   "fps <frames> <stale>"       after the static shows "scroll": the animation frames per
//                                second while the list view of control ID 200 is scrolled down
//                                by one row each frame for two seconds, and the share of those
//                                frames that drew rows the server had not yet caught up with.
//   node page_probe.mjs ADDRESS
// Exits 77 when chromium or puppeteer-core is missing.
import { loadPuppeteer, withBrowser } from "./harness.mjs";

const puppeteer = await loadPuppeteer();
const say = (line) => process.stdout.write(line + "\n");

await withBrowser(puppeteer, { stop() {} }, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1200, height: 900 });
  await page.exposeFunction("nxReport", say);
  await page.goto(process.argv[2]);
  await page.waitForSelector('[data-control-id="100"]');
  await page.waitForSelector('[data-control-id="200"] .row');
  await page.evaluate(() => {
    const text = document.querySelector('[data-control-id="100"]');
    const scroll = () => {
      const body = document.querySelector('[data-control-id="200"] .body');
      const start = performance.now();
      let frames = 0;
      let stale = 0;
      const step = (now) => {
        ++frames;
        const shown = Number(body.querySelector(".row")?.dataset.row ?? -1);
        if (shown !== Math.floor(body.scrollTop / 20)) ++stale;
        if (now - start < 2000) {
          body.scrollTop += 20;
          requestAnimationFrame(step);
        } else {
          window.nxReport(`fps ${(frames * 1000 / (now - start)).toFixed(1)} ${(stale / frames).toFixed(3)}`);
        }
      };
      requestAnimationFrame(step);
    };
    new MutationObserver(() => {
      const value = text.textContent;
      if (value === "scroll") scroll();
      else requestAnimationFrame(() => window.nxReport(`drawn ${value}`));
    }).observe(text, { childList: true, characterData: true, subtree: true });
  });
  say("ready");
  // Until the benchmark closes stdin.
  await new Promise((resolve) => {
    process.stdin.on("end", resolve);
    process.stdin.resume();
  });
});

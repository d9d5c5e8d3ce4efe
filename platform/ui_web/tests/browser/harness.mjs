// What the browser tests share: skipping (exit 77) where chromium or puppeteer-core is
// missing, a test program that prints "page: <address>" and further lines, and a headless
// chromium with a profile of its own.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const chromium = "/usr/bin/chromium";

function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(77);
}

export async function loadPuppeteer() {
  if (!existsSync(chromium)) skip(`no ${chromium} (install the Debian package chromium)`);
  try {
    return (await import("puppeteer-core")).default;
  } catch {
    return skip("no puppeteer-core (run npm ci in this folder)");
  }
}

// The test program, running; `line(pattern)` waits for a line of its output (stdout or
// stderr, which is passed on) that matches, one printed before the call included, and gives
// the match.
export function startProgram(path, args = [], env = process.env) {
  const program = spawn(path, args, { stdio: ["ignore", "pipe", "pipe"], env });
  let out = "";
  const waiting = [];
  const check = () => {
    for (const wait of [...waiting]) {
      const found = out.match(wait.pattern);
      if (found) {
        waiting.splice(waiting.indexOf(wait), 1);
        wait.resolve(found);
      }
    }
  };
  program.stdout.on("data", (data) => {
    out += data;
    check();
  });
  program.stderr.on("data", (data) => {
    process.stderr.write(data);
    out += data;
    check();
  });
  const exited = new Promise((resolve) => program.on("exit", (code, signal) => resolve(code ?? signal)));
  program.on("exit", (code) => {
    for (const wait of waiting.splice(0)) wait.reject(new Error(`the test program ended with ${code}`));
  });
  return {
    line(pattern, timeoutMs = 20000) {
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no line matching ${pattern} in ${timeoutMs} ms`)), timeoutMs);
        const settle = (then) => (value) => {
          clearTimeout(timer);
          then(value);
        };
        waiting.push({ pattern, resolve: settle(resolve), reject: settle(reject) });
        check();
      });
    },
    // Forgets the output so far: later waits see only what comes after.
    forget() {
      out = "";
    },
    stop() {
      program.kill("SIGTERM");
    },
    // Its exit code (or the signal that ended it), once it has ended.
    exited() {
      return exited;
    },
  };
}

// Runs `test(browser)` in a headless chromium, then closes it and the program.
export async function withBrowser(puppeteer, program, test, extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), "nx-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    userDataDir: profile,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync", ...extraArgs],
  });
  try {
    await test(browser);
  } finally {
    await browser.close();
    program.stop();
    rmSync(profile, { recursive: true, force: true });
  }
}

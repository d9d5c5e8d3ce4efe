// What the browser tests share: skipping (exit 77) where chromium or puppeteer-core is
// missing, a network namespace of the test's own, a test program that prints "page: <address>" and further lines, and a headless
// chromium with a profile of its own.
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";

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

// Runs this script again in a network namespace of its own, whose loopback is up and which
// `setUp` (shell commands, run there first) may give further addresses, and exits as it
// does; in the namespace, returns. Exits 77 (skipped) where no namespace can be made
// (unshare and ip, as root).
export function inPrivateNetwork(setUp = "") {
  const inside = "NX_PRIVATE_NETWORK";
  if (process.env[inside] === "1") return;
  const commands = `ip link set lo up${setUp ? ` && ${setUp}` : ""}`;
  if (spawnSync("unshare", ["--net", "sh", "-c", commands], { stdio: "ignore" }).status !== 0) {
    skip("no network namespace of its own (unshare --net and ip, as root)");
  }
  const inner = spawnSync("unshare", ["--net", "sh", "-c", `${commands} && exec "$0" "$@"`, process.execPath,
    ...process.argv.slice(1)], { stdio: "inherit", env: { ...process.env, [inside]: "1" } });
  process.exit(inner.status ?? 1);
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
    // What it printed (stdout and stderr) since it started or since forget.
    printed() {
      return out;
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

// A device simulator on a pseudo-terminal pair started for a test: it prints "device: PATH"
// (the server's COM port goes there), or "no pseudo-terminal pair", and then the test is
// skipped (exit 77). The simulator and the path of its line.
export async function startPtyDevice(path, args = []) {
  const device = startProgram(path, args);
  const [, tty] = await device.line(/device: (\S+)|no pseudo-terminal pair/, 20000);
  if (!tty) {
    console.log("SKIPPED: no pseudo-terminal pair");
    device.stop();
    process.exit(77);
  }
  return { device, tty };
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

// Compares a screenshot (PNG) with the reference image kept at `reference`: the two must be
// of one size and differ in at most REFERENCE_TOLERANCE of their pixels (a channel off by
// more than REFERENCE_CHANNEL_SLACK), so that a changed layout fails and is seen in review.
// With NX_UPDATE_REFERENCES=1 in the environment the screenshot becomes the reference. A
// screenshot that does not match is written to the temporary folder as "<name>.actual.png".
const REFERENCE_TOLERANCE = 0.005;
const REFERENCE_CHANNEL_SLACK = 48;

export async function expectLikeReference(browser, shot, reference) {
  if (process.env.NX_UPDATE_REFERENCES === "1") {
    writeFileSync(reference, shot);
    return;
  }
  if (!existsSync(reference)) throw new Error(`no reference image ${reference} (NX_UPDATE_REFERENCES=1 makes it)`);
  const page = await browser.newPage();
  try {
    const result = await page.evaluate(async (actual, expected, slack) => {
      const pixels = async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const image = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
        const canvas = new OffscreenCanvas(image.width, image.height);
        const g = canvas.getContext("2d");
        g.drawImage(image, 0, 0);
        return { width: image.width, height: image.height, data: g.getImageData(0, 0, image.width, image.height).data };
      };
      const [a, b] = [await pixels(actual), await pixels(expected)];
      if (a.width !== b.width || a.height !== b.height) {
        return { size: `${a.width}x${a.height}, not ${b.width}x${b.height}` };
      }
      let differing = 0;
      for (let i = 0; i < a.data.length; i += 4) {
        for (let channel = 0; channel < 3; ++channel) {
          if (Math.abs(a.data[i + channel] - b.data[i + channel]) > slack) {
            ++differing;
            break;
          }
        }
      }
      return { share: differing / (a.width * a.height) };
    }, Buffer.from(shot).toString("base64"), readFileSync(reference).toString("base64"), REFERENCE_CHANNEL_SLACK);
    if (result.size || result.share > REFERENCE_TOLERANCE) {
      const actual = join(tmpdir(), basename(reference).replace(/\.png$/, ".actual.png"));
      writeFileSync(actual, shot);
      throw new Error(`${actual} differs from ${reference}: ` +
        (result.size ?? `${(result.share * 100).toFixed(2)}% of the pixels`));
    }
  } finally {
    await page.close();
  }
}

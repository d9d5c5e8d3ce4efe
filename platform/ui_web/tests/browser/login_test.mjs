// The login over TLS in a real browser: the test makes a self-signed certificate, the test
// program (ui_web_page_demo) serves the page on every address (which needs TLS and a login),
// chromium trusts that one certificate, a wrong password is refused (and logged) and the right
// one opens the page with a Secure, HttpOnly session cookie.
//   node login_test.mjs PATH_TO_ui_web_page_demo
// Exits 77 (skipped) when chromium, puppeteer-core or openssl is missing.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import assert from "node:assert/strict";
import { loadPuppeteer, startProgram, withBrowser } from "./harness.mjs";

const puppeteer = await loadPuppeteer();
const folder = mkdtempSync(join(tmpdir(), "nx-tls-"));
const certificate = join(folder, "certificate.pem");
const key = join(folder, "key.pem");
let spki;
try {
  execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
    "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"], { stdio: "ignore" });
  // The certificate's public key hash, the one chromium is told to accept.
  const publicKey = execFileSync("openssl", ["x509", "-in", certificate, "-pubkey", "-noout"]);
  const der = execFileSync("openssl", ["pkey", "-pubin", "-outform", "der"], { input: publicKey });
  spki = execFileSync("openssl", ["dgst", "-sha256", "-binary"], { input: der }).toString("base64");
} catch (error) {
  rmSync(folder, { recursive: true, force: true });
  console.log(`SKIPPED: no certificate could be made with openssl (${error.message})`);
  process.exit(77);
}

const password = "pw-" + Math.random().toString(36).slice(2);
const demo = startProgram(process.argv[2], ["--address", "0.0.0.0", "--tls", certificate, key],
  { ...process.env, NX_PAGE_LOGIN: `operator:${password}` });
const [, port] = await demo.line(/page: https:\/\/0\.0\.0\.0:(\d+)\//);
const address = `https://127.0.0.1:${port}/`;

try {
  await withBrowser(puppeteer, demo, async (browser) => {
    const page = await browser.newPage();
    await page.goto(address);
    await page.waitForSelector("#login:not([hidden])");

    await page.type("#login [name=user]", "operator");
    await page.type("#login [name=password]", "wrong");
    await page.click("#login [type=submit]");
    await page.waitForFunction(() => document.getElementById("login-error").textContent !== "");
    assert.equal(await page.$eval("#login-error", (e) => e.textContent), "The user name or password is wrong.");
    await demo.line(/refused the login of user "operator"/);
    assert.equal(await page.$("[data-control-id]"), null);

    await page.$eval("#login [name=password]", (input) => { input.value = ""; });
    await page.type("#login [name=password]", password);
    await page.click("#login [type=submit]");
    await page.waitForSelector('[data-control-id="2"]');
    const [cookie] = (await page.cookies()).filter((c) => c.name === "nx_session");
    assert.ok(cookie, "no session cookie");
    assert.ok(cookie.httpOnly && cookie.secure, "the session cookie is not HttpOnly and Secure");
    assert.equal(await page.evaluate(() => document.cookie), "");
    console.log("login_test: passed");
  }, [`--ignore-certificate-errors-spki-list=${spki}`]);
} finally {
  rmSync(folder, { recursive: true, force: true });
}

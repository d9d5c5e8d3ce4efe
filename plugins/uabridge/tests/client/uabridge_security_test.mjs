// The OPC UA server interface's security against node-opcua's client: nexhost in a program
// folder of its own with an endpoint on a free loopback port that offers every policy with
// Sign and SignAndEncrypt (and None), a second endpoint with Basic256Sha256 SignAndEncrypt
// alone, and a user manager file with two users. A client with a certificate made here
// (trusted by copying it into the server's trust folder) connects with each policy and mode,
// activates as a user, reads and writes by the user's rights; a wrong password, an untrusted
// certificate (then found in the rejected folder), an expired one and a policy the endpoint
// does not offer are refused with their status codes.
//   node uabridge_security_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when node-opcua-client or openssl is missing.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { startProgram } from "../../../../platform/ui_web/tests/browser/harness.mjs";
import { checks, freePort, uaProgramFolder, within } from "./ua_program.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "package.json"));
let opcua;
try {
  opcua = require("node-opcua-client");
  execFileSync("openssl", ["version"]);
} catch {
  console.log("SKIPPED: no node-opcua-client (run npm ci in plugins/uabridge/tests/client) or no openssl");
  process.exit(77);
}
const { OPCUAClient, AttributeIds, DataType, MessageSecurityMode, SecurityPolicy, UserTokenType } = opcua;
const { OPCUACertificateManager } = opcua.OPCUACertificateManager ? opcua : require("node-opcua-certificate-manager");

const kClientUri = "urn:nexhost-test:client";

// The user manager's file with the template user and two users, their passwords in the older
// scrambled form that the server hashes when it loads the file: "operator" may change the
// project (and so write), "viewer" may not.
function writeUsers(folder, users) {
  const bytes = [];
  const u16 = (v) => bytes.push(v & 0xff, (v >> 8) & 0xff);
  const u32 = (v) => { u16(v & 0xffff); u16((v >>> 16) & 0xffff); };
  const text = (s) => { u32(s.length); for (const c of s) u16(c.charCodeAt(0)); };
  u32(0x09026411);
  u16(0); u16(0); u32(users.length); u32(0xffffffff);
  for (const user of users) {
    u16(0); u16(6); u16(1); bytes.push(0);
    text(user.name);
    text("");
    u32(user.password.length);
    [...user.password].forEach((c, i) => bytes.push((c.charCodeAt(0) ^ (0x5a + i)) & 0xff));
    for (let bit = 0; bit < 6; ++bit) bytes.push((user.rights >> bit) & 1);
  }
  writeFileSync(join(folder, "userinfo.dat"), Buffer.from(bytes));
}

// A client certificate and key in PEM made by openssl, valid now or (`expired`) in 2020.
function makeCertificate(folder, name, expired = false) {
  const key = join(folder, `${name}.key`);
  const cert = join(folder, `${name}.pem`);
  const subject = `/CN=${name}`;
  const extensions = [
    "-addext", `subjectAltName=URI:${kClientUri},DNS:localhost`,
    "-addext", "keyUsage=critical,digitalSignature,nonRepudiation,keyEncipherment,dataEncipherment",
    "-addext", "extendedKeyUsage=clientAuth,serverAuth",
    "-addext", "basicConstraints=critical,CA:FALSE",
  ];
  if (!expired) {
    execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                             "-days", "30", "-subj", subject, ...extensions], { stdio: "ignore" });
  } else {
    const ca = join(folder, `${name}-ca`);
    mkdirSync(ca);
    writeFileSync(join(ca, "index.txt"), "");
    writeFileSync(join(ca, "serial"), "01\n");
    writeFileSync(join(ca, "ca.cnf"), `[ca]\ndefault_ca=own\n[own]\ndatabase=${ca}/index.txt\nnew_certs_dir=${ca}\n` +
      `serial=${ca}/serial\ndefault_md=sha256\npolicy=any\ncopy_extensions=copy\nunique_subject=no\n[any]\ncommonName=supplied\n`);
    const request = join(ca, "request.csr");
    execFileSync("openssl", ["req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request,
                             "-subj", subject, ...extensions], { stdio: "ignore" });
    execFileSync("openssl", ["ca", "-batch", "-config", join(ca, "ca.cnf"), "-selfsign", "-keyfile", key, "-in", request,
                             "-out", cert, "-startdate", "20200101000000Z", "-enddate", "20210101000000Z", "-notext"],
                 { stdio: "ignore" });
  }
  const der = join(folder, `${name}.der`);
  execFileSync("openssl", ["x509", "-in", cert, "-outform", "DER", "-out", der]);
  return { key, cert, der };
}

function newClient(certificate, pki, securityMode, securityPolicy) {
  return OPCUAClient.create({
    endpointMustExist: false,
    securityMode,
    securityPolicy,
    certificateFile: certificate.cert,
    privateKeyFile: certificate.key,
    applicationUri: kClientUri,
    clientCertificateManager: new OPCUACertificateManager({ rootFolder: pki, automaticallyAcceptUnknownCertificate: true }),
    connectionStrategy: { maxRetry: 0, initialDelay: 100, maxDelay: 200 },
    requestedSessionTimeout: 10000,
  });
}

// The error of an attempt to connect and activate, or null when it worked; the client's log
// lines are part of it (the reason of the server's Error message, which names its code).
async function attempt(url, certificate, pki, mode, policy, user) {
  const client = newClient(certificate, pki, mode, policy);
  const log = console.log;
  const lines = [];
  console.log = (...parts) => lines.push(parts.join(" "));
  try {
    await within(15000, "connect", client.connect(url));
    const session = await within(15000, "create session", client.createSession(user));
    await within(5000, "close session", session.close());
    return null;
  } catch (error) {
    return [String(error?.message ?? error), ...lines].join("\n");
  } finally {
    console.log = log;
    await within(5000, "disconnect", client.disconnect()).catch(() => {});
  }
}

const built = resolve(process.argv[2]);
const port = await freePort();
const otherPort = await freePort();
const url = `opc.tcp://127.0.0.1:${port}`;
const otherUrl = `opc.tcp://127.0.0.1:${otherPort}`;
const policies = ["Basic256Sha256", "Aes128_Sha256_RsaOaep", "Aes256_Sha256_RsaPss"];
const modes = ["Sign", "SignAndEncrypt"];
let settings = "";
let pair = 1;
for (const policy of policies) {
  for (const mode of modes) {
    settings += `EndPoint0_SecurityPolicy${pair}=${policy}\nEndPoint0_SecurityMode${pair}=${mode}\n`;
    ++pair;
  }
}
settings += `EndPoint1_URL=${otherUrl}\nEndPoint1_SecurityPolicy0=Basic256Sha256\nEndPoint1_SecurityMode0=SignAndEncrypt\n`;
const { root, folder, env } = uaProgramFolder(built, "nx-uasecurity-", url, settings);
writeUsers(folder, [
  { name: "Default User", password: "", rights: 0b10111 },
  { name: "operator", password: "secret-1", rights: 0b00100 },
  { name: "viewer", password: "look-only", rights: 0b00000 },
]);
const work = join(root, "client");
mkdirSync(work);
const pki = join(work, "pki");
const trusted = makeCertificate(work, "trusted");
const stranger = makeCertificate(work, "stranger");
const expired = makeCertificate(work, "expired", true);
const serverPki = join(folder, "pki");
mkdirSync(join(serverPki, "trusted", "certs"), { recursive: true });
copyFileSync(trusted.der, join(serverPki, "trusted", "certs", "trusted.der"));
copyFileSync(expired.der, join(serverPki, "trusted", "certs", "expired.der"));
const operator = { type: UserTokenType.UserName, userName: "operator", password: "secret-1" };
const viewer = { type: UserTokenType.UserName, userName: "viewer", password: "look-only" };

const results = checks();
const { check } = results;

const program = startProgram(join(folder, "nexhost"), [], env);
try {
  await program.line(new RegExp(`the OPC UA endpoint is at ${otherUrl}`), 60000);
  // The application instance certificate was made, its key readable by the server's user only.
  const key = join(serverPki, "own", "private", "uabridge.pem");
  assert.ok(existsSync(join(serverPki, "own", "certs", "uabridge.der")));
  assert.equal(statSync(key).mode & 0o077, 0);

  for (const policy of policies) {
    for (const mode of modes) {
      await check(`${policy} ${mode}: a user activates and reads`, async () => {
        const client = newClient(trusted, pki, MessageSecurityMode[mode], SecurityPolicy[policy]);
        await within(15000, "connect", client.connect(url));
        try {
          const session = await within(15000, "create session", client.createSession(operator));
          const state = await within(5000, "read", session.read({ nodeId: "i=2259", attributeId: AttributeIds.Value }));
          assert.equal(state.statusCode.name, "Good");
          await within(5000, "close session", session.close());
        } finally {
          await within(5000, "disconnect", client.disconnect());
        }
      });
    }
  }

  await check("the endpoints describe every pair with the server's certificate and user tokens", async () => {
    const client = newClient(trusted, pki, MessageSecurityMode.SignAndEncrypt, SecurityPolicy.Basic256Sha256);
    await within(15000, "connect", client.connect(url));
    try {
      const endpoints = (await within(5000, "get endpoints", client.getEndpoints())).filter((e) => e.endpointUrl === url);
      assert.equal(endpoints.length, 7);
      for (const endpoint of endpoints) {
        const tokens = endpoint.userIdentityTokens.map((t) => t.tokenType);
        assert.ok(tokens.includes(UserTokenType.UserName));
        if (endpoint.securityMode !== MessageSecurityMode.None) assert.ok(endpoint.serverCertificate.length > 0);
      }
    } finally {
      await within(5000, "disconnect", client.disconnect());
    }
  });

  await check("a tag's UserAccessLevel follows the user's right: one who may not write reads CurrentRead only", async () => {
    const client = newClient(trusted, pki, MessageSecurityMode.SignAndEncrypt, SecurityPolicy.Basic256Sha256);
    await within(15000, "connect", client.connect(url));
    try {
      const levels = [AttributeIds.AccessLevel, AttributeIds.UserAccessLevel].map((attributeId) =>
        ({ nodeId: "ns=1;s=Memory.Setpoints.Setpoint", attributeId }));
      for (const [user, userLevel] of [[operator, 3], [viewer, 1]]) {
        const session = await within(15000, "create session", client.createSession(user));
        const [access, userAccess] = await within(5000, "read", session.read(levels));
        assert.equal(access.value.value, 3, `${user.userName}: the tag is read and write`);
        assert.equal(userAccess.value.value, userLevel, `${user.userName}'s UserAccessLevel`);
        await within(5000, "close session", session.close());
      }
    } finally {
      await within(5000, "disconnect", client.disconnect());
    }
  });

  await check("a user without the right to change the project is refused a write", async () => {
    const client = newClient(trusted, pki, MessageSecurityMode.Sign, SecurityPolicy.Aes256_Sha256_RsaPss);
    await within(15000, "connect", client.connect(url));
    try {
      const session = await within(15000, "create session", client.createSession(viewer));
      const written = await within(5000, "write", session.write({
        nodeId: "i=2259", attributeId: AttributeIds.Value, value: { value: { dataType: DataType.Int32, value: 1 } },
      }));
      assert.equal(written.name, "BadUserAccessDenied");
      await within(5000, "close session", session.close());
    } finally {
      await within(5000, "disconnect", client.disconnect());
    }
  });

  await check("a wrong password is refused", async () => {
    const error = await attempt(url, trusted, pki, MessageSecurityMode.SignAndEncrypt, SecurityPolicy.Basic256Sha256,
                                { ...operator, password: "wrong" });
    assert.ok(error && error.includes("BadUserAccessDenied"), error);
  });

  await check("an untrusted certificate is refused and kept among the rejected", async () => {
    const error = await attempt(url, stranger, pki, MessageSecurityMode.Sign, SecurityPolicy.Basic256Sha256, operator);
    assert.ok(error && error.includes("(0x80130000)"), error); // BadSecurityChecksFailed
    assert.equal(readdirSync(join(serverPki, "rejected", "certs")).length, 1);
  });

  await check("an expired certificate is refused", async () => {
    const error = await attempt(url, expired, pki, MessageSecurityMode.Sign, SecurityPolicy.Basic256Sha256, operator);
    assert.ok(error && error.includes("(0x80140000)"), error); // BadCertificateTimeInvalid
  });

  await check("a policy the endpoint does not offer is refused", async () => {
    const error = await attempt(otherUrl, trusted, pki, MessageSecurityMode.SignAndEncrypt,
                                SecurityPolicy.Aes256_Sha256_RsaPss, operator);
    assert.ok(error && error.includes("(0x80550000)"), error); // BadSecurityPolicyRejected
  });
} finally {
  program.stop();
  const code = await program.exited();
  if (code !== 0) {
    ++results.failed;
    console.log(`FAILED: the server stops in order on SIGTERM (${code})`);
  }
  rmSync(root, { recursive: true, force: true });
}
console.log(`uabridge_security_test: ${results.passed} passed, ${results.failed} failed`);
process.exit(results.failed === 0 ? 0 : 1);

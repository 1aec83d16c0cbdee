// What the browser tests share: the machine's Chromium, the named steps with
// their "N passed, N failed" count, and the page's automation hook.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
}

// Names other than 127.0.0.1 resolve nowhere: nothing leaves the machine.
export const CHROMIUM_ARGS = ["--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1", "--disable-gpu",
  "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];

const counts = { passed: 0, failed: 0 };
export async function step(name, body) {
  try {
    await body();
    ++counts.passed;
    console.log(`ok   ${name}`);
  } catch (e) {
    ++counts.failed;
    console.log(`FAIL ${name}\n     ${String(e && e.stack || e).split("\n").slice(0, 4).join("\n     ")}`);
  }
}
export function check(condition, message) {
  if (!condition) throw new Error(message);
}
// The closing line; the exit status says whether anything failed.
export function finish() {
  console.log(`${counts.passed} passed, ${counts.failed} failed`);
  process.exit(counts.failed ? 1 : 0);
}

// One line of the automation language against the page; its first JSON line.
export async function automation(page, line) {
  const out = await page.evaluate((l) => Module.ccall("klondike_automation", "string", ["string"], [l]), line);
  const first = out.trim().split("\n")[0] || "";
  if (!first.startsWith("{")) throw new Error(`"${line}" answered: ${out.trim()}`);
  return JSON.parse(first);
}

// The site folder (the first argument, else build-web/site) and the folder
// the screenshots go to (KLONDIKE_WEB_SHOTS, else the temporary folder's).
export function siteAndShots() {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const site = path.resolve(process.argv[2] || path.join(here, "../../build-web/site"));
  const shots = process.env.KLONDIKE_WEB_SHOTS || path.join(tmpdir(), "klondike-web-shots");
  mkdirSync(shots, { recursive: true });
  return { site, shots };
}
// A phone: 390×844 CSS pixels at device pixel ratio 3, with touch.
export const DPR = 3;
export const PHONE = { width: 390, height: 844 };

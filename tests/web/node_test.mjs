// The web build's objects linked for node (build-web/klondike.js) run the
// automation scripts in tests/web/scripts/ and must print exactly what the
// native binary prints for them: the same deals, moves, scores, preferences,
// screen arrangement, and a picture with the same pixels.
//   node tests/web/node_test.mjs [NATIVE_BUILD] [WEB_BUILD]   (default build, build-web)
// Ends with "N passed, N failed" and exit status 1 on any failure.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { decodePng } from "./png.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const nativeBuild = path.resolve(process.argv[2] || path.join(root, "build"));
const webBuild = path.resolve(process.argv[3] || path.join(root, "build-web"));
const assets = path.join(nativeBuild, "assets");
// The native binary finds its fonts through fontconfig; the node build is
// pointed at the same files, so the pictures can be compared pixel for pixel.
const fonts = path.dirname(execFileSync("fc-match", ["-f", "%{file}", "DejaVu Sans"]).toString());

function run(kind, scriptFile, options, folder) {
  const data = path.join(folder, `data-${kind}`);
  const shot = path.join(folder, `shot-${kind}.png`);
  const script = readFileSync(scriptFile, "utf8").replaceAll("@SHOT@", shot);
  const file = path.join(folder, `script-${kind}.txt`);
  writeFileSync(file, script);
  const args = ["--headless", "--script", file, "--data-dir", data, "--assets", assets, ...options];
  const env = { ...process.env, SDL_AUDIODRIVER: "dummy", SDL_VIDEODRIVER: "offscreen", KLONDIKE_FONTS: fonts };
  const r = kind === "native"
    ? spawnSync(path.join(nativeBuild, "klondike"), args, { env, encoding: "utf8" })
    : spawnSync("node", ["--no-experimental-fetch", path.join(webBuild, "klondike.js"), ...args], { env, encoding: "utf8" });
  // The folders differ between the two runs; nothing else may.
  const out = (r.stdout || "").replaceAll(data, "DATA").replaceAll(shot, "SHOT");
  return { status: r.status, out, err: r.stderr, shot };
}

// The same picture: every pixel within a few levels. Card art is scaled by
// the game's own filter, the same everywhere. What is left to SDL's blitters
// (blending the see-through edge pixels of the cards, stretching the
// vignette) runs MMX/SSE2 code natively that rounds once where the portable
// code the web build runs rounds at each step: up to 3 levels, seen on the
// cards' edges. A card, a label or a pile out of place, or art scaled by
// another filter, differs by far more (12 levels at the backs' corners while
// SDL still stretched them).
const kTolerance = 4;
function samePicture(a, b) {
  let pa, pb;
  try {
    pa = decodePng(readFileSync(a));
    pb = decodePng(readFileSync(b));
  } catch {
    return true;  // the script drew no picture
  }
  if (pa.width !== pb.width || pa.height !== pb.height) return `${pa.width}x${pa.height} vs ${pb.width}x${pb.height}`;
  for (let y = 0; y < pa.height; ++y)
    for (let x = 0; x < pa.width; ++x) {
      const ca = pa.at(x, y), cb = pb.at(x, y);
      if (ca.some((v, i) => Math.abs(v - cb[i]) > kTolerance)) return `at ${x},${y}: ${ca} vs ${cb}`;
    }
  return true;
}

let passed = 0, failed = 0;
const scripts = readdirSync(path.join(here, "scripts")).filter((f) => f.endsWith(".txt")).sort();
for (const name of scripts) {
  const file = path.join(here, "scripts", name);
  const header = /^# options: (.*)$/m.exec(readFileSync(file, "utf8"));
  const options = header ? header[1].trim().split(/\s+/) : [];
  const folder = mkdtempSync(path.join(tmpdir(), "klondike-node-"));
  const native = run("native", file, options, folder);
  const web = run("node", file, options, folder);
  const problems = [];
  if (native.status !== 0) problems.push(`native exit ${native.status}: ${native.err.trim()}`);
  if (web.status !== 0) problems.push(`node exit ${web.status}: ${(web.err || "").trim().slice(0, 400)}`);
  const a = native.out.split("\n"), b = web.out.split("\n");
  if (a.length < 3) problems.push("the native run printed almost nothing");
  for (let i = 0; i < Math.max(a.length, b.length); ++i)
    if (a[i] !== b[i]) {
      problems.push(`line ${i + 1} differs:\n       native ${(a[i] || "").slice(0, 300)}\n       node   ${(b[i] || "").slice(0, 300)}`);
      break;
    }
  const picture = samePicture(native.shot, web.shot);
  if (picture !== true) problems.push(`the pictures differ (${picture})`);
  if (problems.length) {
    ++failed;
    console.log(`FAIL ${name}\n     ${problems.join("\n     ")}`);
  } else {
    ++passed;
    console.log(`ok   ${name} (${a.length - 1} lines equal)`);
  }
  if (!process.env.KLONDIKE_KEEP) rmSync(folder, { recursive: true, force: true }); else console.log(folder);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

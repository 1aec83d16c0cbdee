// The web build's start and its art on demand, in headless Chromium as a
// phone runs it (390×844 at device pixel ratio 3, touch): the first deal needs
// only the start package and the chosen face set and table; the loader shows
// the download and, after a failed one, a message whose Retry works; the shop
// fetches a set when it is chosen, and after a failure says so and fetches it
// again on the next tap. Every request the page makes is counted.
//   node tests/web/loader_test.mjs [SITE_FOLDER]   (default build-web/site)
// CHROMIUM names the browser (default: chromium on PATH). Ends with
// "N passed, N failed" and exit status 1 on any failure.
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { chromium } from "playwright-core";
import { automation, check, CHROMIUM_ARGS, DPR, findChromium, finish, PHONE, siteAndShots, step } from "./harness.mjs";
import { decodePng } from "./png.mjs";
import { startServer } from "./server.mjs";

const { site, shots } = siteAndShots();
// What may come down before the first deal, gzip-compressed as a server would send it.
const START_BUDGET = 2_000_000;
const START_FACES = "assets/faces/set1.png";
const START_TABLE = "assets/BG/BG (1).txt";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- the page -------------------------------------------------------------

// A shown node's rectangle in CSS pixels, or null while there is none.
async function rectOrNull(page, target) {
  try {
    const r = await automation(page, `rect ${target}`);
    if (!r || !(r.w > 0)) return null;
    return { x: r.x / DPR, y: r.y / DPR, w: r.w / DPR, h: r.h / DPR, cx: (r.x + r.w / 2) / DPR, cy: (r.y + r.h / 2) / DPR };
  } catch {
    return null;
  }
}
async function waitForRect(page, target, what, timeout = 20000) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const r = await rectOrNull(page, target);
    if (r) return r;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}
// Until the dealt table stops changing.
async function settle(page, what = "the deal", timeout = 20000) {
  const until = Date.now() + timeout;
  let last = "", same = 0;
  while (Date.now() < until) {
    const d = await automation(page, "dump");
    const key = JSON.stringify([d.tableau, d.stock, d.waste]);
    same = key === last && !d.queueBusy && !d.tableLocked ? same + 1 : 0;
    last = key;
    if (same >= 4) return d;
    await sleep(150);
  }
  throw new Error(`timed out waiting for ${what}`);
}
const tableReady = (page, timeout = 60000) =>
  page.waitForFunction(() => document.body.dataset.table === "ready", null, { timeout });
async function prefs(page) {
  return automation(page, "prefs");
}

// The site paths the page asked for (decoded, without the query).
function recordRequests(page) {
  const asked = [];
  page.on("request", (r) => {
    const url = new URL(r.url());
    if (url.hostname === "127.0.0.1") asked.push(decodeURIComponent(url.pathname).replace(/^\/+/, "") || "index.html");
  });
  return asked;
}
// Fails the next request of a site path (the browser sees a refused
// connection), once per call.
async function refuseOnce(context, sitePath) {
  let armed = true;
  await context.route((url) => decodeURIComponent(url.pathname).endsWith(sitePath), (route) => {
    if (armed) {
      armed = false;
      return route.abort("connectionrefused");
    }
    return route.continue();
  });
}

// --- screenshots ------------------------------------------------------------

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
async function screenshot(page, name) {
  const buffer = await page.screenshot();
  writeFileSync(path.join(shots, `loader-${name}.png`), buffer);
  return decodePng(buffer);
}
// The mean colour of a rectangle (CSS pixels) of a screenshot.
function meanColour(png, r) {
  let sum = [0, 0, 0], n = 0;
  for (let y = r.y + r.h * 0.2; y < r.y + r.h * 0.8; y += 2)
    for (let x = r.x + r.w * 0.2; x < r.x + r.w * 0.8; x += 2) {
      const c = png.at(x * DPR, y * DPR);
      sum = sum.map((v, i) => v + c[i]);
      ++n;
    }
  return sum.map((v) => v / n);
}
// How much of a rectangle is near white (text, a card) and how much the
// brightness varies in it (a picture, not a flat placeholder).
function whiteShare(png, r) {
  let white = 0, n = 0;
  for (let y = r.y; y < r.y + r.h; y += 1)
    for (let x = r.x; x < r.x + r.w; x += 1) {
      const c = png.at(x * DPR, y * DPR);
      if (c[0] > 200 && c[1] > 200 && c[2] > 200) ++white;
      ++n;
    }
  return white / n;
}
function brightnessSpread(png, r) {
  const values = [];
  for (let y = r.y + r.h * 0.1; y < r.y + r.h * 0.9; y += 1)
    for (let x = r.x + r.w * 0.1; x < r.x + r.w * 0.9; x += 1) {
      const c = png.at(x * DPR, y * DPR);
      values.push((c[0] + c[1] + c[2]) / 3);
    }
  const mean = values.reduce((a, b) => a + b, 0) / values.length;
  return Math.sqrt(values.reduce((a, b) => a + (b - mean) ** 2, 0) / values.length);
}
const brightness = (c) => (c[0] + c[1] + c[2]) / 3;
const isGreen = (c) => c[1] > c[0] + 20 && c[1] > c[2] + 20;
const isYellow = (c) => c[0] > 180 && c[1] > 150 && c[2] < 140;

// --- the run -----------------------------------------------------------------

const server = await startServer(site);
const base = `http://127.0.0.1:${server.port}/`;
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: CHROMIUM_ARGS });
// The service worker would answer some requests itself, out of the test's sight.
const phone = { viewport: PHONE, deviceScaleFactor: DPR, hasTouch: true, isMobile: true, serviceWorkers: "block" };
const errors = [];

try {
  await step("the first deal needs only the start package and the chosen face set and table (under 2 MB gzip)", async () => {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    page.on("pageerror", (e) => errors.push(String(e)));
    const asked = recordRequests(page);
    const started = Date.now();
    await page.goto(`${base}?seed=11`);
    await tableReady(page);
    const ready = Date.now() - started;
    const d = await settle(page);
    const settled = Date.now() - started;
    check(JSON.stringify(d.tableau.map((c) => c.length)) === "[1,2,3,4,5,6,7]", `columns ${d.tableau.map((c) => c.length)}`);
    const art = asked.filter((p) => p.startsWith("assets/"));
    check(JSON.stringify(art.sort()) === JSON.stringify([START_TABLE, START_FACES].sort()),
      `art asked for before the first deal: ${art.join(", ")}`);
    const start = ["index.html", "klondike_web.js", "klondike_web.wasm", "klondike_web.data", START_FACES, START_TABLE];
    for (const p of start) check(asked.includes(p), `${p} was never asked for (${asked.join(", ")})`);
    let total = 0;
    for (const p of start) {
      const bytes = readFileSync(path.join(site, p));
      const zipped = gzipSync(bytes, { level: 9 }).length;
      total += zipped;
      console.log(`     ${p}: ${bytes.length} bytes, ${zipped} gzip`);
    }
    console.log(`     before the first deal: ${total} bytes gzip; table dealt after ${ready} ms, at rest after ${settled} ms`);
    check(total <= START_BUDGET, `${total} bytes gzip before the first deal`);
    const png = await screenshot(page, "1-dealt");
    const column = await rectOrNull(page, d.tableau[6][6]);
    check(column && !isGreen(meanColour(png, column)), "the last column's face-up card is not drawn");
    await context.close();
  });

  let page, context;
  await step("the loader shows the download on a bar; a failed one says so and Retry deals the table", async () => {
    context = await browser.newContext(phone);
    page = await context.newPage();
    page.on("pageerror", (e) => errors.push(String(e)));
    const asked = recordRequests(page);
    await refuseOnce(context, START_TABLE);
    // The face set is held back a while, so the bar can be seen part-way.
    let release;
    const held = new Promise((r) => { release = r; });
    await context.route((url) => url.pathname.endsWith(START_FACES), async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(base);
    await page.waitForFunction(() => document.body.dataset.state === "running", null, { timeout: 60000 });
    const bar = await waitForRect(page, "ProgressBar", "the loader's bar");
    let png = await screenshot(page, "2-loading");
    check(isGreen(meanColour(png, { x: 0, y: 0, w: PHONE.width, h: bar.y - 80 })), "the loader is not drawn");
    release();
    const retry = await waitForRect(page, "RetryBtn", "the loader's retry button after the refused table");
    await sleep(300);
    png = await screenshot(page, "3-failed");
    check(isYellow(meanColour(png, retry)), `the retry button is not shown (${meanColour(png, retry)})`);
    const message = await rectOrNull(page, "LoadingText");
    check(message && whiteShare(png, message) > 0.03, "no message above the retry button");
    const fill = await rectOrNull(page, "ProgressFill");
    check(fill && Math.abs(fill.w - bar.w / 2) < 2, `the bar shows ${fill && fill.w} of ${bar.w}: the face set is in, the table not`);
    check(isYellow(meanColour(png, fill)), "the bar's filled part is not drawn");
    const log = (await automation(page, "dump")).log;
    check(log.includes("WebGLLoader: a start file could not be fetched"), `log: ${log.join(" | ")}`);
    check(await page.evaluate(() => document.body.dataset.table) !== "ready", "the table started without its art");
    await page.touchscreen.tap(retry.cx, retry.cy);
    await tableReady(page, 20000);
    const d = await settle(page);
    check(d.tableau.flat().length === 28, "no dealt table after the retry");
    check(asked.filter((p) => p === START_TABLE).length === 2, `the table was asked for ${asked.filter((p) => p === START_TABLE).length} times`);
    check(asked.filter((p) => p === START_FACES).length === 1, "the face set that arrived was fetched again");
    await screenshot(page, "4-dealt-after-retry");
  });

  await step("the shop fetches a face set when chosen; a failure says so on the entry and a tap fetches it again", async () => {
    check(page, "no page");
    const asked = recordRequests(page);
    const highContrast = "assets/faces/set4.png";
    await refuseOnce(context, highContrast);
    // The bottom panel hides by itself a few seconds after the start: the
    // button is tapped once the panel stands still (a tap on a panel that is
    // sliding away misses).
    const still = async () => {
      for (let last = null, until = Date.now() + 10000; Date.now() < until; await sleep(250)) {
        const now = await rectOrNull(page, "ShopBtn");
        if (now && last && now.x === last.x && now.y === last.y) return now;
        last = now;
      }
      throw new Error("the bottom panel never stood still");
    };
    let r = await still();
    if (r.y + r.h > PHONE.height) {
      const arrow = await waitForRect(page, "SettingsArrow", "the bottom panel's arrow");
      await page.touchscreen.tap(arrow.cx, arrow.cy);
      await sleep(300);
      r = await still();
    }
    await page.touchscreen.tap(r.cx, r.cy);
    await sleep(300);
    await screenshot(page, "5-shop-tapped");
    const entry = await waitForRect(page, "CardFaceItem3", "the shop's High Contrast entry");
    await sleep(500);
    let png = await screenshot(page, "5-shop");
    // Its own small picture shows at once: a card, not a blank or flat cell.
    const picture = brightnessSpread(png, entry);
    check(picture > 20, `the High Contrast entry shows no picture (spread ${picture})`);
    const shown = brightness(meanColour(png, entry));
    check(!asked.some((p) => p.startsWith("assets/")), `opening the shop fetched ${asked.join(", ")}`);
    await page.touchscreen.tap(entry.cx, entry.cy);
    const status = await waitForRect(page, "DownloadStatus", "the entry's download status after the refused set");
    const until = Date.now() + 10000;
    let log = [];
    while (Date.now() < until && !log.includes("AssetFiles: a file could not be fetched")) {
      log = log.concat((await automation(page, "dump")).log);
      await sleep(100);
    }
    check(log.includes("AssetFiles: a file could not be fetched"), `log: ${log.join(" | ")}`);
    check((await prefs(page)).card_Face !== 3, "the set applied without its atlas");
    await sleep(300);
    png = await screenshot(page, "6-shop-failed");
    // Shaded, with the message over it.
    check(brightness(meanColour(png, entry)) < shown - 30, "the failed entry is not marked");
    check(whiteShare(png, status) > 0.01, "the failed entry has no message");
    await page.touchscreen.tap(entry.cx, entry.cy);
    const applied = Date.now() + 10000;
    while (Date.now() < applied && (await prefs(page)).card_Face !== 3) await sleep(100);
    check((await prefs(page)).card_Face === 3, "the set did not apply after the retry");
    check(asked.filter((p) => p === highContrast).length === 2, `set4 asked for ${asked.filter((p) => p === highContrast).length} times`);
    check(asked.filter((p) => p.startsWith("assets/")).every((p) => p === highContrast), `also fetched: ${asked.join(", ")}`);
    await sleep(500);
    png = await screenshot(page, "7-shop-applied");
    check(!(await rectOrNull(page, "DownloadStatus")), "the entry still shows a download");
  });

  await step("nothing threw on the page", async () => {
    check(errors.length === 0, errors.join(" | "));
  });
  if (context) await context.close();
} finally {
  await browser.close();
  server.close();
}
finish();

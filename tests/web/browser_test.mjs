// The web build in headless Chromium, as a phone would run it: a 390×844
// viewport at device pixel ratio 3 with touch. Every gesture is a real touch
// event; the table is read through the page's automation hook (the same dump
// the end-to-end tests read) and checked on screenshots.
//   node tests/web/browser_test.mjs [SITE_FOLDER]   (default build-web/site)
// CHROMIUM names the browser (default: chromium on PATH). Ends with
// "N passed, N failed" and exit status 1 on any failure.
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { decodePng, solidPng } from "./png.mjs";
import { startServer } from "./server.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, "../../build-web/site"));
const shots = process.env.KLONDIKE_WEB_SHOTS || path.join(tmpdir(), "klondike-web-shots");
mkdirSync(shots, { recursive: true });
const DPR = 3;
const PHONE = { width: 390, height: 844 };
const SEED = 11;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
}

let passed = 0, failed = 0;
async function step(name, body) {
  try {
    await body();
    ++passed;
    console.log(`ok   ${name}`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name}\n     ${String(e && e.stack || e).split("\n").slice(0, 4).join("\n     ")}`);
  }
}
function check(condition, message) {
  if (!condition) throw new Error(message);
}

// --- the page -------------------------------------------------------------

async function automation(page, line) {
  const out = await page.evaluate((l) => Module.ccall("klondike_automation", "string", ["string"], [l]), line);
  const first = out.trim().split("\n")[0] || "";
  if (!first.startsWith("{")) throw new Error(`"${line}" answered: ${out.trim()}`);
  return JSON.parse(first);
}
// Every log line a page's game wrote, gathered from the dumps (each dump
// hands over the lines written since the one before).
const logs = new WeakMap();
async function dump(page) {
  const d = await automation(page, "dump");
  logs.set(page, [...(logs.get(page) || []), ...d.log]);
  return d;
}
// A node's rectangle in CSS pixels (the hook answers in drawable pixels).
async function rect(page, target) {
  const r = await automation(page, `rect ${target}`);
  check(r && r.w > 0, `no rectangle for ${target}: ${JSON.stringify(r)}`);
  return { x: r.x / DPR, y: r.y / DPR, w: r.w / DPR, h: r.h / DPR, cx: (r.x + r.w / 2) / DPR, cy: (r.y + r.h / 2) / DPR };
}

function tableKey(d) {
  return JSON.stringify([d.tableau, d.foundations, d.stock, d.waste, d.score, d.portrait, d.visible]);
}
// Until the table stops changing (and nothing is queued or locked).
async function settle(page, what = "the table to settle", timeout = 20000) {
  const until = Date.now() + timeout;
  let last = "", same = 0;
  while (Date.now() < until) {
    const d = await dump(page);
    const key = tableKey(d);
    same = key === last && !d.queueBusy && !d.tableLocked ? same + 1 : 0;
    last = key;
    if (same >= 4) return d;
    await page.waitForTimeout(150);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// The bottom panel hides itself after a few seconds; its arrow brings it back.
async function tapControl(page, name) {
  let r = await rect(page, name);
  if (r.y + r.h > page.viewportSize().height) {
    const arrow = await rect(page, "SettingsArrow");
    await page.touchscreen.tap(arrow.cx, arrow.cy);
    await settle(page, "the bottom panel");
    r = await rect(page, name);
  }
  await page.touchscreen.tap(r.cx, r.cy);
}

async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === "running", null, { timeout: 60000 });
  return settle(page, "the deal");
}

// Real touch events through the DevTools protocol: press, moves, release.
async function touchDrag(cdp, from, to, steps = 12) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(p) });
    await new Promise((r) => setTimeout(r, 16));
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// --- screenshots ------------------------------------------------------------

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

// The table's colour: the most common colour along a band low on the
// screen, where only the table shows below the columns, leaving out the
// bottom panel (in landscape its buttons reach into the band, and their flat
// yellow outnumbers any one shade of the table's gradient).
function tableColour(png, portrait, panel) {
  const counts = new Map();
  const y0 = png.height * (portrait ? 0.72 : 0.8), y1 = png.height * (portrait ? 0.8 : 0.85);
  const onPanel = (x, y) => panel && x >= panel.x && x < panel.x + panel.w && y >= panel.y && y < panel.y + panel.h;
  for (let y = y0; y < y1; y += 7)
    for (let x = 0; x < png.width; x += 7) {
      if (onPanel(x, y)) continue;
      const c = png.at(x, y).map((v) => v >> 3 << 3);
      const key = c.join(",");
      counts.set(key, (counts.get(key) || 0) + 1);
    }
  const [best] = [...counts.entries()].sort((a, b) => b[1] - a[1]);
  return best[0].split(",").map(Number);
}

function union(a, b) {
  const x = Math.min(a.x, b.x), y = Math.min(a.y, b.y);
  return { x, y, w: Math.max(a.x + a.w, b.x + b.w) - x, h: Math.max(a.y + a.h, b.y + b.h) - y };
}

async function screenshot(page, name) {
  const buffer = await page.screenshot();
  writeFileSync(path.join(shots, `${name}.png`), buffer);
  const png = decodePng(buffer);
  check(png.width === page.viewportSize().width * DPR, `screenshot ${name} is ${png.width} px wide: not drawn at the device pixel ratio`);
  return png;
}

// The screenshot shows the table colour around the piles, and a card (not the
// table) at each given card's centre.
async function checkShot(page, name, cards) {
  // The panel slides away by itself after a while: the screenshot shows it
  // somewhere between where it was just before and just after.
  const panelBefore = await automation(page, "rect SettingsPanel");
  const png = await screenshot(page, name);
  const d = await dump(page);
  const panel = union(panelBefore, await automation(page, "rect SettingsPanel"));
  const table = tableColour(png, d.portrait, panel);
  check(table[1] > table[0] && table[1] > table[2], `${name}: the table is not green (${table})`);
  for (const code of cards) {
    const r = await rect(page, code);
    const c = png.at(r.cx * DPR, r.cy * DPR);
    check(distance(c, table) > 60, `${name}: ${code} at (${r.cx | 0}, ${r.cy | 0}) shows the table colour ${c}`);
  }
  return { png, table };
}

// --- the game's rules, enough to find a move ----------------------------------

const RANKS = "A23456789TJQK";
const rank = (code) => RANKS.indexOf(code[0].toUpperCase()) + 1;
const red = (code) => "DH".includes(code[1].toUpperCase());
const faceUp = (code) => code === code.toUpperCase();
function fitsColumn(card, column) {
  if (column.length === 0) return rank(card) === 13;
  const top = column[column.length - 1];
  return faceUp(top) && rank(top) === rank(card) + 1 && red(top) !== red(card);
}
// A move of a single top card onto a column: from the waste, else from a column.
function findColumnMove(d) {
  const sources = [];
  if (d.waste.length) sources.push({ card: d.waste[d.waste.length - 1], from: "Waste" });
  d.tableau.forEach((column, i) => {
    if (column.length && faceUp(column[column.length - 1])) sources.push({ card: column[column.length - 1], from: `Tableau${i + 1}` });
  });
  for (const s of sources)
    for (let i = 0; i < 7; ++i)
      if (`Tableau${i + 1}` !== s.from && fitsColumn(s.card, d.tableau[i])) return { ...s, to: i };
  return null;
}

// --- the run -----------------------------------------------------------------

const server = await startServer(site);
const base = `http://127.0.0.1:${server.port}/`;
// Names other than 127.0.0.1 resolve nowhere: nothing leaves the machine.
const args = ["--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic",
  "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"];
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });
const phone = { viewport: PHONE, deviceScaleFactor: DPR, hasTouch: true, isMobile: true };

try {
  const context = await browser.newContext(phone);
  // A catalogue service on the test's own server, which has no such list:
  // the request goes out through the browser's fetch and fails there.
  await context.addInitScript(`window.klondikeCatalogueUrl = "${base}no-catalogue.json";`);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  const cdp = await context.newCDPSession(page);
  let d;

  await step("the deal settles: 28 cards in seven columns, 24 in the stock, in portrait", async () => {
    const started = Date.now();
    await page.goto(`${base}?seed=${SEED}`);
    await page.waitForFunction(() => document.body.dataset.state === "running", null, { timeout: 60000 });
    const running = Date.now() - started;
    d = await settle(page, "the deal");
    console.log(`     game running after ${running} ms, dealt table at rest after ${Date.now() - started} ms`);
    check(JSON.stringify(d.tableau.map((c) => c.length)) === "[1,2,3,4,5,6,7]", `columns ${d.tableau.map((c) => c.length)}`);
    check(d.stock.length === 24 && d.waste.length === 0, `stock ${d.stock.length}, waste ${d.waste.length}`);
    check(d.portrait, "not in portrait");
    // The catalogue request went out through the browser's fetch and its
    // failure (no network beyond loopback) came back to the game's main loop.
    await page.waitForTimeout(1000);
    await dump(page);
    const log = logs.get(page);
    check(log.includes("Requesting data") && log.some((l) => l.startsWith("Error: ")), `log: ${log.join(" | ")}`);
    d.tableau.forEach((c, i) => check(faceUp(c[c.length - 1]) && c.slice(0, -1).every((x) => !faceUp(x)), `column ${i + 1}: ${c}`));
    await checkShot(page, "1-dealt", d.tableau.map((c) => c[c.length - 1]));
  });

  await step("a touch tap on the stock draws a card (a finger's small wobble is still a tap)", async () => {
    const stock = await rect(page, "Stock");
    await touchDrag(cdp, { x: stock.cx, y: stock.cy }, { x: stock.cx + 2, y: stock.cy + 1 }, 2);
    const after = await settle(page, "the draw");
    check(after.waste.length === 1 && after.stock.length === 23, `waste ${after.waste.length}, stock ${after.stock.length}`);
    check(faceUp(after.waste[0]), `the drawn card ${after.waste[0]} is face down`);
    d = after;
    const { png, table } = await checkShot(page, "2-drawn", [d.waste[0]]);
    // The stock is now to the left of the drawn card.
    const w = await rect(page, d.waste[0]);
    check(w.cx !== stock.cx, "the drawn card lies on the stock");
    check(png && table, "no screenshot");
  });

  await step("a touch drag moves a card onto a column and scores its points", async () => {
    let move = findColumnMove(d);
    for (let draws = 0; !move && draws < 24; ++draws) {
      await page.touchscreen.tap((await rect(page, "Stock")).cx, (await rect(page, "Stock")).cy);
      d = await settle(page, "a draw");
      move = findColumnMove(d);
    }
    check(move, "no single-card move onto a column in this deal");
    const from = await rect(page, move.card);
    const column = d.tableau[move.to];
    const target = await rect(page, column.length ? column[column.length - 1] : `Tableau${move.to + 1}`);
    const scoreBefore = d.score;
    const reveals = move.from !== "Waste" && d.tableau[Number(move.from.slice(7)) - 1].length > 1;
    await touchDrag(cdp, { x: from.cx, y: from.cy }, { x: target.cx, y: target.cy + target.h * 0.25 });
    const after = await settle(page, "the drop");
    const landed = after.tableau[move.to];
    check(landed[landed.length - 1] === move.card, `${move.card} did not land on column ${move.to + 1}: ${landed}`);
    // Standard scoring: +5 from the waste to a column, +5 for the card a move turns over.
    const expected = scoreBefore + (move.from === "Waste" ? 5 : 0) + (reveals ? 5 : 0);
    check(after.score === expected, `score ${after.score}, expected ${expected} (${move.card} from ${move.from})`);
    check(after.scoreText.includes(String(after.score)), `the score label says "${after.scoreText}"`);
    d = after;
    await checkShot(page, "3-dragged", [move.card]);
  });

  await step("the options panel opens by touch; a switch changed there survives a reload", async () => {
    
    await tapControl(page, "OptionsBtn");
    const opened = await settle(page, "the options panel");
    check(opened.visible.includes("OptionsPanel"), `shown: ${opened.visible}`);
    await screenshot(page, "4-options");
    const toggle = await rect(page, "TimeMoveToggle");
    const timeBefore = (await automation(page, "prefs")).timenmove;
    await page.touchscreen.tap(toggle.cx, toggle.cy);
    await settle(page, "the switch");
    const changed = (await automation(page, "prefs")).timenmove;
    check(changed !== timeBefore, `timenmove stayed ${timeBefore}`);
    // The write goes through to IndexedDB without waiting for the tab to close.
    await page.waitForFunction(() => !klondikeSyncing, null, { timeout: 5000 });
    await openGame(page, `${base}?seed=${SEED}`);
    const reloaded = await automation(page, "prefs");
    check(reloaded.timenmove === changed, `after the reload timenmove is ${reloaded.timenmove}, expected ${changed}`);
    d = await dump(page);
  });

  await step("rotating the phone to 844×390 switches to landscape", async () => {
    await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
    // The switch waits out its cooldown of a second.
    await page.waitForTimeout(1500);
    const turned = await settle(page, "the landscape arrangement");
    check(!turned.portrait, "still in portrait");
    // Landscape puts the stock to the right of the columns (portrait: above them).
    const stock = await rect(page, "Stock");
    const column7 = await rect(page, "Tableau7");
    check(stock.x > column7.x + column7.w, `the stock (${stock.x | 0}) is not right of the columns (${column7.x + column7.w | 0})`);
    check(stock.x >= 0 && stock.x + stock.w <= PHONE.height && stock.y >= 0, `the stock is off screen: ${JSON.stringify(stock)}`);
    await checkShot(page, "5-landscape", turned.tableau.map((c) => c[c.length - 1]));
  });

  await step("the page never scrolled or zoomed under the game, draws at the device pixel ratio, and threw nothing", async () => {
    const view = await page.evaluate(() => ({ x: scrollX, y: scrollY, scale: visualViewport.scale,
      canvas: [Module.canvas.width, Module.canvas.height], css: [innerWidth, innerHeight] }));
    check(view.x === 0 && view.y === 0 && view.scale === 1, `page moved: ${JSON.stringify(view)}`);
    // The canvas holds the device's pixels, not the CSS pixels: sharp cards.
    check(view.canvas[0] === view.css[0] * DPR && view.canvas[1] === view.css[1] * DPR, `canvas ${view.canvas} for ${view.css}`);
    check(errors.length === 0, `page errors: ${errors.join("; ")}`);
  });

  await step("installable and offline: manifest, service worker, and a start without a network", async () => {
    const manifest = await (await page.request.get(`${base}manifest.webmanifest`)).json();
    check(manifest.icons.some((i) => i.sizes === "512x512") && manifest.display === "standalone", "manifest incomplete");
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready, null, { timeout: 10000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    const served = server.requests();
    const offline = await openGame(page, `${base}?seed=${SEED}`);
    check(offline.tableau.flat().length === 28, "no deal offline");
    check(server.requests() === served, `${server.requests() - served} requests reached the server while offline`);
    await context.setOffline(false);
  });
  await context.close();

  await step("a failed download shows a message with a retry, and the retry starts the game", async () => {
    const context = await browser.newContext({ ...phone, serviceWorkers: "block" });
    const page = await context.newPage();
    server.failNext("klondike_web.data");
    await page.goto(`${base}?seed=${SEED}`);
    await page.waitForSelector("#failure", { state: "visible", timeout: 20000 });
    check((await page.textContent("#failure")).includes("could not be downloaded"), "no message");
    await page.touchscreen.tap(...Object.values(await page.evaluate(() => {
      const r = document.getElementById("retry").getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    })));
    await page.waitForFunction(() => document.body.dataset.state === "running", null, { timeout: 60000 });
    await settle(page, "the deal after the retry");
    await context.close();
  });

  // A catalogue service on the test's own server: the list as JSON and an
  // icon of a colour nothing else on the table has, both fetched by the
  // browser (emscripten_fetch) and handed back to the game's main loop.
  const ICON = [230, 20, 200];
  const apps = [1, 2, 3].map((i) => ({ App_Name: `Web Game ${i}`, Package_Name: `com.example.web${i}`, Image: `${base}icons/app${i}.png` }));
  server.answer("/catalogue.json", "application/json", JSON.stringify({ Sheet1: apps }));
  for (let i = 1; i <= 3; ++i) server.answer(`/icons/app${i}.png`, "image/png", solidPng(96, 96, ICON));
  const withCatalogue = async () => {
    const context = await browser.newContext({ ...phone, serviceWorkers: "block" });
    await context.addInitScript(`window.klondikeCatalogueUrl = "${base}catalogue.json";`);
    return context;
  };
  const openExitPopup = async (page) => {
    await tapControl(page, "ExitBtn");
    const asked = await settle(page, "the exit pop-up");
    check(asked.visible.includes("ExitPopup"), `shown: ${asked.visible}`);
  };

  await step("the catalogue comes through the browser's fetch: the exit pop-up lists its apps with their icons", async () => {
    const context = await withCatalogue();
    const page = await context.newPage();
    await openGame(page, `${base}?seed=${SEED}`);
    await openExitPopup(page);
    // The icons arrive after the list: the first entry's well shows the served colour.
    let shown = null;
    for (const until = Date.now() + 15000; Date.now() < until && !shown; await page.waitForTimeout(250)) {
      const r = await automation(page, "rect AppIcon");
      if (!(r.w > 0)) continue;
      const png = await screenshot(page, "6-more-games");
      const c = png.at(r.x + r.w / 2, r.y + r.h / 2);
      if (distance(c, ICON) < 40) shown = { png, r };
    }
    check(shown, "the served icon never showed in the exit pop-up");
    const log = logs.get(page) || [];
    check(log.includes("Setting Up More Games"), `log: ${log.join(" | ")}`);
    check(!log.some((l) => l.startsWith("Error: ") || l.startsWith("Http: ")), `log: ${log.join(" | ")}`);
    check(server.requests("/catalogue.json") === 1, `${server.requests("/catalogue.json")} catalogue requests`);
    check(server.requests("/icons/app1.png") === 1, `${server.requests("/icons/app1.png")} requests for the first icon`);
    // Its name is drawn under it: light text on the pop-up's dark window.
    const name = await automation(page, "rect AppName");
    let light = 0;
    for (let y = name.y; y < name.y + name.h; y += 2)
      for (let x = name.x; x < name.x + name.w; x += 2) if (Math.min(...shown.png.at(x, y)) > 200) ++light;
    check(light > 20, `no name under the first entry (${light} light pixels)`);
    await context.close();
  });

  await step("Quit in the exit pop-up goes back to the page the player came from", async () => {
    const context = await withCatalogue();
    const page = await context.newPage();
    const before = `${base}manifest.webmanifest`;
    await page.goto(before);
    await openGame(page, `${base}?seed=${SEED}`);
    await openExitPopup(page);
    const quit = await rect(page, "ExitQuitBtn");
    await page.touchscreen.tap(quit.cx, quit.cy);
    await page.waitForURL(before, { timeout: 10000 });
    await context.close();
  });

  await step("Quit with no page to go back to closes the pop-up, and the game plays on", async () => {
    const context = await withCatalogue();
    // A tab of its own, opened on the game: nothing before it in its history
    // (a page's first navigation keeps the blank page it started with).
    const opener = await context.newPage();
    const url = `${base}?seed=${SEED}`;
    const [page] = await Promise.all([context.waitForEvent("page"), opener.evaluate((u) => { window.open(u); }, url)]);
    await page.waitForFunction(() => document.body.dataset.state === "running", null, { timeout: 60000 });
    check(await page.evaluate(() => history.length) === 1, "the game's tab has a history");
    const dealt = await settle(page, "the deal");
    await openExitPopup(page);
    const quit = await rect(page, "ExitQuitBtn");
    await page.touchscreen.tap(quit.cx, quit.cy);
    const after = await settle(page, "the table after Quit");
    check(!after.visible.includes("ExitPopup"), `still shown: ${after.visible}`);
    check(page.url() === url, `the page went to ${page.url()}`);
    const stock = await rect(page, "Stock");
    await page.touchscreen.tap(stock.cx, stock.cy);
    const drawn = await settle(page, "a draw after Quit");
    check(drawn.waste.length === dealt.waste.length + 1, `waste ${dealt.waste.length} → ${drawn.waste.length}: the page does not play`);
    await checkShot(page, "7-after-quit", [drawn.waste[drawn.waste.length - 1]]);
    await context.close();
  });

  await step("without storage (private mode) the game plays on and says so once", async () => {
    const context = await browser.newContext({ ...phone, serviceWorkers: "block" });
    await context.addInitScript(() => {
      Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("blocked", "SecurityError"); } });
    });
    const page = await context.newPage();
    const warnings = [];
    page.on("console", (m) => { if (m.text().includes("storage unavailable")) warnings.push(m.text()); });
    // The notice stands for a few seconds from the start: looked for while the game loads.
    const noticed = page.waitForSelector("#notice", { state: "visible", timeout: 30000 }).then(() => true, () => false);
    const dealt = await openGame(page, `${base}?seed=${SEED}`);
    check(await noticed, "no notice");
    await tapControl(page, "OptionsBtn");
    const opened = await settle(page, "the options panel");
    check(opened.visible.includes("OptionsPanel"), `shown: ${opened.visible}`);
    const sound = await rect(page, "TimeMoveToggle");
    await page.touchscreen.tap(sound.cx, sound.cy);
    await settle(page, "the switch");
    check(warnings.length === 1, `${warnings.length} storage notices`);
    check(dealt.tableau.flat().length === 28, "no deal");
    await context.close();
  });
} finally {
  await browser.close();
  server.close();
}
console.log(`screenshots in ${shots}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

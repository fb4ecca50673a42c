// What the browser tests share: the built site served on 127.0.0.1, the system's chromium
// driven by puppeteer-core (never a browser download), the canvas read back as colour numbers,
// and the same input played by the desktop program's script mode for comparison.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

export const Root = path.resolve(import.meta.dirname, "../..");
export const Site = process.env.PAGEDIT_SITE || path.join(Root, "build-web/site");
export const Native = process.env.PAGEDIT_NATIVE || path.join(Root, "build/pagedit");
export const Chromium = process.env.PAGEDIT_CHROMIUM || "/usr/bin/chromium";

const Types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".vrn": "application/octet-stream", ".rpg": "application/octet-stream" };

// A static server of the site (and of extra files beside it), on a free port.
export async function serve(extraFiles = {}) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = extraFiles[name] || path.join(Site, path.normalize(name));
    if (!file.startsWith(Site) && !extraFiles[name] || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": Types[path.extname(file)] || "application/octet-stream",
                              "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pagedit-chromium-"));
  const args = [...extraArgs, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                `--user-data-dir=${profile}`, "--window-size=1400,1100"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: Chromium, headless: true, args,
                                           defaultViewport: { width: 1400, height: 1100 } });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); fs.rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

// A page of the site with its console errors and uncaught exceptions collected.
export async function openEditor(browser, url) {
  const page = await browser.newPage();
  const problems = [];
  page.on("console", (message) => { if (message.type() === "error") problems.push(message.text()); });
  page.on("pageerror", (error) => problems.push(String(error)));
  page.on("requestfailed", (request) => problems.push("request failed: " + request.url()));
  await page.goto(url, { waitUntil: "load" });
  // The start-up waits a second with the mouse driver's cursor at its corner (as on the
  // desktop); the main loop presents a frame or two on every pass after it.
  await page.waitForFunction(() => window.pageditStats && window.pageditStats.frames > 4, { timeout: 20000 });
  await recordFrames(page);
  return { page, problems };
}

export const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The native screenshot: an 8-bit indexed PNG whose pixel values are colour numbers.
export function readIndexedPng(file) {
  const bytes = fs.readFileSync(file);
  let width = 0, height = 0, palette = [];
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at), type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
    if (type === "PLTE") for (let i = 0; i < body.length; i += 3) palette.push([body[i], body[i + 1], body[i + 2]]);
    if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const numbers = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)], row = raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    for (let x = 0; x < width; ++x) {
      const left = x > 0 ? numbers[y * width + x - 1] : 0, up = y > 0 ? numbers[(y - 1) * width + x] : 0;
      const corner = x > 0 && y > 0 ? numbers[(y - 1) * width + x - 1] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, corner)][filter];
      numbers[y * width + x] = (row[x] + predicted) & 255;
    }
  }
  return { width, height, palette, numbers };
}

// Input as steps, played in the page with real events and written as a script for the desktop
// program: ["move", x, y], ["press" | "release", "left" | "right"], ["text", "..."],
// ["key", NAME] (the script's key names), ["ctrl", letter], ["chord", [puppeteer keys], "script
// keys"] (the keys held down in order and let go), ["name", "..."] (a click on NAME:,
// the name typed into the field, Enter). Every step is given time for a few passes, so the
// program sees each one on its own, as the script's passes do.
export const StepMilliseconds = 90, StepPasses = 4;

const PuppeteerKeys = { Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight",
                        PgUp: "PageUp", PgDn: "PageDown", Esc: "Escape" };

export function scriptOf(steps) {
  const lines = [];
  for (const [kind, ...rest] of steps) {
    if (kind === "move") lines.push(`mouse ${rest[0]} ${rest[1]}`);
    if (kind === "press" || kind === "release") lines.push(`${kind} ${rest[0]}`);
    if (kind === "text") lines.push(`text ${rest[0]}`, `passes ${[...rest[0]].length}`);  // a key a pass
    if (kind === "key") lines.push(`key ${rest[0]}`);
    if (kind === "ctrl") lines.push(`key Ctrl+${rest[0].toUpperCase()}`);
    if (kind === "undo" || kind === "redo") lines.push(kind);
    if (kind === "chord" && rest[1]) lines.push(`key ${rest[1]}`);  // "": the chord gives nothing
    // The field reads its keys itself, between no passes: the script waits for it to open.
    if (kind === "name") lines.push("mouse 400 470", "press left", "release left", "wait 100", `text ${rest[0]}`, "key Enter");
    lines.push(`passes ${StepPasses}`);
  }
  return lines;
}

// Each character as a key press of a keyboard whose layout has it, as a Hungarian one has ő:
// a key event that carries its text (puppeteer's own typing inserts such characters as text
// without any key event).
async function typeText(page, text) {
  const session = await page.createCDPSession();
  for (const character of text) {
    if (character.charCodeAt(0) < 128) {
      await page.keyboard.type(character);
      continue;
    }
    await session.send("Input.dispatchKeyEvent", { type: "keyDown", key: character, text: character, unmodifiedText: character });
    await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: character });
  }
  await session.detach();
}

export const passesSoFar = (page) => page.evaluate(() => window.pageditStats.passes);
export const waitForPasses = (page, passes) =>
  page.waitForFunction((least) => window.pageditStats.passes >= least, { timeout: 20000 }, passes);

// The pointer as a pen: the mouse events of a pen, through the protocol.
async function penEvent(page, type, [x, y], buttons) {
  const session = penEvent.sessions.get(page) || await page.createCDPSession();
  penEvent.sessions.set(page, session);
  const moved = type === "mouseMoved";
  await session.send("Input.dispatchMouseEvent", { type, x, y, pointerType: "pen", buttons,
                                                    button: moved && !buttons ? "none" : "left", clickCount: moved ? 0 : 1 });
}
penEvent.sessions = new WeakMap();

// touch: the buttons as a finger (held: a finger already down); pen: as a pen.
export async function play(page, steps, { touch = false, held = false, pen = false } = {}) {
  const at = await pageToViewport(page);
  let penDown = 0;
  for (const [kind, ...rest] of steps) {
    if (kind === "move") {
      const [x, y] = at(rest[0], rest[1]);
      if (touch && held) await page.touchscreen.touchMove(x, y);
      else if (pen) await penEvent(page, "mouseMoved", [x, y], penDown);
      else await page.mouse.move(x, y);
      play.last = [x, y];
    }
    if (kind === "press") {
      if (touch) { await page.touchscreen.touchStart(...play.last); held = true; }
      else if (pen) await penEvent(page, "mousePressed", play.last, penDown = 1);
      else await page.mouse.down({ button: rest[0] });
    }
    if (kind === "release") {
      if (touch) { await page.touchscreen.touchEnd(); held = false; }
      else if (pen) await penEvent(page, "mouseReleased", play.last, penDown = 0);
      else await page.mouse.up({ button: rest[0] });
    }
    if (kind === "text") {
      // One key a pass: the text is in when as many passes as it has characters have begun.
      const passes = await passesSoFar(page);
      await typeText(page, rest[0]);
      await waitForPasses(page, passes + [...rest[0]].length + StepPasses);
    }
    if (kind === "name") {
      await page.mouse.move(...at(400, 470));
      await page.mouse.down();
      await page.mouse.up();
      await sleep(150);
      // The field blinks a whole cycle before each key it takes, and the main loop's passes
      // stand still until Enter closes it.
      const passes = await passesSoFar(page);
      await typeText(page, rest[0]);
      await page.keyboard.press("Enter");
      await waitForPasses(page, passes + StepPasses);
    }
    if (kind === "key") await page.keyboard.press(PuppeteerKeys[rest[0]] || rest[0]);
    if (kind === "chord") {
      const [held, last] = [rest[0].slice(0, -1), rest[0][rest[0].length - 1]];
      for (const key of held) await page.keyboard.down(key);
      await page.keyboard.press(last);
      for (const key of held.reverse()) await page.keyboard.up(key);
    }
    if (kind === "undo" || kind === "redo") {
      const held = kind === "undo" ? ["Control"] : ["Control", "Shift"];
      for (const key of held) await page.keyboard.down(key);
      await page.keyboard.press("KeyZ");
      for (const key of held.reverse()) await page.keyboard.up(key);
    }
    if (kind === "ctrl") {
      await page.keyboard.down("Control");
      await page.keyboard.press(rest[0]);
      await page.keyboard.up("Control");
    }
    await sleep(StepMilliseconds);
  }
}

// The same input in the desktop program's script mode, in a scratch folder holding the given
// files: the screenshot's colour numbers and the pages and texts the folder holds afterwards.
export function runScript(scriptLines, files = {}) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pagedit-script-"));
  try {
    fs.copyFileSync(path.join(Root, "assets/wk2.bmp"), path.join(work, "wk2.bmp"));
    for (const [name, bytes] of Object.entries(files)) {
      if (bytes === null) fs.mkdirSync(path.join(work, name)); else fs.writeFileSync(path.join(work, name), bytes);
    }
    fs.writeFileSync(path.join(work, "input.script"), scriptLines.join("\n") + "\nscreenshot shot.png\n");
    execFileSync(Native, ["--script", "input.script"], { cwd: work, stdio: "pipe" });
    const shot = readIndexedPng(path.join(work, "shot.png"));
    const produced = {};
    for (const name of fs.readdirSync(work)) {
      if (/\.(vrn|rpg|txt)$/.test(name) && fs.statSync(path.join(work, name)).isFile())
        produced[name] = fs.readFileSync(path.join(work, name));
    }
    return { shot, files: produced };
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

export function scriptScreenshot(scriptLines, files = {}) { return runScript(scriptLines, files).shot; }

// Files of the disk chosen through the bar's Open files.
export async function openFromBar(page, files) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#open")]);
  await chooser.accept(files);
}

// A file dropped on the page, as a file manager drops it.
export async function drop(page, name, bytes) {
  await page.evaluate((fileName, contents) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(contents)], fileName));
    const stage = document.getElementById("stage");
    for (const type of ["dragenter", "dragover", "drop"])
      stage.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, name, Array.from(bytes));
}

// A file of the editor's folder as the browser has stored it (IndexedDB), or null.
export async function storedFile(page, name) {
  const bytes = await page.evaluate((key) => new Promise((resolve, reject) => {
    const opening = indexedDB.open("/pagedit");
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); resolve(null); return; }
      const reading = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").get(key);
      reading.onerror = () => reject(reading.error);
      reading.onsuccess = () => {
        db.close();
        resolve(reading.result && reading.result.contents ? Array.from(reading.result.contents) : null);
      };
    };
  }), "/pagedit/" + name);
  return bytes === null ? null : Buffer.from(bytes);
}

// The names of the files the browser has stored (IndexedDB), whole paths, sorted.
export async function storedNames(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open("/pagedit");
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); resolve([]); return; }
      const reading = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").getAllKeys();
      reading.onerror = () => reject(reading.error);
      reading.onsuccess = () => { db.close(); resolve(reading.result.map(String).sort()); };
    };
  }));
}

// The page shows the overlays of each pass for a moment: the last frames the page drew are
// kept (recordFrames), and the one closest to the reference (the page between passes) counts.
// They are read from the page's picture of the screen, the canvas it keeps out of the document.
export async function recordFrames(page) {
  await page.evaluate(() => {
    window.pageditFrames = [];
    const draw = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      draw.apply(this, args);
      if (this.canvas.isConnected) return;
      window.pageditFrames.push(this.getImageData(0, 0, 640, 480).data);
      if (window.pageditFrames.length > 8) window.pageditFrames.shift();
    };
  });
}

// rows: the first and the last row compared, the whole screen unless given.
export async function closestCanvas(page, reference, rows = [0, 479]) {
  await sleep(200);
  const counts = await page.evaluate((numbers, palette, [first, last]) => {
    const colourOf = palette.map(([r, g, b]) => (r << 16) | (g << 8) | b);
    return window.pageditFrames.map((data) => {
      let count = 0;
      for (let pixel = first * 640; pixel < (last + 1) * 640; ++pixel) {
        const shown = (data[pixel * 4] << 16) | (data[pixel * 4 + 1] << 8) | data[pixel * 4 + 2];
        if (shown !== colourOf[numbers[pixel]]) ++count;
      }
      return count;
    });
  }, Array.from(reference.numbers), reference.palette, rows);
  if (process.env.PAGEDIT_TEST_DEBUG) console.log("differences of the last frames", counts.join(" "));
  return Math.min(...counts);
}

// The canvas's place in the viewport: page pixel (x, y) at its centre on the screen.
export async function pageToViewport(page) {
  const place = await page.evaluate(() => {
    const r = document.getElementById("page").getBoundingClientRect();
    return { left: r.left, top: r.top, scale: r.width / 640 };
  });
  return (x, y) => [place.left + (x + 0.5) * place.scale, place.top + (y + 0.5) * place.scale];
}

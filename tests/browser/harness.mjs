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

export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pagedit-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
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
  await page.waitForFunction(() => window.pageditStats && window.pageditStats.frames > 0, { timeout: 20000 });
  return { page, problems };
}

export const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// The canvas as RGBA bytes.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById("page");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let index = 0; index < data.length; index += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(index, index + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, "base64");
}

// The colour numbers of the canvas through the colours of a native screenshot. Numbers that
// show the same colour (the background number shows as the colour it was set to) read as the
// lowest of them, on both sides of a comparison.
export function colourNumbers(rgba, palette) {
  const numbers = new Uint8Array(rgba.length / 4);
  for (let pixel = 0; pixel < numbers.length; ++pixel) {
    const r = rgba[pixel * 4], g = rgba[pixel * 4 + 1], b = rgba[pixel * 4 + 2];
    const found = palette.findIndex(([pr, pg, pb]) => pr === r && pg === g && pb === b);
    numbers[pixel] = found < 0 ? 255 : found;
  }
  return numbers;
}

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
  const lowestAlike = palette.map(([r, g, b]) => palette.findIndex(([pr, pg, pb]) => pr === r && pg === g && pb === b));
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
  return { width, height, palette, numbers: numbers.map((number) => lowestAlike[number] ?? number) };
}

// The same input in the desktop program's script mode: its screenshot's colour numbers.
export function scriptScreenshot(scriptLines) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pagedit-script-"));
  try {
    fs.copyFileSync(path.join(Root, "assets/wk2.bmp"), path.join(work, "wk2.bmp"));
    fs.writeFileSync(path.join(work, "input.script"), scriptLines.join("\n") + "\nscreenshot shot.png\n");
    execFileSync(Native, ["--script", "input.script"], { cwd: work, stdio: "pipe" });
    return readIndexedPng(path.join(work, "shot.png"));
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

function differences(a, b) {
  let count = 0;
  for (let index = 0; index < a.length; ++index) if (a[index] !== b[index]) ++count;
  return count;
}

// The page shows the overlays of each pass for a moment; samples are taken until one equals
// the reference (the page between passes), or the fewest differences seen are reported.
export async function closestCanvas(page, reference, samples = 60) {
  let fewest = Infinity;
  for (let sample = 0; sample < samples; ++sample) {
    const numbers = colourNumbers(await canvasPixels(page), reference.palette);
    fewest = Math.min(fewest, differences(numbers, reference.numbers));
    if (fewest === 0) break;
    await sleep(7);
  }
  return fewest;
}

// The canvas's place in the viewport: page pixel (x, y) at its centre on the screen.
export async function pageToViewport(page) {
  const place = await page.evaluate(() => {
    const r = document.getElementById("page").getBoundingClientRect();
    return { left: r.left, top: r.top, scale: r.width / 640 };
  });
  return (x, y) => [place.left + (x + 0.5) * place.scale, place.top + (y + 0.5) * place.scale];
}

// Pictures the editor's own reader does not take, decoded by the browser as they arrive (from
// the bar or a drop), stamp as the desktop's decoder stamps them: the mapping onto the 16
// colours is the core's.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { after, before, test } from "node:test";
import * as h from "./harness.mjs";

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(type, body) {
  const named = Buffer.concat([Buffer.from(type, "latin1"), body]);
  const length = Buffer.alloc(4), sum = Buffer.alloc(4);
  length.writeUInt32BE(body.length);
  sum.writeUInt32BE(crc32(named));
  return Buffer.concat([length, named, sum]);
}

// An 8-bit RGBA PNG with no colour profile, so that every decoder reads the same pixels: rgba(x, y).
function png(width, height, rgba, rows = height) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc(rows * (1 + 4 * width));
  for (let y = 0; y < rows; ++y)
    for (let x = 0; x < width; ++x) raw.set(rgba(x, y), y * (1 + 4 * width) + 1 + 4 * x);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
                        chunk("IDAT", zlib.deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]);
}

// Gradients that every colour of the screen's palette meets, with error to diffuse, and a
// transparent corner through which the page shows.
const Photo = png(150, 90, (x, y) => x < 30 && y < 20 ? [0, 0, 0, 0]
                                                      : [(x * 255 / 149) | 0, (y * 255 / 89) | 0, (x * 3 + y * 5) & 255, 255]);
// Its header says 5000 x 5000 pixels, over what the core takes.
const Huge = png(5000, 5000, () => [0, 0, 0, 255], 1);

// A 16-colour BMP, which the editor's own reader draws with its colours: a drop arms the stamp too.
const Sixteen = fs.readFileSync(path.join(h.Root, "assets/wk2.bmp"));

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "pagedit-pictures-"));
let server, browser;
before(async () => { server = await h.serve(); browser = await h.launch(); });
after(async () => { await browser.close(); server.close(); fs.rmSync(scratch, { recursive: true, force: true }); });

// Text under the picture, so that its transparent corner shows the page.
const Before = [["move", 330, 250], ["text", "Alatta szoveg"], ["move", 40, 40]];
const Stamp = [["move", 90, 70], ["press", "left"], ["release", "left"], ["move", 400, 300]];

const Arrivals = {
  "opened from the bar": (page, name, bytes) => {
    const file = path.join(scratch, name);
    fs.writeFileSync(file, bytes);
    return h.openFromBar(page, [file]);
  },
  "dropped on the page": h.drop,
};

// The decoder's calls counted, to see that a refused picture is never decoded.
const CountDecodes = () => {
  window.pageditDecodes = 0;
  const decode = window.createImageBitmap;
  window.createImageBitmap = (...args) => { window.pageditDecodes += 1; return decode(...args); };
};

for (const [name, bytes, way] of [["foto.png", Photo, "opened from the bar"], ["foto.png", Photo, "dropped on the page"],
                                  ["tizenhat.bmp", Sixteen, "dropped on the page"]]) {
  test(`${name} ${way} stamps at the next click as the desktop stamps it`, async () => {
    const { page, problems } = await h.openEditor(browser, server.url);
    await h.play(page, Before);
    await Arrivals[way](page, name, bytes);
    await page.waitForFunction((said) => document.getElementById("status").textContent === said, {},
                               `${name} is in the editor's folder: the next click on the page stamps it`);
    await h.sleep(200);
    await h.play(page, Stamp);
    assert.deepEqual(await h.storedFile(page, name), bytes);
    const reference = h.scriptScreenshot([...h.scriptOf(Before), `drop ${name}`, "passes 4", ...h.scriptOf(Stamp)],
                                         { [name]: bytes });
    assert.equal(await h.closestCanvas(page, reference), 0);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

// Squares of greys that every JPEG decoder gives exactly (24 x 16, written by SDL2_image at
// quality 100), as a phone stores a photo: with Exif data naming how it stands upright (a
// big-endian TIFF structure with the one tag), in an APP1 segment; the same squares as a PNG
// with an eXIf chunk. Whatever the browser's own rule for it, the page's picture stands as the
// desktop's does.
const Greys = fs.readFileSync(path.join(import.meta.dirname, "greys.jpg"));
const GreysPng = png(24, 16, (x, y) => { const grey = [[255, 170, 85], [0, 255, 170]][y >> 3][x >> 3]; return [grey, grey, grey, 255]; });

function exif(orientation) {
  return Buffer.from([0x4d, 0x4d, 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, orientation, 0, 0, 0, 0, 0, 0]);
}

function turnedJpeg(orientation) {
  const body = Buffer.concat([Buffer.from("Exif\0\0", "latin1"), exif(orientation)]), length = Buffer.alloc(2);
  length.writeUInt16BE(body.length + 2);
  return Buffer.concat([Greys.subarray(0, 2), Buffer.from([0xff, 0xe1]), length, body, Greys.subarray(2)]);
}

// After the signature and the header chunk.
function turnedPng(orientation) {
  return Buffer.concat([GreysPng.subarray(0, 33), chunk("eXIf", exif(orientation)), GreysPng.subarray(33)]);
}

for (const [name, bytes, stored] of [["forditott6.jpg", turnedJpeg(6), Greys], ["forditott3.jpg", turnedJpeg(3), Greys],
                                     ["forditott6.png", turnedPng(6), GreysPng]]) {
  test(`${name}, whose Exif data turns it, stands as the desktop stands it`, async () => {
    const { page, problems } = await h.openEditor(browser, server.url);
    await h.play(page, Before);
    await Arrivals["opened from the bar"](page, name, bytes);
    await page.waitForFunction((said) => document.getElementById("status").textContent === said, {},
                               `${name} is in the editor's folder: the next click on the page stamps it`);
    await h.sleep(200);
    await h.play(page, Stamp);
    assert.deepEqual(await h.storedFile(page, name), bytes);
    const stamped = (file, contents) => h.scriptScreenshot([...h.scriptOf(Before), `drop ${file}`, "passes 4", ...h.scriptOf(Stamp)],
                                                           { [file]: contents });
    const reference = stamped(name, bytes);
    assert.notDeepEqual(reference.numbers, stamped(name, stored).numbers);
    assert.equal(await h.closestCanvas(page, reference), 0);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

// A PNG over the size the core takes, refused from its header; a .bmp that is no picture,
// refused by the editor's own reader.
for (const [name, bytes] of [["nagy.png", Huge], ["serult.bmp", Buffer.from("BM nem kep")]]) {
  test(`${name}, which the editor refuses, is never decoded and gets the desktop's message`, async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(CountDecodes);
    const problems = [];
    page.on("pageerror", (error) => problems.push(String(error)));
    await page.goto(server.url, { waitUntil: "load" });
    await page.waitForFunction(() => window.pageditStats.frames > 4, { timeout: 20000 });
    await h.recordFrames(page);
    await h.play(page, Before);
    await h.drop(page, name, bytes);
    await page.waitForFunction((said) => document.getElementById("status").textContent === said, {},
                               `${name} is refused by the editor: the page says why`);
    await h.sleep(200);
    await h.play(page, Stamp);
    assert.equal(await page.evaluate(() => window.pageditDecodes), 0);
    // The title strip says why, and the click places the cursor as without a picture.
    const reference = h.scriptScreenshot([...h.scriptOf(Before), `drop ${name}`, "passes 4", ...h.scriptOf(Stamp)],
                                         { [name]: bytes });
    assert.equal(await h.closestCanvas(page, reference), 0);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

// The page in any window: placed as the desktop window places it, in whole device pixels.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import * as h from "./harness.mjs";

let server, browser;
before(async () => { server = await h.serve(); browser = await h.launch(); });
after(async () => { await browser.close(); server.close(); });

// The page's place in the stage, device pixels, and the stage's own size in device pixels.
async function placeOf(page, viewport) {
  await page.setViewport(viewport);
  // The canvas follows the device pixels the browser reports for it, a frame after the layout.
  await page.waitForFunction(([width, height]) => {
    const { stage } = window.pageditStats, box = document.getElementById("stage").getBoundingClientRect();
    return innerWidth === width && innerHeight === height &&
           Math.abs(stage.width - box.width * devicePixelRatio) <= 1 &&
           Math.abs(stage.height - box.height * devicePixelRatio) <= 1;
  }, {}, [viewport.width, viewport.height]);
  return page.evaluate(() => {
    const { stage, placement } = window.pageditStats;
    return { shown: { ...placement }, stage: [stage.width, stage.height],
             cursor: getComputedStyle(document.getElementById("stage")).cursor };
  });
}

test("the page stands whole and centred in any window: the largest whole scale, shrunk below 1×", async () => {
  const { page } = await h.openEditor(browser, server.url);
  for (const [width, height, scale] of [[1400, 1100, 2], [700, 560, 1], [2000, 1040, 2], [600, 400, 0], [320, 400, 0]]) {
    const { shown, stage, cursor } = await placeOf(page, { width, height });
    const [stageWidth, stageHeight] = stage, what = `${width}x${height}`;
    if (scale > 0) {
      assert.deepEqual([shown.width, shown.height], [640 * scale, 480 * scale], what);
    } else {
      assert.ok(shown.width <= stageWidth && shown.height <= stageHeight, what);
      assert.ok(shown.width === stageWidth || shown.height === stageHeight, `${what}: as large as fits`);
      assert.ok(Math.abs(shown.width * 3 - shown.height * 4) <= 4, `${what}: 4:3`);
    }
    assert.ok(Math.abs(shown.left - (stageWidth - shown.width) / 2) <= 1, `${what}: centred across`);
    assert.ok(Math.abs(shown.top - (stageHeight - shown.height) / 2) <= 1, `${what}: centred down`);
    assert.equal(cursor, "none");
  }
  await page.close();
});

// Page pixels at odd places: at half scale each shown pixel stands for pixels 2n and 2n + 1,
// and the pointer reads the one under its centre, 2n + 1.
const ShrunkBrushStroke = [["move", 585, 471], ["press", "left"], ["release", "left"], ["ctrl", "a"],
                           ["move", 101, 121], ["press", "left"]];
for (let x = 105; x <= 181; x += 4) ShrunkBrushStroke.push(["move", x, 121]);
ShrunkBrushStroke.push(["release", "left"], ["move", 331, 251]);

test("in a window smaller than the page the toolbar and the page answer the pointer where they are shown", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  const { shown } = await placeOf(page, { width: 320, height: 400 });
  assert.deepEqual([shown.width, shown.height], [320, 240]);
  await h.play(page, ShrunkBrushStroke);
  await h.sleep(300);
  assert.equal(await h.closestCanvas(page, h.scriptScreenshot(h.scriptOf(ShrunkBrushStroke))), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

// The pixels of the page that change while the screenshot is taken (the blinking figures of
// the passes), and the page as it stands elsewhere, read from the page's picture of the screen.
async function watchChanges(page) {
  await page.evaluate(() => {
    const draw = CanvasRenderingContext2D.prototype.putImageData;
    window.pageChanges = { first: null, changed: new Uint8Array(640 * 480) };
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      draw.apply(this, args);
      if (this.canvas.isConnected) return;
      const frame = this.getImageData(0, 0, 640, 480).data, watched = window.pageChanges;
      if (!watched.first) { watched.first = frame; return; }
      for (let pixel = 0; pixel < 640 * 480 * 4; ++pixel) if (frame[pixel] !== watched.first[pixel]) watched.changed[pixel >> 2] = 1;
    };
  });
}

// The screenshot in device pixels, read back in the page: at scale s each page pixel must be
// an s × s square of one colour, and the squares the picture the program drew.
async function shownAgainstPicture(page, scale) {
  await page.evaluate(() => { window.pageChanges.first = null; window.pageChanges.changed.fill(0); });
  await page.waitForFunction(() => window.pageChanges.first !== null);
  const png = await page.screenshot({ encoding: "base64", captureBeyondViewport: false });
  await h.sleep(100);  // a few passes more, for the figures shown in the screenshot
  return page.evaluate(async (data, s) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = document.getElementById("page").getBoundingClientRect();
    const reading = document.createElement("canvas");
    [reading.width, reading.height] = [image.naturalWidth, image.naturalHeight];
    const context = reading.getContext("2d", { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    const originX = Math.round(canvas.left * devicePixelRatio), originY = Math.round(canvas.top * devicePixelRatio);
    const shot = context.getImageData(originX, originY, 640 * s, 480 * s).data;
    const at = (x, y) => { const i = (y * 640 * s + x) * 4; return (shot[i] << 16) | (shot[i + 1] << 8) | shot[i + 2]; };
    const { first, changed } = window.pageChanges;
    let unevenSquares = 0, differing = 0;
    for (let y = 0; y < 480; ++y) {
      for (let x = 0; x < 640; ++x) {
        const colour = at(x * s, y * s), pixel = y * 640 + x;
        let even = true;
        for (let dy = 0; dy < s && even; ++dy) for (let dx = 0; dx < s; ++dx) if (at(x * s + dx, y * s + dy) !== colour) { even = false; break; }
        if (!even) ++unevenSquares;
        const drawn = (first[pixel * 4] << 16) | (first[pixel * 4 + 1] << 8) | first[pixel * 4 + 2];
        if (!changed[pixel] && drawn !== colour) ++differing;
      }
    }
    const blinking = changed.reduce((sum, bit) => sum + bit, 0);
    return { unevenSquares, differing, fewBlink: blinking < 640 * 480 / 50 };
  }, png, scale);
}

test("at fractional device pixel ratios every page row and column is the same whole number of device pixels", async () => {
  const { page } = await h.openEditor(browser, server.url);
  await watchChanges(page);
  for (const [deviceScaleFactor, width, height, scale] of [[1.25, 1100, 900, 2], [1.5, 1000, 800, 2], [3, 700, 560, 3], [1, 800, 600, 1]]) {
    const { shown } = await placeOf(page, { width, height, deviceScaleFactor });
    const what = `${width}x${height} at ${deviceScaleFactor}`;
    assert.deepEqual([shown.width, shown.height], [640 * scale, 480 * scale], what);
    assert.deepEqual(await shownAgainstPicture(page, scale), { unevenSquares: 0, differing: 0, fewBlink: true }, what);
  }
  await page.close();
});

// The preview's painter: a worker that owns the page's canvas (handed over by page.js) and paints the
// latest picture it is sent, so that painting never holds up the page's main thread. Pictures that
// arrive while one is being painted replace each other; only the newest is painted next. It says what
// it painted last. Before a run it shows the photograph as the stippler will see it, worked out by
// brenvik.wasm's own code on a small copy of the photograph, and it checks the pens a user names.
'use strict';

importScripts('brenvik.js', 'session.js');

// The photograph is made this small (its longer side, in pixels) for the picture the stippler sees.
const TONE_PIXELS = 400;
// One black pen's ink, and the page's.
const INK = '#1b1b1b';

const loading = createBrenvik();
let context = null;
let layers = []; // each pen's colour, dots (x, y and r, three floats a dot) and tour, as the run goes
let photograph = null; // the chosen photograph, made small: its RGBA pixels
let tone = null; // the photograph as the stippler will see it with the latest settings
let finished = null; // the last finished drawing, shown again after a cancelled or failed run
let latest = null; // the picture to paint next
let shown = null; // the picture on the canvas, painted again when its size changes
let scheduled = false;

self.onmessage = async ({ data }) => {
  switch (data.type) {
    case 'canvas':
      context = data.canvas.getContext('2d');
      return;
    case 'pens':
      self.postMessage({ checked: await checkPens(data.list) });
      return;
    case 'photograph':
      photograph = shrink(data.bitmap);
      return;
    case 'tone':
      tone = await tonePicture(data.settings);
      if (tone) schedule({ ...tone, size: data.size });
      return;
    case 'layers':
      layers = data.colours.map((colour) => ({ ink: colour || INK, dots: null, order: null }));
      return;
    case 'dots':
      layers[data.pen].dots = data.dots;
      layers[data.pen].order = null;
      break;
    case 'tour':
      layers[data.pen].order = data.order;
      break;
    case 'drawing':
      finished = { ...data, layers };
      schedule(finished);
      return;
  }
  let picture = data;
  if (data.type === 'resize') picture = shown && { ...shown, size: data.size };
  if (data.type === 'last') picture = (finished || tone) && { ...(finished || tone), size: data.size };
  if (picture) schedule(picture);
};

function schedule(picture) {
  latest = picture;
  if (!scheduled) {
    scheduled = true;
    setTimeout(paintLatest);
  }
}

function paintLatest() {
  scheduled = false;
  const picture = latest;
  latest = null;
  if (!context || !picture) return;
  const scale = prepare(picture.size);
  if (picture.type === 'tone') {
    paintTone(picture);
  } else if (picture.type === 'drawing') {
    paintDrawing(picture.layers, picture.style, scale);
  } else {
    paintPixels(picture.size, scale);
  }
  shown = picture;
  self.postMessage({ painted: picture.type });
}

// A canvas of the size asked for, white, with the picture's units as its coordinates.
function prepare({ width, height, pixelWidth, pixelHeight }) {
  const canvas = context.canvas;
  if (canvas.width !== pixelWidth || canvas.height !== pixelHeight) {
    canvas.width = pixelWidth;
    canvas.height = pixelHeight;
  }
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, pixelWidth, pixelHeight);
  const scale = Math.min(pixelWidth / width, pixelHeight / height);
  context.setTransform(scale, 0, 0, scale, 0, 0);
  context.lineJoin = context.lineCap = 'round';
  return scale;
}

// ---- before the run: the photograph as the stippler will see it --------------------------------------

function shrink(bitmap) {
  const factor = Math.min(1, TONE_PIXELS / Math.max(bitmap.width, bitmap.height));
  const width = Math.max(1, Math.round(bitmap.width * factor));
  const height = Math.max(1, Math.round(bitmap.height * factor));
  const small = new OffscreenCanvas(width, height).getContext('2d', { willReadFrequently: true });
  small.drawImage(bitmap, 0, 0, width, height);
  bitmap.close();
  return small.getImageData(0, 0, width, height);
}

// brenvik-stipple's own reading of the pens `list`: the pens, or the reason it refuses them.
async function checkPens(list) {
  const brenvik = await loading;
  const pens = choosePens(brenvik, list);
  return { list, pens, error: pens ? null : resultText(brenvik, 'console') };
}

// Each pen's density at every pixel of the small photograph, with its colour; null for pens that
// brenvik-stipple refuses, or before there is a photograph.
async function tonePicture({ pens: list, dots, gamma, invert, levels }) {
  const brenvik = await loading;
  const pens = choosePens(brenvik, list);
  if (!photograph || !pens) return null;
  const { width, height, data } = photograph;
  brenvik.HEAPU8.set(data, brenvik._inputBuffer(data.length));
  const count = brenvik._tone(width, height, dots, gamma, invert ? 1 : 0, levels.black, levels.white, levels.auto ? 1 : 0);
  brenvik._inputBuffer(0);
  const at = brenvik._tonePicture() / 4;
  const densities = brenvik.HEAPF32.slice(at, at + count * width * height);
  return { type: 'tone', width, height, densities, pens };
}

// One pen's picture in grey; several pens' side by side, each from white to the pen's colour.
function paintTone({ width, height, densities, pens, size }) {
  const pixels = width * height;
  const columns = Math.ceil(Math.sqrt(pens.length));
  const tile = new OffscreenCanvas(width, height);
  const tileContext = tile.getContext('2d');
  const image = new ImageData(width, height);
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.imageSmoothingQuality = 'high';
  const tileWidth = size.pixelWidth / columns;
  const tileHeight = size.pixelHeight / columns;
  pens.forEach((pen, index) => {
    const ink = rgbOf(pen.colour || '#000000');
    for (let p = 0; p < pixels; ++p) {
      const density = densities[index * pixels + p];
      for (let c = 0; c < 3; ++c) image.data[4 * p + c] = 255 - density * (255 - ink[c]);
      image.data[4 * p + 3] = 255;
    }
    tileContext.putImageData(image, 0, 0);
    const x = (index % columns) * tileWidth;
    const y = Math.floor(index / columns) * tileHeight;
    context.drawImage(tile, x, y, tileWidth, tileHeight);
    if (pen.name) {
      context.font = `${Math.max(12, Math.round(tileHeight / 18))}px sans-serif`;
      context.fillStyle = INK;
      context.fillText(pen.name, x + 6, y + tileHeight - 8);
    }
  });
}

function rgbOf(colour) {
  const value = parseInt(colour.slice(1), 16);
  return [value >> 16, (value >> 8) & 255, value & 255];
}

// ---- while the work runs: pixels set one by one -----------------------------------------------------

// The pictures that change several times a second are set pixel by pixel, without anti-aliasing: at
// 250,000 dots that takes a few milliseconds where the canvas's own paths take a tenth of a second of
// a processor that the work needs. Each pen's dots or tour is marked in a mask, then its ink multiplies
// the pixels it marks, as inks overprint on paper.
let image = null;
let pixels = null;
let mask = null;

function paintPixels({ pixelWidth, pixelHeight }, scale) {
  if (!image || image.width !== pixelWidth || image.height !== pixelHeight) {
    image = new ImageData(pixelWidth, pixelHeight);
    pixels = image.data;
    mask = new Uint8Array(pixelWidth * pixelHeight);
  }
  pixels.fill(255);
  const plane = { data: mask, width: pixelWidth, height: pixelHeight };
  for (const { ink, dots, order } of layers) {
    if (!dots || dots.length === 0) continue;
    mask.fill(0);
    if (order) plotTour(plane, dots, order, scale);
    else plotDots(plane, dots, scale);
    const [red, green, blue] = rgbOf(ink);
    for (let p = 0; p < mask.length; ++p) {
      if (!mask[p]) continue;
      pixels[4 * p] = (pixels[4 * p] * red) / 255;
      pixels[4 * p + 1] = (pixels[4 * p + 1] * green) / 255;
      pixels[4 * p + 2] = (pixels[4 * p + 2] * blue) / 255;
    }
  }
  context.putImageData(image, 0, 0);
}

// Each dot as a square as wide as its disc, and at least one pixel.
function plotDots({ data, width, height }, points, scale) {
  for (let i = 0; i < points.length; i += 3) {
    const r = Math.max(points[i + 2] * scale, 0.5);
    const x0 = Math.max(0, Math.round(points[i] * scale - r));
    const y0 = Math.max(0, Math.round(points[i + 1] * scale - r));
    const x1 = Math.min(width, Math.max(x0 + 1, Math.round(points[i] * scale + r)));
    const y1 = Math.min(height, Math.max(y0 + 1, Math.round(points[i + 1] * scale + r)));
    for (let y = y0; y < y1; ++y) data.fill(1, y * width + x0, y * width + x1);
  }
}

// The closed tour as a line one pixel wide, step by step along its longer axis.
function plotTour({ data, width, height }, points, order, scale) {
  const n = order.length;
  let x = points[3 * order[0]] * scale;
  let y = points[3 * order[0] + 1] * scale;
  for (let k = 1; k <= n; ++k) {
    const next = 3 * order[k % n];
    const nx = points[next] * scale;
    const ny = points[next + 1] * scale;
    const steps = Math.max(1, Math.ceil(Math.max(Math.abs(nx - x), Math.abs(ny - y))));
    const dx = (nx - x) / steps;
    const dy = (ny - y) / steps;
    for (let s = 0; s < steps; ++s) {
      const px = Math.floor(x + dx * s);
      const py = Math.floor(y + dy * s);
      if (px >= 0 && px < width && py >= 0 && py < height) data[py * width + px] = 1;
    }
    x = nx;
    y = ny;
  }
}

// ---- the finished drawing: the canvas's own paths, smooth ------------------------------------------

// Each pen's closed tour in its ink, multiplying the pens below it: as a line at least a device pixel
// wide, or as brenvik's +w ribbon, a disc at every dot and between two dots a band as wide as the dots
// at its ends.
function paintDrawing(pens, style, scale) {
  context.globalCompositeOperation = 'multiply';
  for (const { ink, dots, order } of pens) {
    if (order?.length) paintTour(dots, order, style, scale, ink);
  }
  context.globalCompositeOperation = 'source-over';
}

function paintTour(points, order, style, scale, ink) {
  const n = order.length;
  const at = (k) => 3 * order[k % n];
  context.fillStyle = context.strokeStyle = ink;
  context.beginPath();
  if (style === 'ribbon') {
    for (let k = 0; k < n; ++k) {
      const a = at(k);
      const b = at(k + 1);
      const ax = points[a], ay = points[a + 1], ar = points[a + 2];
      const bx = points[b], by = points[b + 1], br = points[b + 2];
      const length = Math.hypot(bx - ax, by - ay) || 1;
      const nx = -(by - ay) / length;
      const ny = (bx - ax) / length;
      context.moveTo(ax + nx * ar, ay + ny * ar);
      context.lineTo(bx + nx * br, by + ny * br);
      context.lineTo(bx - nx * br, by - ny * br);
      context.lineTo(ax - nx * ar, ay - ny * ar);
      context.closePath();
      context.moveTo(ax + ar, ay);
      context.arc(ax, ay, ar, 0, 2 * Math.PI, true); // turning as the bands do: the fill is their union
    }
    context.fill();
    return;
  }
  context.lineWidth = Math.max(0.25, 1 / scale);
  context.moveTo(points[at(0)], points[at(0) + 1]);
  for (let k = 1; k <= n; ++k) context.lineTo(points[at(k)], points[at(k) + 1]);
  context.stroke();
}

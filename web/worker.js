// The page's worker: runs brenvik.wasm away from the page's main thread, photograph to dots to tour to
// drawing, pen after pen, and tells the page what it sees on the way. The page ends a run by ending the
// worker.
'use strict';

importScripts('brenvik.js', 'session.js');

// Photographs larger than this are refused, as brenvik-stipple refuses them.
const MOST_PIXELS = 100000000;
// Rows of a photograph are handed to brenvik.wasm in bands of about this many pixels.
const BAND_PIXELS = 1 << 22;

// Why a run cannot go on, in the page's terms: `reason` and what the page needs to word it.
class RunFailure extends Error {
  constructor(reason, details = {}) {
    super(reason);
    this.details = { reason, ...details };
  }
}

// brenvik.wasm's reports during a call go to whichever run is going on.
let onDots = () => {};
let onTour = () => {};
const loading = createBrenvik({
  onDots: (pen, dots, done, planned) => onDots(pen, dots, done, planned),
  onTour: (stage, length, secondsLeft, order) => onTour(stage, length, secondsLeft, order),
});

function post(message, transfer) {
  self.postMessage(message, transfer || []);
}

// ---- reading a photograph ----------------------------------------------------------------------------

function uint32(bytes, at, littleEndian) {
  return new DataView(bytes.buffer, bytes.byteOffset + at, 4).getUint32(0, littleEndian);
}
function uint16(bytes, at, littleEndian) {
  return new DataView(bytes.buffer, bytes.byteOffset + at, 2).getUint16(0, littleEndian);
}
function startsWith(bytes, text, at = 0) {
  for (let i = 0; i < text.length; ++i) if (bytes[at + i] !== text.charCodeAt(i)) return false;
  return bytes.length >= at + text.length;
}

// What the first bytes say: the kind of image and, where the header tells it, its size, so that a
// photograph too large is refused before it is decoded. `kind` is null for bytes of no image format.
function sniffImage(bytes) {
  if (startsWith(bytes, '\x89PNG\r\n\x1a\n') && bytes.length >= 24)
    return { kind: 'PNG', width: uint32(bytes, 16), height: uint32(bytes, 20) };
  if (bytes[0] === 0xff && bytes[1] === 0xd8) return { kind: 'JPEG', ...jpegSize(bytes) };
  if (startsWith(bytes, 'GIF8') && bytes.length >= 10)
    return { kind: 'GIF', width: uint16(bytes, 6, true), height: uint16(bytes, 8, true) };
  if (startsWith(bytes, 'BM') && bytes.length >= 26)
    return { kind: 'BMP', width: uint32(bytes, 18, true), height: Math.abs(uint32(bytes, 22, true) | 0) };
  if (startsWith(bytes, 'RIFF') && startsWith(bytes, 'WEBP', 8)) return { kind: 'WebP', ...webpSize(bytes) };
  if (startsWith(bytes, 'ftyp', 4)) return { kind: 'AVIF or HEIF' };
  if (startsWith(bytes, 'II*\0') || startsWith(bytes, 'MM\0*')) return { kind: 'TIFF' };
  if (startsWith(bytes, '\0\0\x01\0')) return { kind: 'ICO' };
  return { kind: null };
}

function jpegSize(bytes) {
  for (let at = 2; at + 9 < bytes.length; ) {
    if (bytes[at] !== 0xff) return {};
    const marker = bytes[at + 1];
    if (marker === 0xff) {
      ++at;
      continue;
    }
    const isFrame = marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
    if (isFrame) return { width: uint16(bytes, at + 7), height: uint16(bytes, at + 5) };
    at += 2 + uint16(bytes, at + 2);
  }
  return {};
}

function webpSize(bytes) {
  if (bytes.length < 30) return {};
  if (startsWith(bytes, 'VP8X', 12))
    return {
      width: 1 + (bytes[24] | (bytes[25] << 8) | (bytes[26] << 16)),
      height: 1 + (bytes[27] | (bytes[28] << 8) | (bytes[29] << 16)),
    };
  if (startsWith(bytes, 'VP8L', 12)) {
    const bits = uint32(bytes, 21, true);
    return { width: 1 + (bits & 0x3fff), height: 1 + ((bits >>> 14) & 0x3fff) };
  }
  if (startsWith(bytes, 'VP8 ', 12))
    return { width: uint16(bytes, 26, true) & 0x3fff, height: uint16(bytes, 28, true) & 0x3fff };
  return {};
}

function tooLarge(width, height) {
  return new RunFailure('tooLarge', { width, height, most: MOST_PIXELS });
}

// Decodes the photograph with the browser itself, as stored: no colour-space conversion and no
// premultiplied alpha, and hands its pixels to brenvik.wasm, which turns them grey.
async function readPhotograph(brenvik, photograph) {
  const name = photograph.name || '';
  const head = new Uint8Array(await photograph.slice(0, 1 << 16).arrayBuffer());
  if (head.length === 0) throw new RunFailure('empty', { name });
  const sniffed = sniffImage(head);
  if (sniffed.width * sniffed.height > MOST_PIXELS) throw tooLarge(sniffed.width, sniffed.height);
  let bitmap;
  try {
    bitmap = await createImageBitmap(photograph, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
  } catch {
    throw new RunFailure(sniffed.kind ? 'undecodable' : 'notImage', { name, kind: sniffed.kind });
  }
  const { width, height } = bitmap;
  if (width * height > MOST_PIXELS) throw tooLarge(width, height);
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  brenvik._startImage(width, height);
  const bandRows = Math.max(1, Math.floor(BAND_PIXELS / width));
  for (let row = 0; row < height; row += bandRows) {
    const rows = Math.min(bandRows, height - row);
    const pixels = context.getImageData(0, row, width, rows).data;
    const at = brenvik._inputBuffer(pixels.length);
    brenvik.HEAPU8.set(pixels, at);
    brenvik._addImageRows(row, rows);
  }
  brenvik._inputBuffer(0);
  return { width, height };
}

// ---- the results -------------------------------------------------------------------------------------

function resultBlob(brenvik, name, type, pen = 0) {
  return new Blob([resultBytes(brenvik, name, pen)], { type });
}

function dotPreview(brenvik, pen, count) {
  const at = brenvik._dotPreview(pen) / 4;
  return brenvik.HEAPF32.slice(at, at + 3 * count);
}

function tourOrder(brenvik, pen, count) {
  const at = brenvik._tourOrder(pen) / 4;
  return brenvik.HEAP32.slice(at, at + count);
}

// ---- a run -------------------------------------------------------------------------------------------

// Each step posts what it made; the page shows it. Returns what the next step needs: the pens, each with
// its number of dots.
const steps = {
  async dots(brenvik, request) {
    const { photograph, dotFile, settings } = request;
    let pens = [{ ...ONE_PEN }];
    if (dotFile) {
      // Dots from a dot file instead of a photograph (for measuring the tour alone).
      const bytes = new Uint8Array(await dotFile.arrayBuffer());
      brenvik.HEAPU8.set(bytes, brenvik._inputBuffer(bytes.length));
      const count = brenvik._readDotFile();
      brenvik._inputBuffer(0);
      if (count < 0) throw new RunFailure('notDots', { name: dotFile.name });
      post({ type: 'stage', stage: 'dots', pens });
    } else {
      pens = choosePens(brenvik, settings.pens);
      if (!pens) throw new RunFailure('pens', { line: resultText(brenvik, 'console') });
      post({ type: 'stage', stage: 'photograph' });
      const image = await readPhotograph(brenvik, photograph);
      request.image = image;
      post({ type: 'stage', stage: 'dots', width: image.width, height: image.height, pens });
      onDots = (pen, dots, done, planned) => post({ type: 'dots-step', pen, dots, done, planned }, [dots.buffer]);
      const seed = BigInt(settings.seed);
      const { auto, black, white } = settings.levels;
      if (
        brenvik._stipple(
          settings.dots,
          settings.gamma,
          settings.invert ? 1 : 0,
          black,
          white,
          auto ? 1 : 0,
          Number(seed >> 32n),
          Number(seed & 0xffffffffn),
        ) < 0
      )
        throw new RunFailure('notDots', { name: 'dots.svg' });
    }
    pens.forEach((pen, index) => {
      pen.count = brenvik._dotCount(index);
      const dots = dotPreview(brenvik, index, pen.count);
      const file = resultBlob(brenvik, 'dots.svg', 'image/svg+xml', index);
      post({ type: 'dots', pen: index, dots, count: pen.count, file }, [dots.buffer]);
    });
    return pens;
  },

  tour(brenvik, { settings }, pens) {
    // The time is shared among the pens as brenvik-tour shares it. A pen without dots gets the empty
    // tour brenvik-tour writes for it.
    pens.forEach((pen, index) => {
      const seconds = brenvik._tourSeconds(index, settings.seconds);
      post({ type: 'stage', stage: 'tour', pen: index, seconds });
      onTour = (stage, length, secondsLeft, order) =>
        post({ type: 'tour-step', pen: index, stage, length, secondsLeft, order }, order ? [order.buffer] : []);
      const crossings = brenvik._solve(index, settings.quick ? 1 : 0, seconds);
      const order = tourOrder(brenvik, index, pen.count);
      const file = resultBlob(brenvik, 'tour.cyc', 'text/plain', index);
      post({ type: 'tour', pen: index, order, crossings, file }, [order.buffer]);
    });
    return pens;
  },

  drawing(brenvik, { settings }, pens) {
    // brenvik draws one pen's dot and tour files; for several pens the page offers each pen's files.
    if (pens.length > 1) return pens;
    post({ type: 'stage', stage: 'drawing' });
    if (brenvik._draw(settings.style === 'ribbon' ? 1 : 0) !== 0) {
      // brenvik's last console line says why; the page's own files never give it a reason.
      throw new RunFailure('notDrawn', { line: resultText(brenvik, 'console').trim().split('\n').pop() });
    }
    post({ type: 'drawing', file: resultBlob(brenvik, 'tsp_art.svg', 'image/svg+xml') });
    return pens;
  },

  plot(brenvik, { image, settings }) {
    // brenvik-plot's line of every pen's tour, on an A4 page across for a picture wider than high, else
    // upright; none when brenvik-plot does not take the pens.
    const across = image ? image.width > image.height : false;
    if (brenvik._plot(across ? 1 : 0) !== 0) return;
    post({ type: 'plot', file: resultBlob(brenvik, 'plot.svg', 'image/svg+xml') });
    // The same line as G-code, with the plotter's settings as brenvik-plot takes them.
    const machine = new TextEncoder().encode(`${settings.feed}\n${settings.penUp}\n${settings.penDown}`);
    brenvik.HEAPU8.set(machine, brenvik._inputBuffer(machine.length));
    const made = brenvik._plotGcode(across ? 1 : 0);
    brenvik._inputBuffer(0);
    if (made !== 0) throw new RunFailure('notPlotted', { line: resultText(brenvik, 'console') });
    post({
      type: 'gcode',
      file: resultBlob(brenvik, 'plot.gcode', 'text/plain'),
      plotTime: resultText(brenvik, 'plot time'),
    });
  },
};

// Photograph (or dot file) to dots, tour and drawing, or to the step `settings.until` names. The page
// learns how long each step took, and how large brenvik.wasm's memory grew.
async function draw(request) {
  const brenvik = await loading;
  const started = performance.now();
  const timings = {};
  let made;
  for (const [name, step] of Object.entries(steps)) {
    const from = performance.now();
    made = await step(brenvik, request, made);
    timings[name] = (performance.now() - from) / 1000;
    if (request.settings.until === name) break;
  }
  post({ type: 'done', seconds: (performance.now() - started) / 1000, timings, memory: brenvik.HEAPU8.length });
}

self.onmessage = async ({ data }) => {
  try {
    if (data.type === 'draw') await draw(data);
  } catch (error) {
    if (error instanceof RunFailure) {
      post({ type: 'failed', ...error.details });
    } else {
      // brenvik.wasm stopped, most likely for want of memory: this worker cannot go on.
      post({ type: 'failed', reason: 'stopped', error: String(error) });
    }
  }
};

loading.then(
  () => post({ type: 'ready' }),
  (error) => post({ type: 'failed', reason: 'notLoaded', error: String(error) }),
);

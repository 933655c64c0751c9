// The preview's painter: a worker that owns the page's canvas (handed over by page.js) and paints the
// latest picture it is sent, so that painting never holds up the page's main thread. Pictures that
// arrive while one is being painted replace each other; only the newest is painted next. It says what
// it painted last.
'use strict';

let context = null;
let dots = null; // x, y and r of the dots that tours are drawn through, three floats a dot
let photograph = null; // the chosen photograph, shown faintly until a run shows dots
let finished = null; // the last finished drawing, shown again after a cancelled or failed run
let latest = null; // the picture to paint next
let shown = null; // the picture on the canvas, painted again when its size changes
let scheduled = false;

self.onmessage = ({ data }) => {
  switch (data.type) {
    case 'canvas':
      context = data.canvas.getContext('2d');
      return;
    case 'photograph':
      photograph?.bitmap.close();
      photograph = data;
      break;
    case 'dots':
      dots = data.dots;
      break;
    case 'drawing':
      finished = { ...data, dots };
      break;
  }
  let picture = data;
  if (data.type === 'resize') picture = shown && { ...shown, size: data.size };
  if (data.type === 'last') picture = (finished || photograph) && { ...(finished || photograph), size: data.size };
  if (!picture) return;
  latest = picture;
  if (!scheduled) {
    scheduled = true;
    setTimeout(paintLatest);
  }
};

function paintLatest() {
  scheduled = false;
  const picture = latest;
  latest = null;
  if (!context || !picture) return;
  const scale = prepare(picture.size);
  if (picture.type === 'photograph') {
    context.globalAlpha = 0.35;
    context.drawImage(picture.bitmap, 0, 0, picture.size.width, picture.size.height);
    context.globalAlpha = 1;
  } else if (picture.type === 'dots') {
    paintPixels(picture.size, scale, (pixels) => plotDots(pixels, picture.dots, scale));
  } else if (picture.type === 'tour') {
    paintPixels(picture.size, scale, (pixels) => plotTour(pixels, dots, picture.order, scale));
  } else {
    paintDrawing(picture.dots || dots, picture.order, picture.style, scale);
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
  context.fillStyle = context.strokeStyle = '#1b1b1b';
  context.lineJoin = context.lineCap = 'round';
  return scale;
}

// ---- while the work runs: pixels set one by one -----------------------------------------------------

// The pictures that change several times a second are set pixel by pixel, without anti-aliasing: at
// 250,000 dots that takes a few milliseconds where the canvas's own paths take a tenth of a second of
// a processor that the work needs.
const INK = 0xff1b1b1b; // as RGBA bytes in memory: 1b 1b 1b ff
let image = null;
let pixels = null;

function paintPixels({ pixelWidth, pixelHeight }, scale, plot) {
  if (!image || image.width !== pixelWidth || image.height !== pixelHeight) {
    image = new ImageData(pixelWidth, pixelHeight);
    pixels = new Uint32Array(image.data.buffer);
  }
  pixels.fill(0xffffffff);
  plot({ data: pixels, width: pixelWidth, height: pixelHeight });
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
    for (let y = y0; y < y1; ++y) data.fill(INK, y * width + x0, y * width + x1);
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
      if (px >= 0 && px < width && py >= 0 && py < height) data[py * width + px] = INK;
    }
    x = nx;
    y = ny;
  }
}

// ---- the finished drawing: the canvas's own paths, smooth ------------------------------------------

// The closed tour as a line at least a device pixel wide, or as brenvik's +w ribbon: a disc at every
// dot and between two dots a band as wide as the dots at its ends.
function paintDrawing(points, order, style, scale) {
  const n = order.length;
  const at = (k) => 3 * order[k % n];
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

// Checks on a decoded screenshot that something was drawn.

// Colours are compared in steps of 8 per channel so gradients and noise do not make
// every pixel its own colour.
const QUANTUM = 8;
// A frame made of fewer colours, or mostly one colour, was not really drawn.
const MIN_COLOURS = 8;
const MAX_DOMINANT_FRACTION = 0.97;

export function colourStats({ width, height, rgba }) {
  const counts = new Map();
  for (let i = 0; i < width * height; i++) {
    const key = ((rgba[i * 4] / QUANTUM) | 0) << 16 | ((rgba[i * 4 + 1] / QUANTUM) | 0) << 8 | ((rgba[i * 4 + 2] / QUANTUM) | 0);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  let dominant = 0;
  for (const count of counts.values()) dominant = Math.max(dominant, count);
  return { colours: counts.size, dominantFraction: dominant / (width * height) };
}

// Throws unless the frame shows a real picture: many colours, none covering it all.
export function expectRendered(image, what) {
  const { colours, dominantFraction } = colourStats(image);
  if (colours < MIN_COLOURS || dominantFraction > MAX_DOMINANT_FRACTION) {
    throw new Error(`${what}: looks blank (${colours} colours, the commonest covers ` +
                    `${(100 * dominantFraction).toFixed(1)}% of ${image.width}x${image.height})`);
  }
}

// How many pixels inside the box (fractions of the frame: x0, y0, x1, y1 from the top
// left) are within `tolerance` of the colour on every channel.
export function countNear({ width, height, rgba }, [r, g, b], box = [0, 0, 1, 1], tolerance = 40) {
  let count = 0;
  const [x0, y0, x1, y1] = [box[0] * width, box[1] * height, box[2] * width, box[3] * height].map(Math.round);
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * width + x) * 4;
      if (Math.abs(rgba[i] - r) <= tolerance && Math.abs(rgba[i + 1] - g) <= tolerance &&
          Math.abs(rgba[i + 2] - b) <= tolerance) count++;
    }
  }
  return count;
}

// What the game's scenes look like, as colour regions on a screenshot. Boxes are
// fractions of the frame (x0, y0, x1, y1 from the top left); colours carry a tolerance
// per channel because light and shade vary a little between GL implementations.
import { countNear } from './frame_check.mjs';

const TOLERANCE = 28;

// The match at its start: pale sky above the first floor's sand-coloured deck.
const MATCH_REGIONS = [
  { what: 'the sky', colour: [217, 237, 255], box: [0, 0.2, 1, 0.28], share: 0.5 },
  { what: 'the first floor', colour: [242, 220, 183], box: [0, 0.85, 1, 1], share: 0.6 },
];

// The showcase: a red human on the left, a green one on the right, in the lower middle.
const RED = [255, 74, 83];
const GREEN = [57, 192, 94];
const LEFT_HUMAN = [0.05, 0.45, 0.45, 0.72];
const RIGHT_HUMAN = [0.55, 0.45, 0.95, 0.72];
const HUMAN_SHARE = 0.1;

function share(image, colour, box) {
  const [x0, y0, x1, y1] = box;
  const pixels = Math.round((x1 - x0) * image.width) * Math.round((y1 - y0) * image.height);
  return countNear(image, colour, box, TOLERANCE) / pixels;
}

function expectRegions(image, what, regions) {
  for (const region of regions) {
    const found = share(image, region.colour, region.box);
    if (found < region.share) {
      throw new Error(`${what}: ${region.what} (rgb ${region.colour}) covers ${(100 * found).toFixed(1)}% of ` +
                      `box ${region.box}, expected at least ${100 * region.share}%`);
    }
  }
}

export function expectMatchColours(image, what) {
  expectRegions(image, what, MATCH_REGIONS);
}

export function expectShowcaseHumans(image, what) {
  expectRegions(image, what, [
    { what: 'the red human', colour: RED, box: LEFT_HUMAN, share: HUMAN_SHARE },
    { what: 'the green human', colour: GREEN, box: RIGHT_HUMAN, share: HUMAN_SHARE },
  ]);
  // Each in its own place: no green on the left, no red on the right.
  for (const [colour, box, name] of [[GREEN, LEFT_HUMAN, 'green on the left'], [RED, RIGHT_HUMAN, 'red on the right']]) {
    if (share(image, colour, box) > HUMAN_SHARE / 10) throw new Error(`${what}: ${name}: the humans stand in the wrong places`);
  }
}

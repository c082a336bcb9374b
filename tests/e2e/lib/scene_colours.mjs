// What the game's scenes look like, as colour regions on a screenshot. Boxes are
// fractions of the frame (x0, y0, x1, y1 from the top left); colours carry a tolerance
// per channel because light and shade vary a little between GL implementations.
import { countNear } from './frame_check.mjs';

const TOLERANCE = 28;

// The match at its start: the sky's upper blue over the stage (left of the level label),
// and the first floor's sand-coloured ground, with the apron behind the start line,
// filling the bottom.
const MATCH_REGIONS = [
  { what: 'the sky', colour: [180, 218, 255], box: [0, 0, 0.3, 0.1], share: 0.5 },
  { what: 'the first floor', colour: [242, 220, 183], box: [0, 0.85, 1, 1], share: 0.6 },
];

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

// Where each human of the showcase should be seen: its world position (lifted to the
// middle of its body) through the scene's camera, and its body colour.
const HUMAN_TEMPLATE = 'HumanShowcase';
const BODY_HEIGHT = 0.5;  // of the human's scale, from its feet
const HUMAN_COLOUR_TOLERANCE = 40;
const HUMAN_BOX = [0.12, 0.06];  // half width and half height around the spot, of the frame
const HUMAN_SHARE = 0.08;

const radians = (degrees) => (degrees * Math.PI) / 180;
const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];

// Euler angles in degrees, applied z, then x, then y: the scenes' convention.
function rotate([x, y, z], [ax, ay, az]) {
  const [cz, sz, cx, sx, cy, sy] = [az, az, ax, ax, ay, ay].map((a, i) => (i % 2 ? Math.sin : Math.cos)(radians(a)));
  [x, y] = [x * cz - y * sz, x * sz + y * cz];
  [y, z] = [y * cx - z * sx, y * sx + z * cx];
  [x, z] = [x * cy + z * sy, -x * sy + z * cy];
  return [x, y, z];
}

// The point on the frame (fractions from the top left) where a world point is seen.
function project(camera, point, aspect) {
  const rotation = camera.rotation || [0, 0, 0];
  const offset = point.map((v, i) => v - camera.position[i]);
  const depth = dot(offset, rotate([0, 0, 1], rotation));
  const halfHeight = depth * Math.tan(radians(camera.fieldOfView / 2));
  const x = dot(offset, rotate([1, 0, 0], rotation)) / (halfHeight * aspect);
  const y = dot(offset, rotate([0, 1, 0], rotation)) / halfHeight;
  return [(x + 1) / 2, (1 - y) / 2];
}

function hexColour(text) {
  return [1, 3, 5].map((i) => parseInt(text.slice(i, i + 2), 16));
}

// The showcase's humans from its scene file: name, body colour and world spot.
function showcaseHumans(scene) {
  const cameraObject = scene.objects.find((o) => (o.components || []).some((c) => c.type === 'Camera'));
  const cameraFields = cameraObject.components.find((c) => c.type === 'Camera').fields || {};
  const camera = { position: cameraObject.position, rotation: cameraObject.rotation, fieldOfView: cameraFields.fieldOfView };
  const humans = scene.objects.filter((o) => o.template === HUMAN_TEMPLATE).map((o) => {
    const material = Object.entries(o.overrides || {}).find(([key]) => key.endsWith('.material'));
    const colour = material && material[1].colors && material[1].colors._Color;
    const scale = (o.scale || [1, 1, 1])[1];
    return { name: o.name, colour: colour && hexColour(colour),
             spot: [o.position[0], o.position[1] + BODY_HEIGHT * scale, o.position[2]] };
  });
  return { camera, humans: humans.filter((h) => h.colour) };
}

// Each human's colour where the camera sees it stand.
export function expectShowcaseHumans(image, what, scene) {
  const { camera, humans } = showcaseHumans(scene);
  if (humans.length === 0) throw new Error(`${what}: the showcase scene has no coloured ${HUMAN_TEMPLATE}`);
  for (const human of humans) {
    const [x, y] = project(camera, human.spot, image.width / image.height);
    const box = [x - HUMAN_BOX[0], y - HUMAN_BOX[1], x + HUMAN_BOX[0], y + HUMAN_BOX[1]].map((v) => Math.min(Math.max(v, 0), 1));
    const pixels = Math.round((box[2] - box[0]) * image.width) * Math.round((box[3] - box[1]) * image.height);
    const found = pixels > 0 ? countNear(image, human.colour, box, HUMAN_COLOUR_TOLERANCE) / pixels : 0;
    if (found < HUMAN_SHARE) {
      throw new Error(`${what}: ${human.name} (rgb ${human.colour}) covers ${(100 * found).toFixed(1)}% around ` +
                      `(${x.toFixed(2)}, ${y.toFixed(2)}) of the frame, expected at least ${100 * HUMAN_SHARE}%`);
    }
  }
}

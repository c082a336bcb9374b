// A pass-through proxy in front of a web server that counts what it sends the browser:
// every response's bytes as they go over the wire (compressed as served), by path. It
// sends them at about a phone network's pace (some 800 KB/s): in one loopback burst the
// browser hands the page a whole file at once, and the loading bar could not be seen move.
import { createServer, request } from 'node:http';

const SLICE_BYTES = 8 * 1024;
const SLICE_PAUSE_MS = 10;

function sendPaced(answer, outgoing, count) {
  const slices = [];
  let sending = false;
  let ended = false;
  const next = () => {
    if (slices.length === 0) {
      sending = false;
      if (ended) outgoing.end();
      return;
    }
    sending = true;
    outgoing.write(slices.shift());
    setTimeout(next, SLICE_PAUSE_MS);
  };
  answer.on('data', (chunk) => {
    count(chunk.length);
    for (let at = 0; at < chunk.length; at += SLICE_BYTES) slices.push(chunk.subarray(at, at + SLICE_BYTES));
    if (!sending) next();
  });
  answer.on('end', () => {
    ended = true;
    if (!sending) outgoing.end();
  });
}

export function startCountingProxy(targetOrigin) {
  const sent = [];
  const server = createServer((incoming, outgoing) => {
    const target = new URL(incoming.url, targetOrigin);
    const forward = request(target, { method: incoming.method, headers: { ...incoming.headers, host: target.host } }, (answer) => {
      const entry = { path: target.pathname, status: answer.statusCode, encoding: answer.headers['content-encoding'], bytes: 0 };
      sent.push(entry);
      outgoing.writeHead(answer.statusCode, answer.headers);
      sendPaced(answer, outgoing, (bytes) => { entry.bytes += bytes; });
    });
    forward.on('error', () => outgoing.destroy());
    incoming.pipe(forward);
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done({
    origin: `http://127.0.0.1:${server.address().port}`,
    sent,
    totalBytes: () => sent.reduce((sum, entry) => sum + entry.bytes, 0),
    stop: () => new Promise((finish) => { server.closeAllConnections(); server.close(finish); }),
  })));
}

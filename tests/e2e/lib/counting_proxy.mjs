// A pass-through proxy in front of a web server that counts what it sends the browser:
// every response's bytes as they go over the wire (compressed as served), by path.
import { createServer, request } from 'node:http';

export function startCountingProxy(targetOrigin) {
  const sent = [];
  const server = createServer((incoming, outgoing) => {
    const target = new URL(incoming.url, targetOrigin);
    const forward = request(target, { method: incoming.method, headers: { ...incoming.headers, host: target.host } }, (answer) => {
      const entry = { path: target.pathname, status: answer.statusCode, encoding: answer.headers['content-encoding'], bytes: 0 };
      sent.push(entry);
      outgoing.writeHead(answer.statusCode, answer.headers);
      answer.on('data', (chunk) => { entry.bytes += chunk.length; });
      answer.pipe(outgoing);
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

// A static file server for the built site on 127.0.0.1 (a port of its own),
// that can fail the next request for a file, as a dropped download would,
// and serve answers given in memory (a catalogue service and its icons).
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import path from "node:path";

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".json": "application/json",
};

export function startServer(root) {
  const failing = new Set();
  const answers = new Map();  // path → { type, body }
  const counts = new Map();   // path → requests for it
  let requests = 0;
  const server = createServer((req, res) => {
    ++requests;
    const url = new URL(req.url, "http://127.0.0.1");
    counts.set(url.pathname, (counts.get(url.pathname) || 0) + 1);
    let file = decodeURIComponent(url.pathname).replace(/^\/+/, "") || "index.html";
    if (failing.delete(path.basename(file))) {
      res.writeHead(503).end();
      return;
    }
    const answer = answers.get(url.pathname);
    if (answer) {
      res.writeHead(200, { "Content-Type": answer.type, "Content-Length": answer.body.length, "Cache-Control": "no-cache" });
      res.end(answer.body);
      return;
    }
    const full = path.join(root, path.normalize(file));
    let size;
    try {
      if (!full.startsWith(root)) throw new Error("outside");
      size = statSync(full).size;
    } catch {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(full)] || "application/octet-stream",
      "Content-Length": size, "Cache-Control": "no-cache" });
    createReadStream(full).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    port: server.address().port,
    failNext(name) { failing.add(name); },
    // Answers GET pathname (any query) with this body.
    answer(pathname, type, body) { answers.set(pathname, { type, body: Buffer.from(body) }); },
    requests(pathname) { return pathname === undefined ? requests : counts.get(pathname) || 0; },
    close() { server.close(); },
  })));
}

// Serves a web build folder on 127.0.0.1: the right MIME types (application/wasm, which the
// browser's streaming compile needs), gzip for clients that take it (as a real host would send
// it), and no caching so that a rebuilt page is always the one tested.
//   node serve.js DIR PORT            (scripts/web.sh serve [--port N])
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.css': 'text/css', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Starts the server; resolves with it once listening (port 0: any free port, see server.address()).
function serve(dir, port) {
  const root = path.resolve(dir);
  const gzipped = new Map();  // path -> {mtimeMs, body}
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, url === '/' ? 'index.html' : url);
    if (!file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found: ' + url); return; }
      const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        let cached = gzipped.get(file);
        if (!cached || cached.mtimeMs !== st.mtimeMs) {
          cached = { mtimeMs: st.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file), { level: 9 }) };
          gzipped.set(file, cached);
        }
        headers['Content-Encoding'] = 'gzip';
        headers['Content-Length'] = cached.body.length;
        res.writeHead(200, headers).end(cached.body);
      } else {
        headers['Content-Length'] = st.size;
        res.writeHead(200, headers);
        fs.createReadStream(file).pipe(res);
      }
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [dir, port] = process.argv.slice(2);
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`serve.js: no web build in "${dir}" (expected ${dir}/index.html)`);
    process.exit(2);
  }
  serve(dir, Number(port || 8080)).then(
    (s) => console.log(`serving ${path.resolve(dir)} on http://127.0.0.1:${s.address().port}/`),
    (e) => { console.error(`serve.js: cannot listen on 127.0.0.1:${port}: ${e.message}`); process.exit(1); });
}

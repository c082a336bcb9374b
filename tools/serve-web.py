#!/usr/bin/env python3
"""Serves the web build as a phone should get it: the precompressed copy the browser
accepts (brotli, else gzip) with its Content-Encoding, the MIME types browsers insist on
(wasm is refused as anything but application/wasm), content-hashed files cached for ever
and everything else revalidated on each visit.

usage: serve-web.py DIRECTORY PORT [ADDRESS]
ADDRESS defaults to every interface, so a phone on the same network can open the game.
"""
import email.utils
import hashlib
import http.server
import os
import re
import sys

DEFAULT_ADDRESS = "0.0.0.0"
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
}
# Best first; the build writes these copies next to each compressible file.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]
# race.<12 hex digits>.js: the name changes whenever the content does.
HASHED_NAME = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
FOREVER = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    accepted = set()
    for part in (header or "").split(","):
        fields = [field.strip() for field in part.split(";")]
        if not fields[0]:
            continue
        refused = any(re.fullmatch(r"q=0(\.0*)?", field) for field in fields[1:])
        if not refused:
            accepted.add(fields[0].lower())
    return accepted


class Handler(http.server.SimpleHTTPRequestHandler):
    # Keep-alive: a page load is a handful of requests on one connection.
    protocol_version = "HTTP/1.1"

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the slash form
            path = os.path.join(path, "index.html")
        name = os.path.basename(path)
        extension = os.path.splitext(name)[1]
        if extension in (".br", ".gz") or not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None

        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        encoding, served = None, path
        for coding, suffix in ENCODINGS:
            if coding in accepted and os.path.isfile(path + suffix):
                encoding, served = coding, path + suffix
                break
        try:
            body = open(served, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        status = os.fstat(body.fileno())
        tag = '"' + hashlib.sha1(f"{served}:{status.st_size}:{status.st_mtime_ns}".encode()).hexdigest()[:16] + '"'
        cache = FOREVER if HASHED_NAME.search(name) else REVALIDATE

        if self.headers.get("If-None-Match") == tag:
            body.close()
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", cache)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None

        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(status.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(status.st_mtime, usegmt=True))
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", cache)
        self.end_headers()
        return body

    def log_request(self, code="-", size="-"):
        # A page load is a dozen lines of noise; failed requests still show.
        if isinstance(code, int) and code >= 400:
            super().log_request(code, size)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.strip())
    directory, port_text = sys.argv[1], sys.argv[2]
    address = sys.argv[3] if len(sys.argv) == 4 else DEFAULT_ADDRESS
    if not port_text.isdigit() or not 0 <= int(port_text) <= 65535:
        sys.exit(f"serve-web: port '{port_text}' is not a number from 0 to 65535")
    if not os.path.isfile(os.path.join(directory, "index.html")):
        sys.exit(f"serve-web: {directory} has no index.html (build the web version first)")

    def handler(*args, **kwargs):
        return Handler(*args, directory=directory, **kwargs)

    try:
        server = http.server.ThreadingHTTPServer((address, int(port_text)), handler)
    except OSError as error:
        sys.exit(f"serve-web: cannot listen on {address}:{port_text}: {error.strerror}")
    server.daemon_threads = True
    with server:
        # The real port, for a caller that asked for any free one (0).
        print(f"serve-web: serving {directory} on {address}:{server.server_address[1]}", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Serves the web build with the MIME types browsers insist on for wasm.

usage: serve-web.py DIRECTORY PORT [ADDRESS]
ADDRESS defaults to every interface, so a phone on the same network can open the game.
"""
import functools
import http.server
import os
import sys

DEFAULT_ADDRESS = "0.0.0.0"


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".png": "image/png",
        ".svg": "image/svg+xml",
    }

    def end_headers(self):
        # A phone should always fetch the build just made, not a stale one.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.strip())
    directory, port_text = sys.argv[1], sys.argv[2]
    address = sys.argv[3] if len(sys.argv) == 4 else DEFAULT_ADDRESS
    if not port_text.isdigit() or not 0 <= int(port_text) <= 65535:
        sys.exit(f"serve-web: port '{port_text}' is not a number from 0 to 65535")
    if not os.path.isfile(os.path.join(directory, "index.html")):
        sys.exit(f"serve-web: {directory} has no index.html (build the web version first)")
    handler = functools.partial(Handler, directory=directory)
    try:
        server = http.server.ThreadingHTTPServer((address, int(port_text)), handler)
    except OSError as error:
        sys.exit(f"serve-web: cannot listen on {address}:{port_text}: {error.strerror}")
    with server:
        # The real port, for a caller that asked for any free one (0).
        print(f"serve-web: serving {directory} on {address}:{server.server_address[1]}", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Turns the linker's output into the site a server hands out: the script, wasm and data
under names that carry a hash of their content (so they can be cached for ever), the page
and the service worker told those names, and every compressible file next to its gzip and
brotli copies (brotli only where the brotli tool or module is in reach).

usage: pack_web_site.py STAGE_DIR WEB_DIR SITE_DIR [PROJECT_SETTINGS]
STAGE_DIR holds race.js, race.wasm, race.data and the drawn icons; WEB_DIR is the source
web/ folder (shell.html, sw.js, manifest, icon). Files in SITE_DIR that this run did not
write are removed, so old hashed names do not pile up. The page is told the project
settings' maxPixelRatio, so it can size the canvas as the game will before the game runs.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

HASHED = ["race.js", "race.wasm", "race.data"]
HASH_LENGTH = 12
BUILD_PLACEHOLDER = "/*RACE_BUILD*/null"
COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".webmanifest", ".svg", ".json")
GZIP_LEVEL = 9
BROTLI_QUALITY = "11"
# The page is written from the shell; the service worker gets its file list.
PAGE = "index.html"
SHELL = "shell.html"
SERVICE_WORKER = "sw.js"


def fail(message):
    sys.exit(f"pack_web_site: {message}")


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as error:
        fail(f"{path}: {error.strerror}")


def hashed_name(name, data):
    stem, extension = os.path.splitext(name)
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:HASH_LENGTH]}{extension}"


def with_build(path, text, build):
    if BUILD_PLACEHOLDER not in text:
        fail(f"{path}: no {BUILD_PLACEHOLDER} to put the build's file names in")
    return text.replace(BUILD_PLACEHOLDER, json.dumps(build, separators=(",", ":")))


def brotli_compressor():
    """A function from bytes to brotli bytes, or None where no brotli is in reach."""
    try:
        import brotli  # Debian's python3-brotli, when this python sees it
        return lambda data: brotli.compress(data, quality=int(BROTLI_QUALITY))
    except ImportError:
        pass
    tool = shutil.which("brotli")
    if tool is None:
        return None
    return lambda data: subprocess.run([tool, "-c", "-q", BROTLI_QUALITY], input=data, check=True,
                                       stdout=subprocess.PIPE).stdout


def write(site, name, data, written):
    with open(os.path.join(site, name), "wb") as f:
        f.write(data)
    written.add(name)


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__.strip())
    stage, web, site = sys.argv[1:4]
    build = {}
    if len(sys.argv) == 5:
        try:
            settings = json.loads(read(sys.argv[4]))
        except ValueError as error:
            fail(f"{sys.argv[4]}: {error}")
        # The game itself reports a broken settings file; the page then just guesses.
        build["maxPixelRatio"] = settings.get("maxPixelRatio") if isinstance(settings, dict) else None
    os.makedirs(site, exist_ok=True)
    written = set()

    files = {}
    for name in HASHED:
        data = read(os.path.join(stage, name))
        kind = os.path.splitext(name)[1][1:]
        files[kind] = {"name": hashed_name(name, data), "bytes": len(data)}
        write(site, files[kind]["name"], data, written)

    # The source web files and the drawn icons, as they are.
    static = []
    fingerprint = hashlib.sha256()
    for folder in (web, stage):
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if name in (SHELL, SERVICE_WORKER) or name in HASHED or not os.path.isfile(path):
                continue
            if folder == stage and not name.endswith(".png"):
                continue
            data = read(path)
            write(site, name, data, written)
            fingerprint.update(name.encode() + b"\0" + data)
            static.append(name)

    build["files"] = files
    page = with_build(SHELL, read(os.path.join(web, SHELL)).decode(), build).encode()
    write(site, PAGE, page, written)
    # Any change a player should get (the page, its files, the icons) is a new version.
    fingerprint.update(page)
    precache = ["./"] + [entry["name"] for entry in files.values()] + static
    worker = with_build(SERVICE_WORKER, read(os.path.join(web, SERVICE_WORKER)).decode(),
                        {"version": fingerprint.hexdigest()[:HASH_LENGTH], "files": precache})
    write(site, SERVICE_WORKER, worker.encode(), written)

    compress_brotli = brotli_compressor()
    for name in sorted(written):
        if not name.endswith(COMPRESSIBLE):
            continue
        data = read(os.path.join(site, name))
        copies = [(".gz", gzip.compress(data, GZIP_LEVEL, mtime=0))]
        if compress_brotli:
            copies.append((".br", compress_brotli(data)))
        for suffix, packed in copies:
            if len(packed) < len(data):
                write(site, name + suffix, packed, written)

    for name in os.listdir(site):
        path = os.path.join(site, name)
        if name not in written and os.path.isfile(path):
            os.remove(path)


if __name__ == "__main__":
    main()

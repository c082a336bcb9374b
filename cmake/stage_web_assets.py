#!/usr/bin/env python3
"""Copies the game's assets into the folder the web package is made from, with every JSON
file written without the indentation that makes it readable in the source (the browser
downloads what this folder holds, and a first visit should cost as little as it can).

    stage_web_assets.py SOURCE_ASSETS STAGED_ASSETS STAMP

Fonts come into the package cut down by their own step, and notes for designers (*.md)
are not part of the game: both stay out. Files gone from the source go from the copy."""
import json
import os
import shutil
import sys


def refuse_duplicate_keys(pairs):
    keys = [key for key, _ in pairs]
    for key in keys:
        if keys.count(key) > 1:
            raise ValueError(f'the key "{key}" appears twice')
    return dict(pairs)


def staged(relative):
    top = relative.split(os.sep, 1)[0]
    return not relative.endswith('.md') and not (top == 'fonts' and relative.endswith('.ttf'))


def main(source, destination, stamp):
    wanted = set()
    for root, _, files in os.walk(source):
        for name in sorted(files):
            path = os.path.join(root, name)
            relative = os.path.relpath(path, source)
            if not staged(relative):
                continue
            wanted.add(relative)
            target = os.path.join(destination, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if name.endswith('.json'):
                try:
                    with open(path, encoding='utf-8') as f:
                        data = json.load(f, object_pairs_hook=refuse_duplicate_keys)
                except ValueError as error:
                    sys.exit(f'{path}: {error}')
                text = json.dumps(data, ensure_ascii=False, separators=(',', ':'))
                with open(target, 'w', encoding='utf-8') as f:
                    f.write(text)
            else:
                shutil.copyfile(path, target)
    for root, _, files in os.walk(destination):
        for name in files:
            path = os.path.join(root, name)
            if os.path.relpath(path, destination) not in wanted:
                os.remove(path)
    with open(stamp, 'w', encoding='utf-8') as f:
        f.write(f'{len(wanted)} files\n')


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
